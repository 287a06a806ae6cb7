/*
 * Tests the command-line caller at two levels. The first two tests work in-process: FormatAnswer
 * turns a Variant into printed text, and ParseArgument turns typed text into a Variant. The last
 * one runs the built program on a temporary install and judges it by its exit status and its
 * output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "common/PackedGrid.h"
#include "platform/com/Dispatch.h"
#include "tests/support/Command.h"
#include "tests/support/TempInstall.h"
#include "tools/mtcall/AnswerPrinter.h"
#include "tools/mtcall/ArgumentParser.h"

namespace koval::mtcall {
namespace {

TEST(Mtcall, AnswersPrintByTheirType) {
  PackedGridWriter grid(2);
  // Cells fill row by row: with two columns the second row is "2" and an empty cell, which still
  // leaves its tab in the printed line.
  for (const char* t : {"1", "产品", "2", ""}) grid.AddCell(t);
  struct Case {
    Variant answer;
    std::string printed;
  } cases[] = {
      {Variant(), "empty\n"},
      {Variant::Int(-3), "int\n-3\n"},
      {Variant::Text("保存成功!"), "text\n保存成功!\n"},
      {grid.Finish(), "grid 2 x 2\n1\t产品\n2\t\n"},
      {Variant::Bytes(std::string("\x01\x00\xff", 3)), "bytes 3\n01 00 ff\n"},
      {Variant::IntList({1, 2}), "intlist\n1,2\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAnswer(c.answer), c.printed);
}

TEST(Mtcall, VariantArgumentsReadTheirPrefix) {
  using com::ParamType;
  EXPECT_EQ(ParseArgument("12", ParamType::Variant), Variant::Int(12));
  EXPECT_EQ(ParseArgument("12", ParamType::Text), Variant::Text("12"));
  EXPECT_EQ(ParseArgument("abc", ParamType::Variant), Variant::Text("abc"));
  EXPECT_EQ(ParseArgument("text:12", ParamType::Variant), Variant::Text("12"));
  // The explicit length keeps the leading zero byte; the literal alone would give an empty string.
  EXPECT_EQ(ParseArgument("hex:00ff", ParamType::Variant),
            Variant::Bytes(std::string("\0\xff", 2)));
  EXPECT_EQ(ParseArgument("ints:3,4", ParamType::Variant), Variant::IntList({3, 4}));
  EXPECT_EQ(ParseArgument("empty", ParamType::Variant), Variant());
  // Once a prefix is recognised, bad content throws instead of falling back to text as "abc" does.
  EXPECT_THROW(ParseArgument("hex:0", ParamType::Variant), com::DispatchError);
  EXPECT_THROW(ParseArgument("ints:1,x", ParamType::Variant), com::DispatchError);
}

using test::RunCommand;

TEST(Mtcall, CallsAMethodByName) {
  test::TempInstall install;
  int status = 0;
  std::string out =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.CheckDataCounts CheckData", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "empty\n");
  // No login on this workstation: the account-set call cannot complete, and says so.
  out = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.ShowTable ISUse 1 1 2>&1", status);
  // The status is in wait form, so the exit code must be unpacked; comparing it with zero works
  // directly.
  EXPECT_EQ(WEXITSTATUS(status), 5);
  EXPECT_NE(out.find("the call failed"), std::string::npos);
  out = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.Missing CheckData 2>&1", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("创建中间层组件失败!"), std::string::npos);
}

}  // namespace
}  // namespace koval::mtcall
