/*
 * Checks the reading and rewriting of INI files that are stored as GBK while callers pass and
 * receive UTF-8. The fixture's Write puts raw file text on disk without the code under test, and
 * the profile functions are then called on that path. The later file tests are about replacing the
 * file: a failed rewrite must leave the old contents, an open reader must keep them, and writers
 * in several threads must not undo each other. The last test works on an IniDocument in memory,
 * with no file.
 */
#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/profile/IniDocument.h"
#include "platform/text/Gbk.h"

namespace koval::profile {
namespace {

class PrivateProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests running side by side off each other's file.
    // The file is not created here, which the missing-file test relies on.
    file_ = std::filesystem::temp_directory_path() /
            ("koval-profile-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
  }
  void TearDown() override { std::filesystem::remove(file_); }
  void Write(const std::string& utf8) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // test reads it.
    std::ofstream(file_, std::ios::binary) << text::Utf8ToGbk(utf8);
  }
  std::filesystem::path file_;
};

TEST_F(PrivateProfileTest, ReadsWithTheWindowsRules) {
  Write(
      "; comment\r\n[PROVIDER]\r\n name =  PostgreSQL  \r\n[netlib]\r\nNAME=\"dbmssocn\"\r\n"
      "[数据]\r\n说明=中文值\r\nempty=\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"PROVIDER", "name", "PostgreSQL"},  // blanks around the value go
      {"provider", "NAME", "PostgreSQL"},  // section and key match without case
      {"NETLIB", "name", "dbmssocn"},      // one pair of quotes goes
      {"数据", "说明", "中文值"},          // the file is GBK, the answer UTF-8
      {"数据", "empty", ""},
      {"数据", "missing", "default"},
      {"nosection", "name", "default"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetString(file_, c.section, c.key, "default"), c.expected) << c.section << c.key;
}

TEST_F(PrivateProfileTest, BufferSizeCutsLongValuesAtCharacterBoundaries) {
  Write("[s]\nk=abcdef\nz=中文字\n");
  // The size counts a closing zero byte, as the Windows call does: 4 leaves room for 3 bytes of
  // text.
  EXPECT_EQ(GetString(file_, "s", "k", "", 4), "abc");
  EXPECT_EQ(GetString(file_, "s", "z", "", 6), "中文");  // 5 bytes fit two characters
  // A size of 0 sets no limit.
  EXPECT_EQ(GetString(file_, "s", "k", "", 0), "abcdef");
}

TEST_F(PrivateProfileTest, MissingFileGivesDefaults) {
  EXPECT_EQ(GetString(file_, "s", "k", "dflt"), "dflt");
  EXPECT_EQ(GetInt(file_, "s", "k", 42), 42);
}

TEST_F(PrivateProfileTest, IntegersReadTheirLeadingDigits) {
  Write("[dataVer]\nver=12abc\nneg=-3\nnone=x\n");
  EXPECT_EQ(GetInt(file_, "dataver", "ver", 0), 12);
  EXPECT_EQ(GetInt(file_, "dataVer", "neg", 0), -3);
  // The key is there but starts with no digit, so it reads as 0; the default of 5 is not used.
  EXPECT_EQ(GetInt(file_, "dataVer", "none", 5), 0);
}

TEST_F(PrivateProfileTest, WritingCreatesReplacesAndDeletesKeepingOtherLines) {
  Write("; keep me\n[a]\nx=1\n\n[b]\ny=2\n");
  EXPECT_TRUE(WriteString(file_, "A", "X", "10"));
  EXPECT_TRUE(WriteString(file_, "a", "z", "中"));
  EXPECT_TRUE(WriteString(file_, "c", "w", "3"));
  // No value at all deletes the key, so the read below falls back on its default.
  EXPECT_TRUE(WriteString(file_, "b", "y", std::nullopt));
  EXPECT_EQ(GetString(file_, "a", "x", ""), "10");
  EXPECT_EQ(GetString(file_, "a", "z", ""), "中");
  EXPECT_EQ(GetString(file_, "c", "w", ""), "3");
  EXPECT_EQ(GetString(file_, "b", "y", "gone"), "gone");

  std::ifstream in(file_, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("; keep me"), std::string::npos);
  EXPECT_NE(content.find(text::Utf8ToGbk("z=中")), std::string::npos);  // written as GBK

  EXPECT_TRUE(DeleteSection(file_, "A"));
  EXPECT_EQ(GetString(file_, "a", "x", "none"), "none");
}

// The file's raw bytes, neither decoded nor parsed, so that a comparison shows any change.
std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A write that cannot finish (here: the process may not write files of that size, as on a full
// disk) leaves the old file as it was, and nothing else beside it.
TEST_F(PrivateProfileTest, AWriteThatCannotFinishLeavesTheOldFileWhole) {
  Write("[a]\nx=1\n");
  const std::string before = Content(file_);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error that WriteString can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit goes down, so it can be raised again without privileges. The old file's 8
  // bytes fit in 64, the new 200-byte value does not.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and judged only once the limit and the handler are back, so that they do
  // not affect how a failed check is reported.
  const bool written = WriteString(file_, "a", "y", std::string(200, 'v'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(Content(file_), before);
  // Looks for leftovers named after the file with a dot and more behind it.
  for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
    EXPECT_FALSE(entry.path().string().starts_with(file_.string() + ".")) << entry.path();
}

// A reader that opened the file before a rewrite goes on reading the whole old file; writers in
// several threads each find the others' keys.
TEST_F(PrivateProfileTest, RewritesReplaceTheFileWholeAndLoseNoWriterChange) {
  Write("[a]\nx=1\n");
  // Opened before the rewrite but read after it: the old text can still come out only if the
  // rewrite left the opened file's contents alone.
  std::ifstream early(file_, std::ios::binary);
  EXPECT_TRUE(WriteString(file_, "a", "x", "2"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(early)), {}), "[a]\nx=1\n");

  // Four threads write ten keys each, k0_0 to k3_9, into one section. Each write must carry over
  // the keys already there; two that started from the same old contents would lose one, and the 40
  // reads below would show it.
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(
            WriteString(file_, "w", "k" + std::to_string(t) + "_" + std::to_string(i), "1"));
    });
  for (std::thread& writer : writers) writer.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(GetString(file_, "w", "k" + std::to_string(t) + "_" + std::to_string(i), ""), "1");
}

TEST(IniDocument, FirstMatchingKeyWinsAndNewKeysGoBeforeTrailingBlankLines) {
  IniDocument doc = IniDocument::Parse("[s]\nk=1\nk=2\n\n[t]\n");
  EXPECT_EQ(doc.Find("s", "k"), "1");
  // The new key goes straight after k=2, so the blank line still parts the two sections.
  doc.Set("s", "n", "3");
  EXPECT_EQ(doc.Serialize("\n"), "[s]\nk=1\nk=2\nn=3\n\n[t]\n");
}

}  // namespace
}  // namespace koval::profile
