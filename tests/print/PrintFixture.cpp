/*
 * Gives the print tests their sample jobs, file paths and a way to drive the print dialog. The
 * constructor clears the job held by the application object, a test fills it, and the dialog or a
 * drawer then works on it. RunPreview blocks in the dialog's modal loop, so the test's own steps
 * run from a timer inside that loop. WriteSetup and the previews share one settings path, which is
 * how a stored setup reaches a later preview.
 */
#include "tests/print/PrintFixture.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "print/CDrawAccountBook1.h"
#include "print/CPrintWnd.h"

namespace koval::pressroom::test {

// The match is exact, trailing spaces included: "r11" does not find a text drawn as "r11 ".
bool HasText(const PaintLog& log, const std::string& text) {
  for (const DrawnText& drawn : log.texts)
    if (drawn.text == text) return true;
  return false;
}

QImage SaveScreen(QWidget& window, const std::string& name) {
  const QImage image = window.grab().toImage();
  const std::filesystem::path folder = KOVAL_SCREENS_DIR;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
  return image;
}

void FillPurchaseBill(PrintJob& bill) {
  bill.Mode = 2;
  bill.Extra = -1;
  bill.Preview = 1;
  bill.AccountSet = 1;
  bill.Title = "采购入库单";
  bill.Heads = "产品\t数量\t辅数量\t单价\t金额\t";
  // Each row ends in one more empty cell than there are heads: five heads, six tabs. The last row
  // holds the sums, 12.5 + 3 = 15.5 and 60,000 + 12,600 = 72,600.
  bill.Rows =
      "圆钢 Φ12\t12.5\t\t4,800.00\t60,000.00\t\t;"
      "角钢\t3\t1\t4,200.00\t12,600.00\t\t;"
      "合计\t15.5\t1\t\t72,600.00\t\t;";
  bill.SetAlignments("1,2,2,2,2,");
  bill.Today = "2024-05-06";
  bill.TopNote = "      供应商:东方钢铁      仓库:一号库      日期:2024-05-06      单号:0012";
  bill.BottomNote = " 审核人:王五 录入人:张三";
  bill.SetHeaderItems("供应商:\t;仓库:\t;单号:\t;审核人:\t;录入人:\t;",
                      "东方钢铁\t;一号库\t;0012\t;王五\t;张三\t;");
}

PrintFixture::PrintFixture() {
  // job refers to the application's own m_job, so this wipes what an earlier test left there.
  job = PrintJob{};
  PressroomApp().InitInstance();
  std::filesystem::create_directories(install.folder() / "Pelmarix" / "SysParameter" / "1");
}

std::string PrintFixture::SettingsPath() const {
  return (install.folder() / "Pelmarix" / "SysParameter" / "1" / "12.sam").string();
}

std::filesystem::path PrintFixture::SetupFile(const char* extension) const {
  return install.folder() / "Pelmarix" / "SysParameter" / "1" / (std::string("12.") + extension);
}

// Rows(2) gives "r0\t0\t00\t\t;r1\t1\t10\t\t;": the third cell is the index with a 0 appended as
// text.
std::string PrintFixture::Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    rows += "r" + n + "\t" + n + "\t" + n + "0\t\t;";
  }
  return rows;
}

// Sets only these fields; notes left by FillPurchaseBill would stay in the job.
void PrintFixture::FillJob(int rows) {
  job.Mode = 1;
  job.Extra = -1;
  job.Preview = 1;
  job.AccountSet = 1;
  job.Title = "销售单";
  job.Heads = "品名\t数量\t金额\t";
  job.Rows = Rows(rows);
  job.SetAlignments("1,2,2,");
  job.Today = "2024-05-06";
  job.SetHeaderItems("单号:\t;", "0001\t;");
}

bool PrintFixture::ProcessUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds deadline) {
  return QTest::qWaitFor(done, static_cast<int>(deadline.count()));
}

namespace {

// Runs act once the print dialog runs and its preview has initialised (which it does from the
// event loop, so the check comes round with the loop); the dialog is closed, failing the test,
// when that has not happened by the deadline.
void WhenPreviewReady(std::function<void(CPrint3Dlg&)> act,
                      std::chrono::steady_clock::time_point deadline =
                          std::chrono::steady_clock::now() + std::chrono::seconds(30)) {
  QTimer::singleShot(1, [act = std::move(act), deadline]() mutable {
    auto* dialog = qobject_cast<CPrint3Dlg*>(QApplication::activeModalWidget());
    if (dialog && dialog->m_pPrintWnd && !dialog->m_pPrintWnd->m_bNeedInit) {
      act(*dialog);
      return;
    }
    if (std::chrono::steady_clock::now() < deadline) {
      // Passes the same deadline on, so all retries share one 30-second limit.
      WhenPreviewReady(std::move(act), deadline);
      return;
    }
    ADD_FAILURE() << "the preview never became ready";
    // Ends the modal loop; otherwise DoModal would not return and the test would hang.
    if (dialog) dialog->reject();
  });
}

}  // namespace

void PrintFixture::RunPreview(const std::function<void(CPrint3Dlg&)>& act, QScreen* screen) {
  job.Preview = 1;
  CPrint3Dlg dialog(job);
  if (screen) {
    dialog.setScreen(screen);
    dialog.move(screen->geometry().topLeft());
  }
  dialog.m_strSettingsPath = SettingsPath();
  dialog.m_nMode = job.Mode;
  bool ran = false;
  WhenPreviewReady([&](CPrint3Dlg& shown) {
    ran = true;
    act(shown);
    if (shown.isVisible()) shown.done(QDialog::Rejected);
  });
  dialog.DoModal();
  EXPECT_TRUE(ran);
}

void PrintFixture::WriteSetup(int which, int zoom, int rowsPerForm) {
  // A copy keeps the drawer's work off the job under test.
  PrintJob other = job;
  CDrawAccountBook1 drawer(other);
  drawer.m_rcPage = {0, 0, 700, 1000};
  drawer.LoadSettings(0, "");
  // Set after LoadSettings, so the values asked for are the ones saved.
  drawer.m_page.zoomPercent = zoom;
  drawer.m_page.rowsPerForm = drawer.m_nRowsPerForm = rowsPerForm;
  drawer.m_strSettingsPath = SettingsPath();
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_TRUE(drawer.SaveSettings(which == 1 ? 1 : 5, ""));
}

}  // namespace koval::pressroom::test
