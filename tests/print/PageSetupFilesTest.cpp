/*
 * Saves and loads print page setups through a drawer over a temporary install folder, then
 * compares the files, the drawer's records and the job's active setup. A named setup is a pair of
 * files: a main one with the page and font records, and a companion with the note offsets. Mode 1
 * saves and loads the first pair; the second is saved with 5 but loaded with 4. Mode 2 works on a
 * snapshot at a given path, and loading mode 0 restores the defaults. Named files take their names
 * from the drawer's settings path, which those calls change as they go.
 */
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

// Binary mode keeps sizes and offsets exact; a file that cannot be opened reads as an empty
// string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are on file before the next call reads them.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class PageSetupFiles : public ::testing::Test {
 protected:
  PageSetupFiles() : drawer(job) {
    job.Mode = 1;
    job.Heads = "品名\t数量\t金额\t";
    job.Title = "销售单";
    // Must precede loading the defaults, which derive the column widths from the page width: (800
    // - 80) / 3 = 240 for each of the three headings.
    drawer.m_rcPage = {0, 0, 800, 1100};
    drawer.LoadSettings(0, "");
    // The layouts here are of the default's rows per form, as an operator keeps them.
    drawer.m_bRowsFollowPaper = false;
    // Message captions are this title followed by "打印", hence the "销售单打印" that the tests expect.
    drawer.m_strTitle = job.Title;
    drawer.m_strSettingsPath = File("12.sam");
  }

  std::string File(const std::string& name) const { return (install.folder() / name).string(); }

  // A setup that differs from the defaults in every record.
  void ChangeEverything() {
    // The rows are held twice, in the page record and in the drawer. Both get the same value here,
    // because a save writes the drawer's count and the tests compare the file with the page
    // record.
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

  // Members are built in the order declared: the install folder first, then the job, then the
  // drawer that is constructed from that job. Destruction runs the other way, so the drawer goes
  // before what it depends on.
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
    // Cleared for each case, so that the value seen afterwards can only come from this save.
    job.ActivePageSetup = 0;
    ASSERT_TRUE(drawer.SaveSettings(c.saveMode, ""));
    // 1120 bytes are a page record of 740 and five font records of 76 each: 740 + 5 * 76.
    EXPECT_EQ(std::filesystem::file_size(File(c.main)), 1120u);
    EXPECT_EQ(std::filesystem::file_size(File(c.companion)), 72u);
    // The companion is handled last, so the path ends on it and not on the main file. The next
    // name is still right, since only the extension is replaced.
    EXPECT_EQ(drawer.m_strSettingsPath, File(c.companion));
    EXPECT_EQ(job.ActivePageSetup, c.active);
  }
}

// Pins the byte layout. Each font starts 76 bytes after the one before, from 740 for the title to
// 1044 for the body, so reordering the records would make existing setup files load into the wrong
// fonts.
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

  // Puts the defaults back, so that the equalities below prove a real load and not values left
  // over from before the save.
  drawer.LoadSettings(0, "");
  EXPECT_NE(drawer.m_page.ToBytes(), page);
  // The save has already made setup 2 active; setting 1 here shows that the load switches it by
  // itself.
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

// With no main file the records and the active setup stay put, yet the settings path has already
// moved to the name that was tried.
TEST_F(PageSetupFiles, AMissingMainFileChangesNothing) {
  ChangeEverything();
  const std::string page = drawer.m_page.ToBytes();
  job.ActivePageSetup = 2;
  EXPECT_FALSE(drawer.LoadSettings(1, ""));
  EXPECT_EQ(drawer.m_page.ToBytes(), page);
  EXPECT_EQ(job.ActivePageSetup, 2);
  EXPECT_EQ(drawer.m_strSettingsPath, File("12.sty"));
}

// The result is false although half of the setup took effect: the page, the row count and the
// active setup come from the main file, while the note offsets keep their old value. A caller
// cannot read false as "nothing changed".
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

// A snapshot is one file of main-file size with no companion, so loading it must leave the present
// note offsets alone. Mode 2 has no name to fall back on and fails on an empty path, for loading
// as for saving.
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

