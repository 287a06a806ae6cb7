#include "print/CPrint3Dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>

#include "print/CBeginPrint.h"
#include "print/CIsPrinting.h"
#include "print/CPrintStyleSheet.h"
#include "print/CPrintWnd.h"
#include "print/CWhichDefaultDialog.h"
#include "print/DevModeRecord.h"
#include "print/SetupFiles.h"
#include "print/WindowMessages.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom::test {
namespace {

using koval::test::FileBytes;
using koval::test::WhenModal;

namespace input = koval::test;

void Click(CPrint3Dlg& dialog, int id) {
  input::Click(dialog.Control(id));
}

class PrintDialog : public PrintFixture {
 protected:
  PrintDialog() { FillJob(); }

  // The first stored setup, damaged: a page of 0x7FFFFFFF forms.
  void WriteDamagedSetup() {
    PageRecord bad;
    bad.SetDefaults();
    bad.formsPerPage = 0x7FFFFFFF;
    ASSERT_TRUE(WriteFileBytes(SetupFile("sty").string(), bad.ToBytes() + std::string(380, '\0')));
  }
  std::string Refusal() const {
    return "页面设置文件已损坏,不能使用:\n" + SetupFile("sty").string();
  }
};

// The operator answers the refusal of a damaged setup once; the preview then shows the default
// setup's pages, pages on, and leaves by its button.
TEST_F(PrintDialog, ADamagedSetupIsRefusedOnceAndThePreviewGoesOn) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  WriteDamagedSetup();
  input::MessageBoxes boxes;
  // While a box is up the preview is laid out and painted anew, as when the desktop maximises it.
  boxes.WhileShown([](const input::MessageBoxes::Box&) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CPrint3Dlg*>(window); dialog && dialog->isVisible())
        input::ResizeOnDesktop(*dialog, dialog->size() + QSize(40, 30));
  });
  boxes.Answer(QMessageBox::No);  // 是否保存当前打印设置?
  RunPreview([&](CPrint3Dlg& dialog) {
    ASSERT_TRUE(input::AwaitPostedCalls()) << "the preview's deferred layout never ran";
    EXPECT_EQ(dialog.m_pDraw->m_page.formsPerPage, 1);
    input::Click(dialog.Control(CPrint3Dlg::kNextPage));
    EXPECT_EQ(dialog.m_pPrintWnd->m_nCurPage, 1);
    input::Click(dialog.Control(CPrint3Dlg::kLeave));
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{Refusal(), "是否保存当前打印设置?"}));
}

// A print run loads its setup again once the operator has chosen it: the damaged file is still
// named once, and the pages print on the defaults.
TEST_F(PrintDialog, ADamagedSetupIsRefusedOnceWhenPrinting) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  WriteDamagedSetup();
  job.Preview = 0;
  input::MessageBoxes boxes;
  CPrint3Dlg dialog(job);
  dialog.m_strSettingsPath = SettingsPath();
  WhenModal<CBeginPrint>([](CBeginPrint& range) { input::Click(range.Control(CBeginPrint::kOk)); });
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Refusal()});
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 3);
}

