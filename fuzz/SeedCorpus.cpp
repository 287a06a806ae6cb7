// Writes the seed inputs of every fuzz target: good records, files and texts as the programs write
// them, made by the writers themselves so the seeds follow the formats as they change.
//   fuzz_seeds <folder>   makes <folder>/<target>/<n> for each target
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/BillSaveRecord.h"
#include "common/GlobalInfoBlock.h"
#include "common/HostInfoRecord.h"
#include "common/PackedGrid.h"
#include "common/ScaleFiles.h"
#include "print/FontRecord.h"
#include "print/NoteOffsetRecord.h"
#include "print/PageRecord.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "server/trees/TreeNodeRecord.h"

using namespace koval;
using namespace koval::pressroom;
namespace fs = std::filesystem;

namespace {

// Files are numbered from 1 in list order, so two seeds become "1" and "2". A rerun overwrites
// those numbers but leaves higher ones from a longer earlier list in place.
void WriteSeeds(const fs::path& folder, const std::vector<std::string>& seeds) {
  fs::create_directories(folder);
  int n = 0;
  for (const std::string& seed : seeds)
    std::ofstream(folder / std::to_string(++n), std::ios::binary).write(seed.data(), seed.size());
}

std::vector<std::string> RecordSeeds() {
  GlobalInfoBlock block;
  block.ztId = 2;
  block.userId = 1;
  block.loginTime = "2026-12-01";
  block.userName = "张三";
  block.ztName = "样本账套";
  block.rights = "1111";
  HostInfoRecord host;
  host.startDate = "2026-01-01";
  host.ztName = "样本账套";
  host.ztId = 2;
  BillSaveRecord bill;
  bill.BillID = 12;
  bill.Date = "2026-12-15";
  bill.RecordMen = "张三";
  bill.IsNew = 1;
  bill.DDMoreBill = "3,4,";
  TreeNodeRecord node;
  node.widths = "223000";
  node.name = "螺丝";
  node.code = "0101";
  LogQueryRecord query;
  query.byOperate = 1;
  query.operate = "保存";
  query.executeFrom = "2026-12-01";
  query.executeTo = "2026-12-31";
  EmployeePurviewRecord purview;
  purview.employeeId = 3;
  purview.purview = "110101";
  purview.startDate = "2026-01-01";
  PackedGridWriter grid(3);
  // The cells include an empty one and a negative figure; the last seed returned below is a grid
  // finished without a single cell.
  for (const char* cell : {"1", "螺丝", "12.50", "2", "", "-3"}) grid.AddCell(cell);
  // The seeds need no mark of their kind, because the records target hands each input to all its
  // readers.
  return {block.ToBytes(),  host.ToBytes(),    bill.ToBytes(),        node.ToBytes(),
          query.ToBytes(),  purview.ToBytes(), grid.FinishBytes(),    PackedGridWriter(1).FinishBytes()};
}

std::vector<std::string> PageSetupSeeds() {
  PageRecord page;
  page.SetDefaults();
  NoteOffsetRecord offsets;
  offsets.headerPositionsOn = 1;
  offsets.first = {10, 20, 30, 40, 50};
  // The page-setup target looks for the font directly behind the page record, so the two are
  // joined with nothing between them.
  return {page.ToBytes() + FontRecord().ToBytes(), offsets.ToBytes(),
          "制表人:张三\t左\t显示\r\n审核:\t右\t隐藏\r\n"};
}

// The last entries are bill data, where quotes protect separators: 'O''Neil' doubles a quote
// inside a text, '1,250.50' holds a comma, and 'a\t;b' holds both the tab and the semicolon that
// otherwise divide cells and rows.
std::vector<std::string> TextSeeds() {
  return {"名称\t整数型\t20\t居右\t\t;备注\t文本\t8\t居中\t\t;",
          "单位\t整数型\t10\t居中\t1\t1\t1\t0\t\t;名称\t字符型\t20\t居左\t\t\t\t\t\t;",
          "1\t1\t供应商\t组合框\t70\t3011\t不允许为空\t\t;0\t2\t备注\t编辑框\t\t\t允许\t\t;",
          "12,'急件','',0,", "'O''Neil',-3,'1,250.50',", "12,'a\t;b',\t;\t;0,'',\t;", "5,,0, 7 ,"};
}

std::vector<std::string> ScaleSeeds() {
  // The first byte chooses how many fields each line holds.
  std::string plu(1, static_cast<char>(scalefiles::kPluFields));
  // This line is written out by hand, so it does not follow a change of kPluFields by itself as
  // the one below does.
  plu += "螺丝\t1234.5\t1\t210001\t0\t50005\t3\t1\r\n";
  std::string txp(1, static_cast<char>(scalefiles::kTxpFields));
  // The loop writes one field fewer than the count, each with its tab, and the closing "2" is the
  // last field. A count of 4 would give 1, 2, 3, 2.
  for (int field = 1; field < scalefiles::kTxpFields; ++field) txp += std::to_string(field) + "\t";
  txp += "2\r\n";
  return {plu, txp};
}

std::vector<std::string> ProfileSeeds() {
  // The first text holds the sections and keys the profiles target asks for by name. The second
  // has a comment, blanks around the equals sign, a key without a value and bare line feeds.
  return {"[Pelmarix]\r\nVer=3\r\n[DataBase]\r\nServer=1\r\nName=koval\r\n",
          "; 注释\n[段]\n键 = 值\n空=\n"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  const fs::path folder = argv[1];
  // The subfolders carry the targets' names, so a renamed target needs its name changed here too.
  WriteSeeds(folder / "fuzz_records", RecordSeeds());
  WriteSeeds(folder / "fuzz_page_setup", PageSetupSeeds());
  WriteSeeds(folder / "fuzz_texts", TextSeeds());
  WriteSeeds(folder / "fuzz_scale_files", ScaleSeeds());
  WriteSeeds(folder / "fuzz_profiles", ProfileSeeds());
  return 0;
}
