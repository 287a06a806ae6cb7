// Every path that leaves or replaces the bill on screen, taken with a figure typed into an open
// cell of a stored bill and not yet committed: the typed figure is an unsaved change like any
// other, asked about, saved on Yes, dropped on No, kept on screen on Cancel, and never lost
// without a word.
#include <QDate>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/bill/CBillMoBanDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using Answer = QMessageBox::StandardButton;

constexpr const char* kQuestion = "您正在修改单据,是否保存?";

class BillExitPathsTest : public BillViewTest {
 protected:
  BillExitPathsTest() {
    LogIn(client_.AddOperator("钱七", "", ModuleRights({kReceipt, kRequisition})));
  }

  // The receipt 0001 stored by the window with 5 of 螺丝 at 2.
  void StoreTheReceipt() {
    ASSERT_TRUE(OpenWindow());
    Tool("新建");
    TypeFirstRow("螺丝", "5", "2");
    test::Press(Qt::Key_Return);
    boxes_->Answer(Answer::Yes);
    Tool("保存");
    ASSERT_EQ(StoredQuantity(), "5");
    CloseWindow();
  }

  std::string StoredQuantity() const {
    return client_.QueryAccountSet("SELECT l_72::text FROM ta_15 WHERE l_billid = 1")
        .Fields(0)
        .AsText();
  }

  // The window left without its bill changed, however it stands.
  void CloseWindow() {
    if (!desk_->View().CurrentWindow) return;
    if (theApp.EditState != 0) boxes_->Answer(Answer::No);
    Tool("退出");
    boxes_->Clear();
  }

  // The stored receipt on screen, `typed` over its quantity in an editor left open (null: the
  // quantity as the cell shows it).
  void TypeIntoTheStoredBill(QString typed) {
    dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("采购入库单"));
    ASSERT_TRUE(dlg_);
    receipt_ = dlg_;
    Tool("最后一张");
    const QString shown = QString::fromStdString(Shown(1, kQuantity));
    ASSERT_EQ(shown.toDouble(), 5);
    if (typed.isNull()) typed = shown;
    ClickCell(1, kQuantity);
    ASSERT_TRUE(dlg_->m_cellEdit->isVisible());
    test::Type(typed);
    ASSERT_EQ(dlg_->m_cellEdit->text(), typed);
    boxes_->Clear();
  }

  // Whether the receipt's window is the one on display (another bill type's window would take
  // the view's bill slot too).
  bool BillWindowShown() const {
    return receipt_ && desk_->View().CurrentWindow == receipt_.data();
  }

  QPointer<CBillDlg> receipt_;
};