TEST_F(PrintDialog, APreviewStartsOnTheFirstSetupAndLeavingSavesIntoIt) {
  WriteSetup(1, 80, 5);
  WriteSetup(2, 120, 10);
  job.ActivePageSetup = 2;  // an earlier job of the process chose the second setup
  const std::string second = FileBytes(SetupFile("ssy"));
  input::MessageBoxes boxes;
  boxes.Answer(QMessageBox::Yes);
  RunPreview([&](CPrint3Dlg& dialog) {
    EXPECT_EQ(dialog.m_pDraw->m_page.zoomPercent, 80);
    EXPECT_EQ(dialog.m_pDraw->m_nPages, 6);
    // The setup on screen is the one leaving saves into.
    EXPECT_EQ(job.ActivePageSetup, 1);
    dialog.m_pDraw->m_page.doubleBorder = 1;
    Click(dialog, CPrint3Dlg::kLeave);
    EXPECT_FALSE(dialog.isVisible());
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "是否保存当前打印设置?");
  EXPECT_EQ(boxes.Boxes()[0].caption, "销售单打印");
  EXPECT_EQ(boxes.Boxes()[0].buttons.size(), 3u);
  // Saved into the first setup; the second one, never shown, untouched.
  EXPECT_EQ(FileBytes(SetupFile("ssy")), second);
  const PageRecord first = PageRecord::FromBytes(FileBytes(SetupFile("sty")));
  EXPECT_EQ(first.zoomPercent, 80);
  EXPECT_EQ(first.doubleBorder, 1);
  EXPECT_EQ(first.rowsPerForm, 5);
  const std::string printer = FileBytes(SetupFile("PRT"));
  ASSERT_EQ(printer.size(), DevModeRecord::kSize);
  EXPECT_EQ(DevModeRecord::FromBytes(printer).DeviceName(), "Koval PDF");
}

// A preview opens as large as the screen lets it, the pages filling the window.
TEST_F(PrintDialog, APreviewOpensMaximised) {
  FillPurchaseBill(job);
  RunPreview([&](CPrint3Dlg& dialog) {
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_EQ(dialog.frameGeometry().size(), screen.size());
    EXPECT_GT(dialog.m_pPrintWnd->width(), screen.width() - 20);
  });
}

// The preview of a purchase bill as the operator sees it, kept in screens/print-preview-bill14.png
// (and at 1600 × 1000 beside it): white paper with the bill's texts on the grey of the preview.
TEST_F(PrintDialog, ABillPreviewShowsItsPageOnThePaper) {
  FillPurchaseBill(job);
  RunPreview(
      [&](CPrint3Dlg& dialog) {
        dialog.showNormal();
        input::ResizeOnDesktop(dialog, {1024, 768});
        CPrintWnd& preview = *dialog.m_pPrintWnd;
        preview.viewport()->repaint();
        EXPECT_EQ(dialog.windowTitle(), "[采购入库单] -- 打印");
        const QImage image = SaveScreen(dialog, "print-preview-bill14");
        // The paper as it stands in the window, within what the window shows.
        const QPoint origin = preview.viewport()->mapTo(&dialog, QPoint(0, 0));
        const QRect paper =
            QRect(origin.x() + preview.m_rcDrawn.left, origin.y() + preview.m_rcDrawn.top,
                  preview.m_rcDrawn.Width(), preview.m_rcDrawn.Height())
                .intersected(QRect(origin, preview.viewport()->size()));
        ASSERT_FALSE(paper.isEmpty());
        int white = 0, dark = 0;
        for (int y = paper.top(); y <= paper.bottom(); ++y)
          for (int x = paper.left(); x <= paper.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            white += grey > 240;
            dark += grey < 80;
          }
        const int all = paper.width() * paper.height();
        EXPECT_GT(white, all * 8 / 10);
        EXPECT_GT(dark, all / 200);
        // Beside the paper the preview is grey, not black.
        const QPoint beside(origin.x() + 5, origin.y() + 5);
        ASSERT_LT(beside.x(), paper.left());
        EXPECT_EQ(qGray(image.pixel(beside)), qGray(QColor(Qt::gray).rgb()));
        // On a screen of 1024 the whole width of the paper shows, in the middle.
        ASSERT_EQ(preview.m_rcDrawn.Width(), paper.width());
        const int right = preview.viewport()->width() - preview.m_rcDrawn.right;
        EXPECT_LE(std::abs(preview.m_rcDrawn.left - right), 40);
      },
      input::SmallScreen());
  RunPreview([&](CPrint3Dlg& dialog) {
    dialog.showNormal();
    input::ResizeOnDesktop(dialog, {1600, 1000});
    dialog.m_pPrintWnd->viewport()->repaint();
    SaveScreen(dialog, "print-preview-bill14_1600x1000");
  });
}

TEST_F(PrintDialog, LeavingWithoutSavingOrNotLeavingAtAll) {
  const struct {
    QMessageBox::StandardButton answer;
    bool stays;
  } cases[] = {{QMessageBox::No, false}, {QMessageBox::Cancel, true}};
  for (const auto& c : cases) {
    input::MessageBoxes boxes;
    boxes.Answer(c.answer);
    RunPreview([&](CPrint3Dlg& dialog) {
      input::Click(dialog.Control(CPrint3Dlg::kLeave));
      EXPECT_EQ(dialog.isVisible(), c.stays);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Qt's own Chinese texts, so that 否 (leave without saving) is not taken for 取消.
    EXPECT_EQ(boxes.Boxes()[0].buttons, (std::vector<std::string>{"是(&Y)", "否(&N)", "取消"}));
    EXPECT_FALSE(std::filesystem::exists(SetupFile("sty")));
    EXPECT_FALSE(std::filesystem::exists(SetupFile("PRT")));
  }
}

TEST_F(PrintDialog, TheCloseBoxAsksBeforeItCloses) {
  const struct {
    QMessageBox::StandardButton answer;
    bool stays;
  } cases[] = {{QMessageBox::No, true}, {QMessageBox::Yes, false}};
  for (const auto& c : cases) {
    input::MessageBoxes boxes;
    boxes.Answer(c.answer);
    RunPreview([&](CPrint3Dlg& dialog) {
      // The test's desktop has no window manager to draw the close box: its request to close
      // comes as the window system's close.
      dialog.close();
      EXPECT_EQ(dialog.isVisible(), c.stays);
    });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"您真的要退出打印吗?"});
    EXPECT_FALSE(std::filesystem::exists(SetupFile("sty")));
  }
}

TEST_F(PrintDialog, TheStatusLineTellsWhatIsUnderThePointer) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  RunPreview([&](CPrint3Dlg& dialog) {
    const std::pair<int, QString> cases[] = {
        {CPrint3Dlg::kNextPage, "预览下一页打印效果"},
        {CPrint3Dlg::kZoom, "调整缩放比例:调整后的结果就是打印的结果"},
        {CPrintWnd::kControlId,
         "                      第 1 页，共 3 页                打印纸尺寸：210 mm * 297 mm"},
        {CPrint3Dlg::kStatusLine, "祝您使用愉快"},
    };
    for (const auto& [id, text] : cases) {
      input::Hover(dialog.Control(id));
      EXPECT_EQ(dialog.StatusText(), text) << id;
    }
    EXPECT_EQ(static_cast<QComboBox*>(dialog.Control(CPrint3Dlg::kZoom))->currentText(), "100%");
    // A reader hears the box by what it sets, its value after it.
    EXPECT_EQ(koval::test::AccessibleName(dialog.Control(CPrint3Dlg::kZoom)), "缩放比例");

    // The setup access dialog's buttons are told about through the print dialog.
    WhenModal<CWhichDefaultDialog>([&](CWhichDefaultDialog& access) {
      input::ShowOnDesktop(access);
      input::Hover(access.Control(CWhichDefaultDialog::kSaveFirst));
      EXPECT_EQ(dialog.StatusText(), "保存当前设置");
      input::Hover(access.Control(CWhichDefaultDialog::kLoadSecond));
      EXPECT_EQ(dialog.StatusText(), "祝您使用愉快");
      input::Press(Qt::Key_Escape);
    });
    Click(dialog, CPrint3Dlg::kSetupAccess);
  });
}

