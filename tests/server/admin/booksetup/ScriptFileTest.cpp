/*
 * Checks how numbered SQL scripts are located under an install folder and split into batches. The
 * batch test writes each script to the path ScriptPath gives and reads it back through LoadScript,
 * so the two must agree on the place. An empty script gives an empty list, while one that cannot
 * be opened gives nullopt and a message.
 */
#include "server/admin/booksetup/ScriptFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/Gbk.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempFolder.h"

namespace koval::booksetup {
namespace {

TEST(ScriptFile, EachScriptHasItsPlaceInTheInstallFolder) {
  EXPECT_EQ(ScriptPath("/opt/k", 1), "/opt/k/Pelmarix/MosrikPara/MosrikSoft.sql");
  EXPECT_EQ(ScriptPath("/opt/k", 2), "/opt/k/MosrikSoft/MosrikPara/AddToMosrikSoft.sql");
  EXPECT_EQ(ScriptPath("/opt/k", 3), "/opt/k/MosrikSoft/MosrikPara/AddToMosrikSystem.sql");
  EXPECT_EQ(ScriptPath("/opt/k", 4), "");
}

// Lines end with CR LF and are trimmed; "GO" closes a batch; text after the last line end and a
// batch that no "GO" closed are left out.
TEST(ScriptFile, ABatchIsTheLinesUpToAGo) {
  struct Case {
    const char* why;
    std::string script;
    // One space follows each line of a batch, the last included: "insert into a" and "values (1)"
    // become "insert into a values (1) ".
    std::vector<std::string> batches;
  } cases[] = {
      {"two batches",
       "create table a (x int)\r\nGO\r\n  insert into a\t\r\nvalues (1)\r\nGO\r\n",
       {"create table a (x int) ", "insert into a values (1) "}},
      {"a batch without its GO", "select 1\r\nGO\r\nselect 2\r\n", {"select 1 "}},
      {"a GO without its line end closes nothing", "select 1\r\nGO", {}},
      {"a bare line feed ends no line", "select 1\nGO\r\nGO\r\n", {"select 1\nGO "}},
      {"go in other letters is a statement line", "go\r\nGO\r\n", {"go "}},
      {"Chinese texts, read from the code page",
       "insert into t values ('中文')\r\nGO\r\n",
       {"insert into t values ('中文') "}},
      {"nothing", "", {}},
  };
  test::TempFolder folder;
  const std::filesystem::path path = ScriptPath(folder.path().string(), 1);
  std::filesystem::create_directories(path.parent_path());
  for (const Case& c : cases) {
    // Binary mode keeps the CR LF pairs as written, and the temporary stream closes at the end of
    // this statement, so the text is flushed before LoadScript reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text::Utf8ToGbk(c.script);
    EXPECT_EQ(LoadScript(folder.path().string(), 1), c.batches) << c.why;
  }
}

TEST(ScriptFile, AScriptThatCannotBeOpenedIsSaidAndGivesNothing) {
  test::TempFolder folder;
  ui::MessageRecorder messages;
  EXPECT_EQ(LoadScript(folder.path().string(), 2), std::nullopt);
  // Number 9 has no path, so its message quotes an empty name.
  EXPECT_EQ(LoadScript(folder.path().string(), 9), std::nullopt);
  const auto shown = messages.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].text, "打开文件'" + ScriptPath(folder.path().string(), 2).string() + "'失败");
  EXPECT_EQ(shown[1].text, "打开文件''失败");
}

}  // namespace
}  // namespace koval::booksetup