TEST_F(BillExitPathsTest, AFigureTypedIntoAnOpenCellIsAnUnsavedChangeOnEveryExit) {
  StoreTheReceipt();
  auto chooseSystem = [this](const char* item) {
    test::ChooseInMenuBar(*desk_->Frame().menuBar(), QStringLiteral("系统"),
                          QString::fromUtf8(item));
  };
  auto cancelTheLogin = [] {
    test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
      test::AwaitActive(login);
      test::Click(test::Button(login, QStringLiteral("取消")));
    });
  };
  struct Case {
    const char* path;
    std::function<void()> take;
    std::vector<Answer> answers;
    Lines told;  // the questions and messages, from the first on (the save's own at its end)
    std::string stored;
    bool billShown;
  } cases[] = {
      {"toolbar 退出, Yes",
       [&] { Tool("退出"); },
       {Answer::Yes, Answer::Yes},
       {kQuestion, "此号单已存在真的覆盖吗?", "保存成功!"},
       "7",
       false},
      {"toolbar 退出, No", [&] { Tool("退出"); }, {Answer::No}, {kQuestion}, "5", false},
      {"toolbar 退出, Cancel", [&] { Tool("退出"); }, {Answer::Cancel}, {kQuestion}, "5", true},
      {"another module, Yes",
       [&] { desk_->OpenModule(QStringLiteral("部门领用单")); },
       {Answer::Yes, Answer::Yes},
       {kQuestion, "此号单已存在真的覆盖吗?", "保存成功!"},
       "7",
       false},
      {"another module, No",
       [&] { desk_->OpenModule(QStringLiteral("部门领用单")); },
       {Answer::No},
       {kQuestion},
       "5",
       false},
      {"系统 登录, Yes",
       [&] {
         cancelTheLogin();
         chooseSystem("登录(&E)...");
       },
       {Answer::Yes, Answer::Yes},
       {kQuestion, "此号单已存在真的覆盖吗?", "保存成功!"},
       "7",
       true},
      {"系统 退出, then Cancel",
       [&] { chooseSystem("退出(&X)"); },
       {Answer::Yes, Answer::Cancel},
       {"您真的要退出程序吗?", kQuestion},
       "5",
       true},
      {"the main window's close",
       [&] { desk_->Frame().close(); },
       {},
       {"您正在修改单据,不能退出程序!"},
       "5",
       true},
      {"paging, Yes",
       [&] { Tool("第一张"); },
       {Answer::Yes, Answer::Yes},
       {kQuestion, "此号单已存在真的覆盖吗?", "保存成功!"},
       "7",
       true},
      {"新建, No", [&] { Tool("新建"); }, {Answer::No}, {kQuestion}, "5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case starts from 5 stored.
    client_.QueryAccountSet("UPDATE ta_15 SET l_72 = 5 WHERE l_billid = 1");
    TypeIntoTheStoredBill(QStringLiteral("7"));
    for (const Answer answer : c.answers) boxes_->Answer(answer);
    c.take();
    EXPECT_EQ(boxes_->Texts(), c.told);
    EXPECT_EQ(StoredQuantity(), c.stored);
    EXPECT_EQ(BillWindowShown(), c.billShown);
    if (c.answers.empty()) test::GrabScreen(*dlg_, "bill_exit_refused_close");
    boxes_->Clear();
    CloseWindow();
  }
}

