/*
 * Checks the cell document in memory, as file text and as an Excel workbook. RichBook builds a
 * document that the round trip, the export and the failed save share, while the other tests build
 * small books or raw bytes that isolate one rule. The limits are tested twice, through the calls
 * that change a sheet and through the parser, since a file must not bring in what the book itself
 * would refuse. The tests that touch the disk work in a temporary folder of their own.
 */
#include "standins/cellcontrol/CellBook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace koval::cellcontrol {
namespace {

// A book that uses every part of the format: two sheets, odd names and texts, every format field.
CellBook RichBook() {
  CellBook book;
  Sheet& bill = book.GetSheet(0);
  bill.SetName("销售单\t一");
  // The size comes before the contents: a cell outside the sheet is refused, and (29, 9) is the
  // last one of 30 rows by 10 columns.
  bill.SetSize(30, 10);
  bill.SetText(0, 0, "客户名称");
  // Line feed, backslash and carriage return would break a format of lines and tab-separated
  // fields, so this text comes back only if each is escaped.
  bill.SetText(2, 3, "line one\nline two\\ end\r");
  bill.SetText(29, 9, "12.50");
  CellFormat title;
  title.fontName = "楷体";
  title.fontSize = 18;
  title.bold = title.italic = title.underline = true;
  title.align = Align::Center;
  title.valign = VAlign::Top;
  title.colour = 0x123456;
  title.background = 0xfafbfc;
  title.borders = kAllBorders;
  bill.SetFormat(0, 0, title);
  CellFormat boxed;
  boxed.align = Align::Right;
  boxed.valign = VAlign::Bottom;
  boxed.borders = kBorderLeft | kBorderBottom;
  bill.SetFormat(5, 5, boxed);  // a format without a text
  bill.SetColWidth(0, 150);
  // Width 0 is a valid width, that of a hidden column, and must not come back as the default.
  bill.SetColWidth(9, 0);
  bill.SetRowHeight(0, 40);
  bill.AddMerge({0, 0, 1, 4});
  // A merge is first row, first column, rows, columns: this one covers rows 10 to 12 and columns 2
  // to 3.
  bill.AddMerge({10, 2, 3, 2});
  Sheet& notes = book.AddSheet("备注", 5, 3);
  notes.SetText(4, 2, "末格");
  return book;
}

TEST(CellBookTest, ADocumentComesBackWholeFromItsFile) {
  const CellBook book = RichBook();
  const std::optional<CellBook> parsed = CellBook::Parse(book.Serialize());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, book);

  test::TempFolder folder;
  ASSERT_TRUE(book.SaveTo(folder / "doc.vrd"));
  const std::optional<CellBook> loaded = CellBook::LoadFrom(folder / "doc.vrd");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, book);
  // Reads single values as well, so that the check does not rest on the comparison operator alone.
  EXPECT_EQ(loaded->GetSheet(0).Text(2, 3), "line one\nline two\\ end\r");
  EXPECT_EQ(loaded->GetSheet(1).Name(), "备注");
  EXPECT_FALSE(CellBook::LoadFrom(folder / "missing.vrd"));
  EXPECT_FALSE(book.SaveTo(folder / "no-such-folder" / "doc.vrd"));
}

TEST(CellBookTest, TheFileIsWrittenAsTheFormatDescribesIt) {
  CellBook book;
  Sheet& sheet = book.GetSheet(0);
  sheet.SetSize(3, 2);
  sheet.SetColWidth(1, 90);
  sheet.SetRowHeight(2, 30);
  sheet.AddMerge({0, 0, 1, 2});
  CellFormat f;
  f.bold = true;
  f.align = Align::Center;
  f.borders = kBorderTop | kBorderBottom;
  sheet.SetFormat(0, 0, f);
  sheet.SetText(0, 0, "标题\t1");
  sheet.SetText(1, 1, "x");
  // A cell record holds row, column, font name, font size, style letters, horizontal and vertical
  // alignment, colour, background, borders and text. Unset fields have their own marks: an empty
  // font name, size 0, - for no style or background. Borders are a sum of bits, 10 for top and
  // bottom. The tab inside the text becomes a backslash and a t, so it cannot pass for a
  // separator. Widths and heights left at their defaults are not written.
  EXPECT_EQ(book.Serialize(),
            "KOVALCELL\t1\n"
            "sheet\tSheet1\t3\t2\n"
            "width\t1\t90\n"
            "height\t2\t30\n"
            "merge\t0\t0\t1\t2\n"
            "cell\t0\t0\t\t0\tb\tc\tm\t000000\t-\t10\t标题\\t1\n"
            "cell\t1\t1\t\t0\t-\tg\tm\t000000\t-\t0\tx\n"
            "end\n");
}

