#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/MessageHook.h"
#include "print/CDrawAccountBook1.h"
#include "print/SetupFiles.h"
#include "tests/support/TempInstall.h"

namespace koval::pressroom {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class PageSetupFiles : public ::testing::Test {
 protected:
  PageSetupFiles() : drawer(job) {
    job.Mode = 1;
    job.Heads = "品名\t数量\t金额\t";
    job.Title = "销售单";
    drawer.m_rcPage = {0, 0, 800, 1100};
    drawer.LoadSettings(0, "");
    drawer.m_strTitle = job.Title;
    drawer.m_strSettingsPath = File("12.sam");
  }

  std::string File(const std::string& name) const { return (install.folder() / name).string(); }

  // A setup that differs from the defaults in every record.
  void ChangeEverything() {
    drawer.m_page.rowsPerForm = 20;
    drawer.m_nRowsPerForm = 20;
    drawer.m_page.pageNumber = 1;
    drawer.m_page.SetCustomTitle("自定义");
    drawer.m_page.columnWidths[1] = 123;
    drawer.m_fontTitle.textColour = 0x0000FF;
    drawer.m_fontNote.font.height = -14;
    drawer.m_fontBody.format = 2;
    drawer.m_noteOffsets.headerPositionsOn = 1;
    drawer.m_noteOffsets.third = {0, 1, 0, 0, 2};
  }

  // The drawer reads the install folder from a registry of the test's own; the layout files lie
  // in that install folder.
  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};

  PrintJob job;
  CDrawAccountBook1 drawer;
};

TEST_F(PageSetupFiles, NamedSetupsGoBesideTheLayoutPath) {
  struct Case {
    int saveMode;
    const char* main;
    const char* companion;
    int active;
  };
  for (const Case& c : {Case{1, "12.sty", "12.mov", 1}, Case{5, "12.ssy", "12.mmv", 2}}) {
    drawer.m_strSettingsPath = File("12.sam");
    job.ActivePageSetup = 0;
    ASSERT_TRUE(drawer.SaveSettings(c.saveMode, ""));
    EXPECT_EQ(std::filesystem::file_size(File(c.main)), 1120u);
    EXPECT_EQ(std::filesystem::file_size(File(c.companion)), 72u);
    EXPECT_EQ(drawer.m_strSettingsPath, File(c.companion));
    EXPECT_EQ(job.ActivePageSetup, c.active);
  }
}

TEST_F(PageSetupFiles, FilesHoldTheFontsAsTitleSubtitleNotesHeadBody) {
  ChangeEverything();
  ASSERT_TRUE(drawer.SaveSettings(1, ""));
  const std::string main = FileBytes(File("12.sty"));
  EXPECT_EQ(main.substr(0, 740), drawer.m_page.ToBytes());
  EXPECT_EQ(main.substr(740, 76), drawer.m_fontTitle.ToBytes());
  EXPECT_EQ(main.substr(816, 76), drawer.m_fontSubtitle.ToBytes());
  EXPECT_EQ(main.substr(892, 76), drawer.m_fontNote.ToBytes());
  EXPECT_EQ(main.substr(968, 76), drawer.m_fontHead.ToBytes());
  EXPECT_EQ(main.substr(1044, 76), drawer.m_fontBody.ToBytes());
  EXPECT_EQ(FileBytes(File("12.mov")), drawer.m_noteOffsets.ToBytes());
}

