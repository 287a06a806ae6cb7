/*
 * Drives a cell-report model without its window, through showing the model sheet and beginning,
 * saving, fetching, moving between, deleting and exporting documents. Tests put rows into the
 * account set through the fixture, call the model, and then compare what it holds, the state
 * object it shares with the test, and the recorded message texts. Commands work on the state that
 * earlier ones left, so their order within a test matters: a save is accepted only after a
 * document has been begun or fetched. Repeated checks on the temp document make sure that no
 * command leaves that file behind.
 */
#include "addins/gridbook/CellReportModel.h"

#include <functional>

#include "tests/addins/gridbook/GridbookFixture.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/TempInstall.h"

namespace koval::gridbook {
namespace {

using cellcontrol::CellBook;
using Texts_ = std::vector<std::string>;

// A document that uses what a bill document uses: two sheets, formats, sizes and merges.
CellBook BillDocument(const std::string& customer) {
  CellBook book;
  cellcontrol::Sheet& sheet = book.GetSheet(0);
  sheet.SetName("销售单");
  sheet.SetSize(12, 6);
  cellcontrol::CellFormat heading;
  heading.fontName = "楷体";
  heading.fontSize = 16;
  heading.bold = true;
  heading.align = cellcontrol::Align::Center;
  heading.borders = cellcontrol::kAllBorders;
  sheet.SetText(0, 0, "销售单");
  sheet.SetFormat(0, 0, heading);
  sheet.AddMerge({0, 0, 1, 6});
  sheet.SetText(1, 0, "客户:");
  // The customer is the only part that varies, so two books from this function differ in cell (1,
  // 1) alone. The overwrite check below relies on that difference.
  sheet.SetText(1, 1, customer);
  sheet.SetText(3, 4, "12.50");
  sheet.SetColWidth(1, 160);
  sheet.SetRowHeight(0, 36);
  // The serialized form separates its fields with tabs, so this text survives a round trip only if
  // the tab inside it is kept apart from the separators. Cell (3, 1) is also the last one of a 4
  // by 2 sheet.
  book.AddSheet("备注", 4, 2).SetText(3, 1, "含税\t价");
  return book;
}

class CellReportModelTest : public GridbookFixture {
 protected:
  // Ownership is decided by comparing a document's author with this id; left unset, the clerk's
  // own documents would not count as his. Setting it after the model is built works because the
  // model reads the state when it is called.
  CellReportModelTest() { state_.EmployeeID = kClerk; }
  // A new document begun as the client begins one: new-document mode, then the model shown.
  bool Begin() {
    // The flag has to be set before the call, because ShowModel chooses by it: with it the sheet
    // opens for editing under a proposed number, without it the same sheet is shown locked and
    // unnumbered.
    state_.AppFlag = kAppFlagNewDocument;
    return model_.ShowModel();
  }

  // The tests change this object behind the model's back, for example the table or the current
  // number, and the model follows. It is declared before the model, which is built from it and
  // must not outlive it.
  CellReportState state_{.TableID = kTable};
  CellReportModel model_{state_};
};

TEST_F(CellReportModelTest, TheModelIsShownLockedAndANewDocumentStartsFromIt) {
  StoreModel("模板内容");
  ASSERT_TRUE(model_.ShowModel());
  EXPECT_EQ(model_.Book(), Book("模板内容"));
  EXPECT_TRUE(model_.EditLocked());
  EXPECT_FALSE(model_.DateEnabled());
  EXPECT_EQ(model_.NumberText(), "");
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));

  // A table without documents: number 1 and an open sheet with the model in it.
  ASSERT_TRUE(Begin());
  EXPECT_EQ(model_.Book(), Book("模板内容"));
  EXPECT_FALSE(model_.EditLocked());
  EXPECT_TRUE(model_.DateEnabled());
  EXPECT_EQ(model_.NumberText(), "0001");
  // The "0001" on screen is only a proposal; the current number stays 0 until a save has stored
  // the document.
  EXPECT_EQ(state_.CurrentNumber, 0);

  // The proposal is one above the highest stored number: 7 gives 8, padded to four digits.
  StoreDocument(7, "2024-01-02", kClerk, "七");
  ASSERT_TRUE(Begin());
  EXPECT_EQ(model_.NumberText(), "0008");
  EXPECT_TRUE(Texts().empty());

  // A table without a model starts from an empty sheet, not from what was on screen.
  state_.TableID = kTable + 1;
  // Numbers are counted for each table separately, so document 7 of the first table does not
  // matter here and the count starts at 1 again.
  ASSERT_TRUE(Begin());
  EXPECT_EQ(model_.Book(), CellBook());
  EXPECT_EQ(model_.NumberText(), "0001");
}

