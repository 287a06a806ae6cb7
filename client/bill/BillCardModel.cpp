/*
 * Lays out one stored bill read-only and pages through a list of them. OnInitDialog has to build
 * the grid before it loads the bill, because LoadBill takes the column count, totals and amount
 * formats from the columns BuildGrid read. Paging calls LoadBill alone, which cuts the sheet back
 * to its heading rows and fills it again. Grid columns 0 and 1 are the marker and the row number,
 * so body field k is in column k + 2. A failed server call ends its step early, and what was
 * filled before it stays.
 */
#include "client/bill/BillCardModel.h"

#include <algorithm>
#include <filesystem>

#include "client/bill/BillFormulas.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {

void BillCardModel::OnInitDialog() {
  BuildGrid();
  LoadHeadFields();
  LoadBill(m_nBillID);
  // Fields 4 to 7 show only when one of them is in use.
  int later = 0;
  // With four head fields or fewer the loop does not run, so the second row stays hidden.
  for (size_t k = 4; k < headStates.size(); ++k) later += headStates[k];
  headRowShown[0] = true;
  headRowShown[1] = later != 0;
}

// The caption normally goes in the first body column, grid column 2. If that column is totalled,
// its sum needs the cell, and the caption moves to the row-number column.
void BillCardModel::SetTotalCaption() {
  if (columns.empty()) return;
  if (columns[0].total == 1)
    sheet.SetText(sheet.Rows() - 1, 1, "合 计");
  else
    sheet.SetText(sheet.Rows() - 1, 2, "合    计");
}

// The grid falls back to one cell with no fixed columns until the definition has arrived. Body
// definitions are asked for under the head table id plus one.
void BillCardModel::BuildGrid() {
  sheet.Reset(1, 1);
  fixedCols = 0;
  columns.clear();
  auto table = server_.Open<IShowTable>(kShowTable);
  if (!table) return;
  auto answer = server_.Ask(table, [&](IShowTable& t) { return t.GridHead(m_nTableID + 1, 1); });
  if (!answer) return;
  if (auto head = PackedGrid::FromVariant(*answer)) columns = ReadBillColumns(*head).columns;
  const int cols = static_cast<int>(columns.size()) + 2;
  sheet.Reset(m_bTwoHeaderRows ? 3 : 2, cols);
  sheet.fixedRows = m_bTwoHeaderRows ? 2 : 1;
  sheet.widths[0] = 300;
  sheet.widths[1] = 600;
  sheet.aligns[1] = 4;
  sheet.SetText(0, 1, "序号");
  if (m_bTwoHeaderRows) sheet.SetText(1, 1, "序号");
  // Two heading rows join their equal captions, and every column but the marker's joins; one
  // heading row joins only in the marker column.
  mergeCols.assign(cols, m_bTwoHeaderRows);
  mergeCols[0] = !m_bTwoHeaderRows;
  mergeRows = m_bTwoHeaderRows ? 2 : 0;
  for (int c = 2; c < cols; ++c) {
    const BillColumn& column = columns[c - 2];
    sheet.SetText(m_bTwoHeaderRows ? 1 : 0, c, column.caption);
    if (m_bTwoHeaderRows) sheet.SetText(0, c, column.groupCaption);
    sheet.widths[c] = column.width * 15;
    sheet.aligns[c] = column.ShownAlign();
  }
  // Needs both the columns and the final row count, as the caption goes into the last row.
  SetTotalCaption();
  // The marker, the row numbers and the first body field stay while the rest scrolls sideways.
  fixedCols = std::min(3, cols);
  if (ztId <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(softPath, ztId), ignored);
  // Saved widths override the defined ones position by position; negative entries are skipped, and
  // a list of another length is used as far as both reach.
  if (auto widths = ColumnWidthFile::Read(WidthFilePath()))
    for (size_t k = 0; k < widths->size() && k < sheet.widths.size(); ++k)
      if ((*widths)[k] >= 0) sheet.widths[k] = (*widths)[k];
}

