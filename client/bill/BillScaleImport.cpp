/*
 * Fills a bill's body from scale day files or stocktaking counts, and writes a price file for the
 * scales. ImportScales picks a rule set by bill type, reads the day's files, collects their lines
 * into one item list and hands it to PlaceItems, which replaces the body and writes the total row.
 * ImportStocktaking takes its rows from a service and lets PrepareBodyForAppend decide between
 * replacing and appending. Both imports finish reading before they touch the body, so a failed
 * read leaves the bill as it was.
 */
#include "client/bill/BillScaleImport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "client/bill/BillItemRows.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/SentNumber.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "common/ScaleFiles.h"
#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/period/IOperatPanDianJi.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

using scalefiles::CollectMode;
using scalefiles::DayLayout;
using scalefiles::ScaleItemList;

constexpr std::string_view kPanDianJi = "billcore.OperatPanDianJi";

// What one bill type's import reads and how it keeps lines.
struct ScaleImport {
  // Subfolder names below the day folder, read in this order.
  std::vector<std::string> kinds;
  CollectMode mode = CollectMode::Partner;
  DayLayout layout = DayLayout::Plu;
  bool partnerFromHead = false;  // the partner number comes from head field 1
  // Has an effect only together with partnerFromHead.
  bool divideByNode = true;      // that id divided by 10000 (a tree item's node number)
  // Stays unset for types that name no partner; the collecting rule then receives no value, which
  // is different from 0.
  std::optional<int32_t> partner;
  bool weightRule = false;
};