// What a setup file holds must lie in range for the layout to draw it: one that does not (a
// page of 0x7FFFFFFF forms, two thousand million rows) is refused whole, with a message, and
// leaves the drawer and the job's active setup as they were.
TEST_F(PageSetupFiles, ADamagedFileIsRefusedWholeWithAMessage) {
  const std::string page = drawer.m_page.ToBytes();
  const std::string fonts = drawer.SetupFileImage().substr(PageRecord::kSize);
  const std::string notes = drawer.m_noteOffsets.ToBytes();
  // Each damaged main file differs from a good one in a single field, so a refusal can be put down
  // to that field alone.
  auto withPage = [&](auto change) {
    PageRecord bad = drawer.m_page;
    change(bad);
    return bad.ToBytes() + fonts;
  };
  auto withTitleFont = [&](auto change) {
    FontRecord bad = drawer.m_fontTitle;
    change(bad);
    return page + bad.ToBytes() + fonts.substr(FontRecord::kSize);
  };
  NoteOffsetRecord badItems;
  // The 5000 is the one value out of range here; the main file written beside this companion is
  // good.
  badItems.third = {0, 1, 5000, 0, 0};
  const struct {
    const char* what;
    std::string main;
    std::string companion;
    // The file that the message must name: the main file, or the companion when only that one is
    // damaged.
    const char* refused;
  } cases[] = {
      {"forms per page", withPage([](PageRecord& p) { p.formsPerPage = 0x7FFFFFFF; }), notes,
       "12.sty"},
      {"rows per form", withPage([](PageRecord& p) { p.rowsPerForm = 2000000000; }), notes,
       "12.sty"},
      {"zoom", withPage([](PageRecord& p) { p.zoomPercent = 0; }), notes, "12.sty"},
      {"row height", withPage([](PageRecord& p) { p.rowHeight = 0; }), notes, "12.sty"},
      {"money digits", withPage([](PageRecord& p) { p.moneyDigits = 100; }), notes, "12.sty"},
      {"margin", withPage([](PageRecord& p) { p.marginTop = -60; }), notes, "12.sty"},
      {"column width", withPage([](PageRecord& p) { p.columnWidths[3] = -1; }), notes, "12.sty"},
      {"capitals column", withPage([](PageRecord& p) { p.capitalsColumn = 64; }), notes, "12.sty"},
      {"font height", withTitleFont([](FontRecord& f) { f.font.height = -1000000; }), notes,
       "12.sty"},
      {"short file", (page + fonts).substr(0, 1119), notes, "12.sty"},
      {"long file", page + fonts + "x", notes, "12.sty"},
      {"header item", page + fonts, badItems.ToBytes(), "12.mov"},
      {"short companion", page + fonts, notes.substr(0, 71), "12.mov"},
  };
  for (const auto& c : cases) {
    WriteBytes(File("12.sty"), c.main);
    WriteBytes(File("12.mov"), c.companion);
    // The load before has changed the path, so every case starts again from the layout's own name.
    drawer.m_strSettingsPath = File("12.sam");
    job.ActivePageSetup = 2;
    const std::string before = drawer.SetupFileImage();
    const NoteOffsetRecord offsetsBefore = drawer.m_noteOffsets;
    ui::MessageRecorder recorder;
    EXPECT_FALSE(drawer.LoadSettings(1, "")) << c.what;
    EXPECT_EQ(drawer.SetupFileImage(), before) << c.what;
    EXPECT_EQ(drawer.m_noteOffsets, offsetsBefore) << c.what;
    // For the companion cases this is the telling check: their main file equals what the drawer
    // already holds, so only the active setup would show that it had been applied. A damaged
    // companion thus stops the whole load, unlike an absent one.
    EXPECT_EQ(job.ActivePageSetup, 2) << c.what;
    ASSERT_EQ(recorder.Count(), 1u) << c.what;
    EXPECT_EQ(recorder.Messages()[0].caption, "销售单打印");
    EXPECT_EQ(recorder.Messages()[0].text, "页面设置文件已损坏,不能使用:\n" + File(c.refused))
        << c.what;
  }
}

