/*
 * Registers the Pressroom library within a temporary install and reads back from the registry the
 * path its type library was entered under, which must be the registered file itself.
 */
#include <gtest/gtest.h>

#include "platform/com/CreateObject.h"
#include "platform/com/ServerModule.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempInstall.h"

namespace koval::pressroom {
namespace {

TEST(PressroomModule, RegistersLikeTheServerLibraries) {
  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  const std::string library = koval::test::TempInstall::LibraryPath("Pressroom");
  std::string whyNot;
  // A failed registration ends the test with its reason, as the lookup below depends on it.
  ASSERT_EQ(com::RegisterServerLibrary(library, &whyNot), 0) << whyNot;
  const std::string typeLib = std::string(registry::kClassesRoot) + "\\TypeLib\\" +
                              com::TypeLibIdOf("Pressroom") + "\\1.0\\0\\win32";
  EXPECT_EQ(registry::GetValue(typeLib, ""), library);
}

}  // namespace
}  // namespace koval::pressroom
