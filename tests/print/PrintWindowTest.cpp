/*
 * Tests the print window without the print dialog around it: the fixture joins a window, a drawer
 * and a host widget by hand over the shared job. Some tests show the host and let painting start
 * the initialisation from the event loop, others call Initialize or PrintPages directly. Stored
 * printer and setup files must be written before initialisation, which reads them. Results are
 * read from the window's and drawer's fields, the recorded messages and the printed PDF.
 */
#include "print/CPrintWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTest>

#include "print/CDrawAccountBook1.h"
#include "print/PrinterStation.h"
#include "print/SetupFiles.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/PastTheMoment.h"

namespace koval::pressroom::test {
namespace {

using koval::test::FileBytes;

class PrintWindow : public PrintFixture {
 protected:
  // The window and drawer are built before this body fills the job, so they take its rows later,
  // when the window initialises. Both get the same settings path, so they work with the same
  // stored files.
  PrintWindow() {
    FillJob();
    host.resize(900, 700);
    window.m_pDraw = &drawer;
    window.m_strSettingsPath = SettingsPath();
    drawer.m_strSettingsPath = SettingsPath();
  }
  void Show() {
    window.Create(QRect(10, 50, 860, 600), &host, CPrintWnd::kControlId);
    host.show();
    // A window paints only once the X server shows it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  void WritePrinterFile(const std::string& device, int16_t paper, int16_t orientation) {
    DevModeRecord settings;
    settings.SetDeviceName(device);
    settings.SetPaperSize(paper);
    settings.SetOrientation(orientation);
    // As in a Windows DEVMODE, the fields mask names the values that count: here the paper size
    // and the orientation.
    settings.SetFields(DevModeRecord::kPaperSizeField | DevModeRecord::kOrientationField);
    ASSERT_TRUE(WriteFileBytes(PrinterSettingsPath(SettingsPath()), settings.Bytes()));
  }

  // Members are destroyed in reverse order, so the window goes before the drawer it points to and
  // the host it was created in.
  QWidget host;
  CDrawAccountBook1 drawer{job};
  CPrintWnd window{job};
};

// m_bNeedInit stays true after the failure, so every later paint has cause to try again. Three
// rounds of painting and running the posted calls must still leave a single message.
TEST_F(PrintWindow, WithoutAPrinterItSaysSoOnceAndShowsNothing) {
  ScopedEnvironment noPrinter{"KOVAL_PDF_PRINTER", ""};
  Show();
  ASSERT_TRUE(ProcessUntil([&] { return messages.Count() > 0; }));
  // Later paints would start it again from the event loop: they have had their turn.
  for (int i = 0; i < 3; ++i) {
    window.viewport()->repaint();
    ASSERT_TRUE(koval::test::AwaitPostedCalls());
  }
  // An assertion, not an expectation, because the next lines index the first message.
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "销售单打印");
  EXPECT_EQ(messages.Messages()[0].text, "GetDevMode failed.");
  EXPECT_TRUE(window.m_bNeedInit);
  EXPECT_EQ(window.m_printer, nullptr);
}

TEST_F(PrintWindow, WithoutSetupFilesTheDrawerStartsFromItsDefaults) {
  // Rows beyond the default's form fill the A4 sheets.
  FillJob(100);
  Show();
  ASSERT_TRUE(ProcessUntil([&] { return !window.m_bNeedInit; }));
  EXPECT_EQ(window.m_devMode.DeviceName(), "Koval PDF");
  EXPECT_EQ(window.m_nZoom, 100);
  EXPECT_GT(drawer.m_nRowsPerForm, 12);
  // Three pages for 100 rows mean that some page holds at least 34 of them, well above 12.
  EXPECT_EQ(drawer.m_nPages, 3);
  EXPECT_EQ(drawer.m_nColumns, 3);
  EXPECT_EQ(window.m_rcPage.Width(), window.m_measures.PageWidth());
  // Hundredths of a millimetre: A4 is 210 by 297 mm, so 21000 by 29700.
  EXPECT_EQ(window.PaperWidthHundredths(), 21000);
  EXPECT_EQ(window.PaperHeightHundredths(), 29700);
  EXPECT_EQ(messages.Count(), 0u);

  // A painted page leaves the snapshot of the setup and names the job in the caption.
  window.viewport()->repaint();
  // The snapshot must equal, byte for byte, the setup image the drawer gives now.
  EXPECT_EQ(FileBytes(SnapshotPath(SettingsPath())), drawer.SetupFileImage());
  EXPECT_EQ(host.windowTitle(), "[销售单] -- 打印");
}

// A damaged stored setup or printer file is refused with a message; the preview starts from
// the built-in defaults and the default printer, and its page prints.
TEST_F(PrintWindow, DamagedFilesAreRefusedAndTheDefaultsPrint) {
  PageRecord bad;
  bad.SetDefaults();
  // The largest 32-bit int; the record's other values keep their defaults.
  bad.formsPerPage = 0x7FFFFFFF;
  ASSERT_TRUE(WriteFileBytes(SetupFile("sty").string(), bad.ToBytes() + std::string(380, '\0')));
  DevModeRecord tiny;
  tiny.SetDeviceName("Koval PDF");
  // A DEVMODE counts paper in tenths of a millimetre, so 10 by 10 is a sheet of 1 mm by 1 mm.
  tiny.SetPaperWidth(10);
  tiny.SetPaperLength(10);
  tiny.SetFields(DevModeRecord::kPaperLengthField | DevModeRecord::kPaperWidthField);
  ASSERT_TRUE(WriteFileBytes(PrinterSettingsPath(SettingsPath()), tiny.Bytes()));
  ASSERT_TRUE(window.Initialize());
  ASSERT_EQ(messages.Count(), 2u);
  // The order is fixed too: the printer file's message comes before the page setup's.
  EXPECT_EQ(messages.Messages()[0].text,
            "打印机设置文件已损坏,不能使用:\n" + PrinterSettingsPath(SettingsPath()));
  EXPECT_EQ(messages.Messages()[1].text,
            "页面设置文件已损坏,不能使用:\n" + SetupFile("sty").string());
  for (const ui::Message& m : messages.Messages()) EXPECT_EQ(m.caption, "销售单打印");
  EXPECT_EQ(drawer.m_page.formsPerPage, 1);
  EXPECT_EQ(window.PaperWidthHundredths(), 21000);
  std::vector<PaintLog> printed;
  window.SetPrintRecorder(&printed);
  // Page numbers start at 0 and the last one is included, so 0 to 2 prints three pages.
  window.m_nFirstPage = 0;
  window.m_nLastPage = 2;
  EXPECT_TRUE(window.PrintPages());
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 3);
}

