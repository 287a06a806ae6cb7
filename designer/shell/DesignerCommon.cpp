/*
 * Puts the designers' texts, message boxes, list searches and middle-tier reads in one place. A
 * read names what to tell for a missing object or a failed call, and its answer is unpacked from a
 * PackedGrid row by row. The table, field and definition reads return nullopt for a failure and an
 * empty list for an answer without rows. ModifyInPlace ties the pieces together: it sends, reads
 * the answer, tells or asks, and sends again until the change is made, declined or failed.
 */
#include "designer/shell/DesignerCommon.h"

#include <algorithm>

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IShowTable.h"
#include "server/billcore/IShowTitle.h"

namespace koval::designer {
namespace {

using client::CreationFailure;

CreationFailure Failure(std::string_view text) {
  return CreationFailure::Text(std::string(text), ui::MessageIcon::Warning);
}

std::function<bool(const std::string&)>& DefaultNoAsker() {
  static std::function<bool(const std::string&)> asker;
  return asker;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text::EqualsNoCase(text.substr(0, start.size()), start);
}

}  // namespace

std::string StateTitle(std::string_view noun, bool modify) {
  return std::string("当前状态---") + (modify ? "修改" : "创建") + std::string(noun);
}

std::string SuccessText(std::string_view noun, bool modify) {
  return (modify ? "修改" : "创建") + std::string(noun) + "成功!";
}

std::string UnchangedText(std::string_view noun) {
  return std::string(noun) + "没有任何改动,不需要修改!";
}

std::string CreatedText(std::string_view noun, std::string_view module) {
  return SuccessText(noun, false) + "\n它在“" + std::string(module) +
         "”中;在权限设置中给操作员授权,操作员重新登录后即可使用。";
}

std::string FailureText(std::string_view noun, bool modify) {
  return (modify ? "修改" : "创建") + std::string(noun) + "失败!";
}

std::string AbandonQuestion(std::string_view noun, bool modify) {
  return std::string("您真的要放弃吗，如果放弃您这次") + (modify ? "修改的" : "增加的") +
         std::string(noun) + "将不予保存!";
}

void Tell(std::string_view text) {
  ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Warning);
}

void TellDone(std::string_view text) {
  ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Information);
}

bool Ask(std::string_view text) {
  return ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Information,
                         ui::MessageButtons::OkCancel) == ui::MessageResult::Ok;
}

