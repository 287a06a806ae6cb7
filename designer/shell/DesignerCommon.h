#pragma once
// What the designers' models share besides their grids: the "提示" boxes and questions, the texts
// built on the noun of what is defined, the list searches of the in-place lists, and the
// middle-tier calls a designer makes (module titles, pick lists of tables and fields, the
// definitions bearing a name, whether a name is taken, how much a definition holds). Every call's
// status is read: a failed call never passes for an answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/widgets/ServerAsk.h"
#include "platform/com/Variant.h"

namespace koval::designer {

using client::AskServer;
using client::ServerAsk;

// The texts built on the noun of what a designer defines (基本表, 树, 单据, 单据订单, 单据查询):
// "当前状态---创建基本表", "创建基本表成功!", "创建基本表失败!",
// "您真的要放弃吗，如果放弃您这次增加的基本表将不予保存!" and their modify forms.
std::string StateTitle(std::string_view noun, bool modify);
std::string SuccessText(std::string_view noun, bool modify);
// A modification confirmed with nothing changed: "单据没有任何改动,不需要修改!".
std::string UnchangedText(std::string_view noun);
// The success of a new definition, and where the operators find it: under its module's group,
// once they hold its rights (granted in 权限设置) and have logged in again.
std::string CreatedText(std::string_view noun, std::string_view module);
std::string FailureText(std::string_view noun, bool modify);
std::string AbandonQuestion(std::string_view noun, bool modify);

// A refusal or failure: caption "提示", exclamation icon.
void Tell(std::string_view text);
// A success: caption "提示", information icon.
void TellDone(std::string_view text);
// A confirmation with OK and Cancel and the information icon: true for OK.
bool Ask(std::string_view text);
// A question whose answer destroys data: Yes and No, No being the default; true for Yes. The
// program attaches a box with No as its default button; without one the message hook asks.
bool AskDefaultNo(std::string_view text);
void AttachDefaultNoAsker(std::function<bool(const std::string& text)> asker);

// An entry of an in-place or pick list: its text and the id it stands for.
struct ListItem {
  std::string text;
  int32_t data = 0;
  // Shown after the text, never committed: what tells apart entries that share a name.
  std::string mark;
};
using ListItems = std::vector<ListItem>;
ListItems ItemsOf(std::initializer_list<const char*> texts);

// The first entry that begins with the text (letter case aside), the search starting after entry
// `startAfter` and going round from the top; -1 when none does or the text is empty. What a list
// opened over a cell selects.
int FindPrefixFrom(const ListItems& items, std::string_view text, int startAfter);
// The entry equal to the text (letter case aside), -1 when none is.
int FindExact(const ListItems& items, std::string_view text);

// After a confirmation the module kept is chosen again in the refilled list, by its whole text or
// by its start: `module` becomes that entry; "选择列表失败!" when none is (`module` stays).
void ChooseModuleAgain(const std::vector<std::string>& modules, const std::string& kept,
                       bool wholeText, std::string& module);

// The module groups of IShowTitle::Title. No object: the user has been told `failureText`. An
// empty answer means that no client is logged in on this workstation.
struct ModuleGroups {
  enum class Answer { NoObject, NoClient, Groups } answer = Answer::NoObject;
  std::vector<std::string> names;
};
ModuleGroups ReadModuleGroups(std::string_view failureText);

// The tables ICreateTable::TableName answers for the kind, each with its id (a name followed by
// "明细" for tree details when `markDetails`) and, for a bill's or order's head or detail, its
// PartMark; nullopt after "创建中间层组件失败" (no object) or a failed call.
std::optional<ListItems> TablePickItems(int32_t kind, bool markDetails);
// A head and its detail table share their name: "(表头)" for the head of a bill or order,
// "(明细)" for a detail table, nothing for the other kinds.
std::string PartMark(int32_t kind);
// The fields of a table, each with its field id.
std::optional<ListItems> FieldPickItems(int32_t tableId);

// A definition as IShowTable::TableInfo answers it.
struct DefinitionRef {
  int32_t id = 0;
  int32_t kind = 0;
  std::string name;
};
// Every definition bearing the name; nullopt after telling `failureText` (no object) or when the
// call failed.
std::optional<std::vector<DefinitionRef>> DefinitionsNamed(const std::string& name,
                                                           std::string_view failureText);
// A modification in place (ICreateTable::ModifyTable, ModifyBill, ICreateDD::ModifyDD): what it
// refuses, and what stored data it loses with the rows holding it.
struct ModificationAnswer {
  std::vector<std::string> refusals;
  std::vector<std::pair<std::string, int>> losses;
  // An apply that changed nothing: it would have lost more than was agreed (the losses then
  // are those it would take now).
  bool grew = false;
};
// nullopt for an answer that is no such grid.
std::optional<ModificationAnswer> ReadModificationAnswer(const Variant& answer);
// "修改单据将删除已经保存的数据: 备注(2行)、单位(2行),您确认要修改吗?"
std::string ModificationLossQuestion(std::string_view noun, const ModificationAnswer& answer);

// The designers' one way to modify a stored definition in place: `send(nullopt)` asks what the
// modification refuses or loses; a refusal is told and nothing is done; a loss is asked about,
// named, with No as the default; only then `send(answer)` makes it, losing no more than the
// answer agreed to named. An apply that would lose more (saved meanwhile) changes nothing and
// is asked about again with its new figures. `send` answers nullopt when its call failed (the
// server has told why, or the object could not be made).
enum class Modified { Made, NotMade, Failed };
// For an apply, the question's answer the implementer agreed to; nullopt only asks.
using AgreedAnswer = std::optional<Variant>;
Modified ModifyInPlace(std::string_view noun,
                       const std::function<std::optional<Variant>(const AgreedAnswer&)>& send);

// The ids a grid's data rows keep (a loaded definition's field ids, 0 for a new row), each
// followed by ",".
class DesignGrid;
std::string RowIdList(const DesignGrid& grid);

// ICreateTable::CheckTableName: nullopt after telling "创建中间层组件失败!" (no object) or when
// the call failed, else whether a definition or a module bears the name.
std::optional<bool> NameInUse(const std::string& name);
// The module of a definition (ICreateTable::GetExternName, trimmed); nullopt after
// "创建中间层组件失败" or a failed call.
std::optional<std::string> ModuleOf(int32_t tableId);

// The middle tier could not say: "读取数据失败!".
void TellReadFailed();
// A read whose call failed is told so, as TellReadFailed tells it.
client::CallFailure ReadFailed();

}  // namespace koval::designer
