// Printing and previewing the bill through the printing engine (BillPrint), exporting it
// as a spreadsheet text, keeping the grid's column widths, refreshing the head combos, and
// opening and locking the head for editing.
#include <filesystem>
#include <fstream>

#include "client/bill/BillPrint.h"
#include "client/bill/BillWindowModel.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/shell/WaitingProgram.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Gbk.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

// --- Printing ---

bool BillWindowModel::PrintAvailable() {
  return BillPrint::EngineAvailable();
}

void BillWindowModel::OnPreview() {
  if (m_controls.number.empty() || m_controls.number == "0000") return;
  OnPrint(1);
}

void BillWindowModel::OnPrint(int preview) {
  // The commands are disabled without the engine; one that still arrives says why and does no
  // more.
  if (!PrintAvailable()) {
    Prompt(std::string(kCreateFailed), ui::MessageIcon::Error);
    return;
  }
  if (!FineRightCheck(m_nRightPrint)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  const std::string number = m_controls.number;
  if (number.empty() || number == "0000") return;
  CommitOpenEditor();
  const int32_t state = m_session.EditState();
  if (state == 1 || state == 3) {
    const ui::MessageResult answer =
        Prompt(state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes) {
      OnSave();
      return;
    }
    // No: the bill prints as it stands and stays pending, so a later close still asks.
  }
  if (m_session.EditState() == 2) {
    Refuse("您正在对物料组成进行改动,只有保存后才能打印!");
    return;
  }
  if (m_sheet.Rows() < 3) {
    Refuse("没有打印数据!");
    return;
  }

  WaitingProgram waiting(m_session.SoftPath(), "装载数据");
  const std::string folder = ColumnWidthFile::Folder(m_session.SoftPath(), m_session.ZtId());
  BillPrintJob job;
  job.layoutPath = folder + "/" + std::to_string(m_nTableID) + ".sam";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The engine keeps its page setups beside this file; the file itself stays empty.
  std::ofstream settingsFile(job.layoutPath, std::ios::binary | std::ios::trunc);
  if (!settingsFile) {
    waiting.End();
    Refuse(job.layoutPath + "\nopen file failed.");
    return;
  }
  BillPrint print(m_server);
  if (!print.Open()) {
    waiting.End();
    return;
  }
  const int32_t billNumber = NumberShown();
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) {
    waiting.End();
    return;
  }
  auto daily = m_server.AskInt(
      bills, [&](IBillTable& b) { return b.CurBilllDateID(m_nTableID, billNumber); });
  bills = {};
  if (!daily) {
    waiting.End();
    return;
  }
  std::vector<int> alignCodes;
  for (const BillColumn& column : m_columns) alignCodes.push_back(column.align);
  job.texts = MakePrintTexts(m_sheet, m_session.TwoHeaderRows(), alignCodes, HeadTexts(), *daily);
  waiting.End();

  job.title = m_strBillName;
  job.preview = preview;
  job.ztId = m_session.ZtId();
  job.doublePrint = m_strDoublePrint;
  job.doublePrintData = m_strDoublePrintData;
  job.secondRow = m_nSecondRowFields != 0;
  // Only a stored bill shown as stored can be marked printed: a new or changed one is not the
  // bill of that number on the server.
  if (m_bNewBill == 0 && m_session.EditState() == 0) job.billToMark = {m_nTableID, billNumber};
  const std::optional<bool> printed = print.Run(job, m_marks.printed.empty());
  if (!printed) return;
  if (*printed) m_marks.printed = "此单据已打印";
  WriteLog(preview ? "预览" : "打印", number);
}

// --- Export ---

void BillWindowModel::OnExport() {
  if (!FineRightCheck(m_nRightExport)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (!hooks.exportPath) return;
  const std::optional<std::string> path = hooks.exportPath();
  if (!path) return;
  ExportTo(*path);
}

bool BillWindowModel::ExportTo(const std::string& path) {
  const std::string number = m_controls.number;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out << text::Utf8ToGbk(MakeExportText(m_sheet, m_strBillName, HeadTexts()));
    out.close();
  }
  // A file that could not be made, written or closed is reported, never taken for an export.
  if (!out) {
    Refuse("创建文件失败或文件正被使用!");
    return false;
  }
  Refuse("导出成功!");
  WriteLog("导出", number);
  return true;
}