TEST_F(CellReportModelTest, ADocumentMadeSavedAndFetchedAgainIsTheSameDocument) {
  StoreModel("模板内容");
  ASSERT_TRUE(Begin());
  const CellBook made = BillDocument("东方公司");
  model_.SetDate(QDate(2024, 3, 5));
  ASSERT_TRUE(model_.Save(made));
  EXPECT_EQ(test::WithIcons(messages_.Messages()),
            (Texts_{"询问: 真的保存这张单据吗?", "信息: 保存成功!"}));
  EXPECT_EQ(messages_.Messages().back().caption, "提示!");
  // The content comes from the argument of Save, the date from SetDate, the number from the
  // proposal made by Begin, and the author, 5, from the employee in the state.
  EXPECT_EQ(Documents(), Texts_{"1|2024-03-05|5|销售单"});
  EXPECT_EQ(StoredBook(1), made);
  EXPECT_EQ(state_.AppFlag, kAppFlagSaved);
  EXPECT_EQ(state_.CurrentNumber, 1);
  EXPECT_EQ(state_.CurrentAuthor, kClerk);
  EXPECT_EQ(model_.NumberText(), "0001");
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));

  // Another window, another day: the document comes back whole, open to its author.
  CellReportState later{.TableID = kTable, .EmployeeID = kClerk};
  // This model has a state of its own, so the book and date it shows can only have come from what
  // the first one stored.
  CellReportModel other(later);
  ASSERT_TRUE(other.Find("1"));
  EXPECT_EQ(other.Book(), made);
  EXPECT_EQ(other.Date(), QDate(2024, 3, 5));
  EXPECT_FALSE(other.EditLocked());

  // Saved over: the question first, then the new content under the same number.
  const CellBook changed = BillDocument("西方公司");
  messages_.Clear();
  ASSERT_TRUE(other.Save(changed));
  EXPECT_EQ(Texts(), (Texts_{"此号单已存在真的覆盖吗?", "保存成功!"}));
  // The first model still holds the old content; fetching the first document again brings in what
  // the other one saved. The single row left shows that the save replaced the document instead of
  // adding one.
  ASSERT_TRUE(model_.Move(0));
  EXPECT_EQ(model_.Book(), changed);
  EXPECT_EQ(Documents().size(), 1u);
}

TEST_F(CellReportModelTest, ADamagedDocumentIsRefusedAndTheOneOnScreenStays) {
  const std::string whole = BillDocument("甲").Serialize();
  // The last case has the right header and ending but places a cell at index 7 of a sheet declared
  // 2 by 2, so a reader must check positions as well as the layout of the lines.
  const struct Case {
    const char* why;
    std::string bytes;
  } damaged[] = {
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"no document at all", "PK\x03\x04 a zip file"},
      {"empty", ""},
      {"a cell outside its sheet",
       "KOVALCELL\t1\nsheet\tS\t2\t2\ncell\t7\t0\t\t0\t-\tg\tm\t000000\t-\t0\tx\nend\n"},
  };
  StoreDocument(1, "2024-01-02", kClerk, "一");
  int32_t number = 2;
  // The four cases become documents 2 to 5 and the counter ends at 6, which bounds the loop below;
  // document 5 is therefore case 5 - 2 = 3.
  for (const Case& c : damaged) StoreDocumentBytes(number++, "2024-01-03", kClerk, c.bytes);
  ASSERT_TRUE(model_.Move(0));
  const CellBook shown = model_.Book();
  const int revision = model_.Revision();

  for (int32_t bad = 2; bad < number; ++bad) {
    const std::string why = damaged[bad - 2].why;
    // Each damaged document is reached by both routes, directly by its number and by stepping
    // forward from the one before it.
    for (const auto& fetch :
         std::vector<std::function<bool()>>{[&] { return model_.Find(std::to_string(bad)); },
                                            [&] {
                                              state_.CurrentNumber = bad - 1;
                                              return model_.Move(2);
                                            }}) {
      messages_.Clear();
      // The stepping route moves the current number, so it is put back to the document on screen
      // before each fetch; the second function then overrides it.
      state_.CurrentNumber = 1;
      EXPECT_FALSE(fetch()) << why;
      EXPECT_EQ(Texts(), Texts_{"单据文件已损坏,不能打开!"}) << why;
      EXPECT_EQ(model_.Book(), shown) << why;
      EXPECT_EQ(model_.Revision(), revision) << why;
      EXPECT_EQ(model_.NumberText(), "0001") << why;
      EXPECT_FALSE(std::filesystem::exists(TempDocument())) << why;
    }
  }
  EXPECT_EQ(state_.CurrentAuthor, kClerk);

  // A damaged model is refused too: no new document starts from it.
  StoreModelBytes(damaged[0].bytes);
  messages_.Clear();
  EXPECT_FALSE(Begin());
  EXPECT_EQ(Texts(), Texts_{"单据文件已损坏,不能打开!"});
  EXPECT_EQ(model_.Book(), shown);
}

