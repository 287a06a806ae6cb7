/*
 * Drives the print preview's style sheet with simulated mouse and keyboard input and checks what
 * its four pages show and what the preview's drawer holds afterwards. Each test but the first goes
 * through EditSheet, which opens a preview of the fixture's job, runs one callback while the modal
 * sheet is open and a second once it has closed. Changes to the job therefore come before
 * EditSheet, edits and checks of the sheet's controls belong in the first callback, and checks of
 * what was kept belong in the second or after the call. Values to compare across the two are held
 * in locals of the test, which both callbacks capture by reference.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "print/CPage4.h"
#include "print/CPrintStyleSheet.h"
#include "print/CPrintWnd.h"
#include "print/CPropertyPage1.h"
#include "print/CPropertyPage3.h"
#include "print/CPropertyPage4.h"
#include "print/FontPageRules.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom::test {
namespace {

using koval::test::WhenModal;
namespace input = koval::test;

// The constructor fills the job anew for each test, so a test may change its mode, date or content
// without touching another. RunPreview and the job itself come from PrintFixture.
class StyleSheetPages : public PrintFixture {
 protected:
  StyleSheetPages() { FillJob(); }

  // Opens the style sheet of a preview job; edit works in the shown sheet and answers whether to
  // confirm it.
  void EditSheet(const std::function<bool(CPrint3Dlg&, CPrintStyleSheet&)>& edit,
                 const std::function<void(CPrint3Dlg&)>& check) {
    RunPreview([&](CPrint3Dlg& dialog) {
      // Set up before the click below, because the click that opens a modal sheet does not return
      // until the sheet has closed: a handler set up after it would come too late.
      WhenModal<CPrintStyleSheet>([&](CPrintStyleSheet& sheet) {
        input::ShowOnDesktop(sheet);
        EXPECT_EQ(sheet.windowTitle(), "打印风格设置");
        // edit is called while the button's caption is being worked out, so all it does in the
        // sheet is finished before 确定 or 取消 is looked up and clicked.
        input::Click(input::Button(sheet, edit(dialog, sheet) ? "确定" : "取消"));
      });
      input::Click(dialog.Control(CPrint3Dlg::kStyleSheet));
      // The sheet has closed but the preview dialog is still open, so check can read what the
      // drawer kept.
      check(dialog);
    });
  }
  // The cast is unchecked: id must be that of a combo box on the page, or any use of the result is
  // undefined.
  static QComboBox* List(CPropertyPage1& page, int id) {
    return static_cast<QComboBox*>(page.Control(id));
  }
  // The list's entry `index` chosen with the mouse.
  static void Choose(QComboBox* list, int index) { input::ChooseInCombo(*list, index); }
  // The texts in list order, with their two-character prefix: "X " on a marked entry, two spaces
  // on one without the mark. Comparing them shows which entries are marked as well as their names.
  static std::vector<QString> Items(QComboBox* list) {
    std::vector<QString> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i));
    return items;
  }
};

// The preview needs its start again from the moment the button goes down: a repaint before the
// click (a busy desktop's) would start it at once, which the press and its release do not let in.
class PreviewRestartsAtPress : public QObject {
 public:
  PreviewRestartsAtPress(QWidget& button, CPrintWnd& preview) : button_(button), preview_(preview) {
    // An event filter sees the button's events before the button itself does, so the flag is
    // already up when the press is handled.
    button_.installEventFilter(this);
  }
  // The button is held by reference and used here, so it must outlive this object.
  ~PreviewRestartsAtPress() override { button_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is passed on rather than swallowed: the base class answers false, and the button
    // goes on to handle the press as usual.
    if (event->type() == QEvent::MouseButtonPress) preview_.m_bNeedInit = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& button_;
  CPrintWnd& preview_;
};

// A click on the style sheet button while the preview still needs its start must not open the
// sheet.
TEST_F(StyleSheetPages, TheSheetWaitsForThePreview) {
  RunPreview([&](CPrint3Dlg& dialog) {
    ModalWatch<CPrintStyleSheet> watch;
    {
      // The inner scope takes the filter off as soon as the click is over, so no later press on
      // the button raises the flag again.
      PreviewRestartsAtPress restart(*dialog.Control(CPrint3Dlg::kStyleSheet), *dialog.m_pPrintWnd);
      input::Click(dialog.Control(CPrint3Dlg::kStyleSheet));
    }
    // Asserted first, because opened is false as well when the watch never got to look; the next
    // check would then prove nothing.
    ASSERT_TRUE(watch.Looked());
    EXPECT_FALSE(watch.opened);
    // Lowers the flag the press raised, so the preview is not left asking for its start when
    // control goes back to RunPreview.
    dialog.m_pPrintWnd->m_bNeedInit = false;
  });
}

// Each page of the sheet as the operator sees it, kept in screens/print-style-sheet-<n>.png, and
// whole on a screen of 1024 × 768.
TEST_F(StyleSheetPages, EveryPageOfTheSheetAsShown) {
  FillPurchaseBill(job);
  EditSheet(
      [&](CPrint3Dlg&, CPrintStyleSheet& sheet) {
        for (int index = 0; index < sheet.Tabs()->count(); ++index) {
          input::ChooseTab(*sheet.Tabs(), sheet.Tabs()->tabText(index));
          // The tab is chosen by its text, so this catches two tabs sharing a text, or a page that
          // refused to be left.
          EXPECT_EQ(sheet.Tabs()->currentIndex(), index);
          // The pictures are numbered from 1 while tabs count from 0: tab 0 goes to
          // print-style-sheet-1.
          const QImage image = SaveScreen(sheet, "print-style-sheet-" + std::to_string(index + 1));
          EXPECT_EQ(image.size(), sheet.size());
          EXPECT_EQ(input::UnseenOnSmallScreen(sheet), std::vector<std::string>{}) << index;
        }
        return false;
      },
      [](CPrint3Dlg&) {});
}

// Tab goes round each page's controls as they stand, then the tabs, 确定 and 取消;
// a reader hears each field, list and grid by the caption of its line (a check box or button by
// its own), and no control a page shows is left without a name.
TEST_F(StyleSheetPages, EveryControlOfEachPageIsReachedByTabAndHeardByItsLine) {
  using Lines = std::vector<std::string>;
  FillPurchaseBill(job);
  // One round per page, in tab order, while unnamed gathers the nameless controls of all pages
  // into a single list, checked once at the end.
  std::vector<Lines> rounds;
  Lines unnamed;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        // The first control of each page clicked, where it changes nothing kept: the sheet is
        // cancelled. The fields a box switches on are switched on, for Tab to reach them.
        const std::function<void()> first[] = {
            [&] {
              // Ticking (&W), for example, enables the capitals list, which is what brings
              // "QComboBox: 是否打印大写行" into the expected round. The fields of the other two boxes
              // are expected right after their boxes in the same way.
              for (const char* box : {"(&W) 是否打印大写行", "(&Z)自定义标题", "(&M)向左偏移值"})
                input::ClickBox(*input::Button(*dialog.m_page1, box));
              // This click comes last because the round starts from the control that has the
              // focus: the expected list begins with 每行数据高度.
              input::Click(input::FieldBeside(*dialog.m_page1, "(&H) 每行数据高度"));
            },
            [&] {
              auto* options =
                  static_cast<QListWidget*>(dialog.m_page4->Control(CPropertyPage4::kOption));
              // The options list opens with no current row, so clicking its first entry chooses a
              // kind of text as well as giving the list the focus.
              input::ClickItem(*options, options->model()->index(0, 0));
            },
            [&] {
              QWidget* grid = dialog.m_page3->Control(CPropertyPage3::kGrid);
              input::Click(grid, {grid->width() / 2, grid->height() - 8});
            },
            [&] {
              input::Click(dialog.m_pagePositions->List(CPage4::kFirstRowIds[0]));
              // The click drops the list down; Escape closes it again with the choice unchanged
              // and the focus on the box. An open list would take the Tab keys of the round that
              // follows.
              input::Press(Qt::Key_Escape);
            },
        };
        for (int index = 0; index < sheet.Tabs()->count(); ++index) {
          input::ChooseTab(*sheet.Tabs(), sheet.Tabs()->tabText(index));
          // The array is indexed by the tab's number, so it needs one entry per tab in the same
          // order: a page added to the sheet, or moved, needs its entry above added or moved too.
          first[index]();
          rounds.push_back(koval::test::TabRound(sheet));
          for (std::string& control : koval::test::UnnamedControls(sheet))
            unnamed.push_back(std::move(control));
        }
        return false;
      },
      [](CPrint3Dlg&) {});
  // An assertion rather than an expectation, since the comparisons below index rounds up to 3 and
  // would read past the end of a shorter vector.
  ASSERT_EQ(rounds.size(), 4u);
  const std::string ok = "QPushButton: 确定", cancel = "QPushButton: 取消";
  // A control is written as its widget class and its caption without the shortcut: "(&H) 每行数据高度"
  // is heard as "StepSpinBox: 每行数据高度". A check box and the field beside it share a caption, so the
  // class is what tells the two entries apart.
  EXPECT_EQ(rounds[0], (Lines{"StepSpinBox: 每行数据高度",
                              "StepSpinBox: 打印几条数据",
                              "StepSpinBox: 打印起始页号",
                              "QComboBox: 某些列是否打",
                              "QCheckBox: 是否打印顶部注释",
                              "QCheckBox: 是否打印底部注释",
                              "QCheckBox: 是否画双边线",
                              "QCheckBox: 是否打印‘共*页’",
                              "QCheckBox: 是否省略空行",
                              "QCheckBox: 是否合计列末行显示",
                              "QCheckBox: 是否打印‘第几页’",
                              "QCheckBox: 是否打印大写行",
                              "QComboBox: 是否打印大写行",
                              "QCheckBox: 自定义标题",
                              "QLineEdit: 自定义标题",
                              "QCheckBox: 向左偏移值",
                              "StepSpinBox: 向左偏移值",
                              "QCheckBox: 打印时间(带时分)",
                              "QLineEdit: 打印时间(带时分)",
                              "QTabBar: 表页风格设置",
                              ok,
                              cancel}));
  EXPECT_EQ(rounds[1],
            (Lines{"QListWidget: 选项", "QListWidget: 字体", "QListWidget: 字体样式",
                   "QListWidget: 大小", "QCheckBox: 加删除线", "QCheckBox: 加下划线",
                   "CColorComboBox: 颜色", "QTabBar: 字体与颜色设置", ok, cancel}));
  EXPECT_EQ(rounds[2],
            (Lines{"FlexGrid: 打印风格设置 底部附加注释", "QPushButton: 增加",
                   "QPushButton: 删除", "QPushButton: 保存设置", "QComboBox: 引入注释",
                   "QPushButton: 确认引入", "QTabBar: 底部附加注释设置", ok, cancel}));
  // Built rather than written out: two rows of five places give ten lists, and the button, the
  // tabs, 确定 and 取消 make fourteen stops.
  Lines positions;
  // The job has one heading row: the second row of places above the table is not shown.
  for (const char* row : {"表上第一行", "表下"})
    for (int place = 1; place <= 5; ++place)
      positions.push_back("QComboBox: " + std::string(row) + " 第" + std::to_string(place) + "处");
  for (const std::string& line :
       {std::string("QPushButton: 应用"), std::string("QTabBar: 打印注释位置调整"), ok, cancel})
    positions.push_back(line);
  EXPECT_EQ(rounds[3], positions);
  EXPECT_EQ(unnamed, Lines{});
}

TEST_F(StyleSheetPages, ThePageStylePageSwitchesColumnsAndRows) {
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        EXPECT_EQ(sheet.Tabs()->count(), 4);
        EXPECT_EQ(sheet.Tabs()->tabText(0), "表页风格设置");
        CPropertyPage1& page = *dialog.m_page1;
        // A job of mode 1 has no totals, capitals row or capitals column to show.
        for (int id : {CPropertyPage1::kTotalsInLastRow, CPropertyPage1::kCapitalsRow,
                       CPropertyPage1::kCapitalsList, CPropertyPage1::kFormsPerPage})
          EXPECT_FALSE(page.Control(id)->isVisibleTo(&page)) << id;
        QComboBox* columns = List(page, CPropertyPage1::kPrintList);
        EXPECT_EQ(Items(columns), (std::vector<QString>{"  品名", "  数量", "  金额"}));
        // Choosing an entry toggles its mark. The first choice marks 数量, the second clears it
        // again, and the third marks 品名, so just the first entry is left with an X.
        Choose(columns, 1);
        Choose(columns, 1);
        Choose(columns, 0);
        EXPECT_EQ(Items(columns), (std::vector<QString>{"X 品名", "  数量", "  金额"}));
        EXPECT_EQ(columns->currentIndex(), 0);
        input::ReplaceText(*input::FieldBeside(page, "(&E) 打印几条数据"), "5");
        input::Click(input::Button(page, "(&D) 是否画双边线"));
        return true;
      },
      [&](CPrint3Dlg& dialog) {
        const CDraw& drawer = *dialog.m_pDraw;
        // A marked column is kept out of the print by a width of 0; the column toggled twice still
        // has its width.
        EXPECT_EQ(drawer.m_page.columnWidths[0], 0);
        EXPECT_GT(drawer.m_page.columnWidths[1], 0);
        EXPECT_EQ(drawer.m_nRowsPerForm, 5);
        EXPECT_EQ(drawer.m_nPages, 6);
        EXPECT_EQ(drawer.m_page.doubleBorder, 1);
      });
}

// A number no page can be laid out with keeps the sheet open on its field, named in the message,
// until the operator types one that can.
TEST_F(StyleSheetPages, ImpossibleNumbersAreRefusedNamingTheirField) {
  input::MessageBoxes boxes;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        CPropertyPage1& page = *dialog.m_page1;
        struct Typed {
          const char* label;
          const char* bad;
          const char* message;
        };
        // Each bad number lies below the lower bound named in its message: 0 is under 10, -5 under
        // 1 and -3 under 1.
        const Typed typed[] = {
            {"(&H) 每行数据高度", "0", "每行数据高度应在10到50之间"},
            {"(&E) 打印几条数据", "-5", "打印几条数据应在1到50之间"},
            {"(&B) 打印起始页号", "-3", "打印起始页号不能小于1"},
        };
        for (const Typed& t : typed) {
          QWidget* field = input::FieldBeside(page, t.label);
          input::ReplaceText(*field, t.bad);
          // The recorder keeps adding texts, so it is emptied before each action; the comparison
          // then proves that this action brought exactly one message.
          boxes.Clear();
          input::Click(input::Button(sheet, "确定"));
          EXPECT_EQ(boxes.Texts(), std::vector<std::string>{t.message});
          EXPECT_TRUE(sheet.isVisible()) << t.label;
          // Waited for instead of read at once, as the focus may reach the field only after
          // further events have been handled.
          EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); })) << t.label;
          // Leaving for another page is refused the same way.
          boxes.Clear();
          input::ChooseTab(*sheet.Tabs(), sheet.Tabs()->tabText(1));
          EXPECT_EQ(sheet.Tabs()->currentIndex(), 0) << t.label;
          EXPECT_EQ(boxes.Texts(), std::vector<std::string>{t.message});
          // 20 is within the limits of all three fields, so the field is valid again and the next
          // turn's message can come only from its own field. It is also the value that all three
          // are expected to reach the drawer with.
          input::ReplaceText(*field, "20");
        }
        return true;
      },
      [&](CPrint3Dlg& dialog) {
        const CDraw& drawer = *dialog.m_pDraw;
        EXPECT_EQ(drawer.m_page.rowHeight, 20);
        EXPECT_EQ(drawer.m_nRowsPerForm, 20);
        EXPECT_EQ(drawer.m_nStartPage, 20);
      });
}

// 取消 throws away what the page holds without checking it; a key a number field refuses shows
// at once what the field takes; a field left empty is refused by 确定, naming what it takes, and
// keeps the sheet open on it.
TEST_F(StyleSheetPages, CancelChecksNothingAndANumberFieldSaysWhatItTakes) {
  // Lives through both openings of the sheet, so the first check, made without clearing, covers
  // everything from the opening to 取消.
  input::MessageBoxes boxes;
  const char* const kHeight = "(&H) 每行数据高度";
  int height = 0;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet&) {
        // Read before the field is touched; the callback after the sheet has closed compares the
        // drawer with it.
        height = dialog.m_pDraw->m_page.rowHeight;
        input::ReplaceText(*input::FieldBeside(*dialog.m_page1, kHeight), "0");
        return false;
      },
      [&](CPrint3Dlg& dialog) {
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
        EXPECT_EQ(dialog.m_pDraw->m_page.rowHeight, height);
      });
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        auto* field = qobject_cast<QSpinBox*>(input::FieldBeside(*dialog.m_page1, kHeight));
        // ASSERT_TRUE cannot be used in a lambda that returns bool, because it returns no value.
        // The failure is recorded here and the next line leaves by hand, closing the sheet with
        // 取消.
        EXPECT_TRUE(field);
        if (!field) return false;
        input::ReplaceText(*field, "25");
        // The key goes to whatever has the focus, which ReplaceText has left in the field. The
        // letter is dropped, so the text stays "25" and the tip appears without 确定 being pressed.
        input::Type("a");
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
        EXPECT_EQ(QToolTip::text(), "每行数据高度应在10到50之间,只能输入整数");
        EXPECT_EQ(field->text(), "25");
        // Select all, then Backspace, leaves the field with no text at all, which is a different
        // case from a number out of range, though 确定 answers both with the same message.
        input::Press(Qt::Key_A, Qt::ControlModifier);
        input::Press(Qt::Key_Backspace);
        boxes.Clear();
        input::Click(input::Button(sheet, "确定"));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"每行数据高度应在10到50之间"});
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        // Typed at the focus, hence the wait for it above. The field is empty by now, so the keys
        // make 30 with nothing left over from the 25.
        input::Type("30");
        return true;
      },
      [&](CPrint3Dlg& dialog) { EXPECT_EQ(dialog.m_pDraw->m_page.rowHeight, 30); });
}

TEST_F(StyleSheetPages, CancellingTheSheetChangesNothing) {
  std::array<int32_t, kMaxColumns> widths{};
  int rows = 0;
  int pages = 0;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet&) {
        // Copies, taken before the edits below, to compare with the drawer once the sheet is gone.
        widths = dialog.m_pDraw->m_page.columnWidths;
        rows = dialog.m_pDraw->m_nRowsPerForm;
        pages = dialog.m_pDraw->m_nPages;
        // With 确定 this choice would set the first column's width to 0, as
        // ThePageStylePageSwitchesColumnsAndRows shows; with 取消 it must leave the widths as they
        // were.
        Choose(List(*dialog.m_page1, CPropertyPage1::kPrintList), 0);
        input::ReplaceText(*dialog.m_page1->Control(CPropertyPage1::kRowsPerForm), "5");
        return false;
      },
      [&](CPrint3Dlg& dialog) {
        EXPECT_EQ(dialog.m_pDraw->m_page.columnWidths, widths);
        EXPECT_EQ(dialog.m_pDraw->m_nRowsPerForm, rows);
        EXPECT_EQ(dialog.m_pDraw->m_nPages, pages);
      });
}

TEST_F(StyleSheetPages, TheCapitalsColumnOfATotalsJobNeedsItsBox) {
  // Set before the preview opens on the job. In a job of mode 1 the capitals list is not shown at
  // all; in mode 2 it is shown but stays disabled until its box is ticked.
  job.Mode = 2;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        CPropertyPage1& page = *dialog.m_page1;
        QComboBox* capitals = List(page, CPropertyPage1::kCapitalsList);
        EXPECT_TRUE(capitals->isVisibleTo(&page));
        EXPECT_FALSE(capitals->isEnabled());
        input::Click(input::Button(page, "(&W) 是否打印大写行"));
        EXPECT_TRUE(capitals->isEnabled());
        // The list it switches on stands beside it.
        EXPECT_EQ(input::FieldBeside(page, "(&W) 是否打印大写行"), capitals);
        // A name of its own keeps this picture from replacing the print-style-sheet-1 that
        // EveryPageOfTheSheetAsShown saves.
        input::GrabScreen(sheet, "print-style-sheet-1-totals");
        Choose(capitals, 2);
        EXPECT_EQ(Items(capitals), (std::vector<QString>{"  品名", "  数量", "X 金额"}));
        return true;
      },
      [&](CPrint3Dlg& dialog) {
        EXPECT_EQ(dialog.m_pDraw->m_page.capitalsRow, 1);
        // The drawer counts columns from 0, as the list does: entry 2, 金额, gives column 2.
        EXPECT_EQ(dialog.m_pDraw->m_page.capitalsColumn, 2);
      });
}

TEST_F(StyleSheetPages, AGoodPrintDateBecomesTheJobsDateAtOnce) {
  input::MessageBoxes boxes;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet&) {
        CPropertyPage1& page = *dialog.m_page1;
        auto* date = static_cast<QLineEdit*>(page.Control(CPropertyPage1::kPrintDate));
        // The date's field stands beside the time's check box, whose label it shares.
        EXPECT_EQ(input::FieldBeside(page, "(&T) 打印时间(带时分)"), date);
        EXPECT_EQ(date->text(), "2024-05-06");
        const struct {
          const char* typed;
          const char* shown;
        } cases[] = {{"2024-5-7", "2024-05-07"}, {"明天", "2024-05-07"}};
        // The order matters. The first text is accepted and rewritten with two-digit month and
        // day; the second is refused, and the field goes back to the date the first one set, not
        // to the 2024-05-06 it opened with.
        for (const auto& c : cases) {
          input::ReplaceText(*date, QString::fromUtf8(c.typed));
          // The click on another field makes the focus leave the date, and that is when the typed
          // text is checked.
          input::Click(page.Control(CPropertyPage1::kRowsPerForm));
          EXPECT_EQ(date->text(), c.shown) << c.typed;
          EXPECT_EQ(job.Today, c.shown);
          // The job holds the date twice, as Today and among its heading values, and both must
          // follow the field.
          EXPECT_EQ(job.HeadValues[1], c.shown);
        }
        // The refused text leaves the focus in the field.
        EXPECT_EQ(input::FocusWidget(), date);
        return false;
      },
      [](CPrint3Dlg&) {});
  // The recorder is not cleared between the two texts, so a single message also proves that the
  // first text was accepted silently.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"日期格式错误,应为'2005-09-20'"});
  // The date passed the check: the cancelled sheet leaves it with the job.
  EXPECT_EQ(job.Today, "2024-05-07");
}

TEST_F(StyleSheetPages, TheFontsPageEditsOneKindOfTextOrTheGridLines) {
  // The title and body fonts as they were before the edits, to prove that editing the heading and
  // the grid lines leaves them alone.
  FontRecord title, body;
  EditSheet(
      [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
        title = dialog.m_pDraw->m_fontTitle;
        body = dialog.m_pDraw->m_fontBody;
        input::ChooseTab(*sheet.Tabs(), "字体与颜色设置");
        CPropertyPage4& page = *dialog.m_page4;
        auto* options = static_cast<QListWidget*>(page.Control(CPropertyPage4::kOption));
        auto* styles = static_cast<QListWidget*>(page.Control(CPropertyPage4::kStyle));
        auto* sizes = static_cast<QListWidget*>(page.Control(CPropertyPage4::kSize));
        auto* colours = static_cast<QComboBox*>(page.Control(CPropertyPage4::kColour));
        // -1 means no current row: the page opens with no kind of text chosen, so a test must pick
        // one before it edits.
        EXPECT_EQ(options->currentRow(), -1);
        // Scrolls first, because a mouse click can only hit a row that is in view. Rows count from
        // 0.
        auto pick = [](QListWidget* list, int row) {
          list->scrollToItem(list->item(row));
          input::ClickItem(*list, list->model()->index(row, 0));
        };
        pick(options, 2);                   // 表头
        pick(styles, 1);                    // 粗体
        pick(sizes, 6);                     // 14
        input::ChooseInCombo(*colours, 9);  // 红色
        input::Click(input::Button(page, "加下划线(&U)"));
        EXPECT_EQ(static_cast<QLabel*>(page.Control(CPropertyPage4::kSample))->text(),
                  "中文字体ABC");
        // Moves to another option without confirming in between; the heading's settings made so
        // far must survive the move. Grid lines have a colour but no font, so the style list is
        // disabled while the same colour list now serves them.
        pick(options, FontPageRules::kGridLinesOption);
        EXPECT_FALSE(styles->isEnabled());
        input::ChooseInCombo(*colours, 12);  // 蓝色
        return true;
      },
      [&](CPrint3Dlg& dialog) {
        const CDraw& drawer = *dialog.m_pDraw;
        EXPECT_EQ(drawer.m_fontHead.font.weight, 700);
        EXPECT_EQ(drawer.m_fontHead.font.italic, 0);
        // Points turned into pixels at the page's resolution: at 96 dots per inch, 14 × 96 / 72 is
        // about 18.67 before rounding. The minus sign follows the Windows font convention, where a
        // negative height is that of the characters and not of the whole line cell.
        EXPECT_EQ(drawer.m_fontHead.font.height,
                  -FontPageRules::MulDiv(14, dialog.m_page4->logicalDpiY(), 72));
        EXPECT_EQ(drawer.m_fontHead.font.underline, 1);
        // Colours keep red in the lowest byte, so 0x0000FF is red and the 0xFF0000 of the grid
        // lines is blue.
        EXPECT_EQ(drawer.m_fontHead.textColour, 0x0000FFu);
        EXPECT_EQ(drawer.m_page.gridColour, 0xFF0000u);
        EXPECT_EQ(drawer.m_fontTitle, title);
        EXPECT_EQ(drawer.m_fontBody, body);
      });
}

TEST_F(StyleSheetPages, NotePositionsReachTheDrawerOnlyAfterApply) {
  // Without 应用 the drawer keeps the {1, 1, 0, 0, 0} planted below and its switch stays 0. With it,
  // the lists are written as they stand: those showing entry 0 store 0, which clears the first 1,
  // the chosen entry 2 is stored as 2, and the switch becomes 1.
  const struct {
    bool apply;
    NoteOffsetRecord::Places first;
    int inUse;
  } cases[] = {{false, {1, 1, 0, 0, 0}, 0}, {true, {0, 2, 0, 0, 0}, 1}};
  for (const auto& c : cases) {
    EditSheet(
        [&](CPrint3Dlg& dialog, CPrintStyleSheet& sheet) {
          // Planted before the tab is chosen, with the positions still switched off, so the page
          // has stored values that it must not show as chosen.
          dialog.m_pDraw->m_noteOffsets.first = {1, 1, 0, 0, 0};
          input::ChooseTab(*sheet.Tabs(), "打印注释位置调整");
          CPage4& page = *dialog.m_pagePositions;
          QComboBox* place = page.List(14011);
          EXPECT_EQ(place->count(), 3);
          EXPECT_EQ(place->itemText(2), "单号:");
          EXPECT_EQ(place->currentIndex(), 0);  // positions not in use show "空"
          EXPECT_FALSE(page.List(14020)->isVisibleTo(&page));
          input::ChooseInCombo(*place, "单号:");
          if (c.apply) input::Click(page.ApplyButton());
          // 确定 is pressed in both cases, so 应用 is the one difference between them.
          return true;
        },
        [&](CPrint3Dlg& dialog) {
          EXPECT_EQ(dialog.m_pDraw->m_noteOffsets.headerPositionsOn, c.inUse);
          EXPECT_EQ(dialog.m_pDraw->m_noteOffsets.first, c.first);
        });
  }
}

}  // namespace
}  // namespace koval::pressroom::test
