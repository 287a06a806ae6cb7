#include "designer/shell/DesignerCommon.h"

#include "client/shell/ClientToolTip.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ICreateTable.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"

namespace koval::designer {
namespace {

using client::CreateServerObject;
using client::CreationFailure;

CreationFailure Failure(std::string_view text) {
  return CreationFailure::Text(std::string(text), ui::MessageIcon::Warning);
}

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string StateTitle(std::string_view noun, bool modify) {
  return std::string("当前状态---") + (modify ? "修改" : "创建") + std::string(noun);
}

std::string SuccessText(std::string_view noun, bool modify) {
  return (modify ? "修改" : "创建") + std::string(noun) + "成功!";
}

std::string AbandonQuestion(std::string_view noun, bool modify) {
  return std::string("您真的要放弃吗，如果放弃您这次") + (modify ? "修改的" : "增加的") +
         std::string(noun) + "将不予保存!";
}

void Tell(std::string_view text) {
  ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Warning);
}

bool Ask(std::string_view text) {
  return ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Information,
                         ui::MessageButtons::OkCancel) == ui::MessageResult::Ok;
}

client::CXPButton* MakeButton(QWidget* parent, const QString& text, const QString& tipTitle,
                              const QString& tip) {
  auto* button = new client::CXPButton(text, parent);
  if (!tipTitle.isEmpty()) SetTip(button, tipTitle, tip);
  return button;
}

void SetTip(QWidget* widget, const QString& title, const QString& tip) {
  client::SetClientToolTip(widget, title, tip);
}

ModuleGroups ReadModuleGroups(std::string_view failureText) {
  ModuleGroups groups;
  auto titles = CreateServerObject<IShowTitle>("billcore.ShowTitle", Failure(failureText));
  if (!titles) return groups;
  const Variant answer = titles->Title();
  if (answer.isEmpty()) {
    groups.answer = ModuleGroups::Answer::NoClient;
    return groups;
  }
  groups.answer = ModuleGroups::Answer::Groups;
  if (auto grid = PackedGrid::FromVariant(answer))
    for (int r = 0; r < grid->Rows(); ++r) groups.names.push_back(grid->CellString(r, 0));
  return groups;
}

void FillCombo(QComboBox& combo, const std::vector<std::string>& texts) {
  combo.clear();
  for (const std::string& text : texts) combo.addItem(QString::fromStdString(text));
  combo.setCurrentIndex(-1);
}

int FindPrefixFrom(const QComboBox& combo, const QString& text, int startAfter) {
  // An empty cell chooses nothing, so passing over it leaves it empty.
  if (text.isEmpty()) return -1;
  const int count = combo.count();
  for (int i = 0; i < count; ++i) {
    const int entry = (startAfter + 1 + i) % count;
    if (combo.itemText(entry).startsWith(text, Qt::CaseInsensitive)) return entry;
  }
  return -1;
}

int FindExact(const QComboBox& combo, const QString& text) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void SelectModuleAgain(QComboBox& combo, const QString& module, bool wholeText) {
  const int found = wholeText ? FindExact(combo, module) : FindPrefixFrom(combo, module, -1);
  if (found < 0) {
    Tell("选择列表失败!");
    return;
  }
  combo.setCurrentIndex(found);
}

bool FillTablePick(QComboBox& combo, int32_t kind, bool markDetails) {
  combo.clear();
  auto creator =
      CreateServerObject<ICreateTable>("billcore.CreateTable", Failure("创建中间层组件失败"));
  if (!creator) return false;
  if (auto grid = PackedGrid::FromVariant(creator->TableName(kind)))
    for (int r = 0; r < grid->Rows(); ++r) {
      QString name = Q(grid->Cell(r, 1));
      if (markDetails && grid->Cell(r, 2) == "3") name += QStringLiteral("明细");
      combo.addItem(name, text::LeadingInt(grid->Cell(r, 0)));
    }
  return true;
}

bool FillFieldPick(QComboBox& combo, int32_t tableId) {
  combo.clear();
  auto creator =
      CreateServerObject<ICreateTable>("billcore.CreateTable", Failure("创建中间层组件失败"));
  if (!creator) return false;
  if (auto grid = PackedGrid::FromVariant(creator->tableFiledName(tableId)))
    for (int r = 0; r < grid->Rows(); ++r)
      combo.addItem(Q(grid->Cell(r, 1)), text::LeadingInt(grid->Cell(r, 0)));
  return true;
}

int SelectedItemData(const QComboBox& combo) {
  return combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
}

std::optional<std::vector<DefinitionRef>> DefinitionsNamed(const std::string& name,
                                                           std::string_view failureText) {
  auto shower = CreateServerObject<IShowTable>("billcore.ShowTable", Failure(failureText));
  if (!shower) return std::nullopt;
  std::vector<DefinitionRef> refs;
  if (auto grid = PackedGrid::FromVariant(shower->TableInfo(name)))
    for (int r = 0; r < grid->Rows(); ++r)
      refs.push_back({text::LeadingInt(grid->Cell(r, 0)), text::LeadingInt(grid->Cell(r, 1)),
                      grid->CellString(r, 2)});
  return refs;
}

std::optional<bool> NameInUse(const std::string& name) {
  auto creator =
      CreateServerObject<ICreateTable>("billcore.CreateTable", Failure("创建中间层组件失败!"));
  if (!creator) return std::nullopt;
  return creator->CheckTableName(name).asInt() == 1;
}

}  // namespace koval::designer
