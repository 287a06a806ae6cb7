/*
 * Holds the state of a definition made from a source and runs it from loading to storing.
 * Initialisation fills the module and source lists first, because loading a definition looks its
 * module and source up in them. OnNew opens the inputs, and OnAbandon or a successful OnConfirm
 * closes them again; a refused confirmation returns early and leaves the edit open. Creating and
 * modifying share the checks, and Store then takes the path of the mode, with the derived class
 * doing the sending.
 */
#include "designer/shell/SourcedDesignerModel.h"

#include <algorithm>

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTitle.h"
#include "server/trees/IQueryBill.h"

namespace koval::designer {
namespace {

using client::AskServer;

client::CreationFailure Failure(const char* text) {
  return client::CreationFailure::Text(text, ui::MessageIcon::Warning);
}

// The first entry that begins with the text, letter case aside; -1 for none.
int ByStart(const std::vector<std::string>& names, const std::string& text) {
  // The data plays no part in the search; 0 only fills the entry.
  ListItems items;
  for (const std::string& name : names) items.push_back({name, 0});
  return FindPrefixFrom(items, text, -1);
}

}  // namespace

SourcedDesignerModel::SourcedDesignerModel(std::string_view noun, int32_t kind,
                                           std::string confirmCaption)
    : noun_(noun),
      kind_(kind),
      createdMode_(DesignMode),
      confirmCaption_(std::move(confirmCaption)) {}

void SourcedDesignerModel::InitCommon() {
  FillModuleCombo();
  FillBillCombo();
  ListsFilled();
  if (createdMode_ == 1) {
    LoadDefinition();
    newCaption_ = "修   改(&M)";
    confirmCaption_ = "确认修改(&O)";
  } else {
    if (!modules_.empty()) module_ = modules_.front();
    ChooseFirstSource();
  }
}

void SourcedDesignerModel::SetInputs(bool enabled) {
  inputsEnabled_ = enabled;
  newEnabled_ = !enabled;
}

void SourcedDesignerModel::SelectSource(int index) {
  // An index outside the list becomes -1, which SourceDetail reports as no source.
  sourceSelected_ = index >= 0 && index < static_cast<int>(sources_.size()) ? index : -1;
}

void SourcedDesignerModel::ChooseFirstSource() {
  SelectSource(sources_.empty() ? -1 : 0);
}

int32_t SourcedDesignerModel::SourceDetail() const {
  return sourceSelected_ < 0 ? -1 : sources_[static_cast<size_t>(sourceSelected_)].data;
}

void SourcedDesignerModel::FillModuleCombo() {
  modules_ = ReadModuleGroups("创建中间层组件失败").names;
}

void SourcedDesignerModel::FillBillCombo() {
  // Cleared before asking, so a failed call leaves an empty list and not the old one.
  sources_.clear();
  sourceSelected_ = -1;
  const std::optional<Variant> answer = AskServer<IShowTitle>(
      "billcore.ShowTitle", [&](IShowTitle& s) { return s.FillComboxBill(5); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r)
      sources_.push_back({grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 0))});
}

