/*
 * Exercises the in-process object layer end to end: a library is registered into a temporary
 * install's registry, objects are created from it by name, and their calls report success or
 * failure. Tests that need a registry first build a TempInstall, which must outlive the objects
 * and registry reads of that test. Call status is checked both through the references
 * CreateInstance returns and through bare CallScope objects, which need no install.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/serverframe/IDataBase.h"
#include "platform/com/CreateObject.h"
#include "platform/com/ServerModule.h"
#include "platform/registry/Registry.h"
#include "server/billcore/ICheckDataCounts.h"
#include "server/billcore/IShowTable.h"
#include "tests/support/TempInstall.h"

namespace koval::com {
namespace {

// Returns the file's whole text, so two registries compare key for key and in order. A file that
// cannot be opened reads as empty text.
std::string RegistryText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ComObject, CreatedByProgIdWithoutRegardToCase) {
  test::TempInstall install;
  // The third name differs in case and also carries the version suffix, the form that CurVer names
  // further down.
  for (const char* progId :
       {"Billcore.CheckDataCounts", "billcore.checkdatacounts", "BILLCORE.CheckDataCounts.1"}) {
    auto object = CreateInstance<ICheckDataCounts>(progId);
    ASSERT_TRUE(object) << progId;
    EXPECT_TRUE(object->CheckData().isEmpty());
  }
}

TEST(ComObject, EachCallRecordsWhetherItCompleted) {
  test::TempInstall install;  // no login on this workstation: account-set calls cannot complete
  auto tables = CreateInstance<IShowTable>("Billcore.ShowTable");
  auto counts = CreateInstance<ICheckDataCounts>("Billcore.CheckDataCounts");
  ASSERT_TRUE(tables && counts);
  tables->ISUse(1, 1);
  EXPECT_TRUE(tables.Failed());
  counts->CheckData();
  EXPECT_FALSE(counts.Failed());
  EXPECT_TRUE(tables.Failed()) << "a call through another object changes nothing here";

  // The status starts as the opposite of what is expected, so the check passes only if Invoke
  // wrote it. The second call likewise starts from the first one's Succeeded and must turn it to
  // Failed.
  CallStatus status = CallStatus::Failed;
  counts.object()->Dispatch().Invoke(*counts.object(), "CheckData", {}, &status);
  EXPECT_EQ(status, CallStatus::Succeeded);
  tables.object()->Dispatch().Invoke(*tables.object(), "ISUse", {Variant::Int(1), Variant::Int(1)},
                                     &status);
  EXPECT_EQ(status, CallStatus::Failed);
}

TEST(ComObject, ACallsStatusStartsAfreshAndShowsAFailureAtOnce) {
  // So a caller may read it inside the very expression that made the call.
  CallStatus status = CallStatus::Failed;
  CallScope call(&status);
  EXPECT_EQ(status, CallStatus::Succeeded);
  FailCall();
  EXPECT_EQ(status, CallStatus::Failed);
}

// FailCall takes no argument and marks the innermost open scope. The second block checks the other
// direction: a new inner scope starts as Succeeded under a failed outer one, and its end does not
// clear that failure.
TEST(ComObject, AFailedInnerCallLeavesTheOuterCallsStatusAlone) {
  CallScope outer;
  {
    CallScope inner;
    FailCall();
    EXPECT_EQ(inner.Status(), CallStatus::Failed);
  }
  EXPECT_EQ(outer.Status(), CallStatus::Succeeded);
  FailCall();
  {
    CallScope inner;
    EXPECT_EQ(inner.Status(), CallStatus::Succeeded);
  }
  EXPECT_EQ(outer.Status(), CallStatus::Failed);
}

TEST(ComObject, UnknownOrBrokenRegistrationsCreateNothing) {
  test::TempInstall install;
  std::string whyNot;
  EXPECT_EQ(CreateObject("Billcore.NoSuchClass", &whyNot), nullptr);
  EXPECT_NE(whyNot.find("not registered"), std::string::npos);

  // A class whose library has gone.
  std::string clsid = ClassIdOf("Billcore.CheckDataCounts");
  // Only the library path changes and the other registered keys stay, so this is a different
  // failure from the unknown name above.
  registry::SetValue("HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32", "",
                     "/nonexistent/libBillcore.so");
  EXPECT_EQ(CreateObject("Billcore.CheckDataCounts", &whyNot), nullptr);
}

TEST(ComObject, AnInterfaceTheObjectDoesNotOfferGivesAnEmptyReference) {
  test::TempInstall install;
  EXPECT_FALSE(CreateInstance<IDataBase>("Billcore.CheckDataCounts"));
}

TEST(ComObject, RegisteringTwiceLeavesOneSetOfKeysAndUnregisteringRemovesThem) {
  test::TempInstall install;  // registered once
  std::string once = RegistryText(install.registryFile());
  ASSERT_EQ(RegisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
  // Comparing the whole text catches a doubled or reordered key as well as a changed value.
  EXPECT_EQ(RegistryText(install.registryFile()), once);

  std::string clsid = ClassIdOf("Billcore.CheckDataCounts");
  EXPECT_EQ(registry::GetValue("HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32",
                               "ThreadingModel"),
            "Both");
  EXPECT_EQ(registry::GetValue("HKEY_CLASSES_ROOT\\Billcore.CheckDataCounts\\CurVer", ""),
            "Billcore.CheckDataCounts.1");

  ASSERT_EQ(UnregisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
  EXPECT_FALSE(registry::KeyExists("HKEY_CLASSES_ROOT\\Billcore.CheckDataCounts"));
  EXPECT_FALSE(registry::KeyExists("HKEY_CLASSES_ROOT\\CLSID\\" + clsid));
  EXPECT_FALSE(registry::KeyExists("HKEY_CLASSES_ROOT\\TypeLib\\" + TypeLibIdOf("Billcore")));
  // Unregistering takes away the library's own keys only; the product's settings in the same
  // registry must survive.
  EXPECT_TRUE(registry::GetValue(registry::kProductKey, "FilePath").has_value());
  EXPECT_EQ(CreateObject("Billcore.CheckDataCounts"), nullptr);
}

// A test program registers a set of libraries once and gives every later install the text it
// wrote: each install's registry reads as if its libraries had been registered into it.
TEST(ComObject, AnInstallsRegistryIsWhatRegisteringItsLibrariesIntoItWrites) {
  // Each install has its own folder, so its path is replaced before texts are compared: with
  // folder /tmp/a, "/tmp/a/x" becomes "<install>/x". The loop ends once no occurrence is left,
  // which requires a folder path that is not empty.
  const auto withoutFolder = [](std::string text, const std::filesystem::path& folder) {
    for (size_t at; (at = text.find(folder.string())) != std::string::npos;)
      text.replace(at, folder.string().size(), "<install>");
    return text;
  };
  std::string registeredHere;
  {
    test::TempInstall bare(test::TempInstall::Options{.libraries = {}});
    ASSERT_EQ(RegisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
    // Read inside the block, while the install still exists.
    registeredHere = withoutFolder(RegistryText(bare.registryFile()), bare.folder());
  }
  ASSERT_NE(registeredHere.find("InprocServer32"), std::string::npos) << registeredHere;
  // Two installs, so at least the second is given text already written in this process.
  for (int install = 0; install < 2; ++install) {
    test::TempInstall registered;
    EXPECT_EQ(withoutFolder(RegistryText(registered.registryFile()), registered.folder()),
              registeredHere)
        << "install " << install;
  }
}

TEST(ComObject, ClassIdsAreFixed) {
  EXPECT_EQ(ClassIdOf("Billcore.CheckDataCounts"), ClassIdOf("BILLCORE.CHECKDATACOUNTS"));
  EXPECT_NE(ClassIdOf("Billcore.CheckDataCounts"), ClassIdOf("Billcore.BillTable"));
  // 32 hex digits, 4 hyphens and the 2 enclosing braces make 38.
  EXPECT_EQ(ClassIdOf("x").size(), 38u);
}

}  // namespace
}  // namespace koval::com
