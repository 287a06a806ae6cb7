// MainDatabase, which every Gatehouse class carries, and the System class.
#include "server/session/ISystem.h"

#include <fstream>

#include "common/serverframe/IDataBase.h"
#include "common/serverframe/SystemSettings.h"
#include "server/session/ICLoginInfo.h"
#include "server/session/ICNewInfo.h"
#include "server/session/IEnter.h"
#include "tests/server/session/GatehouseFixture.h"

namespace koval::test {
namespace {

// Checks what the Gatehouse classes answer from the workstation's settings file and how COM
// callers reach their methods. The first test rewrites that file through WriteSettings and then
// asks five classes through AllAnswers, so they must agree with each other and follow the file as
// it stands at the call. The later tests write no settings: they look at TradeGlType and at the
// method tables of objects created by ProgID.
class SystemTest : public GatehouseTest {
 protected:
  std::vector<Variant> AllAnswers() {
    return {Create<ISystem>("Gatehouse.System")->MainDatabase(),
            Create<ICLoginInfo>("Gatehouse.CLoginInfo")->MainDatabase(),
            Create<ICNewInfo>("Gatehouse.CNewInfo")->MainDatabase(),
            Create<IDataBase>("Gatehouse.DataBase")->MainDatabase(),
            Create<IEnter>("Gatehouse.Enter")->MainDatabase()};
  }
  // Binary mode keeps "\r\n" and "\n" as each case spells them. Opening truncates the former
  // content, and the temporary stream closes at the end of the statement, before an object reads
  // the file.
  void WriteSettings(const std::string& content) {
    std::ofstream(server::SystemSettingsPath(workstation_.install().folder().string()),
                  std::ios::binary)
        << content;
  }
};

TEST_F(SystemTest, MainDatabaseAnswersServiceAndUserAndLeavesThePasswordsPlaceEmpty) {
  struct Case {
    const char* content;
    const char* answer;
  } cases[] = {
      {"#Service a\r\n#User u\r\n#Password p\r\n", "a\tu\t"},
      {"#Service a\n#Service b\n#User u\n", "b\tu\t"},  // a later line wins
      {"#service a\n#User u\n#Server s\n", "\tu\t"},    // keys are case-sensitive
      // a value is the rest of its line, blanks inside kept
      {"#Service  a b c\n#User\n#Password\n", "a b c\t\t"},
  };
  for (const Case& c : cases) {
    WriteSettings(c.content);
    for (const Variant& answer : AllAnswers()) EXPECT_EQ(answer, Variant::Text(c.answer));
  }
  // A missing file gives an empty Variant, unlike a file that lacks a key, which still gives both
  // tabs ("\tu\t").
  std::filesystem::remove(server::SystemSettingsPath(workstation_.install().folder().string()));
  for (const Variant& answer : AllAnswers()) EXPECT_TRUE(answer.isEmpty());
}

TEST_F(SystemTest, TradeGlTypeAnswersNothing) {
  auto system = Create<ISystem>("GATEHOUSE.SYSTEM");
  for (int32_t trade : {0, 1, -5}) EXPECT_TRUE(system->TradeGlType(trade).isEmpty());
}

TEST_F(SystemTest, EveryMethodIsReachableByNameWithItsDispid) {
  struct Case {
    const char* progId;
    const char* method;
    int dispid;
  } cases[] = {
      {"Gatehouse.CLoginInfo", "UpdateSystemData", 8},
      {"Gatehouse.CNewInfo", "UpdateDateTime", 12},
      {"Gatehouse.DataBase", "AlterServerPassword", 9},
      {"Gatehouse.Enter", "NewAccountIsUse", 13},
      {"Gatehouse.System", "TradeGlType", 2},
  };
  for (const Case& c : cases) {
    com::ObjectPtr object = com::CreateObject(c.progId);
    ASSERT_TRUE(object) << c.progId;
    const com::DispatchMethod* method = object->Dispatch().Find(c.method);
    ASSERT_TRUE(method) << c.method;
    // Callers bound early use the number instead of the name, so renumbering a method breaks them.
    EXPECT_EQ(method->dispid, c.dispid) << c.method;
  }
  com::ObjectPtr system = com::CreateObject("gatehouse.system");
  EXPECT_EQ(system->Dispatch().Invoke(*system, "TradeGlType", {Variant::Int(3)}), Variant());
}

}  // namespace
}  // namespace koval::test