TEST(CellBookTest, AnythingButAWholeWellFormedFileIsRefused) {
  const std::string head = "KOVALCELL\t1\nsheet\tS\t5\t4\n";
  // Everything of a valid cell record up to its text, so a case adds the text, the line feed and
  // the end line. The sheet in head has 5 rows and 4 columns, which makes row 5 the first one
  // outside.
  const std::string cell = "cell\t1\t1\t\t0\t-\tg\tm\t000000\t-\t0\t";
  struct Case {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another format", "XLS\t1\nsheet\tS\t5\t4\nend\n"},
      {"a later version", "KOVALCELL\t2\nsheet\tS\t5\t4\nend\n"},
      {"cut short", head + cell + "a\n"},
      {"no line feed after end", head + "end"},
      {"something after end", head + "end\n" + cell + "a\n"},
      {"no sheet", "KOVALCELL\t1\nend\n"},
      {"a cell before any sheet", "KOVALCELL\t1\n" + cell + "a\nend\n"},
      {"a cell outside the sheet", head + "cell\t5\t0\t\t0\t-\tg\tm\t000000\t-\t0\ta\nend\n"},
      {"a negative column", head + "cell\t0\t-1\t\t0\t-\tg\tm\t000000\t-\t0\ta\nend\n"},
      {"an unknown escape", head + cell + "a\\x\nend\n"},
      {"a lone backslash", head + cell + "a\\\nend\n"},
      {"a field missing", head + "cell\t1\t1\t\t0\t-\tg\tm\t000000\t-\t0\nend\n"},
      {"a field too many", head + cell + "a\tb\nend\n"},
      {"a style letter twice", head + "cell\t1\t1\t\t0\tbb\tg\tm\t000000\t-\t0\ta\nend\n"},
      {"an unknown style", head + "cell\t1\t1\t\t0\tx\tg\tm\t000000\t-\t0\ta\nend\n"},
      {"an unknown alignment", head + "cell\t1\t1\t\t0\t-\tj\tm\t000000\t-\t0\ta\nend\n"},
      {"a short colour", head + "cell\t1\t1\t\t0\t-\tg\tm\t00000\t-\t0\ta\nend\n"},
      {"a colour no hex", head + "cell\t1\t1\t\t0\t-\tg\tm\t00000g\t-\t0\ta\nend\n"},
      {"borders out of range", head + "cell\t1\t1\t\t0\t-\tg\tm\t000000\t-\t16\ta\nend\n"},
      {"a number with junk", head + "cell\t1x\t1\t\t0\t-\tg\tm\t000000\t-\t0\ta\nend\n"},
      {"a cell named twice", head + cell + "a\n" + cell + "b\nend\n"},
      {"overlapping merges", head + "merge\t0\t0\t2\t2\nmerge\t1\t1\t2\t2\nend\n"},
      {"a merge of one cell", head + "merge\t0\t0\t1\t1\nend\n"},
      {"a merge past the sheet", head + "merge\t4\t0\t2\t1\nend\n"},
      {"a width too large", head + "width\t0\t2001\nend\n"},
      {"a height of a missing row", head + "height\t5\t10\nend\n"},
      {"a sheet of no rows", "KOVALCELL\t1\nsheet\tS\t0\t4\nend\n"},
      {"too many columns", "KOVALCELL\t1\nsheet\tS\t5\t257\nend\n"},
      {"an unknown record", head + "picture\t0\t0\nend\n"},
      {"CR LF lines", "KOVALCELL\t1\r\nsheet\tS\t5\t4\r\nend\r\n"},
  };
  for (const Case& c : cases) EXPECT_FALSE(CellBook::Parse(c.bytes)) << c.why;
  // The same head and cell, completed properly, do parse, so the refusals above come from the
  // fault each case adds and not from the shared parts.
  EXPECT_TRUE(CellBook::Parse(head + cell + "a\nend\n"));
}

