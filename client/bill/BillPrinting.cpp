#include "client/bill/BillPrinting.h"

#include <filesystem>
#include <fstream>

#include "client/bill/BillPrint.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Gbk.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillPrinting::BillPrinting(BillState& bill, BillServer& server, BillSession& session,
                           BillRules& rules, const BillWindowHooks& hooks)
    : bill_(bill), server_(server), session_(session), rules_(rules), hooks_(hooks) {}

bool BillPrinting::Available() {
  return BillPrint::EngineAvailable();
}

bool BillPrinting::Preview() {
  const std::string& number = bill_.controls.number;
  if (number.empty() || number == "0000") return false;
  return Print(1);
}

bool BillPrinting::Print(int preview) {
  // The commands are disabled without the engine; one that still arrives says why and does no
  // more.
  if (!Available()) {
    Prompt(std::string(kCreateFailed), ui::MessageIcon::Error);
    return false;
  }
  if (!rules_.FineRightCheck(rules_.Rights().print)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  const std::string number = bill_.controls.number;
  if (number.empty() || number == "0000") return false;
  const int32_t state = session_.EditState();
  if (state == 1 || state == 3) {
    const ui::MessageResult answer =
        Prompt(state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return false;
    if (answer == ui::MessageResult::Yes) {
      return true;
    }
    // No: the bill prints as it stands and stays pending, so a later close still asks.
  }
  if (session_.EditState() == 2) {
    Refuse("您正在对物料组成进行改动,只有保存后才能打印!");
    return false;
  }
  if (bill_.sheet.Rows() < 3) {
    Refuse("没有打印数据!");
    return false;
  }

  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  const std::string folder = ColumnWidthFile::Folder(session_.SoftPath(), session_.ZtId());
  BillPrintJob job;
  job.layoutPath = folder + "/" + std::to_string(bill_.type.tableId) + ".sam";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The engine keeps its page setups beside this file; the file itself stays empty.
  std::ofstream settingsFile(job.layoutPath, std::ios::binary | std::ios::trunc);
  if (!settingsFile) {
    waiting.End();
    Refuse(job.layoutPath + "\nopen file failed.");
    return false;
  }
  BillServer& server = server_;
  BillPrint print(server);
  if (!print.Open()) {
    waiting.End();
    return false;
  }
  const int32_t billNumber = bill_.NumberShown();
  auto bills = server.Open<IBillTable>(kBillTable);
  if (!bills) {
    waiting.End();
    return false;
  }
  auto daily = server.AskInt(
      bills, [&](IBillTable& b) { return b.CurBilllDateID(bill_.type.tableId, billNumber); });
  bills = {};
  if (!daily) {
    waiting.End();
    return false;
  }
  job.texts = MakePrintTexts(bill_.sheet, session_.TwoHeaderRows(), ShownAligns(bill_.Columns()),
                             bill_.HeadTexts(), *daily);
  waiting.End();

  job.title = bill_.type.name;
  job.preview = preview;
  job.ztId = session_.ZtId();
  job.doublePrint = bill_.type.doublePrint;
  job.doublePrintData = bill_.type.doublePrintData;
  job.secondRow = bill_.head.secondRowFields != 0;
  // Only a stored bill shown as stored can be marked printed: a new or changed one is not the
  // bill of that number on the server.
  if (bill_.isNew == 0 && session_.EditState() == 0)
    job.billToMark = {bill_.type.tableId, billNumber};
  const std::optional<bool> printed = print.Run(job, bill_.marks.printed.empty());
  if (!printed) return false;
  if (*printed) bill_.marks.printed = "此单据已打印";
  rules_.WriteLog(preview ? "预览" : "打印", number);
  return false;
}

void BillPrinting::Export() {
  if (!rules_.FineRightCheck(rules_.Rights().exportFile)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (!hooks_.exportPath) return;
  const std::optional<std::string> path = hooks_.exportPath();
  if (!path) return;
  ExportTo(*path);
}

bool BillPrinting::ExportTo(const std::string& path) {
  const std::string number = bill_.controls.number;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out << text::Utf8ToGbk(MakeExportText(bill_.sheet, bill_.type.name, bill_.HeadTexts()));
    out.close();
  }
  // A file that could not be made, written or closed is reported, never taken for an export.
  if (!out) {
    Refuse("创建文件失败或文件正被使用!");
    return false;
  }
  Prompt("导出成功!", ui::MessageIcon::Information);
  rules_.WriteLog("导出", number);
  return true;
}

}  // namespace koval::client
