// The tree writers under the rights of the window that calls them, checked by the middle tier:
// whoever calls, a node or product is added under the tree's 新增, changed, renumbered or deleted
// under its 修改 (or, without it, only the login's own), and a product tree's rows only within
// the categories the login holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/com/CallStatus.h"
#include "tests/server/trees/TreeFixture.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// Compared word for word with the message and searched for in the log, so both texts have to be
// exactly the server's.
constexpr const char* kNoRight = "您没有操作此功能的权限!";
constexpr const char* kNoCategory = "您没有设置该类别的权限!";

// PutTree lays the same tree each time, LogInWith takes on the rights to be tried, and State
// before and after a call shows whether it wrote anything.
class TreeRightsTest : public TreeFixture {
 protected:
  // The tree's fine rights, by name: "id," each, as a login's rights list them.
  struct Rights {
    // Each ends in a comma, so adding them up, as in r.add + r.finished, gives a rights list by
    // itself.
    std::string add, modify, finished, raw, other;
  };

  Rights DefineRights(int32_t tree) {
    Rights r;
    int number = 0;
    // The pointers lead into r, so the loop fills the struct that is returned. A new id follows
    // the highest in the table, and is 5019 if the table is empty.
    for (auto [name, id] : {std::pair<const char*, std::string*>{"新增", &r.add},
                            {"修改", &r.modify},
                            {"成品权限", &r.finished},
                            {"原料权限", &r.raw},
                            {"其他权限", &r.other}})
      *id = Query("insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
                  "select coalesce(max(l_SmallPurivewID), 5018) + 1, $1, $2, $3 "
                  "from TA_SmallPurview returning l_SmallPurivewID",
                  {++number, std::string(name), tree})
                .at(0) +
            ",";
    return r;
  }

  // 001 (category 0) with the leaf 001001 and its products 1 and 2; the leaf 002 (category 1).
  void PutTree(const TestTree& tree) {
    // ta_ID and ta_ChangeStamp are emptied as well, so that what an earlier call left in them does
    // not reach into the next one.
    accountSet_.Exec("delete from ta_" + S(tree.id) + "; delete from ta_" + S(tree.detail()) +
                     "; delete from ta_ID; delete from ta_ChangeStamp");
    PutNode(tree.id, 10000, 1, {1}, "001", 0, 0);
    PutNode(tree.id, 20000, 2, {1, 1}, "001001", 1, 0);
    PutNode(tree.id, 30000, 1, {2}, "002", 1, 1);
    PutItem(tree, 20001, 20000, 1);
    PutItem(tree, 20002, 20000, 2);
  }

  // The change stamps belong to the comparison: a refused call that left the rows alone but raised
  // a stamp would still be found.
  Lines State(const TestTree& tree) {
    Lines state = Nodes(tree.id);
    for (const std::string& line : Items(tree.detail())) state.push_back(line);
    for (const std::string& line :
         Query("select l_tableid, l_rowid, l_version from ta_ChangeStamp order by 1, 2"))
      state.push_back(line);
    return state;
  }

  // The user and the workstation stay the same for each login; only the rights differ, so a
  // different outcome comes from them.
  void LogInWith(const std::string& rights) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = 1, .userName = "Admin", .rights = rights},
               workstation_.computerName());
  }
};