TEST(CellBookTest, SheetsAndMergesStopAtTheirLimitsInTheFileAndInTheBook) {
  // One sheet or merge more than a book or a sheet holds refuses the file; up to it is fine.
  auto sheets = [](int count) {
    std::string bytes = "KOVALCELL\t1\n";
    // The sheets share one name, which the parser accepts, so only their number can refuse the
    // file.
    for (int i = 0; i < count; ++i) bytes += "sheet\tS\t1\t1\n";
    return bytes + "end\n";
  };
  ASSERT_TRUE(CellBook::Parse(sheets(CellBook::kMaxSheets)));
  EXPECT_FALSE(CellBook::Parse(sheets(CellBook::kMaxSheets + 1)));

  // Tall enough to give each merge a row of its own, so that the merge after the last allowed one
  // fails on the count and not on an overlap or the sheet's edge.
  Sheet sheet("S", 10000, 2);
  for (int row = 0; row < Sheet::kMaxMerges; ++row) ASSERT_TRUE(sheet.AddMerge({row, 0, 1, 2}));
  EXPECT_FALSE(sheet.AddMerge({Sheet::kMaxMerges, 0, 1, 2}));
  CellBook book;
  book.GetSheet(0) = sheet;
  std::string bytes = book.Serialize();
  ASSERT_TRUE(CellBook::Parse(bytes));
  // Goes in before the closing end line, which rfind finds as the last match. Row 9000 has to lie
  // beyond the rows already merged, or the overlap would refuse the file instead of the count.
  bytes.insert(bytes.rfind("end\n"), "merge\t9000\t0\t1\t2\n");
  EXPECT_FALSE(CellBook::Parse(bytes));

  while (book.SheetCount() < CellBook::kMaxSheets) book.AddSheet("S");
  // Adding to a full book leaves the count at kMaxSheets.
  book.AddSheet("one too many");
  EXPECT_EQ(book.SheetCount(), CellBook::kMaxSheets);
}

TEST(CellBookTest, AFileLargerThanAnyDocumentIsNotRead) {
  test::TempFolder folder;
  const std::filesystem::path file = folder / "big.vrd";
  const std::string whole = CellBook().Serialize();
  {
    std::ofstream out(file, std::ios::binary);
    out << whole;
  }
  // The file loads at its true size first, so the refusal after it grows is due to the growth.
  ASSERT_TRUE(CellBook::LoadFrom(file));
  std::filesystem::resize_file(file, CellBook::kMaxFileBytes + 1);
  EXPECT_FALSE(CellBook::LoadFrom(file));
  EXPECT_FALSE(CellBook::LoadFrom(folder.path()));  // a folder is no document
}