TEST_F(PrintDialog, PreviousAndNextPageStayWithinTheJob) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  RunPreview([&](CPrint3Dlg& dialog) {
    const std::pair<int, int> steps[] = {{CPrint3Dlg::kPreviousPage, 0},
                                         {CPrint3Dlg::kNextPage, 1},
                                         {CPrint3Dlg::kNextPage, 2},
                                         {CPrint3Dlg::kNextPage, 2},
                                         {CPrint3Dlg::kPreviousPage, 1}};
    for (auto [button, page] : steps) {
      Click(dialog, button);
      EXPECT_EQ(dialog.m_pPrintWnd->m_nCurPage, page);
    }
    // A request to disable a navigation button disables that one only.
    DisableNavEvent disableNext(CPrint3Dlg::kNextPage);
    DisableNavEvent disablePrint(CPrint3Dlg::kStartPrint);
    QApplication::sendEvent(&dialog, &disableNext);
    QApplication::sendEvent(&dialog, &disablePrint);
    EXPECT_FALSE(dialog.Control(CPrint3Dlg::kNextPage)->isEnabled());
    EXPECT_TRUE(dialog.Control(CPrint3Dlg::kStartPrint)->isEnabled());
  });
}

TEST_F(PrintDialog, TheWholePageViewShowsAllAndPrintsNothing) {
  RunPreview([&](CPrint3Dlg& dialog) {
    CPrintWnd& preview = *dialog.m_pPrintWnd;
    EXPECT_GT(preview.verticalScrollBar()->maximum(), 0);
    Click(dialog, CPrint3Dlg::kWholePage);
    EXPECT_TRUE(preview.m_bWholePage);
    EXPECT_EQ(static_cast<QPushButton*>(dialog.Control(CPrint3Dlg::kWholePage))->text(),
              "原样显示(&F)");
    EXPECT_EQ(preview.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(preview.horizontalScrollBar()->maximum(), 0);
    ModalWatch<CBeginPrint> watch;
    Click(dialog, CPrint3Dlg::kStartPrint);
    ASSERT_TRUE(watch.Looked());
    EXPECT_FALSE(watch.opened);

    // The right button switches back.
    input::RightClick(preview.viewport(), {20, 20});
    EXPECT_FALSE(preview.m_bWholePage);
    EXPECT_EQ(static_cast<QPushButton*>(dialog.Control(CPrint3Dlg::kWholePage))->text(),
              "预览整页(&F)");
  });
  EXPECT_FALSE(std::filesystem::exists(PdfFile()));
}

// After a choice from its list, the zoom box is where a reader hears the keyboard, and the
// entry chosen in the closed list no longer says it has it.
TEST_F(PrintDialog, TheZoomBoxSetsThePageSetupsZoom) {
  RunPreview([&](CPrint3Dlg& dialog) {
    CPrintWnd& preview = *dialog.m_pPrintWnd;
    const int width = preview.m_rcPage.Width();
    input::ChooseInCombo(*dialog.Control(CPrint3Dlg::kZoom), 0);
    EXPECT_EQ(dialog.m_pDraw->m_page.zoomPercent, 50);
    EXPECT_EQ(preview.m_nZoom, 50);
    EXPECT_NEAR(preview.m_rcPage.Width(), 2 * width, 2);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(CPrint3Dlg::kZoom));
    EXPECT_EQ(input::FocusAstray(dialog), std::vector<std::string>{});
  });
}