void SourcedDesignerModel::LoadDefinition() {
  const std::optional<Variant> answer = AskServer<IQueryBill>(
      "billcore.QueryBill", [&](IQueryBill& q) { return q.QueryHead(CurTableID); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return;
  const std::optional<PackedGrid> head = PackedGrid::FromVariant(*answer);
  // Without a head row the inputs and LoadedId stay as they were.
  if (!head || head->Rows() == 0) return;
  LoadedId = CurTableID;
  LoadedName = head->CellString(0, 1);
  name_ = LoadedName;
  const int module = ByStart(modules_, head->CellString(0, 2));
  module_ = module < 0 ? std::string() : modules_[static_cast<size_t>(module)];
  SelectSource(FindPrefixFrom(sources_, head->CellString(0, 4), -1));
  SourceLoaded();
  // Taken last, since ShownExtras may depend on what SourceLoaded set; OnConfirm compares against
  // it.
  stored_ = ShownDefinition();
}

std::vector<std::string> SourcedDesignerModel::ShownDefinition() const {
  return {name_, module_, std::to_string(SourceDetail()), ShownExtras()};
}

void SourcedDesignerModel::OnNew() {
  SetInputs(true);
  const bool modify = DesignMode == 1;
  SetMainTitle(StateTitle(noun_, modify));
  // A modification keeps the loaded values as its starting point; a new definition starts with no
  // name and the first module and source.
  if (!modify) {
    name_.clear();
    if (!modules_.empty()) module_ = modules_.front();
    ChooseFirstSource();
    Emptied(false);
  }
  EditInProgress = 1;
}

void SourcedDesignerModel::OnAbandon() {
  if (!Ask(AbandonQuestion(noun_, DesignMode == 1))) return;
  SetInputs(false);
  if (DesignMode != 1) {
    name_.clear();
    if (!modules_.empty()) module_ = modules_.front();
    ChooseFirstSource();
    Emptied(true);
  }
  EditInProgress = 0;
  SetMainTitle(kIdleTitle);
}

void SourcedDesignerModel::OnConfirm() {
  const bool modify = DesignMode == 1;
  if (name_.empty()) {
    Tell("表名称不能为空!");
    return;
  }
  const std::optional<bool> inUse = NameInUse(name_);
  // No answer means neither free nor taken, so the confirmation stops and the inputs stay as
  // typed.
  if (!inUse) return;
  // While modifying, the definition's own loaded name counts as in use and must be let through.
  if (*inUse && !(modify && name_ == LoadedName)) {
    Tell("表名称已经存在,请重新输入!");
    nameFocus_ = true;
    return;
  }
  if (module_.empty()) {
    Tell("必须选择所属模块!");
    return;
  }
  // A modification that changes nothing stores nothing and is not told as one made.
  if (modify && ShownDefinition() == stored_) {
    Tell(UnchangedText(noun_));
    return;
  }
  {
    BusyScope busy;
    // Everything is checked before anything is stored or deleted.
    const int32_t source = SourceDetail();
    // SourceDetail gives -1 without a choice, so this one test covers both that and an id of 0.
    if (source <= 0) {
      Tell("必须选择单据!");
      return;
    }
    // The order being modified does not count against its own source.
    if (!SourceAccepted(source, modify ? std::vector<int32_t>{LoadedId} : std::vector<int32_t>{}))
      return;
    if (!Store(source, modify)) return;
  }
  TellDone(modify ? SuccessText(noun_, modify) : CreatedText(noun_, module_));
  // The stored state becomes the new baseline; otherwise a second confirmation without changes
  // would be sent again.
  if (modify) {
    LoadedName = name_;
    stored_ = ShownDefinition();
  }

  // The module box takes free text, so the list is read again and may now hold a new name; the old
  // text is kept to find it there.
  const std::string kept = module_;
  FillModuleCombo();
  ChooseModuleAgain(modules_, kept, false, module_);
  SetInputs(false);
  if (!modify) {
    name_.clear();
    if (!modules_.empty()) module_ = modules_.front();
    ChooseFirstSource();
  }
  EditInProgress = 0;
  RefreshDefinitionTrees();
  SetMainTitle(kIdleTitle);
}

bool SourcedDesignerModel::Store(int32_t source, bool modify) {
  if (!modify) {
    if (Send(source)) return true;
    Tell(FailureText(noun_, modify));
    return false;
  }
  // NotMade ends without a failure text here, while Failed leaves the switch to be told below.
  switch (ModifyInPlace(
      noun_, [&](const AgreedAnswer& agreed) { return SendModification(source, agreed); })) {
    case Modified::Made:
      return true;
    case Modified::NotMade:
      return false;
    case Modified::Failed:
      break;
  }
  Tell(FailureText(noun_, modify));
  return false;
}

}  // namespace koval::designer