bool AskDefaultNo(std::string_view text) {
  // An attached asker takes the question over completely; the message hook is used only without
  // one, and there any result other than Yes counts as no.
  if (DefaultNoAsker()) return DefaultNoAsker()(std::string(text));
  return ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Question,
                         ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

void AttachDefaultNoAsker(std::function<bool(const std::string&)> asker) {
  DefaultNoAsker() = std::move(asker);
}

void TellReadFailed() {
  TellCreationFailed(ReadFailed());
}

client::CallFailure ReadFailed() {
  return client::CallFailure::Text("读取数据失败!", ui::MessageIcon::Warning);
}

ListItems ItemsOf(std::initializer_list<const char*> texts) {
  ListItems items;
  int32_t data = 0;
  for (const char* text : texts) items.push_back({text, data++});
  return items;
}

int FindPrefixFrom(const ListItems& items, std::string_view text, int startAfter) {
  // An empty cell chooses nothing, so passing over it leaves it empty.
  if (text.empty() || items.empty()) return -1;
  const int count = static_cast<int>(items.size());
  for (int i = 0; i < count; ++i) {
    // Starts one past startAfter and wraps: with 3 entries and startAfter 1 the order is 2, 0, 1,
    // so the starting entry itself is tried last. A startAfter of -1 begins at entry 0, and adding
    // count before the second remainder keeps a lower value from giving a negative index.
    const int entry = ((startAfter + 1 + i) % count + count) % count;
    if (StartsWithNoCase(items[static_cast<size_t>(entry)].text, text)) return entry;
  }
  return -1;
}

int FindExact(const ListItems& items, std::string_view text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (text::EqualsNoCase(items[i].text, text)) return static_cast<int>(i);
  return -1;
}

void ChooseModuleAgain(const std::vector<std::string>& modules, const std::string& kept,
                       bool wholeText, std::string& module) {
  ListItems items;
  // The list keeps the order of modules, so an index found in it is valid there too; the ids are
  // not used.
  for (const std::string& name : modules) items.push_back({name, 0});
  const int found = wholeText ? FindExact(items, kept) : FindPrefixFrom(items, kept, -1);
  if (found < 0) {
    Tell("选择列表失败!");
    return;
  }
  module = modules[static_cast<size_t>(found)];
}

ModuleGroups ReadModuleGroups(std::string_view failureText) {
  ModuleGroups groups;
  // An empty failureText silences the missing-object message; the result still says NoObject, the
  // default of answer.
  const ServerAsk<IShowTitle> titles(
      "billcore.ShowTitle", failureText.empty() ? CreationFailure::Silent() : Failure(failureText));
  if (!titles) return groups;
  // Without a login on this workstation the call answers nothing at all.
  const Variant answer = titles([](IShowTitle& t) { return t.Title(); }).value_or(Variant());
  if (answer.isEmpty()) {
    groups.answer = ModuleGroups::Answer::NoClient;
    return groups;
  }
  groups.answer = ModuleGroups::Answer::Groups;
  if (auto grid = PackedGrid::FromVariant(answer))
    for (int r = 0; r < grid->Rows(); ++r) groups.names.push_back(grid->CellString(r, 0));
  return groups;
}

std::string PartMark(int32_t kind) {
  switch (kind) {
    case 4:
    case 11:
      return "(表头)";
    case 3:
    case 5:
    case 12:
      return "(明细)";
    default:
      return {};
  }
}

std::optional<ListItems> TablePickItems(int32_t kind, bool markDetails) {
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "billcore.CreateTable", [&](ICreateTable& c) { return c.TableName(kind); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return std::nullopt;
  ListItems items;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r) {
      // Grid columns: 0 holds the id, 1 the name and 2 the kind that PartMark understands.
      const int32_t part = text::LeadingInt(grid->Cell(r, 2));
      std::string name = grid->CellString(r, 1);
      // With markDetails, kind 3 gets its suffix in the text itself, so it is part of the name and
      // needs no mark. A kind 3 table 单位 becomes "单位明细" with an empty mark; without markDetails it
      // stays 单位 with the mark "(明细)".
      const bool named = markDetails && part == 3;
      if (named) name += "明细";
      items.push_back(
          {std::move(name), text::LeadingInt(grid->Cell(r, 0)), named ? "" : PartMark(part)});
    }
  return items;
}

std::optional<ListItems> FieldPickItems(int32_t tableId) {
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "billcore.CreateTable", [&](ICreateTable& c) { return c.tableFiledName(tableId); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!answer) return std::nullopt;
  ListItems items;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r)
      items.push_back({grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 0))});
  return items;
}

std::optional<std::vector<DefinitionRef>> DefinitionsNamed(const std::string& name,
                                                           std::string_view failureText) {
  const std::optional<Variant> answer = AskServer<IShowTable>(
      "billcore.ShowTable", [&](IShowTable& s) { return s.TableInfo(name); }, Failure(failureText),
      ReadFailed());
  if (!answer) return std::nullopt;
  std::vector<DefinitionRef> refs;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r)
      refs.push_back({text::LeadingInt(grid->Cell(r, 0)), text::LeadingInt(grid->Cell(r, 1)),
                      grid->CellString(r, 2)});
  return refs;
}

