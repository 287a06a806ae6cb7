// Printing and previewing the bill on screen through the printing engine ("pressroom.Show"),
// which is reached by name, as the engine's automation object offers its methods.
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "client/bill/CBillDlg.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

// One call on the engine; a method it does not offer counts as a call that did nothing.
Variant CallEngine(com::Object& engine, std::string_view name, std::vector<Variant> args) {
  // Only DispatchError is caught, so any other exception from the engine still reaches the caller.
  try {
    return engine.Dispatch().Invoke(engine, name, args);
  } catch (const com::DispatchError&) {
    return Variant();
  }
}

Variant Text(const std::string& text) {
  return Variant::Text(text);
}

}  // namespace

// The number test comes before OnPrint so that, with no bill on screen, nothing happens at all,
// not even OnPrint's message about missing rights.
void CBillDlg::OnPreview() {
  const std::string number = NumberText();
  if (number.empty() || number == "0000") return;
  OnPrint(1);
}

// Checks rights and edit state, prepares the settings path and the texts, then drives the engine
// by name. A nonzero `preview` is passed on to the engine and changes the log text; the path is
// otherwise the same for both.
void CBillDlg::OnPrint(int preview) {
  if (!FineRightCheck(m_nRightPrint)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  const std::string number = NumberText();
  if (number.empty() || number == "0000") return;
  // Focus leaves the cell and the open editor is committed before anything is read, so the texts
  // built from the grid include what was typed last.
  m_btnPrint->setFocus();
  CommitOpenEditor();
  if (theApp.EditState == 1 || theApp.EditState == 3) {
    const ui::MessageResult answer =
        Prompt(theApp.EditState == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?",
               ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    // Yes hands over to OnSave and ends here, so printing takes a second command once the bill is
    // stored.
    if (answer == ui::MessageResult::Yes) {
      OnSave();
      return;
    }
    theApp.EditState = 0;
  }
  if (theApp.EditState == 2) {
    Prompt("您正在对物料组成进行改动,只有保存后才能打印!", ui::MessageIcon::Warning);
    return;
  }
  // A heading row and the total row make two, so a third row is needed before there is data.
  if (m_Grid->Rows() < 3) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    return;
  }

  // Every early return below ends the waiting display before its message, and the normal path ends
  // it before the engine is called.
  WaitingProgram waiting("装载数据");
  const std::string folder = theApp.SoftPath + "/Pelmarix/SysParameter/" + std::to_string(ZtId());
  const std::string settings = folder + "/" + std::to_string(m_nTableID) + ".sam";
  std::error_code ignored;
  // The error code is dropped because a folder that could not be made shows up as a failed open
  // just below.
  std::filesystem::create_directories(folder, ignored);
  std::ofstream settingsFile(settings, std::ios::binary | std::ios::trunc);
  if (!settingsFile) {
    waiting.End();
    Prompt(settings + "\nopen file failed.", ui::MessageIcon::Warning);
    return;
  }
  std::vector<int> alignCodes;
  for (const BillColumn& column : m_columns) alignCodes.push_back(column.align);
  com::ObjectPtr engine = com::CreateObject("pressroom.Show");
  if (!engine) {
    waiting.End();
    Prompt("创建中间层组件失败", ui::MessageIcon::Error);
    return;
  }
  const int32_t billNumber = text::LeadingInt(number);
  int32_t daily = 0;
  {
    // The block releases the server object before the engine starts. Creation is silent because
    // the message is shown here, after the waiting display has ended.
    auto bills =
        CreateServerObject<IBillTable>("billcore.BillTable", CreationFailure{.silent = true});
    if (!bills) {
      waiting.End();
      Prompt("创建中间层组件失败", ui::MessageIcon::Error);
      return;
    }
    daily = bills->CurBilllDateID(m_nTableID, billNumber).asInt();
  }
  const BillPrintTexts texts =
      MakePrintTexts(*m_texts, theApp.TwoHeaderRows != 0, alignCodes, HeadTexts(), daily);
  waiting.End();

  // These calls set the engine up and have to come before Print or MulHeadPrint.
  CallEngine(*engine, "IsTaoDa", {Variant::Int(0)});
  CallEngine(*engine, "SetBillFlag",
             {Variant::Int(0), Variant::Int(m_nTableID), Variant::Int(billNumber)});
  CallEngine(*engine, "SetRanQiDbD",
             {Variant::Int(0), Variant::Int(1), Variant::Int(1), Variant::Int(1)});
  // Arguments go by position, so their order is part of the engine's interface. Both print methods
  // share these fourteen; MulHeadPrint takes the second row's note as a fifteenth.
  std::vector<Variant> args{Text(settings + " -2 -1"), Text(m_strBillName),
                            Text(texts.columnHeads),   Text(texts.bodyRows),
                            Text(texts.alignments),    Text(texts.topNote),
                            Text(texts.bottomNote),    Text(""),
                            Variant::Int(preview),     Variant::Int(ZtId()),
                            Text(m_strDoublePrint),    Text(m_strDoublePrintData),
                            Text(texts.headerLabels),  Text(texts.headerValues)};
  if (m_nSecondRowFields != 0) {
    args.push_back(Text(texts.secondRowNote));
    CallEngine(*engine, "MulHeadPrint", std::move(args));
  } else {
    CallEngine(*engine, "Print", std::move(args));
  }
  // The engine is asked only while the label is hidden. A method it does not offer yields an empty
  // Variant from CallEngine rather than an exception.
  if (m_staticPrinted->isHidden() && CallEngine(*engine, "GetIsDaYin", {}).asInt() == 1) {
    m_staticPrinted->setText(QString::fromUtf8("此单据已打印"));
    m_staticPrinted->show();
  }
  engine.reset();
  settingsFile.close();
  theApp.WriteOperationLog(
      std::string(preview ? "执行预览 " : "执行打印 ") + number + " 号" + m_strBillName + "操作",
      1);
}

}  // namespace koval::client