std::optional<ScaleImport> ImportOf(int32_t table) {
  switch (table) {
    case 127:
    case 37:
      return ScaleImport{.kinds = {"配货"}, .partnerFromHead = true};
    case 131:
      return ScaleImport{.kinds = {"返货"}, .partnerFromHead = true, .weightRule = true};
    case 17:
      return ScaleImport{.kinds = {"原料出入库"}, .partnerFromHead = true};
    case 200:
      // The head id is used whole here, not reduced to a node number.
      return ScaleImport{.kinds = {"产品领料"}, .partnerFromHead = true, .divideByNode = false};
    case 148:
      return ScaleImport{.kinds = {"报损", "配货", "返货"},
                         .mode = CollectMode::Returns,
                         .partner = 0,
                         .weightRule = true};
    case 187:
      return ScaleImport{.kinds = {"产品领料"}, .mode = CollectMode::Materials, .partner = 0};
    case 61:
      return ScaleImport{.kinds = {"原料出入库"}, .mode = CollectMode::Materials, .partner = 0};
    case 68:
      return ScaleImport{.kinds = {"配货"}, .mode = CollectMode::Materials, .partner = 999};
    case 189:
      return ScaleImport{.kinds = {"混合剩料"}, .mode = CollectMode::Materials};
    case 252:
      return ScaleImport{.kinds = {"生品清洗"}, .mode = CollectMode::Materials};
    case 254:
      return ScaleImport{.kinds = {"熟品加工"}, .mode = CollectMode::Materials};
    case 137:
      // The receipt layout needs partnerFromHead: ImportScales dereferences the partner on that
      // path, and only this setting fills it here.
      return ScaleImport{
          .kinds = {"产品回款"}, .layout = DayLayout::Receipt, .partnerFromHead = true};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  // An empty file sets the fail state of the string stream, not of the file, so it comes back as
  // an empty string; nullopt is kept for files that could not be opened or read.
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace

BillScaleImport::BillScaleImport(BillState& bill, BillServer& server, BillSession& session,
                                 BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

// An empty kind gives a path ending in "/", which WritePriceFile relies on.
std::string BillScaleImport::Folder(const std::string& kind) const {
  // The root of the scales' exchange folders is a setting of the workstation.
  std::string root = registry::GetValue(registry::kProductKey, "AclasFile")
                         .value_or(session_.SoftPath() + "/AclasFile");
  return root + "/" + session_.LoginDate() + "/" + kind;
}

bool BillScaleImport::WritePriceFile() {
  // parent_path strips the empty last part: "root/day/" becomes "root/day", the day folder itself.
  const std::filesystem::path folder = std::filesystem::path(Folder("")).parent_path();
  std::error_code ignored;
  // An error is not reported here; a folder that is still missing makes the write below fail, and
  // that is told.
  std::filesystem::create_directories(folder, ignored);
  // The names come from what the operator typed: each stays one file name of the folder.
  auto slotText = [&](size_t k) {
    return k < bill_.head.controls.size() ? bill_.head.controls[k].text : std::string();
  };
  const std::filesystem::path file = folder / (scalefiles::FileNameOf(slotText(2)) + "_" +
                                               scalefiles::FileNameOf(slotText(0)) + ".txp");
  std::string lines;
  for (int r = bill_.FirstDataRow(); r < bill_.sheet.Rows() - 1; ++r) {
    // List entries count from 0 and grid rows from 1, so row 1 reads entry 0. A row beyond the
    // list gets id 0.
    const std::string id = std::to_string(
        bill_.lookupIds.List(1).size() > static_cast<size_t>(r - 1) ? bill_.lookupIds.List(1)[r - 1]
                                                                    : 0);
    auto cell = [&](int c) { return std::string(text::Trim(bill_.Cell(r, c))); };
    lines +=
        scalefiles::TxpLine(id, scalefiles::CustomerDescription(cell(3), cell(4), cell(5), cell(6)),
                            scalefiles::TxpVariant::Customer);
  }
  // The lines are built in UTF-8 and converted to GBK once, as a whole.
  if (!scalefiles::WriteScaleFile(file, text::Utf8ToGbk(lines), scalefiles::WriteMode::Replace)) {
    Refuse("创建电子秤文件失败!");
    return false;
  }
  return true;
}

void BillScaleImport::ImportScales() {
  if (session_.EditState() != 1) {
    Refuse("请新建单据!");
    return;
  }
  const std::optional<ScaleImport> import = ImportOf(bill_.type.tableId);
  if (!import) {
    Refuse("此模块不支持该功能!");
    return;
  }

  std::optional<int32_t> partner = import->partner;
  if (import->partnerFromHead) {
    // An empty id list counts as nothing chosen, so the operator is asked to choose.
    const int32_t head = bill_.head.ids.empty() ? 0 : bill_.head.ids[0];
    if (head == 0) {
      Refuse(bill_.type.tableId == 17    ? "请选择供应商!"
             : bill_.type.tableId == 200 ? "请选择产品!"
                                         : "请选择购货单位!");
      return;
    }
    // Integer division drops the last four digits: 30012 gives node 3.
    partner = import->divideByNode ? head / 10000 : head;
  }

  std::vector<std::filesystem::path> files;
  for (const std::string& kind : import->kinds)
    for (auto& file : scalefiles::DayFiles(Folder(kind), import->layout))
      files.push_back(std::move(file));
  if (files.empty()) {
    Refuse("本日无导入数据");
    return;
  }

  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  // Every file read and checked first: a corrupt one changes nothing.
  std::vector<scalefiles::DayFile> read;
  for (const auto& path : files) {
    std::optional<std::string> bytes = FileBytes(path);
    scalefiles::DayFile day =
        bytes ? scalefiles::ReadDayFile(*bytes, import->layout) : scalefiles::DayFile{};
    // An unopened file gets an empty DayFile with its own reason, so both kinds of failure share
    // the message below.
    if (!bytes) day.reason = "无法打开";
    if (!day.ok()) {
      std::string where = path.filename().string();
      // Without a known line, only the file name and the reason are shown.
      if (day.badLine > 0) where += " 第" + std::to_string(day.badLine) + "行";
      Refuse("文件已经损坏!\n" + where + ": " + day.reason);
      return;
    }
    read.push_back(std::move(day));
  }

  com::Ref<ITree> tree;
  // The tree service supplies receipt prices and converts weights; other imports run without
  // opening it.
  if (import->weightRule || import->layout == DayLayout::Receipt) {
    tree = server_.Open<ITree>(kTree);
    if (!tree) return;
  }
  ScaleItemList items;
  if (import->layout == DayLayout::Receipt) {
    auto answer = server_.Ask(tree, [](ITree& t) { return t.AclasPirce(); });
    if (!answer) return;
    // Each price is read by the rule of sent numbers; one that is none is told and stops it.
    std::map<int32_t, double> prices;
    if (auto grid = PackedGrid::FromVariant(*answer))
      for (int r = 0; r < grid->Rows(); ++r) {
        // Column 0 holds the product id, column 1 its price as text.
        const std::optional<double> price = SentNumber(grid->CellString(r, 1));
        if (!price) return;
        // emplace keeps the first price if an id comes twice.
        prices.emplace(text::LeadingInt(grid->Cell(r, 0)), *price);
      }
    std::vector<std::string> unpriced;
    // The flag marks the first file; the same list is passed for each file, so items gather across
    // all of them.
    for (size_t f = 0; f < read.size(); ++f)
      scalefiles::CollectReceipts(items, read[f].lines, f == 0, *partner, prices, unpriced);
    if (!unpriced.empty()) {
      std::string names;
      for (const std::string& name : unpriced) names += (names.empty() ? "" : "、") + name;
      // This is a notice, not a stop: the import goes on to PlaceItems with what was collected.
      Refuse("以下产品没有价格: " + names);
    }
  } else {
    // The rule lives only in this block because its converter captures the tree reference and this
    // object by reference.
    scalefiles::CollectRule rule{.mode = import->mode, .partner = partner};
    if (import->weightRule)
      rule.convertWeight = [&](double weight) -> std::optional<double> {
        // Each conversion is a call to the service, and a failed one gives nullopt rather than a
        // weight of 0.
        auto answer = server_.Ask(tree, [&](ITree& t) { return t.AclasDFC(weight); });
        if (!answer) return std::nullopt;
        // The answer may be text, an integer or a floating value; text has to pass the rule of
        // sent numbers first.
        if (answer->isString()) return SentNumber(answer->str());
        return answer->isInt() ? answer->asInt() : answer->asDouble();
      };
    // A false result ends the import before PlaceItems, with the body untouched.
    for (size_t f = 0; f < read.size(); ++f)
      if (!scalefiles::CollectPlu(items, read[f].lines, f == 0, rule)) return;
  }
  PlaceItems(items, import->weightRule);
}

void BillScaleImport::PlaceItems(const ScaleItemList& items, bool withWeight) {
  // Rows typed before the import are the operator's: they go only when the operator agrees.
  bool typed = false;
  const int product = bill_.ColumnFor(fieldrole::kProduct);
  // Only the product column is looked at, so a row with figures but no product does not bring up
  // the question.
  for (int r = bill_.FirstDataRow(); r < bill_.sheet.Rows() - 1; ++r)
    typed |= !text::Trim(bill_.Cell(r, product)).empty();
  if (typed && Prompt("导入将清除单据中已有的数据,是否继续?", ui::MessageIcon::Question,
                      ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  // The editor is closed before the rows go, and the ids are cleared with them; kept ids would
  // otherwise attach to the new rows.
  bill_.CloseEditor();
  bill_.lookupIds.Clear();
  bill_.ResetToTotalRow();
  bill_.SetPosition(bill_.FirstDataRow(), product);

  // Only receipt items carry received amounts, so this list picks both the row form and the total
  // form. An empty import takes the ordinary form with zero totals.
  const bool receipts = !items.received.empty();
  double quantity = 0, amount = 0, received = 0, difference = 0;
  // The item lists run in parallel: index i must mean the same item in each.
  for (size_t i = 0; i < items.size(); ++i) {
    if (receipts)
      AppendScaleDataRow(bill_, server_, items.ids[i], items.names[i], items.quantities[i],
                         items.prices[i], items.received[i], items.amounts[i],
                         items.differences[i]);
    else if (withWeight)
      AppendScaleRowWithWeight(bill_, server_, items.ids[i], items.names[i], items.quantities[i],
                               items.prices[i], items.amounts[i], items.weights[i]);
    else
      AppendScaleRow(bill_, server_, items.ids[i], items.names[i], items.quantities[i],
                     items.prices[i], items.amounts[i]);
    quantity += items.quantities[i];
    amount += items.amounts[i];
    if (receipts) {
      received += items.received[i];
      difference += items.differences[i];
    }
  }

  const MyClass helper;
  // Read after the rows are appended, as they push the total row down.
  const int total = bill_.sheet.Rows() - 1;
  auto decimals = [&](int col) {
    const BillColumn* column = bill_.ColumnOf(col);
    // A missing column, or one with no decimals set, falls back to 2 places.
    return column && column->decimals > 0 ? column->decimals : 2;
  };
  auto write = [&](int col, double value, int places) {
    // Column 0 stands for a role this bill does not have, and a column beyond the sheet is skipped
    // as well.
    if (col != 0 && col < bill_.sheet.Cols())
      bill_.SetCell(total, col, helper.FormatFigure(value, places));
  };
  using namespace scalecolumns;
  const int quantityCol = bill_.ColumnFor(fieldrole::kQuantity, kUnroledQuantity);
  if (receipts) {
    write(quantityCol, quantity, 3);
    write(kReceivedColumn, received, 2);
    std::string rest = helper.FormatFigure(difference, 2);
    // A zero difference is left blank; -0.00 can arise when a tiny negative sum is rounded.
    if (rest == "0.00" || rest == "-0.00") rest.clear();
    if (kDifferenceColumn < bill_.sheet.Cols()) bill_.SetCell(total, kDifferenceColumn, rest);
    write(bill_.ColumnFor(fieldrole::kAmount, kUnroledReceiptAmount), amount, 2);
  } else {
    const int amountCol = bill_.ColumnFor(fieldrole::kAmount, kUnroledAmount);
    write(quantityCol, quantity, decimals(quantityCol));
    write(amountCol, amount, decimals(amountCol));
  }
  // The cursor goes to the last data row; with no rows, the max keeps it from landing on a header.
  bill_.SetPosition(std::max(bill_.FirstDataRow(), total - 1), 0);
}

void BillScaleImport::ImportStocktaking() {
  // A saved bill changes only as any change of it would.
  if (session_.EditState() != 1) {
    if (!rules_.FineRightCheck(rules_.Rights().modify)) {
      Refuse("您没有操作此功能的权限!");
      return;
    }
    rules_.ReloadIfAuditedMeanwhile();
    if (bill_.audited) {
      Refuse("此单据已经审核,不能引入!");
      return;
    }
    if (bill_.controls.recorder != session_.UserName()) {
      Refuse("录入人与当前用户不相同!不能修改! ");
      return;
    }
  }
  auto terminal = server_.Open<IOperatPanDianJi>(kPanDianJi, "创建中间层组件失败!");
  if (!terminal) return;
  auto answer =
      server_.Ask(terminal, [&](IOperatPanDianJi& t) { return t.ReadData(bill_.type.tableId); });
  if (!answer) return;
  // The service has said why it has no counts; the body stays as it was.
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;

  PrepareBodyForAppend();
  const int cols = bill_.sheet.Cols();
  for (int r = 0; r < grid->Rows(); ++r) {
    std::vector<std::string> cells;
    // Grid columns line up with the sheet up to its width; those beyond it are lookup ids. With 8
    // sheet columns and 11 received, 2 to 7 are texts and 8 to 10 are ids.
    for (int c = 2; c < cols; ++c) cells.push_back(grid->CellString(r, c));
    std::vector<int32_t> ids;
    for (int c = cols; c < grid->Columns(); ++c) ids.push_back(text::LeadingInt(grid->Cell(r, c)));
    bill_.AppendSourceRow(cells, ids);
  }
  // Needed after the appends, because PrepareBodyForAppend took the total row away.
  bill_.FinishBody();
  if (session_.TwoHeaderRows()) bill_.StripeRows();
  bill_.SetPosition(bill_.Row(), 0);
  std::error_code ignored;
  // The file goes only after the rows are in the bill, so an import that stopped earlier leaves it
  // in place. A failed removal is ignored.
  std::filesystem::remove(std::filesystem::path(session_.SoftPath()) / "Pelmarix" / "data1.dbf",
                          ignored);
}

void BillScaleImport::PrepareBodyForAppend() {
  bill_.CloseEditor();
  if (session_.EditState() == 1) {
    // In edit state 1 only the header rows stay, and ids and undiscounted values go with the old
    // body.
    bill_.sheet.SetRows(bill_.FirstDataRow());
    bill_.lookupIds.Clear();
    bill_.undiscounted.clear();
  } else {
    // Otherwise only the last row, the total, is removed, so new rows follow the existing ones and
    // their ids stay. The bill is marked as changed.
    bill_.sheet.SetRows(bill_.sheet.Rows() - 1);
    rules_.MarkChanged();
  }
}

}  // namespace koval::client
