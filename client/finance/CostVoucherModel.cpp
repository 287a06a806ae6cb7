/*
 * Loads, edits and saves the lines of a cost voucher, and writes the finished voucher to a ledger
 * of the older finance program. OnInitDialog fills Lines from the settings file and AccountSets
 * from that program's folder; SetCell then changes single cells. OnSaveSettings keeps the reusable
 * cells on disk, while OnTurnVoucher sends the full lines to the server and afterwards has the
 * voucher recorded there. The date and amount columns come from the login and the caller, so they
 * are neither edited nor saved.
 */
#include "client/finance/CostVoucherModel.h"

#include <fstream>
#include <system_error>

#include "client/finance/FinanceCommon.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "platform/text/Gbk.h"
#include "platform/text/Split.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/period/IMonthSettle.h"
#include "server/period/ITOldFin.h"
#include "standins/oldfin/OldFinProgram.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

// The tab is part of the mark, so a semicolon inside a cell, as in "a;b", does not end the row.
constexpr std::string_view kRowEnd = "\t;";
constexpr int kDateColumn = 0;
constexpr int kAmountColumn = 3;

// Reads at most limit bytes and cuts the buffer to what was really read. The file is GBK and the
// result UTF-8; nullopt means that it could not be opened.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, size_t limit) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.resize(limit);
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return text::GbkToUtf8(bytes);
}

// The file anew, whole: written beside it and renamed over it.
bool ReplaceFile(const std::filesystem::path& file, const std::string& content) {
  const std::filesystem::path written = file.string() + ".new";
  {
    // The inner block closes the stream before the rename, since Windows does not rename a file
    // that is open this way. The flush brings out write errors while the old file is still
    // untouched.
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text::Utf8ToGbk(content);
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(written, file, ec);
  if (ec) std::filesystem::remove(written, ec);
  return !ec;
}

}  // namespace

void CostVoucherModel::OnInitDialog() {
  LoadLines();
  LoadFinanceAccountSets();
}

// Each kind has its own file: kind 1 uses TVoucher1.txt.
std::filesystem::path CostVoucherModel::SettingsFile() const {
  return std::filesystem::path(session_.SoftPath()) / "Pelmarix" /
         ("TVoucher" + std::to_string(Kind) + ".txt");
}

void CostVoucherModel::LoadLines() {
  Lines = {};
  if (std::optional<std::string> saved = ReadWhole(SettingsFile(), 1 << 20)) {
    std::string_view rest = *saved;
    for (Line& line : Lines) {
      const size_t end = rest.find(kRowEnd);
      // A missing or short file is no error: the lines not found in it stay blank.
      if (end == std::string_view::npos) break;
      const std::vector<std::string> cells = text::SplitAt(rest.substr(0, end), '\t');
      // Bounded on both sides, so a row with too few or too many cells fills only the columns that
      // exist.
      for (size_t c = 0; c < cells.size() && c < line.size(); ++c) line[c] = cells[c];
      rest.remove_prefix(end + kRowEnd.size());
    }
  }
  // Runs after the file is read and also when there is none, so the date and the amount are always
  // those of this login and this request.
  for (Line& line : Lines) {
    line[kDateColumn] = session_.LoginDate();
    line[kAmountColumn] = Amount;
  }
}

void CostVoucherModel::LoadFinanceAccountSets() {
  AccountSets.clear();
  // Stays -1 on every early return below, and OnTurnVoucher then refuses to write.
  SelectedAccountSet = -1;
  const std::filesystem::path directory = oldfin::FolderFileDirectory(session_.SoftPath());
  const std::optional<std::filesystem::path> folder = oldfin::ProgramFolder(directory);
  if (!folder) {
    Prompt("请确认是否装有Oxwend财务2.0版本", MessageIcon::Warning);
    return;
  }
  if (folder->empty()) return;
  if (std::optional<std::string> gone = oldfin::FolderGone(directory, *folder)) {
    Prompt(*gone, MessageIcon::Warning);
    return;
  }
  FinanceFolder = folder->string();
  try {
    // The text shown joins number and name, so set "01" named "Main" reads "01 Main"; the number
    // alone is kept for the ledger's path.
    for (const oldfin::AccountSet& set : oldfin::AccountSets(*folder))
      AccountSets.push_back({set.number, set.number + " " + set.name});
  } catch (const oldfin::AccessError& e) {
    Prompt(e.what(), MessageIcon::Warning);
    return;
  }
  if (!AccountSets.empty()) SelectedAccountSet = 0;
}

