// The grid's column widths kept for the next opening, the head combos refreshed, and the head
// opened and locked for editing.
#include <algorithm>
#include <filesystem>

#include "client/bill/BillWindowModel.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/shell/Prompt.h"

namespace koval::client {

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
