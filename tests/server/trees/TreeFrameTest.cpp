// The Tree component as the clients reach it: by name through mtcall, and on a workstation
// without a login.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/trees/TreeFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// Checks two ways into the Tree component, using the answers it gives and the rows it leaves in
// the tables. The first test runs a chain of separate mtcall commands, in which later commands use
// the tree id and the node id that earlier steps produced, so their order matters. The second
// calls the component in process through a table of lambdas, on a workstation that is not logged
// in, then reads the database over a connection of its own. State passes between steps through the
// account set's tables, not through the component object.
class TreeFrameTest : public TreeFixture {};

// The commands print the type of the answer on one line and its value on the next, so the expected
// strings check both. The tree is new and empty, which is what makes the ids predictable: its
// first node gets 10000.
TEST_F(TreeFrameTest, CalledThroughMtcall) {
  const TestTree tree = CreateTree();
  int status = -1;
  // The record travels as one hex word on the command line. Its category, 3, differs from the
  // default 0 of Record, so the stored node shows at the end whether the bytes arrived intact.
  std::string output = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.Tree NewAdd " +
                                      S(tree.id) + " 2 " + HexWord(Record(1, {}, 3).ToBytes()),
                                  status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "text\n1,10000\n");
  // Addresses the detail table, whose id is the tree's plus one, and names node 10000 from the
  // previous answer.
  output = RunCommand(
      std::string(KOVAL_MTCALL) + " Billcore.Tree FillTreeDetail " + S(tree.detail()) + " 10000 2",
      status);
  EXPECT_EQ(output, "int\n10001\n");
  // Here 0 is a real answer: without a login the same method answers 1, as the next test expects.
  output = RunCommand(
      std::string(KOVAL_MTCALL) + " Billcore.Tree CheckDelData " + S(tree.id) + " 2 10000", status);
  EXPECT_EQ(output, "int\n0\n");
  // A fractional argument shows that a double passes in and out without being cut to an integer.
  output = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.Tree AclasDFC 2.5", status);
  EXPECT_EQ(output, "double\n2.5\n");
  // NewAdd was given an empty path, yet the first node is stored as number 1 of level 1, hence
  // path 1/0/0/0/0/0 and code 001 at width 3. The final 3 is the category from the record.
  EXPECT_EQ(Nodes(tree.id), Lines{"10000|1|1/0/0/0/0/0|001|1|333333|3"});
}