// Each writer as the product window calls it, with the right that window checks: refused with
// the window's words, logged, nothing written, without it; done with it.
TEST_F(TreeRightsTest, EveryTreeWriterChecksItsWindowsRightOnTheServer) {
  const TestTree tree = CreateTree();
  const Rights r = DefineRights(tree.id);
  const int32_t t = tree.id, d = tree.detail();
  TreeNodeRecord leaf = Record(2, {1, 1}, 0, "5");
  leaf.id = 20000;
  struct Case {
    const char* call;
    std::string needed;  // the fine right the window checks; empty: a category's only
    // The AlterLeiBie cases take 001 from category 0 to 1 and need the rights to both, finished
    // and raw; the other cases need finished alone.
    std::string categories;  // the category rights it needs besides
    // What the call returns is dropped: the outcome is read from its status, the messages and
    // State. The lambdas refer to t, d and leaf, which have to outlive the array.
    std::function<void(ITree&)> run;
  } cases[] = {
      {"NewAdd", r.add, r.finished,
       [&](ITree& x) { x.NewAdd(t, 2, Record(2, {1}, 0).ToVariant()); }},
      {"NewDetail", r.add, r.finished, [&](ITree& x) { x.NewDetail(t, 2, 20000); }},
      {"AlterTree", r.modify, r.finished, [&](ITree& x) { x.AlterTree(t, 2, leaf.ToVariant()); }},
      {"AlterTreeStamped", r.modify, r.finished,
       [&](ITree& x) { x.AlterTreeStamped(t, leaf.ToVariant(), 0); }},
      {"AlterAllCode", r.modify, r.finished, [&](ITree& x) { x.AlterAllCode(t, "001009,20000;"); }},
      {"AlterAllCodeStamped", r.modify, r.finished,
       [&](ITree& x) { x.AlterAllCodeStamped(t, "001009,20000;", 20000, 0); }},
      {"AlterLeiBie", "", r.finished + r.raw, [&](ITree& x) { x.AlterLeiBie(t, "001", 1); }},
      {"AlterLeiBieStamped", "", r.finished + r.raw,
       [&](ITree& x) { x.AlterLeiBieStamped(t, 10000, 1, 0); }},
      {"Del", r.modify, r.finished,
       [&](ITree& x) { x.Del(0, Record(2, {1, 1}, 0).ToVariant(), 2, t); }},
      {"DelStamped", r.modify, r.finished,
       [&](ITree& x) { x.DelStamped(leaf.ToVariant(), 2, t, 0); }},
      {"FillTreeDetail", r.add, r.finished, [&](ITree& x) { x.FillTreeDetail(d, 20000, 2); }},
      {"DeleteMX", r.modify, r.finished, [&](ITree& x) { x.DeleteMX(d, 20002, 2, 20000); }},
      {"DeleteMXStamped", r.modify, r.finished,
       [&](ITree& x) { x.DeleteMXStamped(d, 20002, 2, 20000, 0); }},
      {"AlterTreeNumber", r.modify, r.finished,
       [&](ITree& x) { x.AlterTreeNumber(d, 20002, 5, 20000); }},
      {"AlterTreeNumberStamped", r.modify, r.finished,
       [&](ITree& x) { x.AlterTreeNumberStamped(d, 20002, 5, 20000, 0); }},
      {"AlterNumber", r.modify, r.finished, [&](ITree& x) { x.AlterNumber(d, 1, 20000, 1); }},
      {"AlterNumberStamped", r.modify, r.finished,
       [&](ITree& x) { x.AlterNumberStamped(d, 1, 20000, 1, "20001,0,20002,0"); }},
      {"AlterTreeDetailNumber", r.modify, r.finished,
       [&](ITree& x) { x.AlterTreeDetailNumber(d, "20002\t20001\t"); }},
      {"AlterTreeDetailNumberStamped", r.modify, r.finished,
       [&](ITree& x) { x.AlterTreeDetailNumberStamped(d, "20002\t20001\t", 20000, "20001,0,20002,0"); }},
      {"AddNextISDetail", r.add, r.finished,
       [&](ITree& x) { x.AddNextISDetail(t, 20000, 30000); }},
      {"AddNextISDetailAsStored", r.add, r.finished,
       [&](ITree& x) { x.AddNextISDetailAsStored(t, 20000, 30000, 2, 1); }},
  };
  // Held by the first two logins, so that their refusal can only come from the window's right.
  const std::string everyCategory = r.finished + r.raw + r.other;
  for (const Case& c : cases) {
    struct Login {
      const char* why;
      std::string rights;
      const char* told;  // nullptr: done
    };
    std::vector<Login> logins;
    // A case without a window's right has nothing to lack here and starts with the category.
    if (!c.needed.empty()) {
      logins.push_back({"without the window's right", everyCategory, kNoRight});
      logins.push_back({"with another right only",
                        everyCategory + (c.needed == r.add ? r.modify : r.add), kNoRight});
    }
    // The window's right is there, but the only category held is one that no case needs, so the
    // refusal has to carry the category's words.
    logins.push_back({"without the category's right", c.needed + r.other, kNoCategory});
    logins.push_back({"with the rights", c.needed + c.categories, nullptr});
    for (const Login& login : logins) {
      const std::string why = std::string(c.call) + ", " + login.why;
      // Laid anew for each login, since a call that went through has changed the tree.
      PutTree(tree);
      LogInWith(login.rights);
      const Lines before = State(tree);
      messages_.Clear();
      // Earlier refusals left the same words in the log; starting from this length makes the
      // search below find only those of this call.
      const size_t logged = workstation_.install().ServerLog().size();
      auto trees = Trees();
      // Opened before the call and read after it, since a refusal shows in the call's status.
      com::CallScope call;
      c.run(*trees);
      const bool failed = call.Status() == com::CallStatus::Failed;
      if (!login.told) {
        EXPECT_FALSE(failed) << why << ": " << ::testing::PrintToString(MessageTexts(messages_));
        // A call that did nothing would also report no failure, so the tables must have changed as
        // well.
        EXPECT_NE(State(tree), before) << why;
        continue;
      }
      EXPECT_TRUE(failed) << why;
      EXPECT_EQ(MessageTexts(messages_), Lines{login.told}) << why;
      EXPECT_EQ(State(tree), before) << why;
      EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(login.told),
                std::string::npos)
          << why;
    }
  }
}

