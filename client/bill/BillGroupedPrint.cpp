#include "client/bill/BillGroupedPrint.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "client/bill/BillServer.h"
#include "client/bill/BillWindowModel.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// The first `count` characters of a UTF-8 text, never splitting one.
std::string FirstChars(std::string_view text, int count) {
  size_t end = 0;
  for (int n = 0; n < count && end < text.size(); ++n) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

// The window pads every other row's cells with blanks as its stripes; they are no part of the
// item, so rows of one item group whatever their stripe.
bool SameItem(std::string_view a, std::string_view b) {
  return text::Trim(a) == text::Trim(b);
}

const HeadSlotText& Slot(const BillHeadTexts& head, size_t k) {
  static const HeadSlotText none;
  return k < head.slotTexts.size() ? head.slotTexts[k] : none;
}

void AddItem(BillPrintTexts& texts, std::string& note, const std::string& prefix,
             const std::string& label, const std::string& value) {
  note += prefix + label + value;
  texts.headerLabels += label + "\t;";
  texts.headerValues += value + "\t;";
}

}  // namespace

BillPrintTexts MakeGroupedPrintTexts(const GridTexts& grid, bool twoHeaderRows,
                                     const std::vector<int>& alignCodes, const BillHeadTexts& head,
                                     int itemCol) {
  // The two columns after the item print as one: the first keeps its text for the second.
  const int joinFirst = itemCol + 1, joinSecond = itemCol + 2;
  BillPrintTexts texts;
  const int headerRow = twoHeaderRows ? 1 : 0;
  const int lastRow = grid.Rows() - 1;
  std::string lastItem;
  for (int r = headerRow; r <= lastRow; ++r) {
    const bool header = r == headerRow;
    std::string& out = header ? texts.columnHeads : texts.bodyRows;
    std::string joined;
    for (int c = 1; c < grid.Cols(); ++c) {
      const std::string cell = grid.Text(r, c);
      if (c == joinFirst) {
        joined = (header ? FirstChars(cell, 4) : cell) + "*";
        continue;
      }
      if (c == joinSecond)
        out += (!header && r == lastRow ? std::string() : joined + cell) + "\t";
      else if (c == itemCol && !header)
        out += (SameItem(cell, lastItem) ? std::string() : (lastItem = cell)) + "\t";
      else
        out += cell + "\t";
    }
    if (!header) out += "\t;";
  }

  texts.alignments = "4";
  for (size_t k = 0; k < alignCodes.size(); ++k)
    if (static_cast<int>(k) + kFirstFieldColumn != joinFirst)
      texts.alignments += "," + std::to_string(alignCodes[k]);

  const HeadSlotText& first = Slot(head, 0);
  if (first.exists)
    AddItem(texts, texts.topNote, first.isEdit ? "" : "      ", first.label, first.value);
  const HeadSlotText& second = Slot(head, 1);
  if (second.exists)
    AddItem(texts, texts.topNote, second.isEdit ? "       " : "      ", second.label, second.value);
  AddItem(texts, texts.topNote, "      ", "日期:", head.date);
  AddItem(texts, texts.topNote, "      ", "单号:", head.number);
  for (size_t k = 2; k < 4; ++k)
    if (const HeadSlotText& s = Slot(head, k); s.exists)
      AddItem(texts, texts.bottomNote, " ", s.label, s.value);
  AddItem(texts, texts.bottomNote, " ", "审核人:", head.auditor);
  AddItem(texts, texts.bottomNote, " ", "录入人:", head.recorder);
  return texts;
}

BillGroupedPrint::BillGroupedPrint(BillWindowModel& window)
    : BillGroupedPrint(window.bill, window.Session(), window.Rules()) {}

BillPrintJob BillGroupedPrint::Job(int preview) const {
  BillPrintJob job;
  job.layoutPath = ColumnWidthFile::Folder(session_.SoftPath(), session_.ZtId()) + "/" +
                   std::to_string(bill_.type.tableId) + ".sam";
  job.title = bill_.type.name;
  job.texts =
      MakeGroupedPrintTexts(bill_.sheet, session_.TwoHeaderRows(), ShownAligns(bill_.Columns()),
                            bill_.HeadTexts(), bill_.ColumnFor(fieldrole::kProduct));
  job.preview = preview;
  job.ztId = session_.ZtId();
  job.doublePrint = bill_.type.doublePrint;
  job.doublePrintData = bill_.type.doublePrintData;
  // No bill to mark: a grouped print leaves the printed mark as it is.
  return job;
}

void BillGroupedPrint::Print(int preview) {
  const int effective = previewRequested_ && preview == 1 ? 1 : 0;
  struct DropRequest {
    bool& flag;
    ~DropRequest() { flag = false; }
  } dropRequest{previewRequested_};

  if (!rules_.FineRightCheck(rules_.Rights().print)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  if (bill_.sheet.Rows() < 3) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    return;
  }

  BillServer server;
  BillPrint print(server);
  BillPrintJob job;
  {
    WaitingProgram waiting(session_.SoftPath(), "装载数据");
    job = Job(effective);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(job.layoutPath).parent_path(),
                                        ignored);
    // The engine keeps its page setups beside this file; the file itself stays empty.
    if (!std::ofstream(job.layoutPath, std::ios::binary | std::ios::trunc)) {
      Prompt(job.layoutPath + "\nopen file failed.", ui::MessageIcon::Warning);
      return;
    }
    if (!print.Open()) return;  // "创建中间层组件失败" was shown
  }
  // A failed engine call has been reported and is not logged as a print.
  if (!print.Run(job, /*askPrinted=*/false)) return;
  session_.WriteOperationLog(std::string(effective ? "执行预览 " : "执行打印 ") +
                             bill_.controls.number + " 号" + bill_.type.name + "操作");
}

}  // namespace koval::client
