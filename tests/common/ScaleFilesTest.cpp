// The scale files: names that stay inside their folder whatever a node's name holds, the lines
// written from the tree service's answers, and the reader that takes them back.
#include "common/ScaleFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/Gbk.h"
#include "tests/support/TempFolder.h"

namespace koval::scalefiles {
namespace {

namespace fs = std::filesystem;

// Goes through the real writer and parser, so the tests hold the same packed form as a service's
// answer. Cells are given row by row: 16 cells in 8 columns make two rows.
PackedGrid Answer(int columns, std::initializer_list<const char*> cells) {
  PackedGridWriter w(columns);
  for (const char* cell : cells) w.AddCell(cell);
  return *PackedGrid::Parse(w.FinishBytes());
}

// Separators, reserved characters and control characters each become an underscore. Dots survive
// inside a longer name, but a name that is only dots has them replaced too, and an empty name
// becomes a single underscore.
TEST(ScaleFileNames, ANodeNameNeverLeadsOutOfThePelmarixFolder) {
  const struct {
    const char* node;
    const char* file;
  } cases[] = {
      {"产成品", "产成品.txp"},
      {"../../etc/cron.d/x", ".._.._etc_cron.d_x.txp"},
      {"..", "__.txp"},
      {".", "_.txp"},
      {"", "_.txp"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.txp"},
      {"行\n末\t", "行_末_.txp"},
      {"/etc/passwd", "_etc_passwd.txp"},
  };
  const fs::path install = "/install";
  for (const auto& c : cases) {
    const fs::path path = TxpFilePath(install, c.node, TxpVariant::Customer);
    EXPECT_EQ(path.filename().string(), c.file) << c.node;
    EXPECT_EQ(path.parent_path(), install / "Pelmarix") << c.node;
    // Normalizing resolves any dot segments by text alone, without touching the disk, so a name
    // that climbed out of the folder would show a different parent here.
    EXPECT_EQ(path.lexically_normal().parent_path(), install / "Pelmarix") << c.node;
  }
  // The retail variant puts its suffix before the extension, so both variants of one node can lie
  // side by side.
  EXPECT_EQ(TxpFilePath(install, "../x", TxpVariant::Retail).filename().string(),
            ".._x_零售称.txp");
}

// Of the PLU cells only the seventh changes on the way: 30000 comes back as 3, while 0 stays 0.
// The others are carried as text, so 0002 keeps its zeros.
TEST(ScaleFileLines, PluAndLabelLinesReadBackFieldForField) {
  const PackedGrid plu = Answer(8, {"螺丝", "1234.5", "1", "210001", "0", "50005", "30000", "1",
                                    "螺母", "8", "1", "0002", "0", "50006", "0", "1"});
  const std::optional<std::vector<std::vector<std::string>>> pluLines =
      ReadScaleFile(PluFileBytes(plu), kPluFields);
  ASSERT_TRUE(pluLines);
  EXPECT_EQ(*pluLines, (std::vector<std::vector<std::string>>{
                           {"螺丝", "1234.5", "1", "210001", "0", "50005", "3", "1"},
                           {"螺母", "8", "1", "0002", "0", "50006", "0", "1"}}));

  // The second row has a code and nothing else, to show what empty cells leave in a line.
  const PackedGrid labels =
      Answer(6, {"12345678", "钢板", "1.2", "3", "6", "红", "10001", "", "", "", "", ""});
  const auto customer = ReadScaleFile(TxpFileBytes(labels, TxpVariant::Customer), kTxpFields);
  const auto retail = ReadScaleFile(TxpFileBytes(labels, TxpVariant::Retail), kTxpFields);
  ASSERT_TRUE(customer && retail);
  ASSERT_EQ(customer->size(), 2u);
  EXPECT_EQ((*customer)[0][1], "1.2mm 3mm 6m 红");
  // The code is split before its last six digits: 12345678 gives 345678 here and 12 in field 7.
  // The five digits of 10001 all stay in field 3, and field 7 is empty.
  EXPECT_EQ((*customer)[0][3], "345678");
  EXPECT_EQ((*customer)[0][7], "12");
  EXPECT_EQ((*customer)[0][16], "2");
  EXPECT_EQ((*customer)[1][3], "10001");
  EXPECT_EQ((*customer)[1][7], "");
  // Retail names the goods and the first measure only, and the text keeps its trailing space.
  EXPECT_EQ((*retail)[0][1], "钢板 1.2mm ");
  EXPECT_EQ((*retail)[0][16], "0");
}

// An empty file is valid and has no lines, which differs from a refusal. Otherwise each line needs
// exactly the given number of fields and must end in CR LF, the last one included.
TEST(ScaleFileLines, TheReaderRefusesWhatNoWriterMakes) {
  EXPECT_EQ(ReadScaleFile("", kPluFields)->size(), 0u);
  EXPECT_FALSE(ReadScaleFile("a\tb\tc\td\te\tf\tg\th", kPluFields));    // no CR LF
  EXPECT_FALSE(ReadScaleFile("a\tb\tc\r\n", kPluFields));               // three fields
  EXPECT_FALSE(ReadScaleFile("a\tb\tc\td\te\tf\tg\th\n", kPluFields));  // LF alone
  EXPECT_TRUE(ReadScaleFile("a\tb\tc\td\te\tf\tg\th\r\n", kPluFields));
}

// The steps build on one file: Replace creates it, Append adds to it, and Replace with no bytes
// empties it.
TEST(ScaleFileWriting, ReplacesAppendsAndSaysWhenItCannotWrite) {
  test::TempFolder folder;
  const fs::path file = folder / "x.PLU";
  ASSERT_TRUE(WriteScaleFile(file, text::Utf8ToGbk("一\r\n"), WriteMode::Replace));
  ASSERT_TRUE(WriteScaleFile(file, text::Utf8ToGbk("二\r\n"), WriteMode::Append));
  EXPECT_EQ(text::GbkToUtf8(test::FileBytes(file)), "一\r\n二\r\n");
  ASSERT_TRUE(WriteScaleFile(file, "", WriteMode::Replace));
  EXPECT_EQ(test::FileBytes(file), "");
  // The missing parent folder is not created; the write answers false.
  EXPECT_FALSE(WriteScaleFile(folder / "none" / "x.PLU", "x", WriteMode::Replace));
  // A folder where the file should be.
  fs::create_directories(folder / "y.PLU");
  EXPECT_FALSE(WriteScaleFile(folder / "y.PLU", "x", WriteMode::Append));
}

}  // namespace
}  // namespace koval::scalefiles