// A folder can exist under a setup's name, so existence alone must not pass for a file. Each of
// the two loads reports it once.
TEST_F(PageSetupFiles, AFolderIsNoSetupFile) {
  std::filesystem::create_directory(File("12.sty"));
  std::filesystem::create_directory(File("copy.renewprt"));
  ui::MessageRecorder recorder;
  EXPECT_FALSE(drawer.LoadSettings(1, ""));
  EXPECT_FALSE(drawer.LoadSettings(2, File("copy.renewprt")));
  EXPECT_EQ(recorder.Count(), 2u);
}

// Without a layout path no setup file is named: nothing is read from, or written into, the
// working folder.
TEST_F(PageSetupFiles, AnEmptyLayoutPathNamesNoFile) {
  const std::filesystem::path working = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is put back before the first ASSERT,
  // which could leave the test early.
  std::filesystem::current_path(install.folder());
  drawer.m_strSettingsPath = "";
  const std::string stored = drawer.SetupFileImage();
  // "sty" is the name that would result from adding the extension to an empty path; a load that
  // did so would find a valid file here and succeed.
  WriteBytes(File("sty"), stored);
  drawer.m_page.doubleBorder = 1;
  ui::MessageRecorder recorder;
  EXPECT_FALSE(drawer.LoadSettings(1, ""));
  EXPECT_FALSE(drawer.SaveSettings(1, ""));
  EXPECT_FALSE(drawer.SaveSettings(5, ""));
  EXPECT_FALSE(drawer.SaveSettings(2, ""));
  std::filesystem::current_path(working);
  EXPECT_EQ(drawer.m_page.doubleBorder, 1);
  EXPECT_EQ(FileBytes(File("sty")), stored);
  for (const char* name : {"mov", "ssy", "mmv", ".renewprt", ".PRT"})
    EXPECT_FALSE(std::filesystem::exists(File(name))) << name;
  // One message for each of the three saves; the load fails silently.
  ASSERT_EQ(recorder.Count(), 3u);
  for (const ui::Message& m : recorder.Messages()) EXPECT_EQ(m.text, "保存设置失败!");
  // No path at all, no extension, no file name, and an extension with no name before it: each
  // gives an empty result instead of a made-up name.
  for (const char* path : {"", "12", "/a/b/", "/a/.sam"}) {
    EXPECT_EQ(WithExtension(path, "sty"), "") << path;
    EXPECT_EQ(SnapshotPath(path), "") << path;
    EXPECT_EQ(PrinterSettingsPath(path), "") << path;
  }
}

// With 12 rows per form, 30 rows fill forms of 12, 12 and 6. Omitting empty rows shrinks the page
// record to 6 while the last page is laid out, but the file must get the chosen 12, or every later
// job would print short forms.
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
  // The active setup reads 1 even though nothing was written, so it is no sign that a save
  // succeeded.
  EXPECT_EQ(job.ActivePageSetup, 1);
}

TEST_F(PageSetupFiles, OnlyTheKnownLoadModesLoad) {
  WriteBytes(File("12.sty"), std::string(1120, '\0'));
  // Mode 5 is valid for saving only; the setup it writes is loaded with 4.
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
  // Any value other than the default would do: it has to survive the load, which is why the body's
  // row below expects 6.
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
  // The job has three headings, so widths past the third column are zero.
  EXPECT_EQ(drawer.m_page.columnWidths[3], 0);
}

TEST(SetupFilePaths, NamesBesideTheLayoutPath) {
  EXPECT_EQ(WithExtension("/a/SysParameter/1/12.sam", "sty"), "/a/SysParameter/1/12.sty");
  // Starting from a companion's name matters, because that is where a finished save or load leaves
  // the settings path.
  EXPECT_EQ(WithExtension("/a/1/12.mov", "ssy"), "/a/1/12.ssy");
  EXPECT_EQ(SnapshotPath("/a/sysparameter/1/12.sam"), "/a/sysparameter/1/12.renewprt");
  EXPECT_EQ(PrinterSettingsPath("/a/sysparameter/1/12.sam"), "/a/sysparameter/1/12.PRT");
  // A dot in a folder name does not move the printer file out of the layout's folder.
  EXPECT_EQ(PrinterSettingsPath("/home/u/.local/koval/Pelmarix/SysParameter/1/rizhi.sam"),
            "/home/u/.local/koval/Pelmarix/SysParameter/1/rizhi.PRT");
}

}  // namespace
}  // namespace koval::pressroom
