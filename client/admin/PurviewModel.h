#pragma once
// What the rights window CPurviewDlg computes and does, without widgets: the account set's
// operators, every right of the set as a tree ticked with the chosen operator's rights, editing
// and storing them, and the subdivision of the modules' fine rights. An operator other than the
// super user changes only the items whose rights they hold; what is stored takes effect at the
// operator's next login.
#include <cstdint>
#include <string>
#include <vector>

#include "client/admin/RightsTree.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

struct OperatorItem {
  int32_t id = 0;
  std::string name;
};

class PurviewModel {
 public:
  explicit PurviewModel(ClientSession& session) : session_(session) {}

  // Start-up: the operators with the logged-in one chosen, the chosen operator's rights and the
  // ids of the window's fine rights.
  void OnInitDialog();
  // The operators, the logged-in one chosen (else the first); the rights are not loaded.
  void FillOperators();
  // After the operators dialog: the operators anew, the chosen one kept while still listed;
  // otherwise the new choice's rights are loaded, so the ticks shown are always the chosen
  // operator's.
  void RefillOperators();
  // Chooses an operator and loads their rights.
  void SelectOperator(int index);
  // The chosen operator's rights text and the tree ticked with it.
  void LoadOperatorRights();
  // The tree anew from Billcore; false (the tree as it was) when Billcore cannot be created.
  bool FillRightsTree();

  const std::vector<OperatorItem>& Operators() const { return operators_; }
  int Selected() const { return selected_; }
  // The chosen operator's id; -1 without one.
  int32_t SelectedOperatorId() const;
  const RightsTree& Rights() const { return rights_; }

  // Whether the logged-in operator may change the item: the super user any, others only the
  // items whose ids are among their own rights.
  bool MayChange(int index) const;
  // 修改权限: editing on, after the operators check and the fine right.
  bool StartEditing();
  // A click on an item's tick box while editing: the item flips, and (Toggle) the items below
  // it follow, as far as the operator may change them. False when nothing changed.
  bool Toggle(int index);
  bool ToggleAlone(int index);
  // 确认: the ticked items as the chosen operator's rights text. False when nothing was stored.
  bool SaveRights();

  // Before the three dialogs the window opens; false after telling the operator why not.
  bool MayOpenOperators() const;
  bool MayOpenConsole() const;
  bool MayOpenAlarms() const;

  // 权限细分 with the tree's selected item (-1: none): the whole set from the root, the modules
  // of a group or one module that has no fine rights yet. True when fine rights were stored
  // (the tree is read again then).
  bool Subdivide(int selected);

  int32_t OperatorRight = 0;   // 操作员设置
  int32_t ModifyRight = 0;     // 修改权限
  int32_t ConsoleRight = 0;    // 控制台设置
  int32_t AlarmRight = 0;      // 报警设置
  int32_t SubdivideRight = 0;  // 权限细分
  std::string OperatorRights;  // the chosen operator's rights text as last read
  int32_t Editing = 0;

 private:
  ClientSession& session_;
  // False after telling the operator that the set has no operators.
  bool OperatorsExist() const;
  bool SubdivideWholeSet();
  bool SubdivideGroup(int group);
  bool SubdivideModule(int module);
  // Stores fine-right rows (Flag 1: instead of all stored ones), reloads and logs.
  bool StoreFineRights(const std::string& rows, int32_t flag);

  std::vector<OperatorItem> operators_;
  int selected_ = -1;
  // Whether OperatorRights is the chosen operator's stored text; nothing is stored otherwise.
  bool rightsRead_ = false;
  RightsTree rights_;
};

}  // namespace koval::client