TEST(TreeWithoutLogin, AnswersFailureAndTouchesNothing) {
  // Must come before the workstation, which takes its ztId.
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto trees = com::CreateInstance<ITree>("Billcore.Tree");
  // Creating the component succeeds without a login; the refusal comes from its methods. The
  // assertion also stops the test before a null reference is dereferenced in the loop.
  ASSERT_TRUE(trees);
  // A complete record, so that a refusal cannot be put down to a malformed one. Several lambdas
  // below capture it by reference, so it has to outlive the table.
  const Variant record = Record(1, {}).ToVariant();
  struct Case {
    std::string method;
    std::function<Variant(ITree&)> call;
    // The failure answer depends on the method. Most give an empty Variant, but Del, DeleteMX and
    // AlterTreeNumber give 0, and the two CheckDelData methods give 1. A new method needs its own
    // row with the value its callers take for failure.
    Variant answer;
  } cases[] = {
      {"NewAdd", [&](ITree& t) { return t.NewAdd(8, 2, record); }, Variant()},
      {"NewDetail", [](ITree& t) { return t.NewDetail(8, 2, 10000); }, Variant()},
      {"AlterTree", [&](ITree& t) { return t.AlterTree(8, 2, record); }, Variant()},
      {"AlterAllCode", [](ITree& t) { return t.AlterAllCode(8, "9,10000;"); }, Variant()},
      {"AlterAllCodeStamped",
       [](ITree& t) { return t.AlterAllCodeStamped(8, "9,10000;", 10000, 0); }, Variant()},
      {"AlterLeiBie", [](ITree& t) { return t.AlterLeiBie(8, "1", 2); }, Variant()},
      {"Del", [&](ITree& t) { return t.Del(1, record, 2, 8); }, Variant::Int(0)},
      {"DelStamped", [&](ITree& t) { return t.DelStamped(record, 2, 8, 0); }, Variant()},
      {"AlterLeiBieStamped", [](ITree& t) { return t.AlterLeiBieStamped(8, 10000, 2, 0); },
       Variant()},
      {"CheckDelData", [](ITree& t) { return t.CheckDelData(8, 2, 10000); }, Variant::Int(1)},
      {"CheckDelDataDetail", [](ITree& t) { return t.CheckDelDataDetail(8, 50004); },
       Variant::Int(1)},
      {"AlterBillData", [](ITree& t) { return t.AlterBillData(8, 10000, 20000); }, Variant()},
      {"ShowTreeDlg", [](ITree& t) { return t.ShowTreeDlg(8, 2, 0, 0); }, Variant()},
      {"ShowTreeDlgNew", [](ITree& t) { return t.ShowTreeDlgNew(8, 2, 0, 0); }, Variant()},
      {"G_ShowTreeDlg", [](ITree& t) { return t.G_ShowTreeDlg(8, 2, 0, 1, 1); }, Variant()},
      {"RQ_ShowTreeDlg", [](ITree& t) { return t.RQ_ShowTreeDlg(8, 2, 0, 1); }, Variant()},
      {"ShowTreeBom", [](ITree& t) { return t.ShowTreeBom(8, 1); }, Variant()},
      {"RQ_TreeXM", [](ITree& t) { return t.RQ_TreeXM(0, 1); }, Variant()},
      {"TreeShowCol", [](ITree& t) { return t.TreeShowCol(9); }, Variant()},
      {"FillTreeDetail", [](ITree& t) { return t.FillTreeDetail(9, 10000, 2); }, Variant()},
      {"DeleteMX", [](ITree& t) { return t.DeleteMX(9, 50004, 1, 50000); }, Variant::Int(0)},
      {"AlterTreeNumber", [](ITree& t) { return t.AlterTreeNumber(9, 50004, 3, 50000); },
       Variant::Int(0)},
      {"AlterNumber", [](ITree& t) { return t.AlterNumber(9, 1, 50000, 1); }, Variant()},
      {"AlterTreeDetailNumber", [](ITree& t) { return t.AlterTreeDetailNumber(9, "50004\t"); },
       Variant()},
      {"AlterNumberStamped",
       [](ITree& t) { return t.AlterNumberStamped(9, 1, 50000, 1, "50004,0"); }, Variant()},
      {"AlterTreeDetailNumberStamped",
       [](ITree& t) { return t.AlterTreeDetailNumberStamped(9, "50004\t", 50000, "50004,0"); },
       Variant()},
      {"AddNextISDetail", [](ITree& t) { return t.AddNextISDetail(8, 10000, 20000); }, Variant()},
      {"AddNextISDetailAsStored",
       [](ITree& t) { return t.AddNextISDetailAsStored(8, 10000, 20000, 2, 1); }, Variant()},
      {"DeriveData", [](ITree& t) { return t.DeriveData(0, 766, 50004); }, Variant()},
      {"HelpCode", [](ITree& t) { return t.HelpCode(9, "a"); }, Variant()},
      {"HelpCodeNew", [](ITree& t) { return t.HelpCodeNew(9, "a", 20); }, Variant()},
      {"AclasData", [](ITree& t) { return t.AclasData(8, 0, "001"); }, Variant()},
      {"AclasDFC", [](ITree& t) { return t.AclasDFC(2); }, Variant()},
      {"AclasPirce", [](ITree& t) { return t.AclasPirce(); }, Variant()},
      {"AclasShuaKa", [](ITree& t) { return t.AclasShuaKa("001"); }, Variant()},
      {"AclasDorvaneData", [](ITree& t) { return t.AclasDorvaneData(0, 0, "001"); }, Variant()},
      {"CPZSL", [](ITree& t) { return t.CPZSL(50004, 1, 0); }, Variant()},
      {"CPTreeDlgKC", [](ITree& t) { return t.CPTreeDlgKC("2024-01-01", "50004", 9); }, Variant()},
      {"RQ_CPTreeDlgKC", [](ITree& t) { return t.RQ_CPTreeDlgKC("", "50004", 9, 1); }, Variant()},
      {"DWCPDJ", [](ITree& t) { return t.DWCPDJ(50004); }, Variant()},
      {"DW_KHJB", [](ITree& t) { return t.DW_KHJB(1); }, Variant()},
      {"DW_KHDJ", [](ITree& t) { return t.DW_KHDJ(50004, 0, ""); }, Variant()},
      {"VM_QGD", [](ITree& t) { return t.VM_QGD(50004, "2024-01-01"); }, Variant()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(*trees), c.answer) << c.method;
  // The recorder is not cleared between calls, so this compares the messages of the whole loop
  // together, not those of the last call.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection connection;
  accountSet.Open(connection);
  // Reads tree table 8 directly: an added node would make the count 6, a deleted one 4.
  EXPECT_EQ(Rows(connection, "select count(*) from ta_8"), Lines{"5"});
  // Table 9 is the detail table of tree 8. Row 50004 is named by DeleteMX and by the renumbering
  // calls above, so it must still be there with its number 1.
  EXPECT_EQ(Rows(connection, "select l_id, l_number from ta_9"), Lines{"50004|1"});
}

}  // namespace
}  // namespace koval::test