TEST_F(CellReportModelTest, SavingNeedsANumberTheAuthorAndAYes) {
  StoreDocument(1, "2024-01-02", kOther, "他人的");
  state_.AppFlag = 0;
  // Document 1 is stored but has not been fetched, so there is no number to save under, and the
  // refusal comes without a question.
  EXPECT_FALSE(model_.Save(Book("x")));
  EXPECT_EQ(Texts(), Texts_{"请新建单据!"});
  EXPECT_EQ(state_.AppFlag, kAppFlagSaved);

  ASSERT_TRUE(model_.Move(0));
  EXPECT_TRUE(model_.EditLocked());
  messages_.Clear();
  // The refusal is the only text, so the author is checked before the operator is asked anything.
  EXPECT_FALSE(model_.Save(Book("x")));
  EXPECT_EQ(Texts(), Texts_{"录入人与当前用户不相同!不能保存! "});

  // No to the question stores nothing, but the client's flag still says saved.
  ASSERT_TRUE(Begin());
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);
  EXPECT_FALSE(model_.Save(Book("不存")));
  EXPECT_EQ(Texts(), Texts_{"真的保存这张单据吗?"});
  EXPECT_EQ(state_.AppFlag, kAppFlagSaved);
  EXPECT_EQ(Documents(), Texts_{"1|2024-01-02|6|他人的"});
}

TEST_F(CellReportModelTest, MovingGoesThroughTheTablesDocumentsAndStopsAtTheEnds) {
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(3, "2024-02-03", kOther, "三");
  StoreDocument(4, "2024-04-05", kClerk, "四");
  StoreDocument(2, "2024-01-01", kClerk, "别的表", kTable + 1);
  // Flag 0 goes to the first document, 1 to the previous, 2 to the next and 3 to the last. Each
  // step starts where the one before ended, so the rows cannot be reordered. Next from 1 gives 3,
  // because number 2 belongs to another table. Next at 4 and previous at 1 still succeed and show
  // the same document. Document 3 is locked because another employee made it.
  const struct Step {
    int flag;
    const char* shown;
    const char* number;
    bool locked;
  } steps[] = {
      {0, "一", "0001", false}, {2, "三", "0003", true},  {2, "四", "0004", false},
      {2, "四", "0004", false}, {1, "三", "0003", true},  {3, "四", "0004", false},
      {1, "三", "0003", true},  {1, "一", "0001", false}, {1, "一", "0001", false},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(model_.Move(step.flag)) << step.flag;
    EXPECT_EQ(model_.Book().GetSheet(0).Text(0, 0), step.shown) << step.flag;
    EXPECT_EQ(model_.NumberText(), step.number) << step.flag;
    EXPECT_EQ(model_.EditLocked(), step.locked) << step.flag;
  }
  EXPECT_EQ(model_.Date(), QDate(2024, 1, 2));
  EXPECT_TRUE(model_.DateEnabled());
  EXPECT_EQ(state_.CurrentAuthor, kClerk);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(std::filesystem::exists(TempDocument()));

  // Fetching a number that is not there says so and changes nothing.
  EXPECT_TRUE(model_.Find("9"));
  EXPECT_EQ(Texts(), Texts_{"无此单据!"});
  EXPECT_EQ(state_.CurrentNumber, 1);
}

TEST_F(CellReportModelTest, DeletingTakesTheAuthorAndAConfirmationThenShowsTheModel) {
  StoreModel("模板内容");
  StoreDocument(3, "2024-02-03", kOther, "三");
  StoreDocument(4, "2024-04-05", kClerk, "四");
  EXPECT_FALSE(model_.Delete());  // no number on screen
  EXPECT_TRUE(Texts().empty());

  ASSERT_TRUE(model_.Move(0));
  EXPECT_FALSE(model_.Delete());
  EXPECT_EQ(Texts(), Texts_{"录入人与当前用户不相同!不能删除! "});

  ASSERT_TRUE(model_.Move(3));
  messages_.Clear();
  // This question takes OK or Cancel, unlike the save's Yes or No, so the recorder's default
  // answer is replaced here.
  messages_.SetAnswer(ui::MessageResult::Cancel);
  EXPECT_FALSE(model_.Delete());
  EXPECT_EQ(Texts(), Texts_{"您真的要删除此单据吗?"});
  EXPECT_EQ(Documents().size(), 2u);

  messages_.SetAnswer(ui::MessageResult::Ok);
  EXPECT_TRUE(model_.Delete());
  EXPECT_EQ(Documents(), Texts_{"3|2024-02-03|6|三"});
  // After a delete the view returns to the locked model, not to the neighbouring document 3, and
  // with no number on screen a save is refused until a new document is begun.
  EXPECT_EQ(model_.NumberText(), "");
  EXPECT_EQ(model_.Book(), Book("模板内容"));
  EXPECT_TRUE(model_.EditLocked());
  EXPECT_EQ(state_.CurrentNumber, 0);
  messages_.Clear();
  EXPECT_FALSE(model_.Save(model_.Book()));
  EXPECT_EQ(Texts(), Texts_{"请新建单据!"});
}