// False leaves the cell unchanged: a line out of range, a direction other than the two words, or a
// column that is not edited. Other text is stored trimmed.
bool CostVoucherModel::SetCell(int line, int column, const std::string& text) {
  if (line < 0 || line >= static_cast<int>(Lines.size())) return false;
  if (column == kDirectionColumn) {
    if (text != "借" && text != "贷") return false;
    Lines[line][column] = text;
    return true;
  }
  if (column == kDateColumn || column == kAmountColumn || column < 0 || column >= kColumns)
    return false;
  Lines[line][column] = std::string(text::Trim(text));
  return true;
}

bool CostVoucherModel::HasEditor(int column) {
  return column >= 0 && column < kColumns && column != kDateColumn && column != kAmountColumn;
}

// An empty CellEditor means no editor, which covers the heading row (gridRow 0 gives line -1) and
// the date and amount columns.
CellEditor CostVoucherModel::EditorAt(int gridRow, int column) const {
  const int line = gridRow - 1;
  if (line < 0 || line >= static_cast<int>(Lines.size()) || !HasEditor(column)) return {};
  const std::string& text = Lines[line][column];
  if (column == kDirectionColumn)
    return CellEditor::Choice(gridRow, column, DirectionItems(), text);
  return CellEditor::Edit(gridRow, column, text);
}

bool CostVoucherModel::OnSaveSettings() {
  std::string content;
  for (const Line& line : Lines) {
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) content += '\t';
      // The two skipped columns still get their tabs, so positions hold on loading. Summary A,
      // subject 101 and direction 借 are written as an empty cell, A, 101, an empty cell, 借.
      if (c != kDateColumn && c != kAmountColumn) content += FieldText(line[c]);
    }
    content += kRowEnd;
  }
  std::error_code ec;
  // The error code is not looked at: without the folder, ReplaceFile cannot open its new file and
  // the message below appears.
  std::filesystem::create_directories(SettingsFile().parent_path(), ec);
  if (!ReplaceFile(SettingsFile(), content)) {
    Prompt("创建文件失败或文件正被使用!", MessageIcon::Error);
    return false;
  }
  Prompt("保存成功!", MessageIcon::Information);
  return true;
}

// Same row layout as the settings file, but with the date and amount filled in. The amount goes
// through RemoveCommas here, while Lines keeps it as shown.
std::string CostVoucherModel::VoucherText() const {
  std::string content;
  for (const Line& line : Lines) {
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) content += '\t';
      content += FieldText(c == kAmountColumn ? MyClass().RemoveCommas(line[c]) : line[c]);
    }
    content += kRowEnd;
  }
  return content;
}

// SelectedAccountSet must be a valid index; OnTurnVoucher checks that before calling.
std::filesystem::path CostVoucherModel::LedgerPath() const {
  const std::optional<Day> login = ParseDay(session_.LoginDate());
  return oldfin::LedgerPath(FinanceFolder, AccountSets[SelectedAccountSet].number,
                            login ? login->year : 0);
}

// The checks come before any server call: no cell may be blank, an account set must be chosen and
// the login date must parse. Its month goes with the voucher and its year into the ledger's path.
// True means that the voucher was written.
bool CostVoucherModel::OnTurnVoucher() {
  for (const Line& line : Lines)
    for (const std::string& cell : line)
      if (cell.empty()) {
        Prompt("凭证信息不完全!", MessageIcon::Warning);
        return false;
      }
  if (SelectedAccountSet < 0 || SelectedAccountSet >= static_cast<int>(AccountSets.size()))
    return false;
  const std::optional<Day> login = ParseDay(session_.LoginDate());
  if (!login) return false;
  ServerAsk<ITOldFin> export_("billcore.TOldFin");
  if (!export_) return false;
  const std::optional<Variant> answer = export_(
      [&](ITOldFin& t) { return t.SavePz(LedgerPath().string(), VoucherText(), login->month); });
  // No answer and an answer of 0 are both taken as a failed write, and nothing is recorded.
  if (!answer || *answer == Variant::Int(0)) {
    Prompt("转凭证过程中出现异常!", MessageIcon::Warning);
    return false;
  }
  // The ledger keeps no mark of where the voucher came from: the account set records it, so
  // that reversing the month's settlement names it.
  const std::optional<Variant> recorded =
      AskServer<IMonthSettle>("billcore.MonthSettle", [&](IMonthSettle& m) {
        // The record takes the summary and amount of the first line, the amount as it is shown.
        return m.CostVoucherMade(login->year, login->month, Kind,
                                 AccountSets[SelectedAccountSet].number, Lines[0][1],
                                 Lines[0][kAmountColumn]);
      });
  // The voucher is already in the ledger at this point, so a failed record changes the message and
  // not the result.
  if (!recorded || *recorded != Variant::Int(1)) {
    Prompt("转凭证成功!但账套中没有记下这张凭证,反结账时不会提到它。", MessageIcon::Warning);
    return true;
  }
  Prompt("转凭证成功!", MessageIcon::Information);
  return true;
}

}  // namespace koval::client