TEST(CellBookTest, ASheetKeepsOnlyWhatLiesInsideIt) {
  Sheet sheet("S", 10, 10);
  EXPECT_FALSE(sheet.SetText(10, 0, "x"));
  EXPECT_FALSE(sheet.SetColWidth(10, 50));
  EXPECT_FALSE(sheet.SetRowHeight(0, Sheet::kMaxSize + 1));
  // Row 9 plus two rows reaches row 10, one past the last. The next merge covers a single cell,
  // which is no merge.
  EXPECT_FALSE(sheet.AddMerge({9, 9, 2, 1}));
  EXPECT_FALSE(sheet.AddMerge({3, 3, 1, 1}));
  ASSERT_TRUE(sheet.AddMerge({0, 0, 2, 2}));
  // Shares cell (1, 1) with the merge of rows and columns 0 to 1.
  EXPECT_FALSE(sheet.AddMerge({1, 1, 3, 3}));
  EXPECT_EQ(sheet.MergeAt(1, 1), (Merge{0, 0, 2, 2}));
  EXPECT_FALSE(sheet.MergeAt(2, 2));

  sheet.SetText(8, 8, "far");
  sheet.SetColWidth(8, 10);
  sheet.SetRowHeight(8, 10);
  sheet.AddMerge({7, 7, 2, 2});
  // Shrinking to 8 by 8 leaves 7 as the last index, so the text, width and height at 8 go. The
  // merge at (7, 7) starts inside but reaches row 8, and is dropped whole rather than cut down.
  ASSERT_TRUE(sheet.SetSize(8, 8));
  EXPECT_EQ(sheet.Text(8, 8), "");
  EXPECT_TRUE(sheet.Cells().empty());
  EXPECT_TRUE(sheet.ColWidths().empty());
  EXPECT_EQ(sheet.Merges(), (std::vector<Merge>{{0, 0, 2, 2}}));
  EXPECT_FALSE(sheet.SetSize(0, 8));

  // A cell back at nothing is forgotten, so it is not written either.
  sheet.SetText(1, 1, "x");
  sheet.SetText(1, 1, "");
  EXPECT_TRUE(sheet.Cells().empty());
  CellBook book;
  // A book keeps at least one sheet, so its last one cannot be removed.
  EXPECT_FALSE(book.RemoveSheet(0));
}

TEST(CellBookTest, TheExcelWorkbookCarriesSheetsMergesFormatsAndNumbers) {
  const std::string xml = RichBook().ExcelXml();
  // Excel counts columns and rows from 1 and measures in points, here three quarters of a pixel:
  // 150 pixels give 112.5 and 40 give 30. MergeAcross and MergeDown count the cells beyond the
  // first, so the merge of 3 rows by 2 columns at column 2 becomes Index 3, MergeAcross 1,
  // MergeDown 2. A text that reads as a number goes out as one with its digits unchanged, 12.50.
  const char* expected[] = {
      "<Worksheet ss:Name=\"销售单&#9;一\">",
      "<Worksheet ss:Name=\"备注\">",
      "ss:ExpandedColumnCount=\"10\" ss:ExpandedRowCount=\"30\"",
      "<Column ss:Index=\"1\" ss:Width=\"112.5\"/>",
      "<Row ss:Index=\"1\" ss:Height=\"30\">",
      "<Cell ss:Index=\"1\" ss:StyleID=\"s1\" ss:MergeAcross=\"3\"><Data "
      "ss:Type=\"String\">客户名称</Data></Cell>",
      "<Cell ss:Index=\"3\" ss:MergeAcross=\"1\" ss:MergeDown=\"2\"/>",
      "<Data ss:Type=\"String\">line one&#10;line two\\ end&#13;</Data>",
      "<Data ss:Type=\"Number\">12.50</Data>",
      "<Font ss:FontName=\"楷体\" ss:Size=\"18\" ss:Bold=\"1\" ss:Italic=\"1\" "
      "ss:Underline=\"Single\" ss:Color=\"#123456\"/>",
      "<Interior ss:Color=\"#FAFBFC\" ss:Pattern=\"Solid\"/>",
      "<Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"",
      "<Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>",
  };
  for (const char* part : expected) EXPECT_NE(xml.find(part), std::string::npos) << part;
  EXPECT_EQ(xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u);
}

TEST(CellBookTest, AFailedSaveLeavesTheOldFileWhole) {
  test::TempFolder folder;
  // A name so long that no new file can be made beside it under a longer name.
  const std::filesystem::path file = folder / (std::string(250, 'd') + ".vrd");
  const std::string old = "the old file";
  {
    std::ofstream out(file, std::ios::binary);
    out << old;
  }
  // The name has 254 bytes, one below the usual Linux limit of 255, so the file itself can exist
  // but one with a longer suffix cannot.
  EXPECT_FALSE(RichBook().SaveTo(file));
  EXPECT_EQ(test::FileBytes(file), old);
  // One entry in the folder means that the failed save left no partial file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace koval::cellcontrol