// A new bill typed and not saved, left by an exit answered No: it is gone, and the window opened
// again from the menu shows what it shows when first opened, asking nothing as it is left.
TEST_F(BillExitPathsTest, ANewBillDiscardedOnAnExitIsNotShownAgain) {
  ASSERT_TRUE(OpenWindow());
  const std::string freshNumber = dlg_->m_editNumber->text().toStdString();
  const std::string freshProduct = Shown(1, kProduct);
  const struct Case {
    const char* path;
    std::function<void()> take;
  } cases[] = {
      {"another module", [&] { desk_->OpenModule(QStringLiteral("部门领用单")); }},
      {"toolbar 退出", [&] { Tool("退出"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("采购入库单"));
    ASSERT_TRUE(dlg_);
    receipt_ = dlg_;
    Tool("新建");
    TypeFirstRow("螺丝", "3", "2");
    boxes_->Clear();
    boxes_->Answer(Answer::No);
    c.take();
    EXPECT_EQ(boxes_->Texts(), Lines{"您正在增加单据,是否保存?"});
    EXPECT_FALSE(BillWindowShown());
    boxes_->Clear();
    dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("采购入库单"));
    ASSERT_TRUE(dlg_);
    receipt_ = dlg_;
    EXPECT_EQ(dlg_->m_editNumber->text().toStdString(), freshNumber);
    EXPECT_EQ(Shown(1, kProduct), freshProduct);
    test::GrabScreen(*dlg_, "bill_discarded_reopened");
    Tool("退出");
    EXPECT_EQ(boxes_->Texts(), Lines{});
    EXPECT_EQ(client_.QueryAccountSet("SELECT count(*)::text FROM ta_14").Fields(0).AsText(), "0");
    boxes_->Clear();
  }
}

// A head field typed into, or the date moved, and left by 退出 with the focus still in it: the
// change is asked about while the bill is shown, stored on Yes, dropped on No, and no question
// is left over for the window opened next.
TEST_F(BillExitPathsTest, AHeadFieldOrTheDateChangedIsAskedAboutAtTheExit) {
  StoreTheReceipt();
  auto storedHead = [this] {
    db::Recordset head = client_.QueryAccountSet(
        "SELECT coalesce(ll_1, 0)::text, l_date::date::text FROM ta_14 WHERE l_billid = 1");
    return std::pair(head.Fields(0).AsText(), head.Fields(1).AsText());
  };
  const auto before = storedHead();
  auto typeSupplier = [this] {
    test::Click(&Head("供应商:"));
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Type(QStringLiteral("南方公司"));
  };
  QDate moved;
  auto moveTheDay = [&, this] {
    const QDate shown = dlg_->m_datePicker->date();
    test::ClickDateSection(*dlg_->m_datePicker, 2);
    test::Press(shown.day() > 1 ? Qt::Key_Down : Qt::Key_Up);
    moved = dlg_->m_datePicker->date();
    ASSERT_NE(moved, shown);
  };
  struct Case {
    const char* change;
    bool supplier;  // else the date
    Answer answer;
  } cases[] = {
      {"供应商 typed, No", true, Answer::No},
      {"the day moved, No", false, Answer::No},
      {"供应商 typed, Yes", true, Answer::Yes},
      {"the day moved, Yes", false, Answer::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const auto was = storedHead();
    dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("采购入库单"));
    ASSERT_TRUE(dlg_);
    receipt_ = dlg_;
    Tool("最后一张");
    boxes_->Clear();
    if (c.supplier)
      typeSupplier();
    else
      moveTheDay();
    boxes_->Answer(c.answer);
    if (c.answer == Answer::Yes) boxes_->Answer(Answer::Yes);  // "此号单已存在真的覆盖吗?"
    Tool("退出");
    ASSERT_FALSE(boxes_->Texts().empty());
    EXPECT_EQ(boxes_->Texts().front(), kQuestion);
    EXPECT_FALSE(BillWindowShown());
    const auto now = storedHead();
    if (c.answer == Answer::No)
      EXPECT_EQ(now, was);
    else if (c.supplier)
      EXPECT_EQ(now, std::pair(std::string("702"), was.second));
    else
      EXPECT_EQ(now, std::pair(was.first, moved.toString(Qt::ISODate).toStdString()));
    boxes_->Clear();
    desk_->OpenModule(QStringLiteral("部门领用单"));
    EXPECT_EQ(boxes_->Texts(), Lines{});
    CloseWindow();
  }
  EXPECT_NE(storedHead(), before);
}

// 模板数量 typed and not left, then a command from the toolbar, which takes no focus: the count
// is taken first, as leaving the field takes it. A count the field refuses is told before
// anything is asked, the command does nothing and the count stays in its field to be corrected;
// a count it takes is in what the command stores. A head list typed into is taken the same way.
TEST_F(BillExitPathsTest, ACountTypedAndNotLeftIsTakenBeforeAnyCommand) {
  StoreTheReceipt();
  dlg_ = desk_->OpenModule<CBillDlg>(QStringLiteral("采购入库单"));
  ASSERT_TRUE(dlg_);
  receipt_ = dlg_;
  Tool("最后一张");
  // The stored bill kept as a template, given its accumulated column in the list that opens:
  // the count can be typed.
  test::WhenModal<CBillMoBanDlg>([](CBillMoBanDlg& list) {
    test::AwaitActive(list);
    test::ClickCell(*list.m_Grid, 1, 3);
    test::Type(QStringLiteral("3"));
    test::Click(list.m_btnConfirm);
  });
  test::Click(dlg_->m_btnSaveTemplate);
  ASSERT_TRUE(dlg_->m_editTemplateCount->isEnabled());
  const QString number = dlg_->m_editNumber->text();
  auto audited = [this] {
    return client_.QueryAccountSet("SELECT coalesce(l_aid, 0)::text FROM ta_14 WHERE l_billid = 1")
        .Fields(0)
        .AsText();
  };
  const std::string notAudited = audited();
  constexpr const char* kNoFigure = "数据格式错误!";
  struct Case {
    const char* command;
    QString count;
    std::function<void()> give;
    std::vector<Answer> answers;
    Lines told;
    std::string stored;
  } cases[] = {
      {"保存, no figure", "x", [&] { Tool("保存"); }, {}, {kNoFigure}, "5"},
      {"保存, past the bound",
       "100000000000",
       [&] { Tool("保存"); },
       {},
       {"模板数量为100000000000时金额超出范围,整数部分最多12位!请更正模板数量。"},
       "5"},
      {"审核", "x", [&] { Tool("审核"); }, {}, {kNoFigure}, "5"},
      {"新建", "x", [&] { Tool("新建"); }, {}, {kNoFigure}, "5"},
      {"第一张", "x", [&] { Tool("第一张"); }, {}, {kNoFigure}, "5"},
      {"退出", "x", [&] { Tool("退出"); }, {}, {kNoFigure}, "5"},
      {"another module",
       "x",
       [&] { desk_->OpenModule(QStringLiteral("部门领用单")); },
       {},
       {kNoFigure},
       "5"},
      {"保存, a count taken",
       "2",
       [&] { Tool("保存"); },
       {Answer::Yes},
       {"此号单已存在真的覆盖吗?", "保存成功!"},
       "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    test::ReplaceText(*dlg_->m_editTemplateCount, c.count);
    ASSERT_EQ(test::FocusWidget(), dlg_->m_editTemplateCount);
    boxes_->Clear();
    for (const Answer answer : c.answers) boxes_->Answer(answer);
    c.give();
    EXPECT_EQ(boxes_->Texts(), c.told);
    EXPECT_EQ(StoredQuantity(), c.stored);
    EXPECT_EQ(audited(), notAudited);
    ASSERT_TRUE(BillWindowShown());
    EXPECT_EQ(dlg_->m_editNumber->text(), number);
    if (c.stored == "5") {
      // Refused: the count stays where it was typed, to be corrected.
      EXPECT_EQ(test::FocusWidget(), dlg_->m_editTemplateCount);
      EXPECT_EQ(dlg_->m_editTemplateCount->text(), c.count);
    }
  }
  test::GrabScreen(*dlg_, "bill_count_taken_before_the_save");

  // A supplier typed into its list and not left is stored by the toolbar's 保存.
  test::Click(&Head("供应商:"));
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Type(QStringLiteral("南方公司"));
  boxes_->Clear();
  boxes_->Answer(Answer::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"此号单已存在真的覆盖吗?", "保存成功!"}));
  EXPECT_EQ(
      client_.QueryAccountSet("SELECT ll_1::text FROM ta_14 WHERE l_billid = 1").Fields(0).AsText(),
      "702");
}

