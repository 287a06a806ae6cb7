/*
 * Builds the state a master-data window test starts from and reads back what the window left.
 * LogIn stores an operator whose rights text it composes and logs the client in;
 * LogInWithAllRights and LogInOverUnits both end in it. SameOperatorElsewhere needs such a login
 * first, as it hands out the id kept in clerk_. Query turns the account set's rows into text
 * lines, and the rights lookup and the log reader go through it.
 */
#include "tests/client/master/MasterFixture.h"

#include <QApplication>
#include <QDir>

#include "client/shell/CTradedeskApp.h"

namespace koval::client::master {

namespace {
constexpr const char* kClerkPassword = "secret";
}  // namespace

MasterTest::MasterTest() = default;

// theApp outlives the test, so the module kind a test chose (StoreUnits sets 1) goes back to 0
// before the next one starts.
MasterTest::~MasterTest() {
  theApp.EditState = 0;
  theApp.CurrentModuleKind = 0;
  theApp.TwoHeaderRows = 0;
}

// A name the module does not have gives 0, which LogIn then writes into the rights text like an
// id.
int32_t MasterTest::FineRightId(int32_t table, const std::string& name) const {
  const Lines ids =
      Query("select l_SmallPurivewID from TA_SmallPurview where l_PurivewID = $1 and l_name = $2",
            {table, name});
  return ids.empty() ? 0 : std::stoi(ids.front());
}

void MasterTest::LogIn(const std::vector<int32_t>& modules,
                       const std::vector<FineRightName>& fineRights) {
  // Each id ends up between two commas: module 1 with a fine right of id 12 gives ",1,12,".
  std::string rights = ",";
  for (int32_t module : modules) rights += std::to_string(module) + ",";
  for (const FineRightName& right : fineRights)
    rights += std::to_string(FineRightId(right.table, right.name)) + ",";
  clerk_ = client_.AddOperator("王五", kClerkPassword, rights);
  // A failed assertion leaves only this method; the caller runs on, not logged in.
  ASSERT_TRUE(client_.LogIn(clerk_, kClerkPassword));
}

test::Workstation::Login MasterTest::SameOperatorElsewhere() const {
  return {.ztId = client_.accountSet().ztId(),
          .userId = clerk_,
          .userName = "王五",
          .password = std::string(kClerkPassword)};
}

void MasterTest::LogInWithAllRights(const std::vector<int32_t>& modules) {
  std::vector<FineRightName> all;
  for (int32_t module : modules)
    for (const Lines& names =
             Query("select l_name from TA_SmallPurview where l_PurivewID = $1", {module});
         const std::string& name : names)
      all.push_back({module, name});
  LogIn(modules, all);
}

void MasterTest::StoreUnits() {
  theApp.CurrentModuleKind = 1;
  Exec("insert into ta_1 (l_id, l_1) values (10000, '个'), (20000, '米')");
  Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (10000, 1, 1), (20000, 1, 1)");
}

void MasterTest::LogInOverUnits() {
  StoreUnits();
  LogInWithAllRights({1});
}

void MasterTest::Click(ui::FlexGrid& grid, int row, int col) {
  // row and col count the grid's fixed cells, the model's index does not: with one fixed row, row
  // 3 is model row 2.
  grid.scrollTo(grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols()));
  test::ClickCell(grid, row, col);
}

void MasterTest::ExpectTypingRefused(ui::FlexGrid& grid, const QWidget& edit,
                                     test::MessageBoxes& boxes, const std::vector<QString>& typed,
                                     const std::string& told) {
  const int row = grid.Row();
  const int col = grid.Col();
  for (const QString& text : typed) {
    SCOPED_TRACE(text.toStdString());
    // Emptied for each text, so that the comparison sees the messages of this one alone.
    boxes.Clear();
    test::Type(text);
    EXPECT_EQ(boxes.Texts(), Lines{told});
    EXPECT_EQ(grid.Row(), row);
    EXPECT_EQ(grid.Col(), col);
    EXPECT_TRUE(edit.isHidden());
  }
}

bool MasterTest::SaveScreen(QWidget& window, const std::string& name) {
  // The test programs live in the build folder's bin/.
  const QString folder = QApplication::applicationDirPath() + "/../screens";
  QDir().mkpath(folder);
  return window.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

Lines MasterTest::Query(const std::string& sql, const db::Params& params) const {
  db::Recordset rs = client_.QueryAccountSet(sql, params);
  Lines lines;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string line;
    // A row reads like "10000|个"; a null column reads "null", which tells it from an empty text.
    for (int c = 0; c < rs.FieldCount(); ++c)
      line +=
          (c ? "|" : "") + (rs.Fields(c).IsNull() ? std::string("null") : rs.Fields(c).AsText());
    lines.push_back(line);
  }
  return lines;
}

void MasterTest::Exec(const std::string& sql, const db::Params& params) const {
  client_.accountSet().Exec(sql, params);
}

Lines MasterTest::Shown() {
  Lines texts;
  for (const ui::Message& message : messages_.Messages()) texts.push_back(message.text);
  messages_.Clear();
  return texts;
}

Lines MasterTest::Logged() const {
  return Query("select l_Operate from TA_Log order by l_ID");
}

}  // namespace koval::client::master