TEST_F(PageSetupFiles, LoadingTheSecondSetupBringsBackWhatWasSaved) {
  ChangeEverything();
  const std::string page = drawer.m_page.ToBytes();
  const FontRecord title = drawer.m_fontTitle, note = drawer.m_fontNote, body = drawer.m_fontBody;
  const NoteOffsetRecord notes = drawer.m_noteOffsets;
  ASSERT_TRUE(drawer.SaveSettings(5, ""));

  drawer.LoadSettings(0, "");
  EXPECT_NE(drawer.m_page.ToBytes(), page);
  job.ActivePageSetup = 1;
  ASSERT_TRUE(drawer.LoadSettings(4, ""));
  EXPECT_EQ(drawer.m_page.ToBytes(), page);
  EXPECT_EQ(drawer.m_fontTitle, title);
  EXPECT_EQ(drawer.m_fontNote, note);
  EXPECT_EQ(drawer.m_fontBody, body);
  EXPECT_EQ(drawer.m_noteOffsets, notes);
  EXPECT_EQ(drawer.m_nRowsPerForm, 20);
  EXPECT_EQ(job.ActivePageSetup, 2);
  EXPECT_EQ(drawer.m_strSettingsPath, File("12.mmv"));
}

TEST_F(PageSetupFiles, AMissingMainFileChangesNothing) {
  ChangeEverything();
  const std::string page = drawer.m_page.ToBytes();
  job.ActivePageSetup = 2;
  EXPECT_FALSE(drawer.LoadSettings(1, ""));
  EXPECT_EQ(drawer.m_page.ToBytes(), page);
  EXPECT_EQ(job.ActivePageSetup, 2);
  EXPECT_EQ(drawer.m_strSettingsPath, File("12.sty"));
}

TEST_F(PageSetupFiles, AMissingCompanionLeavesTheMainFileApplied) {
  PageRecord stored = drawer.m_page;
  stored.rowsPerForm = 30;
  WriteBytes(File("12.sty"), stored.ToBytes() + std::string(5 * 76, '\0'));
  drawer.m_noteOffsets.leftShift = 9;
  EXPECT_FALSE(drawer.LoadSettings(1, ""));
  EXPECT_EQ(drawer.m_page.rowsPerForm, 30);
  EXPECT_EQ(drawer.m_nRowsPerForm, 30);
  EXPECT_EQ(drawer.m_noteOffsets.leftShift, 9);
  EXPECT_EQ(job.ActivePageSetup, 1);
}

TEST_F(PageSetupFiles, TheSnapshotHasNoNoteOffsets) {
  const std::string snapshot = SnapshotPath(File("12.sam"));
  ASSERT_TRUE(drawer.SaveSettings(2, snapshot));
  EXPECT_EQ(std::filesystem::file_size(snapshot), 1120u);
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {2, 0, 0, 0, 0};
  const NoteOffsetRecord kept = drawer.m_noteOffsets;
  ASSERT_TRUE(drawer.LoadSettings(2, snapshot));
  EXPECT_EQ(drawer.m_noteOffsets, kept);
  EXPECT_FALSE(drawer.LoadSettings(2, ""));
  EXPECT_FALSE(drawer.SaveSettings(2, ""));
}

TEST_F(PageSetupFiles, AShortFileFillsTheRecordsFromTheFront) {
  PageRecord stored = drawer.m_page;
  stored.rowsPerForm = 40;
  FontRecord storedTitle = drawer.m_fontTitle;
  storedTitle.font.height = -40;
  storedTitle.textColour = 0xFF0000;
  // 740 bytes of page and the first 60 bytes (the logical font) of the title font.
  WriteBytes(File("short.renewprt"), stored.ToBytes() + storedTitle.ToBytes().substr(0, 60));
  const FontRecord subtitleBefore = drawer.m_fontSubtitle;
  ASSERT_TRUE(drawer.LoadSettings(2, File("short.renewprt")));
  EXPECT_EQ(drawer.m_page.rowsPerForm, 40);
  EXPECT_EQ(drawer.m_fontTitle.font.height, -40);
  EXPECT_EQ(drawer.m_fontTitle.textColour, 0u);  // past the end of the file
  EXPECT_EQ(drawer.m_fontSubtitle, subtitleBefore);
}

