#pragma once
// What the bill-order designer and the bill-query designer share, without widgets: a definition
// made from a source bill (or order) under a name and a module. Both are idle with only 新建
// enabled and editing after it. A confirmation checks name, module and source before anything is
// stored; a modification changes the stored definition in place, which keeps its id (after a
// question naming what it would lose), so a refusal or a failure keeps it as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "designer/shell/DesignerCommon.h"
#include "platform/com/Variant.h"

namespace koval::designer {

class SourcedDesignerModel {
 public:
  virtual ~SourcedDesignerModel() = default;

  // --- What the view shows and sets ---
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& ModuleText() const { return module_; }
  void SetModuleText(std::string module) { module_ = std::move(module); }
  const std::vector<std::string>& Modules() const { return modules_; }
  // Every bill detail and every visible order detail, by id; the data is the detail's id.
  const ListItems& Sources() const { return sources_; }
  int SourceSelected() const { return sourceSelected_; }
  void SelectSource(int index);

  bool NewEnabled() const { return newEnabled_; }
  bool InputsEnabled() const { return inputsEnabled_; }
  const std::string& NewCaption() const { return newCaption_; }
  const std::string& ConfirmCaption() const { return confirmCaption_; }
  int CreatedMode() const { return createdMode_; }
  const std::string& Noun() const { return noun_; }
  // Whether the name box is to get the focus (once).
  bool TakeNameFocus() { return std::exchange(nameFocus_, false); }

  std::string LoadedName;
  // The definition loaded for modification (0: none).
  int32_t LoadedId = 0;

  // --- Operations ---
  void FillModuleCombo();
  void FillBillCombo();
  // Name, module and source of the definition CurTableID (IQueryBill::QueryHead).
  void LoadDefinition();
  void OnNew();
  void OnConfirm();
  void OnAbandon();

 protected:
  // `noun` names the definition (单据订单, 单据查询), `kind` is its kind, `confirmCaption` the
  // confirm button's caption in create mode.
  SourcedDesignerModel(std::string_view noun, int32_t kind, std::string confirmCaption);
  // The initialisation both share, by the mode of the moment.
  void InitCommon();

  // After the module and source lists were filled at initialisation.
  virtual void ListsFilled() {}
  // After the source was loaded for a modification.
  virtual void SourceLoaded() {}
  // What this kind stores beside name, module and source, as text to compare.
  virtual std::string ShownExtras() const { return {}; }
  // Mode 0's 新建 (`abandoned` false) and 放弃, after they emptied the common inputs.
  virtual void Emptied(bool abandoned) { (void)abandoned; }
  // What this kind checks of the source before anything is stored (false after a message);
  // `oldIds` are the definitions a modification replaces.
  virtual bool SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) {
    (void)sourceDetail, (void)oldIds;
    return true;
  }
  // The one creating call; false when it failed.
  virtual bool Send(int32_t sourceDetail) = 0;
  // The modification of LoadedId in place (ModifyInPlace of DesignerCommon): asked, or made
  // with `agreed`; nullopt when the call failed (told).
  virtual std::optional<Variant> SendModification(int32_t sourceDetail,
                                                  const AgreedAnswer& agreed) = 0;
  // The chosen source's detail id, -1 when none is chosen.
  int32_t SourceDetail() const;
  void ChooseFirstSource();

  std::string noun_;
  int32_t kind_;

 private:
  void SetInputs(bool enabled);
  // The definition stored: new, or the loaded one modified in place. False when it was not.
  bool Store(int32_t source, bool modify);
  // Name, module, source and ShownExtras as the form shows them.
  std::vector<std::string> ShownDefinition() const;

  int createdMode_;
  std::string name_;
  std::string module_;
  std::vector<std::string> modules_;
  ListItems sources_;
  int sourceSelected_ = -1;
  bool newEnabled_ = true;
  bool inputsEnabled_ = false;
  std::string newCaption_ = "新   建(&N)";
  std::string confirmCaption_;
  bool nameFocus_ = false;
  // ShownDefinition as last loaded or stored: a modification equal to it stores nothing.
  std::vector<std::string> stored_;
};

}  // namespace koval::designer