TEST_F(CellReportModelTest, ACallThatFailsIsToldAndChangesNothing) {
  StoreModel("模板内容");
  StoreDocument(1, "2024-01-02", kClerk, "一");
  StoreDocument(2, "2024-01-03", kClerk, "二");
  ASSERT_TRUE(model_.Move(0));
  const CellBook shown = model_.Book();
  const struct Case {
    const char* command;
    std::function<bool()> run;
    const char* told;
  } cases[] = {
      {"model", [&] { return model_.ShowModel(); }, "读取单据失败!"},
      {"find", [&] { return model_.Find("2"); }, "读取单据失败!"},
      {"next", [&] { return model_.Move(2); }, "读取单据失败!"},
      {"save", [&] { return model_.Save(Book("改")); }, "保存失败!"},
      {"delete", [&] { return model_.Delete(); }, "删除单据失败!"},
  };
  // The delete's question is answered OK, so that it reaches the service.
  messages_.SetAnswer(ui::MessageResult::Ok);
  // The outage starts only after document 1 has been fetched, since that fetch needs the service
  // too. It lasts to the end of the test, and its destructor then restores the settings.
  ServerOutage outage(*this);
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_FALSE(c.run()) << c.command;
    ASSERT_FALSE(Texts().empty()) << c.command;
    // Only the last text is compared, because a question may come before the failure message.
    EXPECT_EQ(Texts().back(), c.told) << c.command;
    EXPECT_EQ(model_.Book(), shown) << c.command;
    EXPECT_EQ(model_.NumberText(), "0001") << c.command;
    EXPECT_EQ(state_.CurrentNumber, 1) << c.command;
    EXPECT_FALSE(std::filesystem::exists(TempDocument())) << c.command;
  }
}

TEST_F(CellReportModelTest, ASheetThatCannotBeHandedOverIsNotSaved) {
  StoreModel("模板内容");
  ASSERT_TRUE(Begin());
  // Where the temp document goes there is a folder that cannot be replaced.
  std::filesystem::create_directories(TempDocument() / "in the way");
  EXPECT_FALSE(model_.Save(Book("新")));
  EXPECT_EQ(Texts(), (Texts_{"真的保存这张单据吗?", "保存失败!"}));
  EXPECT_TRUE(Documents().empty());
  // The new document stays begun under its proposed number, although the failure came after the
  // operator had agreed to the save.
  EXPECT_EQ(model_.NumberText(), "0001");
}

TEST_F(CellReportModelTest, WithoutTheServiceTheOperatorIsToldAndNoFileIsWritten) {
  StoreModel("模板内容");
  ASSERT_TRUE(Begin());
  // Begin needs the service, so it is unregistered only afterwards. The commands then fail at
  // creating the component, which shows that they do not go on using one left from Begin.
  ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
  const std::function<bool()> commands[] = {
      [&] { return model_.ShowModel(); }, [&] { return model_.Save(Book("x")); },
      [&] { return model_.Move(0); }, [&] { return model_.Find("1"); }};
  for (const auto& command : commands) {
    messages_.Clear();
    EXPECT_FALSE(command());
    EXPECT_EQ(Texts(), Texts_{"创建中间层组件失败"});
    EXPECT_FALSE(std::filesystem::exists(TempDocument()));
  }
  EXPECT_EQ(model_.Book(), Book("模板内容"));
}

TEST_F(CellReportModelTest, ExportWritesTheSheetAsAWorkbookAndSaysHowItWent) {
  test::TempFolder folder;
  const CellBook sheet = BillDocument("甲");
  // Export works from the sheet it is given, with no document begun or fetched. The file holds the
  // sheet's Excel XML under an .xls name.
  EXPECT_TRUE(model_.Export(sheet, folder / "报表.xls"));
  EXPECT_EQ(test::FileBytes(folder / "报表.xls"), sheet.ExcelXml());
  // A missing target folder is not created, so the write fails.
  EXPECT_FALSE(model_.Export(sheet, folder / "no folder" / "报表.xls"));
  EXPECT_EQ(Texts(), (Texts_{"保存为EXCEL文件成功", "保存为EXCEL文件失败"}));
}

}  // namespace
}  // namespace koval::gridbook