// A keyboard user steps the closed zoom box and presses Return: the zoom shown is the zoom laid
// out, and the preview stays; Return elsewhere still ends the dialog.
TEST_F(PrintDialog, ReturnInTheZoomBoxAppliesTheZoomAndThePreviewStays) {
  RunPreview([&](CPrint3Dlg& dialog) {
    QComboBox& zoom = *qobject_cast<QComboBox*>(dialog.Control(CPrint3Dlg::kZoom));
    input::ChooseInCombo(zoom, QStringLiteral("100%"));
    ASSERT_EQ(QApplication::focusWidget(), &zoom);
    input::Press(Qt::Key_Down);
    input::Press(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(zoom.currentText(), "110%");
    EXPECT_EQ(dialog.m_pDraw->m_page.zoomPercent, 110);
    EXPECT_EQ(dialog.m_pPrintWnd->m_nZoom, 110);
    EXPECT_EQ(QApplication::focusWidget(), &zoom);
    SaveScreen(dialog, "print-preview-zoom-return");
    input::Click(dialog.m_pPrintWnd->viewport(), {20, 20});
    input::Press(Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
  });
}

// Where the white paper lies across the preview as it is painted: its first and last white
// column over rows from top to bottom, in the viewport's pixels (-1, -1 when none shows).
std::pair<int, int> PaperAcross(CPrintWnd& preview) {
  const QImage image = preview.viewport()->grab().toImage();
  int first = -1, last = -1;
  for (int y = image.height() / 8; y < image.height(); y += image.height() / 8)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) > 250) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
  return {first, last};
}

// The paper stands in the middle of the preview window, whatever the window's size, the zoom or
// the view: on the 1600-pixel screen a window of 1024 × 768 shows the whole width of the page,
// not its left half, and at 150 % the page is where it is at 100 %.
TEST_F(PrintDialog, ThePageStandsInTheMiddleOfThePreviewAtAnySizeAndZoom) {
  FillPurchaseBill(job);
  RunPreview([&](CPrint3Dlg& dialog) {
    CPrintWnd& preview = *dialog.m_pPrintWnd;
    QComboBox& zoom = *qobject_cast<QComboBox*>(dialog.Control(CPrint3Dlg::kZoom));
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
      dialog.showNormal();
      input::ResizeOnDesktop(dialog, size);
      for (const QString& percent : {QStringLiteral("100%"), QStringLiteral("150%")}) {
        input::ChooseInCombo(zoom, percent);
        for (const bool whole : {false, true}) {
          if (preview.m_bWholePage != whole) Click(dialog, CPrint3Dlg::kWholePage);
          input::AwaitInputHandled();
          const auto [first, last] = PaperAcross(preview);
          const std::string seen = std::to_string(size.width()) + "x" +
                                   std::to_string(size.height()) + " " + percent.toStdString() +
                                   (whole ? " whole page" : "") + ": paper from " +
                                   std::to_string(first) + " to " + std::to_string(last) + " of " +
                                   std::to_string(preview.viewport()->width());
          ASSERT_GE(first, 0) << seen;
          // The paper is narrower than each window: grey on both sides, as much left as right
          // (where its shadow of four pixels is).
          const int left = first, right = preview.viewport()->width() - 1 - last;
          EXPECT_GT(left, 0) << seen;
          EXPECT_LE(std::abs(left - right), 8) << seen;
        }
      }
      SaveScreen(dialog, "print-preview-centred_" + std::to_string(size.width()) + "x" +
                             std::to_string(size.height()));
      if (preview.m_bWholePage) Click(dialog, CPrint3Dlg::kWholePage);
    }
  });
}

