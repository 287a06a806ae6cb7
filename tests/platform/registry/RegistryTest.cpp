/*
 * Checks a registry of keys and named values kept in one file, whose path comes from
 * TOVRANE_REGISTRY. The fixture points that variable at a path of this process's own and removes
 * the file before and after each test, so each starts with an empty store.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace koval::registry {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ =
        std::filesystem::temp_directory_path() / ("koval-reg-" + std::to_string(getpid()) + ".ini");
    std::filesystem::remove(path_);
    setenv("TOVRANE_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TOVRANE_REGISTRY");
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
};

TEST_F(RegistryTest, StoreFollowsTheEnvironment) {
  EXPECT_EQ(StorePath(), path_);
}

TEST_F(RegistryTest, ValuesMatchWithoutCaseAndSeparatorsNormalise) {
  ASSERT_TRUE(SetValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tovrane", "FilePath", "C:\\Koval\\"));
  EXPECT_EQ(GetValue("hkey_local_machine\\software\\tovrane", "filepath"), "C:\\Koval\\");
  // Doubled and trailing backslashes in a key path are dropped before the lookup.
  EXPECT_EQ(GetValue("HKEY_LOCAL_MACHINE\\\\SOFTWARE\\Tovrane\\", "FilePath"), "C:\\Koval\\");
  EXPECT_FALSE(GetValue(kProductKey, "Ver").has_value());
  EXPECT_FALSE(SetValue(kProductKey, "Bad", "two\nlines"));
}

TEST_F(RegistryTest, DefaultValueAndSubKeys) {
  // The empty name stands for the key's default value.
  ASSERT_TRUE(SetValue("HKEY_CLASSES_ROOT\\A", "", "default"));
  ASSERT_TRUE(SetValue("HKEY_CLASSES_ROOT\\A\\B", "", "b"));
  ASSERT_TRUE(SetValue("HKEY_CLASSES_ROOT\\A\\C\\D", "v", "d"));
  EXPECT_EQ(GetValue("HKEY_CLASSES_ROOT\\A", ""), "default");
  // Only direct children are listed, and C is left out because it holds no value itself, only D
  // beneath it.
  EXPECT_EQ(SubKeys("HKEY_CLASSES_ROOT\\A"), std::vector<std::string>{"B"});
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeSubtreeOnly) {
  SetValue("HKEY_CLASSES_ROOT\\A", "", "a");
  SetValue("HKEY_CLASSES_ROOT\\A\\B", "", "b");
  SetValue("HKEY_CLASSES_ROOT\\AB", "", "ab");  // a sibling whose name starts alike
  EXPECT_TRUE(DeleteKey("hkey_classes_root\\a"));
  EXPECT_FALSE(KeyExists("HKEY_CLASSES_ROOT\\A"));
  EXPECT_FALSE(KeyExists("HKEY_CLASSES_ROOT\\A\\B"));
  EXPECT_TRUE(KeyExists("HKEY_CLASSES_ROOT\\AB"));
  // Nothing is left to delete, which is answered with false.
  EXPECT_FALSE(DeleteKey("HKEY_CLASSES_ROOT\\A"));
}

}  // namespace
}  // namespace koval::registry