// States and names are filled in step, so the same index in both lists means the same head field.
void BillCardModel::LoadHeadFields() {
  headStates.clear();
  headNames.clear();
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer = server_.Ask(bills, [&](IBillTable& b) { return b.BillHead(m_nTableID); });
  if (!answer) return;
  if (auto grid = PackedGrid::FromVariant(*answer))
    for (int r = 0; r < grid->Rows(); ++r) {
      headStates.push_back(text::LeadingInt(grid->Cell(r, 1)));
      headNames.push_back(grid->CellString(r, 2));
    }
}

// Reads in three steps: the body rows, the head, then whether the serial is shown. Body texts are
// complete with totals and formats before the head is asked for, so a failure there still leaves a
// finished grid.
bool BillCardModel::LoadBill(int32_t billid) {
  sourceNote.clear();
  // Drops the data and total rows of the bill shown before, keeping the headings.
  sheet.SetRows(FirstDataRow());
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto body = server_.Ask(bills, [&](IBillTable& b) { return b.FillBillGrid(m_nTableID, billid); });
  if (!body) return false;
  auto rows = PackedGrid::FromVariant(*body);
  if (!rows) return false;
  const int cols = sheet.Cols();
  for (int r = 0; r < rows->Rows(); ++r) {
    // Column 0 starts as a blank marker and column 1 counts from 1. From column 2 on, the server's
    // column numbers match the grid's, so no shift is needed here.
    std::vector<std::string> cells{" ", std::to_string(r + 1)};
    for (int c = 2; c < cols; ++c) cells.push_back(rows->CellString(r, c));
    sheet.AppendRow(std::move(cells));
  }
  // The total row has to be in place before the caption and the column sums, which are written
  // into the last row.
  sheet.AppendRow({});
  SetTotalCaption();
  const FormulaGrid grid{sheet, columns, m_bTwoHeaderRows};
  for (int c = 2; c < cols; ++c) {
    const BillColumn& column = columns[c - 2];
    // Summing comes before the amount format, so the sums are made from the texts as delivered;
    // the loop below then runs through the total row too and formats the sum like the data.
    if (column.total == 1) BillFormulas::SumColumn(grid, c);
    if (column.isBit != 1) continue;
    for (int r = FirstDataRow(); r < sheet.Rows(); ++r) {
      std::string text(text::Trim(sheet.Text(r, c)));
      // A text that already holds a comma is left as it is. Others are formatted, and a result of
      // exactly "0.00" is shown as an empty cell.
      if (text.find(',') == std::string::npos) {
        text = BillFormulas::AmountText(column, text);
        if (text == "0.00") text.clear();
      }
      sheet.SetText(r, c, text);
    }
  }
  // Before the head is read, so that a body shown without its head does not join its rows.
  if (m_bTwoHeaderRows) SeparateEqualRows();

  auto head = server_.Ask(bills, [&](IBillTable& b) { return b.FillBill(m_nTableID, billid); });
  if (!head) return false;
  auto row = PackedGrid::FromVariant(*head);
  if (!row) return false;
  for (int r = 0; r < row->Rows(); ++r) {
    auto cell = [&](int c) { return row->CellString(r, c); };
    const int32_t number = text::LeadingInt(cell(1));
    m_strTitle = m_strBillName + " " + BillNumberText(number) + " 号";
    if (!cell(3).empty()) date = cell(3);
    recorder = cell(4);
    m_nAudited = text::LeadingInt(cell(5));
    if (m_nAudited != 0) m_strTitle += " (已审核)";
    auditor = cell(6);
    // The source cell may list several bills. "12,15" sets the several flag, keeps the whole text
    // as the list and takes 12 as the source bill; "12" alone gives the same source bill with no
    // flag and an empty list.
    const std::string source = cell(7);
    m_bSeveralSources = source.find(',') != std::string::npos ? 1 : 0;
    m_strSourceList = m_bSeveralSources ? source : std::string();
    m_nSourceBillID = text::LeadingInt(source);
    m_nOrderState = text::LeadingInt(cell(8));
    if (m_nOrderState == 3) m_strTitle += " (已停用)";
    if (m_nOrderState == 2) m_strTitle += " (已转完)";
    m_nVoucherID = text::LeadingInt(cell(9));
    // The absolute value lets a negative voucher id count as transferred as well; only 0 does not.
    if (std::abs(m_nVoucherID) >= 1) m_strTitle += " (已转账)";
    for (int k = 0; k < 8; ++k) headTexts[k] = cell(10 + k);
    // Comes after the status words have been added, because the note is made from the finished
    // title.
    if (m_nSourceBillID >= 1)
      sourceNote = SourceNote(m_strTitle, m_bSeveralSources != 0, m_nSourceBillID);
  }
  auto serial =
      server_.AskInt(bills, [&](IBillTable& b) { return b.CurBilllDateID(m_nTableID, billid); });
  if (!serial) return false;
  serialShown = *serial != 0;
  return true;
}