// At 150 % the whole-page preview draws nothing past the paper: the columns that do not fit are
// on the next page of the preview, as they are on the next printed sheet.
TEST_F(PrintDialog, AtAZoomWiderThanThePaperThePreviewDrawsNothingPastThePaper) {
  FillPurchaseBill(job);
  int previewed = 0;
  RunPreview([&](CPrint3Dlg& dialog) {
    CPrintWnd& preview = *dialog.m_pPrintWnd;
    dialog.showNormal();
    input::ResizeOnDesktop(dialog, {1024, 768});
    input::ChooseInCombo(*dialog.Control(CPrint3Dlg::kZoom), QStringLiteral("150%"));
    Click(dialog, CPrint3Dlg::kWholePage);
    input::AwaitInputHandled();
    previewed = dialog.m_pDraw->m_nPages;
    for (int page = 0; page < previewed; ++page) {
      const QImage image = preview.viewport()->grab().toImage();
      const auto [first, last] = PaperAcross(preview);
      ASSERT_GE(first, 0);
      // Right of the paper's shadow and left of the paper only the grey desk shows.
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if ((x < first - 1 || x > last + 6) && qGray(image.pixel(x, y)) < 100) ++inked;
      EXPECT_EQ(inked, 0) << "page " << page;
      if (page == 0) SaveScreen(dialog, "print-preview-zoom150-whole");
      if (page + 1 < previewed) Click(dialog, CPrint3Dlg::kNextPage);
      input::AwaitInputHandled();
    }
    WhenModal<CBeginPrint>(
        [](CBeginPrint& range) { input::Click(range.Control(CBeginPrint::kOk)); });
    Click(dialog, CPrint3Dlg::kWholePage);
    Click(dialog, CPrint3Dlg::kStartPrint);
  });
  EXPECT_GE(previewed, 2);
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), previewed);
}

// The print dialog's own dialogs within a screen of 1024 × 768: each shows whole on it
// (pictures <name>_1024x768.png in screens/, the preview laid out at that size), and the printing
// window shows while the pages print.
TEST_F(PrintDialog, ItsDialogsFitTheSmallScreen) {
  FillPurchaseBill(job);
  std::vector<std::string> shown;
  auto fits = [&shown](QWidget& window, const std::string& name) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << name << " never showed";
    ASSERT_TRUE(input::AwaitPostedCalls()) << name << " was never laid out";
    input::GrabFitting(window, name);
    shown.push_back(name);
  };
  RunPreview([&](CPrint3Dlg& dialog) {
    dialog.showNormal();
    input::ResizeOnDesktop(dialog, {1024, 768});
    fits(dialog, "print-preview");
    WhenModal<CPrintStyleSheet>([&](CPrintStyleSheet& sheet) {
      input::ShowOnDesktop(sheet);
      fits(sheet, "print-style-sheet");
      input::Click(input::Button(sheet, "取消"));
    });
    Click(dialog, CPrint3Dlg::kStyleSheet);
    WhenModal<CWhichDefaultDialog>([&](CWhichDefaultDialog& access) {
      input::ShowOnDesktop(access);
      fits(access, "CWhichDefaultDialog");
      input::Press(Qt::Key_Escape);
    });
    Click(dialog, CPrint3Dlg::kSetupAccess);
    WhenModal<CBeginPrint>([&](CBeginPrint& range) {
      input::ShowOnDesktop(range);
      fits(range, "CBeginPrint");
      WhenModal<CIsPrinting>([&](CIsPrinting& printing) { fits(printing, "CIsPrinting"); });
      input::Click(range.Control(CBeginPrint::kOk));
    });
    Click(dialog, CPrint3Dlg::kStartPrint);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"print-preview", "print-style-sheet",
                                             "CWhichDefaultDialog", "CBeginPrint", "CIsPrinting"}));
}

