#include "print/JobCommand.h"

#include <gtest/gtest.h>

namespace koval::pressroom {
namespace {

TEST(JobCommand, ThePrintCommandGivesPathModeAndExtra) {
  const struct {
    const char* text;
    JobCommand expected;
  } cases[] = {
      {"d:/x/sysparameter/1/12.sam -1", {"d:/x/sysparameter/1/12.sam", 1, -1}},
      // The path keeps its case: the folders it names are mixed-case.
      {"D:/X/12.SAM -2+3", {"D:/X/12.SAM", 2, 3}},
      {"  /a/Pelmarix/SysParameter/1/12.sam   -7", {"/a/Pelmarix/SysParameter/1/12.sam", 7, -1}},
      // Folders named with "-" or "+" stay whole.
      {"/tmp/koval-install-a1+b/12.sam -1", {"/tmp/koval-install-a1+b/12.sam", 1, -1}},
      {"/tmp/koval-x/12.sam -2+4", {"/tmp/koval-x/12.sam", 2, 4}},
      // The windows send the mode and then "-1": the first one counts.
      {"/a/Pelmarix/SysParameter/1/28.sam -2 -1", {"/a/Pelmarix/SysParameter/1/28.sam", 2, -1}},
      // Only the trailing mode is cut: a folder named with " -1" stays whole.
      {"/srv/koval -1/Pelmarix/SysParameter/1/28.sam -2 -1",
       {"/srv/koval -1/Pelmarix/SysParameter/1/28.sam", 2, -1}},
      {"/srv/a -1+2 b/12.sam -1+4", {"/srv/a -1+2 b/12.sam", 1, 4}},
      {"/srv/koval -1/12.sam", {"", 0, -1}},
      // Without " -" the first "-" starts the mode.
      {"/a/12.sam-3", {"/a/12.sam", 3, -1}},
      {"/a/12.sam -2+", {"/a/12.sam", 2, 0}},
      {"/a/12.sam", {"", 0, -1}},
      {"", {"", 0, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePrintCommand(c.text), c.expected) << c.text;
}

TEST(JobCommand, TheOlderCommandStartsThePathAfterTheProgram) {
  const struct {
    const char* text;
    JobCommand expected;
  } cases[] = {
      {"print.exe /a/SysParameter/12.sam -2", {"/a/SysParameter/12.sam", 2, -1}},
      {"print.exe  /a/12.sam  -1+4", {"/a/12.sam", 1, -1}},
      {"print.exe /a/12.sam", {"/a/12.sam", 0, -1}},
      {"print.exe /tmp/a-b/12.sam -1", {"/tmp/a-b/12.sam", 1, -1}},
      {"print.exe /srv/koval -1/12.sam -2", {"/srv/koval -1/12.sam", 2, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseShowCommand(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace koval::pressroom
