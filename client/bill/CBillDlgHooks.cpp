// The dialogs the bill window's model asks for, shown over the window: the item and source
// pickers, the template list, the export file, the batch audit, the bill card, the delivery-bill
// question, the discount and the finance windows the finance library registers.
#include <QFileDialog>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CBillDlg.h"
#include "client/bill/CBillMoBanDlg.h"
#include "client/bill/CSelectDingDanDetailDlg.h"
#include "client/bill/CSelectDingDanDlg.h"
#include "client/bill/CShowBillDlg.h"
#include "client/bill/FinanceOpeners.h"
#include "client/query/CDisCountDlg.h"
#include "client/query/CFenPeiDlg.h"
#include "client/shell/ItemPicker.h"

namespace koval::client {

// Fills m_model.hooks with callbacks through which the bill's model can ask the user something
// without knowing the windows. Most run a modal dialog over this window and pass the answer back
// through reference parameters, written after acceptance, so a cancelled dialog leaves the model's
// values as they were. The callbacks capture this window and must not be called once it is gone.
// The finance hooks depend on what is registered when this method runs.
void CBillDlg::SetHooks() {
  m_model.hooks.pickItems = [this](const ItemPickRequest& request, ItemPickResult& result) {
    return RunItemPicker(this, request, result);
  };
  m_model.hooks.chooseTemplate = [this](int32_t tableId, int32_t& templateId,
                                        int32_t& accumulateCol) {
    // The list lives on the stack and its members are read after the modal run, so both answers
    // are copied out before it is destroyed.
    CBillMoBanDlg list(this);
    list.m_nTableID = tableId;
    if (list.DoModal() != QDialog::Accepted) return false;
    templateId = list.m_nTemplateID;
    accumulateCol = list.m_nAccumulateCol;
    return true;
  };
  // An empty optional stands for a cancelled dialog or one that returned no file.
  m_model.hooks.exportPath = [this]() -> std::optional<std::string> {
    QFileDialog dialog(this, QString::fromUtf8("存放文件夹"), QString(), "Text files(*.xls)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xls");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile("*.xls");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  };
  // The finance windows, when the finance library has said how they open; owned by this window.
  const FinanceOpeners& finance = RegisteredFinanceOpeners();
  // Without a registered opener the hook is left unset, so it has to be tested before use. The
  // opener is captured by copy; one registered later takes effect when SetHooks runs again.
  if (finance.turnVoucher)
    m_model.hooks.turnVoucher = [this, open = finance.turnVoucher](int32_t tableId,
                                                                   int32_t billId) {
      open(this, tableId, billId);
    };
  if (finance.turnCashier)
    m_model.hooks.turnCashier = [this, open = finance.turnCashier](
                                    int32_t tableId, int32_t billId, const std::string& billName,
                                    const std::vector<std::string>& lines) {
      open(this, tableId, billId, billName, lines);
    };
  // No answer goes back to the model, not even whether the dialog was accepted.
  m_model.hooks.batchAudit = [this](int32_t tableId) {
    CAllAuditDlg dialog(this);
    dialog.m_nTableID = tableId;
    dialog.m_nMode = 0;
    dialog.DoModal();
  };
  m_model.hooks.showBillCard = [this](int32_t table, const std::string& caption,
                                      const std::vector<int32_t>& bills, int32_t shown) {
    CShowBillDlg::Open(this, table, caption, bills, shown);
  };
  m_model.hooks.askDeliveryBill = [this](int32_t& deliveryBill) {
    CFenPeiDlg dialog(this);
    // The question has to be chosen before exec, since the dialog runs with the value it finds
    // then.
    dialog.m_nQuestion = 1;
    if (dialog.exec() != QDialog::Accepted) return false;
    deliveryBill = dialog.m_nBillNumber;
    return true;
  };
  m_model.hooks.pickSources = [this](const SourcePickRequest& request, SourcePickResult& result) {
    CSelectDingDanDlg picker(request, this);
    if (picker.DoModal() != QDialog::Accepted) return false;
    // The result is replaced as a whole, so nothing from an earlier pick is mixed into it.
    result = picker.m_result;
    return true;
  };
  m_model.hooks.pickSourceLines = [this](const SourcePickRequest& request,
                                         SourcePickResult& result) {
    // The header setting is read when the hook is called, not when it is installed, so a later
    // change reaches the next picker.
    CSelectDingDanDetailDlg picker(request, m_session.TwoHeaderRows(), this);
    if (picker.DoModal() != QDialog::Accepted) return false;
    result = picker.m_result;
    return true;
  };
  m_model.hooks.askDiscount = [this](double& rate, int& mode) {
    CDisCountDlg dialog(this);
    // The rate goes both ways: the dialog starts from the caller's value and returns the new one,
    // while mode is only written.
    dialog.m_dRate = rate;
    if (dialog.exec() != QDialog::Accepted) return false;
    rate = dialog.m_dRate;
    mode = dialog.m_nMode;
    return true;
  };
}

}  // namespace koval::client
