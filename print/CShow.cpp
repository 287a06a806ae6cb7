/*
 * Turns the calls of a client program into one print job and shows the print dialog for it. Print
 * and MulHeadPrint pack their arguments for RunJob, while show fills fewer fields itself; both
 * paths parse the command text, run the modal dialog and then drop the settings meant for a single
 * job. All methods work on the application's one job object, so a setter must be called before the
 * job method it is meant for.
 */
#include "print/CShow.h"

#include <QApplication>
#include <ctime>

#include "platform/ui/MessageHook.h"
#include "print/CPressroomApp.h"
#include "print/CPrint3Dlg.h"
#include "print/JobCommand.h"

namespace koval::pressroom {

CShow::CShow() : m_job(PressroomApp().m_job) {}

std::string CShow::TodayText() {
  // The C library counts years from 1900 and months from 0, so a tm_year of 124 prints as 2024 and
  // a tm_mon of 0 as 01. The ten characters and the closing null fit the buffer.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

bool CShow::RunDialog(PrintJob& job, const std::string& settingsPath, int mode) {
  // Widgets need a QApplication. The cast also fails when the host has no Qt application or only a
  // plain QCoreApplication, and the operator is then told instead.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    ui::ShowMessage("打印", "没有可以显示打印窗口的程序,无法打印!", ui::MessageIcon::Warning);
    return false;
  }
  CPrint3Dlg dialog(job);
  // The path and mode must be in place before DoModal, which returns only when the dialog closes.
  dialog.m_strSettingsPath = settingsPath;
  dialog.m_nMode = mode;
  dialog.DoModal();
  return true;
}

void CShow::RunJob(const JobArguments& a) {
  const JobCommand command = ParsePrintCommand(a.command);
  m_job.Extra = command.extra;
  // The job outlives each call, so the lists of the job before are emptied before SetAlignments
  // and SetHeaderItems fill them from the new arguments.
  m_job.Alignments.clear();
  m_job.HeadLabels.clear();
  m_job.HeadValues.clear();
  m_job.Mode = command.mode;
  m_job.Preview = a.preview;
  m_job.AccountSet = a.accountSet;
  m_job.Heads = a.heads;
  m_job.Title = a.title;
  m_job.Rows = a.rows;
  m_job.TopNote = a.topNote;
  m_job.DoubleHeadNames = a.doubleHeadNames;
  m_job.DoubleHeadColumns = a.doubleHeadColumns;
  m_job.MulHeadText = a.mulHeadText;
  m_job.SetAlignments(a.alignments);
  m_job.Spare = a.spare;
  m_job.BottomNote = a.bottomNote;
  m_job.Today = TodayText();
  m_job.SetHeaderItems(a.headLabels, a.headValues);
  RunDialog(m_job, command.settingsPath, command.mode);
  // A later list or report must never mark this bill again, nor print as a delivery note.
  m_job.ForgetOneJobSettings();
}

Variant CShow::Print(const std::string& a1, const std::string& a2, const std::string& a3,
                     const std::string& a4, const std::string& a5, const std::string& a6,
                     const std::string& a7, const std::string& a8, int32_t a9, int32_t a10,
                     const std::string& a11, const std::string& a12, const std::string& a13,
                     const std::string& a14) {
  static const std::string kNoMultiHead;
  // The braces fill JobArguments by position, so its fields must keep the order of these
  // parameters; two swapped strings would still compile. The fifteenth value overwrites any head
  // text left by an earlier MulHeadPrint.
  RunJob({a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, kNoMultiHead});
  return Variant();
}

Variant CShow::MulHeadPrint(const std::string& a1, const std::string& a2, const std::string& a3,
                            const std::string& a4, const std::string& a5, const std::string& a6,
                            const std::string& a7, const std::string& a8, int32_t a9, int32_t a10,
                            const std::string& a11, const std::string& a12, const std::string& a13,
                            const std::string& a14, const std::string& a15) {
  RunJob({a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15});
  return Variant();
}

Variant CShow::show(const std::string& a1, const std::string& a2, const std::string& a3,
                    const std::string& a4, const std::string&) {
  // There is no alignment argument here, so twenty fixed codes are used: the group 7, 7, 7, 7, 4
  // four times over, which puts a 4 at positions 5, 10, 15 and 20.
  static constexpr uint32_t kFixedAlignments[] = {7, 7, 7, 7, 4, 7, 7, 7, 7, 4,
                                                  7, 7, 7, 7, 4, 7, 7, 7, 7, 4};
  const JobCommand command = ParseShowCommand(a1);
  m_job.Today = TodayText();
  m_job.Mode = command.mode;
  m_job.Heads = a3;
  m_job.Title = a2;
  m_job.Rows = a4;
  m_job.Alignments.insert(m_job.Alignments.end(), std::begin(kFixedAlignments),
                          std::end(kFixedAlignments));
  m_job.AlignmentCount = static_cast<int>(m_job.Alignments.size());
  RunDialog(m_job, command.settingsPath, command.mode);
  // A later list or report must never mark this bill again, nor print as a delivery note.
  m_job.ForgetOneJobSettings();
  return Variant();
}

Variant CShow::IsTaoDa(int32_t flag) {
  m_job.TaoDa = static_cast<int16_t>(flag);
  return Variant();
}

Variant CShow::ShowStr(const std::string& text) {
  m_job.ShowText = text;
  return Variant();
}

// Clears the printed mark, so GetIsDaYin after the next job tells about that job and not an
// earlier one. Read the mark before calling this again. The first argument is not used.
Variant CShow::SetBillFlag(int32_t, int32_t tableId, int32_t billId) {
  m_job.BillMode = 1;
  m_job.TableID = tableId;
  m_job.BillID = billId;
  m_job.IsDaYin = 0;
  return Variant();
}

// Any call switches the layout on, whatever the number, which is ignored; the text is kept for the
// coming job.
Variant CShow::SetDaWei(int32_t, const std::string& text) {
  m_job.DaWei = 1;
  m_job.DaWeiText = text;
  return Variant();
}

Variant CShow::GetIsDaYin() {
  return Variant::Int(m_job.IsDaYin);
}

Variant CShow::SetRanQiDbD(int32_t a, int32_t b, int32_t c, int32_t d) {
  m_job.RanQi1 = a;
  m_job.RanQi2 = b;
  m_job.RanQi3 = c;
  m_job.RanQi4 = d;
  return Variant();
}

}  // namespace koval::pressroom
