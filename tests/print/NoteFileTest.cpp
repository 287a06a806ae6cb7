/*
 * Pins down where a title's notes are stored, which bytes are written and how they are read back.
 * A note is one line of three fields separated by TABs, held as UTF-8 in memory and as GBK on
 * disk. The path, parsing and alignment checks work on values alone, while the tests that write
 * files each use their own temporary install folder.
 */
#include "print/NoteFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/TempInstall.h"

namespace koval::pressroom {
namespace {

TEST(NoteFile, PathUnderTheInstallFolderByAccountSetAndTitle) {
  EXPECT_EQ(NoteFile::PathFor("/opt/koval", 3, "销售单"),
            "/opt/koval/Pelmarix/SysParameter/IllustrateFile/3/销售单.ilf");
  // A title never leads out of the account set's folder.
  EXPECT_EQ(NoteFile::PathFor("/opt/koval", 3, "进货/退货"),
            "/opt/koval/Pelmarix/SysParameter/IllustrateFile/3/进货_退货.ilf");
  // Only the folder is checked for this title; the file name it gets is left open.
  EXPECT_EQ(NoteFile::PathFor("/opt/koval", 3, "..").parent_path(),
            "/opt/koval/Pelmarix/SysParameter/IllustrateFile/3");
  // The backslash and the line feed each become one underscore.
  EXPECT_EQ(NoteFile::PathFor("/opt/koval", 3, "a\\b\nc").filename(), "a_b_c.ilf");
}

TEST(NoteFile, WrittenAsGbkLinesClosedByCrLf) {
  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  const std::filesystem::path path = install.folder() / "a.ilf";
  const std::vector<NoteLine> lines = {{"注一", "居左", "显示"}, {"B", "居右", "不显示"}};
  ASSERT_TRUE(NoteFile::Write(path, lines));
  // Binary mode keeps CR LF as stored; text mode could translate it on Windows and hide a wrong
  // line end.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each ideograph takes two GBK bytes, while B and the TABs take one.
  EXPECT_EQ(bytes,
            "\xD7\xA2\xD2\xBB\t\xBE\xD3\xD7\xF3\t\xCF\xD4\xCA\xBE\r\n"
            "B\t\xBE\xD3\xD3\xD2\t\xB2\xBB\xCF\xD4\xCA\xBE\r\n");
  EXPECT_EQ(NoteFile::Read(path), lines);
  // A missing file gives no result at all, which differs from a list without notes.
  EXPECT_FALSE(NoteFile::Read(install.folder() / "none.ilf"));
}

TEST(NoteFile, ALastLineWithoutLineEndCountsToo) {
  const auto lines = NoteFile::Parse("甲\t居中\t显示\r\n乙\t居左");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (NoteLine{"甲", "居中", "显示"}));
  // Missing trailing fields are filled with empty texts, so a short line is still a note.
  EXPECT_EQ(lines[1], (NoteLine{"乙", "居左", ""}));
  EXPECT_TRUE(NoteFile::Parse("").empty());
}

// A line closed by a CR alone ends there; the next line keeps its first character whole.
TEST(NoteFile, EveryLineEndEndsALineAndNothingMore) {
  const std::vector<NoteLine> expected = {
      {"甲", "居中", "显示"}, {"乙", "居左", "显示"}, {"丙", "居右", "不显示"}, {"丁", "", ""}};
  // The CR LF after the third note counts as one line end; counted as two, it would put an empty
  // note before the last.
  EXPECT_EQ(NoteFile::Parse("甲\t居中\t显示\r乙\t居左\t显示\n丙\t居右\t不显示\r\n丁"), expected);

  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  const std::filesystem::path path = install.folder() / "cr.ilf";
  // 甲 and 乙 in GBK, the first line closed by a CR alone.
  std::ofstream(path, std::ios::binary) << "\xBC\xD7\t\xBE\xD3\xD6\xD0\t\xCF\xD4\xCA\xBE\r"
                                           "\xD2\xD2\t\xBE\xD3\xD7\xF3\t\xCF\xD4\xCA\xBE\r\n";
  // Reading from disk goes through GBK: swallowing one byte after the CR, as if it were an LF,
  // would cut the two-byte 乙 in half and garble the second note.
  EXPECT_EQ(NoteFile::Read(path),
            (std::vector<NoteLine>{{"甲", "居中", "显示"}, {"乙", "居左", "显示"}}));
}

TEST(NoteFile, OnlyAFileIsRead) {
  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  // The extension alone does not make it readable: this is a directory.
  std::filesystem::create_directory(install.folder() / "folder.ilf");
  EXPECT_FALSE(NoteFile::Read(install.folder() / "folder.ilf"));
  // A file is replaced whole, and not at all where it cannot be.
  const std::filesystem::path path = install.folder() / "kept.ilf";
  ASSERT_TRUE(NoteFile::Write(path, {{"旧", "居左", "显示"}, {"旧二", "居左", "显示"}}));
  // The second text is shorter than the first, so anything left of the old notes would show up in
  // the read below.
  ASSERT_TRUE(NoteFile::Write(path, {{"新", "居左", "显示"}}));
  EXPECT_EQ(NoteFile::Read(path), (std::vector<NoteLine>{{"新", "居左", "显示"}}));
  // Write reports failure when the parent folder is missing; it does not create it.
  EXPECT_FALSE(NoteFile::Write(install.folder() / "none" / "a.ilf", {}));
  // A directory already holds this name, so the write must fail too.
  EXPECT_FALSE(NoteFile::Write(install.folder() / "folder.ilf", {}));
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(install.folder()))
    EXPECT_EQ(entry.path().filename().string().find(".ilf."), std::string::npos) << entry.path();
}

TEST(NoteFile, AlignmentWords) {
  EXPECT_EQ(NoteFile::AlignmentCode("居左"), 0);
  EXPECT_EQ(NoteFile::AlignmentCode("居中"), 1);
  EXPECT_EQ(NoteFile::AlignmentCode("居右"), 2);
  // The whole word is needed: 左 without 居 gives no code.
  EXPECT_FALSE(NoteFile::AlignmentCode("左"));
}

}  // namespace
}  // namespace koval::pressroom