// Without 修改 a login changes and deletes the nodes and products it added itself, as the window
// lets it, and no others.
TEST_F(TreeRightsTest, WithoutTheRightToChangeALoginChangesOnlyWhatItAdded) {
  const TestTree tree = CreateTree();
  const Rights r = DefineRights(tree.id);
  PutTree(tree);
  LogInWith(r.add + r.finished);
  auto trees = Trees();
  // The answer is the number under the parent and the new id: 2 gives the path {1, 2} that Del
  // uses further down, and 40000 follows the highest id, 30000.
  const Variant node = trees->NewAdd(tree.id, 2, Record(2, {1}, 0).ToVariant());
  ASSERT_EQ(node, Variant::Text("2,40000"));
  const Variant item = trees->FillTreeDetail(tree.detail(), 20000, 2);
  ASSERT_EQ(item, Variant::Int(20003));
  messages_.Clear();
  EXPECT_EQ(trees->AlterTreeNumber(tree.detail(), 20003, 7, 20000), Variant::Int(1));
  // The 7 is the number that the line before has just set.
  EXPECT_EQ(trees->DeleteMX(tree.detail(), 20003, 7, 20000), Variant::Int(1));
  EXPECT_EQ(trees->Del(0, Record(2, {1, 2}, 0).ToVariant(), 2, tree.id), Variant::Int(1));
  EXPECT_EQ(MessageTexts(messages_), Lines{});
  EXPECT_EQ(Items(tree.detail()), (Lines{"20001|20000|1", "20002|20000|2"}));
  // Another's product and node stay.
  EXPECT_EQ(trees->DeleteMX(tree.detail(), 20002, 2, 20000), Variant::Int(0));
  // The path {1, 1} is the leaf 20000. Each of the two refused calls answers 0 and adds a message
  // of its own.
  EXPECT_EQ(trees->Del(0, Record(2, {1, 1}, 0).ToVariant(), 2, tree.id), Variant::Int(0));
  EXPECT_EQ(MessageTexts(messages_), (Lines{kNoRight, kNoRight}));
  EXPECT_EQ(Items(tree.detail()), (Lines{"20001|20000|1", "20002|20000|2"}));
  EXPECT_EQ(Query("select l_id from ta_" + S(tree.id) + " order by 1"),
            (Lines{"10000", "20000", "30000"}));
}

}  // namespace
}  // namespace koval::test