void BillCardModel::SeparateEqualRows() {
  // Starts at row 2, below both headings, whose equal captions should still join. Two neighbouring
  // rows always differ in parity, so just one of them gets blanks: with "5" in rows 2 and 3, row 2
  // keeps "5" and row 3 is padded. The total row is treated like the data.
  for (int r = sheet.Rows() - 1; r >= 2; --r)
    for (int c = 0; c < sheet.Cols(); ++c) {
      std::string text = sheet.Text(r, c);
      if (c >= 2) text = std::string(text::Trim(text));
      sheet.SetText(r, c, r % 2 == 1 ? AlignmentBlanks(text, sheet.aligns[c]) : text);
    }
}

std::vector<BillCardModel::Span> BillCardModel::MergedCells() const {
  return JoinedCells(sheet, sheet.fixedRows, mergeRows, mergeCols);
}

void BillCardModel::OnFirst() {
  if (m_BillIDs.empty()) return;
  m_nListPos = 0;
  LoadBill(m_BillIDs.front());
}

void BillCardModel::OnPrevious() {
  // The position moves before the bill is loaded and is not put back when loading fails, so the
  // next step goes on from the new place.
  if (m_nListPos <= 0 || m_BillIDs.empty()) return;
  LoadBill(m_BillIDs[--m_nListPos]);
}

void BillCardModel::OnNext() {
  // Covers the empty list too: at position 0 the test is 1 >= 0. With three bills, position 2 is
  // the last and goes no further.
  if (m_nListPos + 1 >= static_cast<int32_t>(m_BillIDs.size())) return;
  LoadBill(m_BillIDs[++m_nListPos]);
}

void BillCardModel::OnLast() {
  if (m_BillIDs.empty()) return;
  m_nListPos = static_cast<int32_t>(m_BillIDs.size()) - 1;
  LoadBill(m_BillIDs.back());
}

// Clears the whole column first, so at most one row carries the marker.
void BillCardModel::MarkCurrentRow(int row) {
  for (int r = 0; r < sheet.Rows(); ++r) sheet.SetText(r, 0, "");
  if (row != 0) sheet.SetText(row, 0, "★");
}

// CheckDD gives the table the source bills are in, and a card opens only for a positive one. The
// list to page through is passed only with several sources; with one, the list is empty and the
// source bill id alone picks the bill.
void BillCardModel::OnShowSource() {
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  auto table = server_.AskInt(orders, [&](ICreateDD& o) { return o.CheckDD(m_nTableID); });
  if (!table) return;
  auto bills = server_.Open<IBillTable>(kBillTable, "创建中间层失败!");
  if (!bills) return;
  auto name = server_.Ask(bills, [&](IBillTable& b) { return b.BillName(*table); });
  if (!name || !name->isString() || *table <= 0 || !showBillCard) return;
  showBillCard(*table, name->str(),
               m_bSeveralSources ? ListedBills(m_strSourceList) : std::vector<int32_t>{},
               m_nSourceBillID);
}

std::string BillCardModel::WidthFilePath() const {
  return ColumnWidthFile::Folder(softPath, ztId) + "/s" + std::to_string(ztId) + "_" +
         std::to_string(m_nTableID) + ".z";
}

// With no account set there is nothing to store, which counts as success. A folder error is not
// reported by itself; it shows up as the failed write.
bool BillCardModel::SaveColumnWidths(const std::vector<int>& twips) {
  if (ztId <= 0) return true;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(softPath, ztId), ignored);
  if (ColumnWidthFile::Write(WidthFilePath(), twips)) return true;
  Prompt("创建文件失败!", ui::MessageIcon::Error);
  return false;
}

}  // namespace koval::client