TEST_F(PrintDialog, APreviewPrintRunPrintsTheChosenPagesCollated) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  std::vector<PaintLog> printed;
  int rows = 0;
  RunPreview([&](CPrint3Dlg& dialog) {
    rows = dialog.m_pDraw->m_nRowsPerForm;
    dialog.m_pPrintWnd->SetPrintRecorder(&printed);
    WhenModal<CBeginPrint>([](CBeginPrint& range) {
      EXPECT_FALSE(range.Control(CBeginPrint::kSetupGroup)->isVisibleTo(&range));
      input::ShowOnDesktop(range);
      input::Click(range.Control(CBeginPrint::kRangeRadio));
      input::ReplaceText(*input::FieldBeside(range, "(&R)从"), "2");
      input::ReplaceText(*input::FieldBeside(range, "(&O)到"), "3");
      input::ReplaceText(*input::FieldBeside(range, "想要打印的份数(&N)"), "2");
      input::GrabScreen(range, "CBeginPrint");
      input::Click(range.Control(CBeginPrint::kOk));
    });
    Click(dialog, CPrint3Dlg::kStartPrint);
    EXPECT_TRUE(dialog.isVisible());
  });
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 4);
  // Pages 2 and 3 (from 1), twice: each starts with the row after the pages before it.
  ASSERT_EQ(printed.size(), 4u);
  ASSERT_GT(rows, 12);
  for (size_t i = 0; i < printed.size(); ++i) {
    const int first = rows * static_cast<int>(i % 2 + 1);
    EXPECT_TRUE(HasText(printed[i], "r" + std::to_string(first) + " ")) << i;
    EXPECT_FALSE(HasText(printed[i], "r0 ")) << i;
  }
  EXPECT_EQ(job.IsDaYin, 0);
}

// The printing window ("正在打印中") is gone once the run has ended: the operator reads where the
// pages went, or that the printer failed, with nothing of the finished run left over it.
TEST_F(PrintDialog, ThePrintingWindowIsGoneWhenTheOperatorIsToldHowTheRunWent) {
  // Without a printer of its own each document goes to a file of its own, and the operator is
  // told which.
  ScopedEnvironment systemPrinters{"KOVAL_PDF_PRINTER", nullptr};
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "this workstation has printers";
  input::MessageBoxes boxes;
  std::vector<std::string> printingShown;
  boxes.WhileShown([&](const input::MessageBoxes::Box& box) {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<CIsPrinting*>(window) && window->isVisible())
        printingShown.push_back(box.text);
  });
  RunPreview([&](CPrint3Dlg& dialog) {
    WhenModal<CBeginPrint>(
        [](CBeginPrint& range) { input::Click(range.Control(CBeginPrint::kOk)); });
    Click(dialog, CPrint3Dlg::kStartPrint);
  });
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].rfind("已打印到文件:\n", 0), 0u) << boxes.Texts()[0];
  EXPECT_EQ(printingShown, std::vector<std::string>{});
}