TEST_F(PageSetupFiles, SavingKeepsTheChosenRowsNotTheLastPagesLayout) {
  job.Rows = "";
  for (int i = 0; i < 30; ++i) job.Rows += "a\t\t;";
  drawer.m_page.omitEmptyRows = 1;
  drawer.PrepareJob();
  drawer.LayoutPage(0, 0, 800, 1100, drawer.m_nPages - 1);
  ASSERT_EQ(drawer.m_page.rowsPerForm, 6);
  ASSERT_TRUE(drawer.SaveSettings(1, ""));
  EXPECT_EQ(PageRecord::FromBytes(FileBytes(File("12.sty"))).rowsPerForm, 12);
}

TEST_F(PageSetupFiles, AFileThatCannotBeCreatedIsReported) {
  ui::MessageRecorder recorder;
  drawer.m_strSettingsPath = File("missing/12.sam");
  EXPECT_FALSE(drawer.SaveSettings(1, ""));
  ASSERT_EQ(recorder.Count(), 1u);
  EXPECT_EQ(recorder.Messages()[0].caption, "销售单打印");
  EXPECT_EQ(recorder.Messages()[0].text, "保存设置失败!");
  EXPECT_EQ(recorder.Messages()[0].icon, ui::MessageIcon::Warning);
  EXPECT_EQ(job.ActivePageSetup, 1);
}

TEST_F(PageSetupFiles, OnlyTheKnownLoadModesLoad) {
  WriteBytes(File("12.sty"), std::string(1120, '\0'));
  for (int mode : {3, 5, -1}) EXPECT_FALSE(drawer.LoadSettings(mode, File("12.sty")));
}

TEST_F(PageSetupFiles, BuiltInFontsAndBands) {
  struct Case {
    const FontRecord& font;
    int height;
    int underline;
    int fixedSize;
    int format;
  };
  drawer.m_fontBody.format = 6;  // the defaults do not set the body's format
  ASSERT_TRUE(drawer.LoadSettings(0, ""));
  for (const Case& c :
       {Case{drawer.m_fontTitle, -26, 0, 0, 37}, Case{drawer.m_fontSubtitle, -20, 1, 0, 37},
        Case{drawer.m_fontHead, -16, 0, 0, 37}, Case{drawer.m_fontBody, -12, 0, 1, 6},
        Case{drawer.m_fontNote, -12, 0, 0, 36}}) {
    EXPECT_EQ(c.font.font.height, c.height);
    EXPECT_EQ(c.font.font.underline, c.underline);
    EXPECT_EQ(c.font.fixedSize, c.fixedSize);
    EXPECT_EQ(c.font.format, c.format);
    EXPECT_EQ(c.font.font.FaceName(), "宋体");
    EXPECT_EQ(c.font.font.weight, 400);
    EXPECT_EQ(c.font.font.charSet, 134);
    EXPECT_EQ(c.font.backColour, 0xFFFFFFu);
    EXPECT_EQ(c.font.textColour, 0u);
  }
  EXPECT_EQ(drawer.m_page.titleBand, 110);
  EXPECT_EQ(drawer.m_page.headBand, 30);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(drawer.m_page.columnWidths[c], (800 - 80) / 3);
  EXPECT_EQ(drawer.m_page.columnWidths[3], 0);
}

TEST(SetupFilePaths, NamesBesideTheLayoutPath) {
  EXPECT_EQ(WithExtension("/a/SysParameter/1/12.sam", "sty"), "/a/SysParameter/1/12.sty");
  EXPECT_EQ(WithExtension("/a/1/12.mov", "ssy"), "/a/1/12.ssy");
  EXPECT_EQ(SnapshotPath("/a/sysparameter/1/12.sam"), "/a/sysparameter/1/12.renewprt");
  EXPECT_EQ(PrinterSettingsPath("/a/sysparameter/1/12.sam"), "/a/sysparameter/1/12.PRT");
  // A dot in a folder name does not move the printer file out of the layout's folder.
  EXPECT_EQ(PrinterSettingsPath("/home/u/.local/koval/Pelmarix/SysParameter/1/rizhi.sam"),
            "/home/u/.local/koval/Pelmarix/SysParameter/1/rizhi.PRT");
}

}  // namespace
}  // namespace koval::pressroom