std::optional<ModificationAnswer> ReadModificationAnswer(const Variant& answer) {
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(answer);
  // A grid without rows is a valid answer: nothing refused, nothing lost. With rows, three columns
  // are required because a loss reads its row count from column 2.
  if (!grid || (grid->Rows() > 0 && grid->Columns() < 3)) return std::nullopt;
  ModificationAnswer read;
  for (int r = 0; r < grid->Rows(); ++r) {
    // Column 0 sorts the row: "1" is a refusal with its text in column 1, "3" only sets grew, and
    // any other code is taken as a loss, so an unexpected code leads to a question instead of
    // being passed over.
    if (grid->Cell(r, 0) == "1")
      read.refusals.push_back(grid->CellString(r, 1));
    else if (grid->Cell(r, 0) == "3")
      read.grew = true;
    else
      read.losses.emplace_back(grid->CellString(r, 1), text::LeadingInt(grid->Cell(r, 2)));
  }
  return read;
}

std::string ModificationLossQuestion(std::string_view noun, const ModificationAnswer& answer) {
  std::string lost;
  // Losses of 备注 with 2 rows and 订单 with 3 give "备注(2行)、订单(3张)"; only the name 订单 is counted in 张.
  for (const auto& [what, rows] : answer.losses)
    lost += (lost.empty() ? "" : "、") + what + "(" + std::to_string(rows) +
            (what == "订单" ? "张" : "行") + ")";
  return "修改" + std::string(noun) + "将删除已经保存的数据: " + lost + ",您确认要修改吗?";
}

// Each pass judges one answer held in asked: the first comes from a send that only asks, later
// ones from an apply that reported grew. Failed means that a send gave no answer; NotMade covers
// an unreadable answer, a refusal and a declined loss.
Modified ModifyInPlace(std::string_view noun,
                       const std::function<std::optional<Variant>(const AgreedAnswer&)>& send) {
  std::optional<Variant> asked = send(std::nullopt);
  for (;;) {
    if (!asked) return Modified::Failed;
    const std::optional<ModificationAnswer> told = ReadModificationAnswer(*asked);
    if (!told) {
      TellReadFailed();
      return Modified::NotMade;
    }
    if (!told->refusals.empty()) {
      // Every refusal at once: the implementer mends them all before trying again.
      std::string refusals;
      for (const std::string& refusal : told->refusals)
        refusals += (refusals.empty() ? "" : "\n") + refusal;
      Tell(refusals);
      return Modified::NotMade;
    }
    // Nothing is lost before the implementer has been told what.
    if (!told->losses.empty() && !AskDefaultNo(ModificationLossQuestion(noun, *told)))
      return Modified::NotMade;
    // Sends back the very answer just agreed to, which bounds what the apply may lose. An answer
    // without losses gets here without a question.
    std::optional<Variant> made = send(*asked);
    if (!made) return Modified::Failed;
    const std::optional<ModificationAnswer> result = ReadModificationAnswer(*made);
    // Only a grew row sends the loop round again; an apply answer that is no such grid counts as
    // made.
    if (!result || !result->grew) return Modified::Made;
    // This answer already lists the new losses, so the next pass asks about them without another
    // call that only asks.
    asked = std::move(made);
  }
}

std::string RowIdList(const DesignGrid& grid) {
  std::string ids;
  // Row 0 holds the captions. Data rows keeping 12, 0 and 15 give "12,0,15,"; without data rows
  // the result is empty.
  for (int r = 1; r < grid.Rows(); ++r) ids += std::to_string(grid.RowData(r)) + ",";
  return ids;
}

std::optional<bool> NameInUse(const std::string& name) {
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "billcore.CreateTable", [&](ICreateTable& c) { return c.CheckTableName(name); },
      Failure("创建中间层组件失败!"), ReadFailed());
  if (!answer) return std::nullopt;
  return answer->asInt() == 1;
}

std::optional<std::string> ModuleOf(int32_t tableId) {
  const std::optional<Variant> module = AskServer<ICreateTable>(
      "billcore.CreateTable", [&](ICreateTable& c) { return c.GetExternName(tableId); },
      Failure("创建中间层组件失败"), ReadFailed());
  if (!module) return std::nullopt;
  // An answer that is not a string becomes an empty module name, which callers can tell from the
  // nullopt of a failed call.
  return std::string(text::Trim(module->isString() ? module->str() : std::string()));
}

}  // namespace koval::designer
