/*
 * Checks two read calls of the Billcore.AlterData object: RQ_GC, which answers one works node or
 * project as a grid, and RQ_GC_CHECK, which answers 1 or 0 for a works node. SetUp inserts the
 * rows by SQL, so the expected cells are fixed texts that GridLines' reading of the answer is
 * compared with. The messages recorded by the fixture tell an id that finds no row, which is
 * silent, from an id that cannot be used, which is told once.
 */
#include "platform/com/CreateObject.h"
#include "server/billcore/IAlterData.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {
namespace {

// Rows of the delivered project tables: works nodes in ta_2 (001 with its child 001001, and 002),
// a project category (ta_100) and a unit kind (ta_11), a full project (30000, on the child node)
// and a bare one (40000).
class AlterDataProjectsTest : public DefinitionsFixture {
 protected:
  void SetUp() override {
    // Node 20000 holds null in l_11 where 10001 holds an empty text, so one case can show null
    // answered as an empty cell.
    accountSet_.Exec(
        "insert into ta_2 (l_id, l_code, l_9, l_10, l_11) values"
        " (10000, '001', 'GC-01', '一号工程', '东街 1 号'), (10001, '001001', 'GC-02', '二期', ''),"
        " (20000, '002', 'GC-03', '三号工程', null)");
    // The full project refers to this row by l_237 = 5 and to the ta_11 row by l_327 = 7.
    accountSet_.Exec("insert into ta_100 (l_id, l_615) values (5, '市政')");
    accountSet_.Exec("insert into ta_11 (l_id, l_77) values (7, '甲类')");
    accountSet_.Exec(
        "insert into ta_34 (l_id, l_code, l_223, l_224, l_226, l_228, l_229, l_230, l_231, l_232,"
        " l_233, l_234, l_235, l_236, l_237, l_238, l_239, l_240, l_241, l_242, l_243, l_244,"
        " l_327, l_1176, l_1478) values"
        " (30000, '01', '项目甲', '甲', '信息', 10001, '地址', 'x230', '设计', '监理', '施工',"
        "  '2024-01-01', '2024-12-31', 'x236', 5, '联系人', 'x239', 'HT-1', '1000', '月结',"
        "  '银行', '6222', 7, '备注', '附加')");
    // This project names no node, category or unit kind, yet it must be answered: a lookup that
    // drops rows without a match would lose it.
    accountSet_.Exec("insert into ta_34 (l_id, l_code) values (40000, '02')");
  }

  com::Ref<IAlterData> Alterer() {
    auto alterer = com::CreateInstance<IAlterData>("Billcore.AlterData");
    EXPECT_TRUE(alterer);
    return alterer;
  }
};

// Some columns are answered twice: node 10001 in cells 5 and 27, x236 in cells 15 and 29. Category
// and unit kind come as names in cells 16 and 24 and as ids in cells 30 and 31.
const std::string kFullProject =
    Row(30000, "01", "项目甲", "信息", 10001, 0, "备注", "地址", "x230", "设计", "监理", "施工",
        "2024-01-01", "2024-12-31", "x236", "市政", "联系人", "x239", "HT-1", "1000", "月结",
        "银行", "6222", "甲类", "甲", "", 10001, 0, "x236", 5, 7, 0, "附加");
// Missing texts are empty, the works node 0 in the fifth cell and empty in the 27th.
const std::string kBareProject =
    Row(40000, "02", "", "", 0, 0, "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
        "", "", "", "", "", 0, "", "", "", 0, "");

// The number of columns shows which kind of record was looked for, 3 for a node and 33 for a
// project, even when no row was found.
TEST_F(AlterDataProjectsTest, RQ_GCAnswersAWorksNodeOrAProjectRecord) {
  struct Case {
    const char* why;
    int32_t works, project;
    const char* textId;
    Lines answer;
  } cases[] = {
      {"a works node", 10000, 0, "", {"columns 3", "一号工程|GC-01|东街 1 号"}},
      {"a works node with empty texts", 20000, 0, "", {"columns 3", "三号工程|GC-03|"}},
      {"a project", 0, 30000, "", {"columns 33", kFullProject}},
      {"a project without its texts", 0, 40000, "", {"columns 33", kBareProject}},
      {"the project wins over the works node", 10000, 30000, "", {"columns 33", kFullProject}},
      {"the text id wins over both", 10000, 40000, "30000", {"columns 33", kFullProject}},
      {"a text id with blanks", 0, 0, " 40000 ", {"columns 33", kBareProject}},
      {"a works node that does not exist", 99999, 0, "", {"columns 3"}},
      {"a project that does not exist", 0, 99999, "", {"columns 33"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Alterer()->RQ_GC(c.works, c.project, c.textId)), c.answer) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AlterDataProjectsTest, RQ_GCWithoutAUsableIdAnswersNothing) {
  // The second text begins with an existing project id, so reading just its leading digits would
  // answer project 30000 instead of nothing.
  const char* textIds[] = {"", "30000' or '1'='1", "项目"};
  for (const char* textId : textIds) {
    messages_.Clear();
    EXPECT_EQ(Alterer()->RQ_GC(0, 0, textId), Variant()) << textId;
    EXPECT_EQ(messages_.Count(), 1u) << textId;
  }
}

TEST_F(AlterDataProjectsTest, RQ_GC_CHECKTellsWhetherAProjectNamesTheNodeOrANodeBelowIt) {
  // Project 30000 names node 10001, whose code 001001 lies under 001, so node 10000 counts as used
  // too. An unknown node answers 0 and is no failure.
  struct Case {
    const char* why;
    int32_t node;
    int32_t used;
  } cases[] = {
      {"named by a project", 10001, 1},
      {"a node below it is named", 10000, 1},
      {"not named", 20000, 0},
      {"no such node", 99999, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Alterer()->RQ_GC_CHECK(c.node), Variant::Int(c.used)) << c.why;
}

}  // namespace
}  // namespace koval::test