TEST_F(PrintDialog, ThePrintingDialogCancelsTheRunAfterThePageOnThePrinter) {
  std::vector<PaintLog> printed;
  job.BillMode = 1;  // a cancelled run marks no bill: Billcore is not even asked
  RunPreview([&](CPrint3Dlg& dialog) {
    dialog.m_pPrintWnd->SetPrintRecorder(&printed);
    WhenModal<CBeginPrint>([](CBeginPrint& range) {
      // Once the run is on, the printing dialog's cancel is pressed.
      WhenModal<CIsPrinting>([](CIsPrinting& printing) { input::Click(printing.CancelButton()); });
      input::Click(range.Control(CBeginPrint::kOk));
    });
    Click(dialog, CPrint3Dlg::kStartPrint);
  });
  EXPECT_EQ(printed.size(), 1u);
  EXPECT_EQ(job.IsDaYin, 0);
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(PrintDialog, SetupAccessSavesAndLoadsTheStoredSetups) {
  // Without a stored setup the rows fill the A4 sheets: a job of three of them.
  FillJob(100);
  RunPreview([&](CPrint3Dlg& dialog) {
    CDraw& drawer = *dialog.m_pDraw;
    const int filled = drawer.m_nRowsPerForm;
    EXPECT_GT(filled, 12);
    auto press = [&](int button) {
      WhenModal<CWhichDefaultDialog>([button](CWhichDefaultDialog& access) {
        input::Click(access.Control(button));
        EXPECT_FALSE(access.isVisible());
      });
      Click(dialog, CPrint3Dlg::kSetupAccess);
    };
    drawer.m_page.zoomPercent = 90;
    press(CWhichDefaultDialog::kSaveSecond);
    EXPECT_EQ(job.ActivePageSetup, 2);
    EXPECT_EQ(PageRecord::FromBytes(FileBytes(SetupFile("ssy"))).zoomPercent, 90);
    EXPECT_EQ(FileBytes(SetupFile("mmv")).size(), NoteOffsetRecord::kSize);
    EXPECT_EQ(FileBytes(SetupFile("PRT")).size(), DevModeRecord::kSize);

    drawer.m_page.zoomPercent = 70;
    drawer.m_nRowsPerForm = 5;
    press(CWhichDefaultDialog::kSaveFirst);
    EXPECT_EQ(job.ActivePageSetup, 1);

    press(CWhichDefaultDialog::kLoadSecond);
    EXPECT_EQ(drawer.m_page.zoomPercent, 90);
    EXPECT_EQ(dialog.m_pPrintWnd->m_nZoom, 90);
    EXPECT_EQ(drawer.m_nPages, 3);
    press(CWhichDefaultDialog::kLoadFirst);
    EXPECT_EQ(drawer.m_page.zoomPercent, 70);
    EXPECT_EQ(drawer.m_nPages, 20);
    press(CWhichDefaultDialog::kLoadDefaults);
    EXPECT_EQ(drawer.m_page.zoomPercent, 100);
    EXPECT_EQ(drawer.m_nRowsPerForm, filled);
    EXPECT_EQ(drawer.m_nPages, 3);
    // Loading reads no printer file and writes nothing.
    EXPECT_EQ(PageRecord::FromBytes(FileBytes(SetupFile("sty"))).zoomPercent, 70);
  });
}

TEST_F(PrintDialog, ThePaperOfThePageSetupDialogShowsAndIsKeptWithTheSetup) {
  input::MessageBoxes boxes;
  boxes.Answer(QMessageBox::Yes);
  RunPreview([&](CPrint3Dlg& dialog) {
    WhenModal<QPageSetupDialog>([](QPageSetupDialog& setup) {
      input::ShowOnDesktop(setup);
      // The margins are the layout's own, set in the preview.
      EXPECT_FALSE(setup.findChild<QWidget*>("topMargin")->isVisibleTo(&setup));
      auto* sizes = setup.findChild<QComboBox*>("pageSizeCombo");
      ASSERT_NE(sizes, nullptr);
      const int a5 = sizes->findText("A5", Qt::MatchStartsWith);
      ASSERT_GE(a5, 0);
      input::ChooseInCombo(*sizes, a5);
      input::Click(setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    Click(dialog, CPrint3Dlg::kPageSetup);
    EXPECT_FALSE(std::filesystem::exists(SetupFile("PRT")));
    // The pointer goes over the buttons and back onto the paper.
    input::Hover(dialog.Control(CPrint3Dlg::kLeave));
    input::Hover(dialog.m_pPrintWnd);
    EXPECT_TRUE(dialog.StatusText().endsWith("148 mm * 210 mm"))
        << dialog.StatusText().toStdString();
    Click(dialog, CPrint3Dlg::kLeave);
  });
  const DevModeRecord printer = DevModeRecord::FromBytes(FileBytes(SetupFile("PRT")));
  EXPECT_EQ(printer.PaperWidth(), 1480);
  EXPECT_EQ(printer.PaperLength(), 2100);
}

TEST_F(PrintDialog, ADirectJobPrintsWithTheSetupChosenForIt) {
  WriteSetup(1, 100, 5);
  WriteSetup(2, 100, 10);
  job.Preview = 0;
  CPrint3Dlg dialog(job);
  dialog.m_strSettingsPath = SettingsPath();
  WhenModal<CBeginPrint>([](CBeginPrint& range) {
    EXPECT_EQ(range.m_nPageCount, 6);
    input::Click(range.Control(CBeginPrint::kSecondSetupRadio));
    input::Click(range.Control(CBeginPrint::kOk));
  });
  EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(job.ActivePageSetup, 2);
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 3);
  EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
}  // namespace koval::pressroom::test
