#pragma once
// What the designers share beyond their grids: the "提示" boxes, buttons with their tips, the
// module list from Billcore's module titles, the pick lists of tables and fields, the look-ups a
// confirmation makes (is the name taken, which definitions bear the old name) and the list
// searches the designers make when a cell or a module is chosen again.
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/CXPButton.h"
#include "platform/com/Variant.h"

namespace koval::designer {

// The texts built on the noun of what a designer defines (基本表, 树, 单据, 单据订单, 单据查询):
// "当前状态---创建基本表", "创建基本表成功!",
// "您真的要放弃吗，如果放弃您这次增加的基本表将不予保存!" and their modify forms.
std::string StateTitle(std::string_view noun, bool modify);
std::string SuccessText(std::string_view noun, bool modify);
std::string AbandonQuestion(std::string_view noun, bool modify);

// A refusal or failure: caption "提示", exclamation icon.
void Tell(std::string_view text);
// A confirmation with OK and Cancel and the information icon: true for OK.
bool Ask(std::string_view text);

// A push button of a designer with its tip (a bold blue title, a rule, the description).
client::CXPButton* MakeButton(QWidget* parent, const QString& text, const QString& tipTitle = {},
                              const QString& tip = {});
void SetTip(QWidget* widget, const QString& title, const QString& tip);

// The module groups of IShowTitle::Title. No object: the user has been told `failureText`. An
// empty answer means that no client is logged in on this workstation.
struct ModuleGroups {
  enum class Answer { NoObject, NoClient, Groups } answer = Answer::NoObject;
  std::vector<std::string> names;
};
ModuleGroups ReadModuleGroups(std::string_view failureText);
// The combo emptied and given the texts, nothing selected.
void FillCombo(QComboBox& combo, const std::vector<std::string>& texts);

// The first entry that begins with the text (case-insensitive), the search starting after entry
// `startAfter` and going round from the top; -1 when none does. What a list opened over a cell
// selects.
int FindPrefixFrom(const QComboBox& combo, const QString& text, int startAfter);
// The entry equal to the text (case-insensitive), -1 when none is.
int FindExact(const QComboBox& combo, const QString& text);
// After a confirmation the module kept is chosen again in the refilled list (by its leading
// part or whole); "选择列表失败!" when it is not there.
void SelectModuleAgain(QComboBox& combo, const QString& module, bool wholeText);

// A pick list of the tables ICreateTable::TableName answers for the kind, each with its id as
// item data (a name followed by "明细" for tree details when `markDetails`); false when the
// object cannot be created (told as "创建中间层组件失败").
bool FillTablePick(QComboBox& combo, int32_t kind, bool markDetails);
// A pick list of the fields of a table, each with its field id.
bool FillFieldPick(QComboBox& combo, int32_t tableId);
// The selected entry's item data, -1 when no entry is selected.
int SelectedItemData(const QComboBox& combo);

// A definition as IShowTable::TableInfo answers it.
struct DefinitionRef {
  int32_t id = 0;
  int32_t kind = 0;
  std::string name;
};
// Every definition bearing the name; nullopt after telling `failureText` (the show object
// cannot be created).
std::optional<std::vector<DefinitionRef>> DefinitionsNamed(const std::string& name,
                                                           std::string_view failureText);
// ICreateTable::CheckTableName: nullopt after telling "创建中间层组件失败!" (no object), else
// whether a definition or a module bears the name.
std::optional<bool> NameInUse(const std::string& name);
// Whether a creator's or deleter's answer says it was done: they answer nothing on success and
// the integer 1 when nothing was done (the server has shown why).
inline bool Done(const Variant& answer) {
  return answer.isEmpty();
}

}  // namespace koval::designer
