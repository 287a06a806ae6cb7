#pragma once
// What the tests of the print object, the print dialog and its pages share: a workstation folder
// of the test's own (registry with FilePath, Pressroom registered), the stand-in printer writing
// to a PDF file in it, the library's print job reset, and a message recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"
#include "print/CPressroomApp.h"
#include "print/CPrint3Dlg.h"
#include "print/DeviceContext.h"
#include "print/PrintJob.h"
#include "tests/print/PdfFacts.h"
#include "tests/print/ScopedEnvironment.h"
#include "tests/support/TempInstall.h"
#include "tests/support/qt/PastTheMoment.h"

class QScreen;

namespace koval::pressroom::test {

// Rejects every dialog of class D that opens while the watch lives; `opened` tells whether one
// did. A dialog is rejected once its own loop runs, however late it opens (a look made once came
// round before a slow click and left the dialog up for ever). A check that none opened waits
// first for the calls posted so far to have run (Looked), so a dialog opened from one of them
// has shown.
template <class D>
class ModalWatch : public QObject {
 public:
  ModalWatch() { qApp->installEventFilter(this); }
  ~ModalWatch() override { qApp->removeEventFilter(this); }
  // Waits, with a deadline, until the event loop has come round; false when it never did.
  bool Looked() { return koval::test::AwaitPostedCalls(); }
  bool opened = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<D*>(watched)) {
        opened = true;
        // Rejected from inside its loop: a dialog closed while it shows is never left.
        QTimer::singleShot(0, dialog, &QDialog::reject);
      }
    return QObject::eventFilter(watched, event);
  }
};

// Whether a text was drawn exactly so.
bool HasText(const PaintLog& log, const std::string& text);

// Grabs a window into screens/<name>.png in the build folder; answers the picture.
QImage SaveScreen(QWidget& window, const std::string& name);

// The purchase stock-in bill (table 14) as the bill window sends it to a print: totals mode, its
// head items in the top and bottom notes and as header items.
void FillPurchaseBill(PrintJob& bill);

class PrintFixture : public ::testing::Test {
 protected:
  PrintFixture();

  // The layout file of the job, in the account set's folder of the install.
  std::string SettingsPath() const;
  std::filesystem::path SetupFile(const char* extension) const;
  std::filesystem::path PdfFile() const { return install.folder() / "printed.pdf"; }
  // Rows of three cells: "r<i>", "<i>", "<i>0".
  static std::string Rows(int count);
  // The job as Print leaves it for 30 rows of three columns.
  void FillJob(int rows = 30);
  // Lets the event loop run until done() holds; false when it still does not by the deadline.
  static bool ProcessUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Runs a preview job of FillJob's rows in the print dialog: act works in the shown dialog once
  // its preview is ready; the dialog is closed after it unless act closed it. The dialog opens on
  // `screen` when one is given (the preview centres its paper on the screen it opens on).
  void RunPreview(const std::function<void(CPrint3Dlg&)>& act, QScreen* screen = nullptr);
  // Writes a stored page setup (1 the first, 2 the second) with the given zoom and rows per form,
  // as a drawer of the job saves it.
  void WriteSetup(int which, int zoom, int rowsPerForm);

  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {"Pressroom"}}};
  ScopedEnvironment pdfPrinter{"KOVAL_PDF_PRINTER", PdfFile().string()};
  ui::MessageRecorder messages;
  PrintJob& job = PressroomApp().m_job;
};

}  // namespace koval::pressroom::test