// --- Column widths ---

void BillWindowModel::SaveColumnWidths(const std::vector<int>& twips) {
  const int32_t zt = m_session.ZtId();
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(m_session.SoftPath(), zt), ignored);
  if (!ColumnWidthFile::Write(ColumnWidthFile::Path(m_session.SoftPath(), zt, m_nTableID), twips))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

// --- Head combos and head editing ---

void BillWindowModel::OnRefreshCombos() {
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    const BillHeadField& field = m_headFields[k];
    if (!field.enabled || !field.IsCombo()) continue;
    HeadSlotState& slot = m_slots[k];
    if (!slot.made) return;
    // The item chosen before stays chosen by its id, wherever the list now puts it.
    const bool had = slot.selected >= 0 && slot.selected < static_cast<int>(slot.items.size());
    const int32_t chosen = had ? slot.items[slot.selected].id : 0;
    const std::string shown = slot.text;
    FillHeadCombo(k);
    if (had && !slot.SelectId(chosen)) slot.text.clear();
    if (!had) slot.text = shown;
  }
}

void BillWindowModel::EnableEditing() {
  m_bHeadEditable = 1;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    HeadSlotState& slot = m_slots[k];
    if (!m_headFields[k].enabled || !slot.made) continue;
    slot.enabled = true;
    slot.lookupEnabled = slot.lookupButton;
  }
}

void BillWindowModel::DisableEditing() {
  m_bHeadEditable = 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    HeadSlotState& slot = m_slots[k];
    if (!m_headFields[k].enabled || !slot.made) continue;
    slot.enabled = false;
    // The '..' buttons stay clickable; the lookup itself refuses while the head is locked.
    slot.lookupEnabled = slot.lookupButton;
  }
  m_controls.dateEnabled = false;
}

namespace {

// The bill tables on which a head field may not be typed into (kinds 1 to 7 stand for head
// fields 2 to 8), as BillCommandTable and EnableEditingByTable know them.
struct Restriction {
  std::vector<int32_t> command;
  std::vector<int32_t> editing;
};
const Restriction& RestrictionOf(int kind) {
  static const Restriction kRules[] = {
      {{12, 14, 20, 36, 38, 42, 44, 46, 50}, {12, 14, 20, 36, 38, 42, 44, 46, 50}},
      {{12, 20, 50}, {12, 20, 50}},
      {{12, 20, 149, 151}, {12, 20, 149, 151}},
      {{12, 14, 20, 36, 38, 40, 42, 44, 46, 149, 151}, {12, 14, 20, 38, 40, 42, 149, 151}},
      {{12, 14, 20, 38}, {12, 14, 20, 38}},
      {{12, 36, 38, 42, 44, 46}, {12, 42, 44, 46}},
      {{12, 36, 42}, {12, 42}},
  };
  return kRules[kind - 1];
}

bool Holds(const std::vector<int32_t>& tables, int32_t table) {
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

}  // namespace

int BillWindowModel::BillCommandTable(int kind) const {
  if (kind < 1 || kind > 7) return 1;
  return Holds(RestrictionOf(kind).command, m_nTableID) ? 0 : 1;
}

void BillWindowModel::EnableEditingByTable() {
  // Table 36's own rule rests on two flags that nothing sets: with both clear, its head fields
  // and the date are locked.
  if (m_nTableID == 36) {
    DisableEditing();
    m_bHeadEditable = 1;
    return;
  }
  EnableEditing();
  for (int k = 1; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    HeadSlotState& slot = m_slots[k];
    if (!m_headFields[k].enabled || !slot.made) continue;
    // A restricted field can only be filled by picking.
    if (Holds(RestrictionOf(k).editing, m_nTableID)) slot.enabled = false;
  }
}

}  // namespace koval::client