// An editor opened and left as it was holds nothing to ask about: the window closes at once.
TEST_F(BillExitPathsTest, AnOpenCellWithItsOwnTextAsksNothing) {
  StoreTheReceipt();
  TypeIntoTheStoredBill(QString());
  Tool("退出");
  EXPECT_EQ(boxes_->Texts(), Lines{});
  EXPECT_FALSE(desk_->View().CurrentWindow);
  EXPECT_EQ(StoredQuantity(), "5");
}

// A figure the cell refuses keeps the window where it is, its editor open with what was typed.
TEST_F(BillExitPathsTest, ARefusedFigureKeepsTheWindowAndItsTyping) {
  StoreTheReceipt();
  // The refusal comes first, whatever the way out: no question before it (one would come
  // unanswered and fail the case).
  const struct Case {
    const char* path;
    std::function<void()> take;
  } cases[] = {
      {"toolbar 退出", [&] { Tool("退出"); }},
      {"系统 退出",
       [&] {
         test::ChooseInMenuBar(*desk_->Frame().menuBar(), QStringLiteral("系统"),
                               QStringLiteral("退出(&X)"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TypeIntoTheStoredBill(QStringLiteral("abc"));
    c.take();
    EXPECT_EQ(boxes_->Texts(), Lines{"数据格式错误!"});
    EXPECT_TRUE(BillWindowShown());
    EXPECT_TRUE(dlg_->m_cellEdit->isVisible());
    EXPECT_EQ(dlg_->m_cellEdit->text(), "abc");
    EXPECT_EQ(StoredQuantity(), "5");
    boxes_->Clear();
    // The cell's own figure typed back, the window goes asking nothing.
    test::ReplaceText(*dlg_->m_cellEdit, QString::fromStdString(Shown(1, kQuantity)));
    CloseWindow();
    EXPECT_EQ(boxes_->Texts(), Lines{});
    ASSERT_FALSE(BillWindowShown());
  }
}

}  // namespace
}  // namespace koval::client