// The second case names a printer that is not there: the device falls back to the default, yet the
// stored paper and orientation stay. A5 is 148 by 210 mm, and landscape swaps the sides to 21000
// by 14800.
TEST_F(PrintWindow, ThePrinterFileKeepsItsPaperWhenItsPrinterIsGone) {
  const struct {
    const char* device;
    int16_t paper;
    int16_t orientation;
    int width;
    int height;
  } cases[] = {
      {"Koval PDF", 8, DevModeRecord::kPortrait, 29700, 42000},         // A3
      {"已删除的打印机", 11, DevModeRecord::kLandscape, 21000, 14800},  // A5 across
  };
  for (const auto& c : cases) {
    WritePrinterFile(c.device, c.paper, c.orientation);
    // Puts the window back to its state before initialisation, so each round takes up the file
    // just written.
    window.m_bNeedInit = true;
    ASSERT_TRUE(window.Initialize());
    EXPECT_EQ(window.m_devMode.DeviceName(), "Koval PDF") << c.device;
    EXPECT_EQ(window.PaperWidthHundredths(), c.width) << c.device;
    EXPECT_EQ(window.PaperHeightHundredths(), c.height) << c.device;
  }
  EXPECT_EQ(messages.Count(), 0u);
}

// The layout grows as the zoom shrinks, factor100 being 10000 / zoom: 50 % gives 200, a page twice
// as wide and high in layout units, and 200 % gives 50. The tolerance of 1 allows for rounding to
// whole units.
TEST_F(PrintWindow, AZoomOfFiftyLaysOutAPageTwiceAsLarge) {
  const struct {
    int zoom;
    int factor100;
  } cases[] = {{100, 100}, {50, 200}, {200, 50}};
  for (const auto& c : cases) {
    PrintJob other = job;
    CDrawAccountBook1 writer(other);
    writer.m_rcPage = {0, 0, 700, 1000};
    writer.LoadSettings(0, "");
    writer.m_page.zoomPercent = c.zoom;
    writer.m_strSettingsPath = SettingsPath();
    ASSERT_TRUE(writer.SaveSettings(1, ""));
    window.m_bNeedInit = true;
    ASSERT_TRUE(window.Initialize());
    EXPECT_NEAR(window.m_rcPage.Width(), window.m_measures.PageWidth() * c.factor100 / 100, 1)
        << c.zoom;
    EXPECT_NEAR(window.m_rcPage.Height(), window.m_measures.PageHeight() * c.factor100 / 100, 1)
        << c.zoom;
  }
}

// Nothing calls Show or Initialize here, so PrintPages has to initialise the window itself. One
// page (0 to 0) in three copies makes three recorded pages and three PDF pages, each with the
// twelfth row, r11.
TEST_F(PrintWindow, APrintRunInitialisesFirstAndPrintsEveryCopy) {
  std::vector<PaintLog> printed;
  window.SetPrintRecorder(&printed);
  window.m_nFirstPage = 0;
  window.m_nLastPage = 0;
  window.m_nCopies = 3;
  window.PrintPages();
  EXPECT_FALSE(window.m_bNeedInit);
  EXPECT_EQ(printed.size(), 3u);
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 3);
  for (const PaintLog& page : printed) EXPECT_TRUE(HasText(page, "r11 "));
}

TEST_F(PrintWindow, DraggingAColumnEdgeChangesTheColumnsWidth) {
  Show();
  ASSERT_TRUE(ProcessUntil([&] { return !window.m_bNeedInit; }));
  // The mouse is aimed by the column edges and the drawn area, so the page is painted before they
  // are read.
  window.viewport()->repaint();
  const int width = drawer.m_page.columnWidths[0];
  const QPoint edge(drawer.m_colX[1], window.m_rcDrawn.top + 5);
  QTest::mousePress(window.viewport(), Qt::LeftButton, {}, edge);
  EXPECT_EQ(window.m_hit, (HitResult{0, 0}));
  QTest::mouseMove(window.viewport(), edge + QPoint(30, 0));
  QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
  // With no stored setup the zoom is 100 %, and a drag of 30 pixels adds 30 to the stored width.
  EXPECT_EQ(drawer.m_page.columnWidths[0], width + 30);
  // -1 means that no drag is under way.
  EXPECT_EQ(window.m_nDragStartX, -1);

  // The whole-page view takes no drags.
  window.ToggleWholePage();
  window.viewport()->repaint();
  QTest::mousePress(window.viewport(), Qt::LeftButton, {}, edge);
  QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
  // Still the width from the first drag; a second one taken by mistake could have made it width +
  // 60.
  EXPECT_EQ(drawer.m_page.columnWidths[0], width + 30);
}

}  // namespace
}  // namespace koval::pressroom::test
