// The main view's side of the bill window: the module record it opens with, its reuse and first
// showing, its context popup and column widths, the commands as the window takes them, and the
// window's registration for the bill and bill-order modules.
#include "client/bill/CBillDlg.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/PinnedTotals.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// The routed ids beyond the toolbars': the context menu's items and the ids without a source.
namespace routed {
constexpr int kAdd = 32834, kInsert = 32919, kDelete = 32837, kSave = 32836, kAudit = 32838;
constexpr int kPrint = 32841, kPreview = 32840, kRefresh = 32842;
constexpr int kFirst = 32843, kPrevious = 32844, kNext = 32845, kLast = 32846;
constexpr int kFirstRecord = 32822, kPreviousRecord = 32821, kNextRecord = 32823,
              kLastRecord = 32824;
constexpr int kSelectTemplate = 32877, kSaveTemplate = 32878;
}  // namespace routed

const ModuleWindowRegistration kBillWindows({4, 11},
                                            [](QWidget* parent) { return new CBillDlg(parent); });

}  // namespace

void CBillDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  m_model.SetModule(record.TableId, record.DoublePrint, record.DoublePrintData, record.ShowBom);
  // The window is made from its template once, after the view set its values.
  if (moment == Moment::BeforeCreation && !m_initialised) {
    m_initialised = true;
    OnInitDialog();
    const QString title = QString::fromStdString(m_model.bill.type.name);
    NameList(*m_Grid, title, QStringLiteral("明细"));
    PinnedTotals::Of(*m_Grid)->NameFor(title);
  }
}

const ui::FlexGrid* CBillDlg::MainGrid() const {
  return m_Grid;
}

bool CBillDlg::SaveForQuestion() {
  return OnSave();
}

void CBillDlg::Reused() {
  if (!m_model.bill.isNew && !m_model.bill.controls.number.empty())
    Run([&] { m_model.LoadBill(text::LeadingInt(m_model.bill.controls.number)); });
}

bool CBillDlg::OnlyDiscardedTyping() const {
  // A new bill is no longer being added once its question was answered No.
  return m_model.bill.isNew != 0 && m_model.Session().EditState() == 0;
}

void CBillDlg::FirstShown() {
  OnSize();
  Run([&] { m_model.DisableEditing(); });
}

int CBillDlg::ContextPopup() const {
  if (m_model.Session().CurrentModuleKind() == 11) return 4;
  if (m_model.bill.HasDiscountColumn()) return 7;
  return m_model.bill.type.name.find("暂估") != std::string::npos ? 8 : 7;
}

void CBillDlg::SaveColumnWidths() {
  Run([&] { m_model.SaveColumnWidths(ColumnWidthsTwips()); });
}

// Print and preview need the printing engine, the hand-offs the finance windows; the rest is the
// routing table's matter.
std::optional<bool> CBillDlg::CommandAvailable(int commandId) const {
  const bool print = commandId == command::kPrint || commandId == routed::kPrint ||
                     commandId == command::kPreview || commandId == routed::kPreview;
  if (print) return BillWindowModel::PrintAvailable();
  if (commandId == command::kTurnVoucher) return static_cast<bool>(m_model.hooks.turnVoucher);
  if (commandId == command::kTurnCashier) return static_cast<bool>(m_model.hooks.turnCashier);
  return std::nullopt;
}

bool CBillDlg::HandleCommand(int commandId) {
  switch (commandId) {
    case command::kPrint:
    case routed::kPrint:
      OnPrint(0);
      return true;
    case command::kPreview:
    case routed::kPreview:
      OnPreview();
      return true;
    case command::kRefresh:
    case routed::kRefresh:
      OnRefreshCombos();
      return true;
    case command::kExport:
      OnExport();
      return true;
    case command::kNew:
      OnNew();
      return true;
    case command::kAddRecord:
    case routed::kAdd:
      OnAdd();
      return true;
    case command::kInsertRecord:
    case routed::kInsert:
      OnInsertRow();
      return true;
    case command::kSave:
    case routed::kSave:
      OnSave();
      return true;
    case command::kDelete:
    case routed::kDelete:
      OnDelete();
      return true;
    case command::kAudit:
    case routed::kAudit:
      OnAudit();
      return true;
    case command::kFirstBill:
    case routed::kFirst:
    case routed::kFirstRecord:
      OnFirst();
      return true;
    case command::kPreviousBill:
    case routed::kPrevious:
    case routed::kPreviousRecord:
      OnPrevious();
      return true;
    case command::kNextBill:
    case routed::kNext:
    case routed::kNextRecord:
      OnNext();
      return true;
    case command::kLastBill:
    case routed::kLast:
    case routed::kLastRecord:
      OnLast();
      return true;
    case routed::kSelectTemplate:
      OnSelectTemplate();
      return true;
    case routed::kSaveTemplate:
      OnSaveTemplate();
      return true;
    case command::kDiscountRate:
      OnDiscount(1);
      return true;
    case command::kFreeBill:
      OnDiscount(0);
      return true;
    case command::kUnifyPrice:
      OnUnifyPrice();
      return true;
    case command::kUnifyUnit:
      OnUnifyUnit();
      return true;
    case command::kPasteData:
      OnPasteData();
      return true;
    case command::kImportOrder:
      OnImportOrder();
      return true;
    case command::kStopOrder:
      OnStopOrder();
      return true;
    case command::kDeleteBill:
      OnDeleteBill();
      return true;
    case command::kScaleImportToday:
      OnScaleImport();
      return true;
    case command::kImportStocktaking:
      OnImportStocktaking();
      return true;
    case command::kConfirm:
      OnConfirm();
      return true;
    case command::kImportDelivery:
      OnImportDelivery();
      return true;
    case command::kImportSourceBills:
    case command::kImportSourceBillsToo:
      OnImportSourceBills();
      return true;
    case command::kTurnVoucher:
      OnTurnVoucher();
      return true;
    case command::kTurnCashier:
      OnTurnCashier();
      return true;
    default:
      return false;
  }
}

}  // namespace koval::client
