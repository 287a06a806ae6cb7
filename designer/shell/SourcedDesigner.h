#pragma once
// What the bill-order designer and the bill-query designer share: a definition made from a
// source bill (or order) under a name and a module. Both are idle with only 新建 enabled and
// editing after it; a confirmation checks name, module and source, stores the definition and,
// when it modifies one, deletes the old one once the new one is stored.
#include <QCheckBox>
#include <QLineEdit>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/CMycombobox.h"
#include "client/shell/CXPButton.h"
#include "designer/shell/DesignWindow.h"
#include "designer/shell/DesignerCommon.h"

namespace koval::designer {

class SourcedDesigner : public DesignWindow {
  Q_OBJECT

 public:
  void FillModuleCombo();
  // Every bill detail and every visible order detail, by id; item data = the detail's id.
  void FillBillCombo();
  // Name, module and source of the definition CurTableID (IQueryBill::QueryHead).
  void LoadDefinition() override;

  void OnNew();
  void OnConfirm();
  void OnAbandon();

  std::string LoadedName;
  QLineEdit* NameEdit = nullptr;               // 1003
  client::CMycombobox* ModuleCombo = nullptr;  // 1007
  client::CMycombobox* BillCombo = nullptr;    // 1008
  client::CXPButton* NewButton = nullptr;      // 1017
  client::CXPButton* ConfirmButton = nullptr;  // 1023
  client::CXPButton* AbandonButton = nullptr;  // 1004

 protected:
  // `noun` names the definition (单据订单, 单据查询); `kind` is its ta_tablename kind.
  SourcedDesigner(QWidget* parent, std::string_view noun, int32_t kind);

  // The initialisation both share, with the buttons' captions for create and modify mode.
  void InitCommon(const QString& confirmCaption);
  // The inputs that editing enables.
  virtual std::vector<QWidget*> Inputs() const;
  // After the module and source lists were filled at initialisation.
  virtual void ListsFilled() {}
  // After the source was loaded for a modification.
  virtual void SourceLoaded() {}
  // Mode 0's 新建 (`abandoned` false) and 放弃 after they emptied the common inputs.
  virtual void Emptied(bool abandoned) { (void)abandoned; }
  // What this kind checks of the source before anything is stored (false after a message);
  // `oldIds` are the definitions a modification replaces.
  virtual bool SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) {
    (void)sourceDetail, (void)oldIds;
    return true;
  }
  // The one creating call.
  virtual Variant Send(const std::string& name, const std::string& module,
                       int32_t sourceDetail) = 0;
  void LayOut(const std::vector<std::pair<QString, QWidget*>>& fields);

  std::string noun_;
  int32_t kind_;
};

}  // namespace koval::designer
