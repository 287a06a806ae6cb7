/*
 * Checks AlterPic, which stores a picture number in ta_tablename for each module of a list,
 * pairing the two lists by position. It answers 0 when it is done; on refusal it answers 1, tells
 * one message and stores nothing, even if some updates had already been made. The tests set
 * modules 14, 15, 16 and 20 to picture 500 through AlterPic itself and then read them back by SQL.
 * The last test works without the fixture, because it needs a workstation that is not logged in.
 */
#include <gtest/gtest.h>

#include "server/billcore/IAlterMainControl.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

// The bytes a client sends for a list: little-endian 32-bit values back to back.
std::string Packed(const std::vector<int32_t>& values) {
  std::string bytes;
  // Shifting out one byte at a time gives the same order on any machine: 490 is 0x1EA and becomes
  // EA 01 00 00. The value is made unsigned first so that a negative one shifts by its plain bits.
  for (int32_t value : values)
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xff);
  return bytes;
}

class AlterMainControlTest : public DefinitionsFixture {
 protected:
  com::Ref<IAlterMainControl> Console() {
    auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
    EXPECT_TRUE(console);
    return console;
  }
  // The order by id keeps the lines comparable. Module 15 is read too, so a change to a module
  // that was not asked for would show.
  Lines Pictures() {
    return Query(
        "select l_id, l_picture from ta_tablename where l_id in (14, 15, 16, 20) order by l_id");
  }
  // Every module of the four given picture 500, as the console stores it.
  void ResetPictures() {
    // No test stores 500 for another purpose, so a module still showing it was left untouched.
    ASSERT_EQ(Console()->AlterPic(Variant::IntList({500, 500, 500, 500}),
                                  Variant::IntList({14, 15, 16, 20})),
              Variant::Int(0));
  }
};

TEST_F(AlterMainControlTest, StoresThePicturesOfTheModules) {
  // By position, 479 goes to module 14, 490 to 16 and 517 to 20; module 15 is named nowhere and
  // must keep 500.
  const std::vector<int32_t> pictures = {479, 490, 517}, modules = {14, 16, 20};
  // In the last case the strings are 13 and 15 bytes long, and both still yield three values.
  struct Case {
    const char* why;
    Variant pictures, modules;
  } cases[] = {
      {"integer lists", Variant::IntList(pictures), Variant::IntList(modules)},
      {"strings of 32-bit values", Variant::Bytes(Packed(pictures)),
       Variant::Bytes(Packed(modules))},
      {"a remainder of fewer than four bytes is dropped", Variant::Bytes(Packed(pictures) + "\x01"),
       Variant::Bytes(Packed(modules) + "\x02\x03\x04")},
  };
  for (const Case& c : cases) {
    // Without the reset, a case that stored nothing would pass on the pictures left by the case
    // before it.
    ResetPictures();
    EXPECT_EQ(Console()->AlterPic(c.pictures, c.modules), Variant::Int(0)) << c.why;
    // 479 is the client's picture for a module that is not on the console.
    EXPECT_EQ(Pictures(), (Lines{"14|0", "15|500", "16|490", "20|517"})) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AlterMainControlTest, EmptyListsAndSurplusPictures) {
  ResetPictures();
  // Nothing to store counts as success, whether the list is an empty Variant, an empty integer
  // list or an empty string, and the two lists may differ in form.
  EXPECT_EQ(Console()->AlterPic(Variant(), Variant()), Variant::Int(0));
  EXPECT_EQ(Console()->AlterPic(Variant::IntList({}), Variant::Bytes("")), Variant::Int(0));
  EXPECT_EQ(Pictures(), (Lines{"14|500", "15|500", "16|500", "20|500"}));
  // Picture 491 has no module at its position and is ignored. Too few pictures, by contrast, are
  // refused.
  EXPECT_EQ(Console()->AlterPic(Variant::IntList({490, 491}), Variant::IntList({14})),
            Variant::Int(0));
  EXPECT_EQ(Pictures(), (Lines{"14|490", "15|500", "16|500", "20|500"}));
}

TEST_F(AlterMainControlTest, RefusedListsAndFailedUpdatesStoreNothing) {
  // The reset has to come before the triggers are created, since it updates modules 16 and 20
  // itself and would be refused by them.
  ResetPictures();
  const Lines before = Pictures();
  // A module whose update fails after the first one was made.
  accountSet_.Exec(
      "create function refuse_16() returns trigger language plpgsql as $body$ begin"
      " if new.l_id = 16 then raise exception '不能修改 16'; end if; return new; end $body$");
  accountSet_.Exec(
      "create trigger refuse_16 before update on ta_tablename for each row"
      " execute function refuse_16()");
  // And one refused only when the transaction commits.
  accountSet_.Exec(
      "create function refuse_20() returns trigger language plpgsql as $body$ begin"
      " if new.l_id = 20 then raise exception '不能保存 20'; end if; return new; end $body$");
  // Being deferred, this trigger runs at the commit. Every update has succeeded by then, so
  // AlterPic can learn of the refusal only from the commit itself.
  accountSet_.Exec(
      "create constraint trigger refuse_20 after update on ta_tablename"
      " deferrable initially deferred for each row execute function refuse_20()");
  // Module 14 comes first in both database cases, so its update has gone through before the
  // failure and must be undone. A single number is not taken as a list of one.
  struct Case {
    const char* why;
    Variant pictures, modules;
  } cases[] = {
      {"fewer pictures than modules", Variant::IntList({490}), Variant::IntList({14, 20})},
      {"a list that is a number", Variant::Int(490), Variant::IntList({14})},
      {"a list that is a real", Variant::IntList({490}), Variant::Double(14)},
      {"a failed update", Variant::IntList({490, 491}), Variant::IntList({14, 16})},
      {"a refused commit", Variant::IntList({490, 491}), Variant::IntList({14, 20})},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Console()->AlterPic(c.pictures, c.modules), Variant::Int(1)) << c.why;
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << c.why;
    EXPECT_EQ(shown[0].caption, "提示");
    // Comparing all four modules shows that an update made before the failure was rolled back.
    EXPECT_EQ(Pictures(), before) << c.why;
  }
}

TEST_F(AlterMainControlTest, CalledThroughMtcall) {
  ResetPictures();
  int status = -1;
  // The prefix ints: passes a comma-separated integer list. As before, picture 479 is stored as 0,
  // here for module 15.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) +
                           " Billcore.AlterMainControl AlterPic ints:479,511 ints:15,20",
                       status),
            "int\n0\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Pictures(), (Lines{"14|500", "15|0", "16|500", "20|511"}));
}

TEST(AlterMainControlWithoutLogin, AnswersFailureAndStoresNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  db::Connection connection;
  accountSet.Open(connection);
  // The whole table is compared, not only the four modules, so a change to any other module would
  // show.
  const std::string pictures = "select l_id, l_picture from ta_tablename order by l_id";
  const Lines before = Rows(connection, pictures);
  auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
  ASSERT_TRUE(console);
  // The lists are valid in themselves, so the missing login is the one reason left for the
  // refusal.
  EXPECT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({14})), Variant::Int(1));
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  EXPECT_EQ(Rows(connection, pictures), before);
}

}  // namespace
}  // namespace koval::test
