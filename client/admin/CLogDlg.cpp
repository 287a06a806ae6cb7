#include "client/admin/CLogDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>

#include "client/admin/AdminGrid.h"
#include "client/admin/CSearchOptionDlg.h"
#include "client/admin/FineRight.h"
#include "client/admin/GridKeyMoves.h"
#include "client/admin/WaitCursor.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::client {
namespace {

using ui::FlexGrid;
using ui::MessageIcon;

constexpr int32_t kLogFunction = 10003;
constexpr int kMarkColumn = 5;
const QString kMarked = QStringLiteral("√");
const QColor kMarkedBack(210, 230, 255);
const CreationFailure kLocFailed = CreationFailure::Text("打开中间层组件失败!");

ModuleWindowRegistration registration(SystemWindow::Log,
                                      [](QWidget* parent) { return new CLogDlg(parent); });

}  // namespace

CLogDlg::CLogDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("操作日志"), parent),
      Grid(new CTamselGrid(this)),
      QueryButton(new CXPButton(QStringLiteral("查询(&Q)"), this)),
      ConditionsButton(new CXPButton(QStringLiteral("条件(&S)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除(&D)"), this)),
      MarkButton(new CXPButton(QStringLiteral("选择(&A)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&X)"), this)),
      ExportButton(new CXPButton(QStringLiteral("&I"), this)),
      PreviewButton(new CXPButton(QStringLiteral("预览&R"), this)),
      PrintButton(new CXPButton(QStringLiteral("打印&P"), this)),
      Frame(new QGroupBox(QStringLiteral("日志列表"), this)) {
  Frame->lower();
  for (CXPButton* hidden : {ExitButton, RefreshButton, ExportButton, PreviewButton, PrintButton})
    hidden->hide();
  Grid->installEventFilter(this);
  connect(QueryButton, &QPushButton::clicked, this, &CLogDlg::OnQuery);
  connect(ConditionsButton, &QPushButton::clicked, this, &CLogDlg::OnConditions);
  connect(DeleteButton, &QPushButton::clicked, this, &CLogDlg::OnDelete);
  connect(MarkButton, &QPushButton::clicked, this, &CLogDlg::OnMarkAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CLogDlg::OnRefresh);
  connect(ExportButton, &QPushButton::clicked, this, &CLogDlg::OnExport);
  connect(PreviewButton, &QPushButton::clicked, this, [this] { OnPreview(0); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { OnPrint(0); });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnGridClick(); });
  OnInitDialog();
}

bool CLogDlg::HandleCommand(int commandId) {
  switch (PanelCommandOf(commandId)) {
    case PanelCommand::Print:
      OnPrint(0);
      return true;
    case PanelCommand::Preview:
      OnPreview(0);
      return true;
    case PanelCommand::Refresh:
      OnRefresh();
      return true;
    case PanelCommand::Export:
      OnExport();
      return true;
    case PanelCommand::Other:
      break;
  }
  return false;
}

void CLogDlg::OnInitDialog() {
  SetClientToolTip(QueryButton, QStringLiteral("查询日志"), QStringLiteral("查询日志"));
  SetClientToolTip(ConditionsButton, QStringLiteral("选择条件"), QStringLiteral("选择条件"));
  SetClientToolTip(DeleteButton, QStringLiteral("删除日志"), QStringLiteral("删除日志"));
  SetClientToolTip(MarkButton, QStringLiteral("全部选择"), QStringLiteral("全部选择"));
  SetClientToolTip(ExitButton, QStringLiteral("退出日志"), QStringLiteral("退出日志"));
  SetUpGrid(*Grid, {{"序号", 600},
                    {"操作员", 1050},
                    {"执行内容", 2400},
                    {"执行时间", 2400},
                    {"站点名称", 1200},
                    {"选择", 1200}});
  Grid->SetMergeCol(0, true);
  auto loc = CreateServerObject<ILoc>("Rightsdesk.Loc", kLocFailed);
  if (!loc) return;
  // The service warns by itself when the log has grown too long.
  loc->IsDataTooMuch(1);
  ReadFineRights(kLogFunction, {{"查询", &QueryRight},
                                {"删除", &DeleteRight},
                                {"打印", &PrintRight},
                                {"导出", &ExportRight}});
}

void CLogDlg::RunQuery() {
  WaitingProgram waiting("装载数据");
  WaitCursor cursor;
  Grid->SetRows(1);
  Grid->SetRedraw(false);
  auto loc = CreateServerObject<ILoc>("Rightsdesk.Loc", CreationFailure::Silent());
  if (!loc) {
    waiting.End();
    Grid->SetRedraw(true);
    TellCreationFailed(kLocFailed);
    return;
  }
  const Variant answer = loc->SearchInfo(1, Conditions.ToVariant());
  if (auto rows = answer.isString() ? PackedGrid::FromVariant(answer) : std::nullopt) {
    for (const LogLine& line : LogLinesOf(*rows)) {
      const int row = Grid->Rows();
      Grid->AddItem(
          QStringLiteral("%1\t%2\t%3\t%4\t%5\t ")
              .arg(row)
              .arg(QString::fromStdString(line.operatorName), QString::fromStdString(line.operate),
                   QString::fromStdString(line.date), QString::fromStdString(line.computerName)),
          row);
      Grid->SetRowData(row, line.id);
      Grid->SetRowHeight(row, Twips(300));
    }
  }
  Grid->SetRedraw(true);
}

void CLogDlg::OnQuery() {
  if (!CheckFineRight(QueryRight)) return;
  Conditions.byOperator = Conditions.byOperate = Conditions.byComputer = 0;
  Conditions.byExecuteTime = Conditions.byExitTime = 0;
  RunQuery();
}

void CLogDlg::OnRefresh() {
  if (!CheckFineRight(QueryRight)) return;
  RunQuery();
}

void CLogDlg::OnConditions() {
  if (!CheckFineRight(QueryRight)) return;
  CSearchOptionDlg options(this);
  if (options.exec() != QDialog::Accepted) return;
  Conditions = options.Record;
  RunQuery();
}

bool CLogDlg::IsMarked(int row) const {
  return Grid->TextMatrix(row, kMarkColumn) == kMarked;
}

void CLogDlg::Mark(int row, bool marked) {
  Grid->SetTextMatrix(row, kMarkColumn, marked ? kMarked : QStringLiteral(" "));
  for (int col = 1; col <= kMarkColumn; ++col)
    Grid->SetCellBackColor(row, col, marked ? kMarkedBack : QColor(Qt::white));
}

void CLogDlg::OnGridClick() {
  const int row = Grid->Row();
  if (row < 1) return;
  Mark(row, !IsMarked(row));
}

void CLogDlg::OnMarkAll() {
  if (!CheckFineRight(DeleteRight)) return;
  AllMarked = !AllMarked;
  for (int row = 1; row < Grid->Rows(); ++row)
    if (!AllMarked || !IsMarked(row)) Mark(row, AllMarked);
}

void CLogDlg::OnDelete() {
  if (!CheckFineRight(DeleteRight)) return;
  WaitCursor cursor;
  std::vector<int32_t> ids;
  for (int row = 1; row < Grid->Rows(); ++row)
    if (IsMarked(row)) ids.push_back(static_cast<int32_t>(Grid->RowData(row)));
  if (ids.empty()) {
    Prompt("请选择要删除的记录!", MessageIcon::Warning);
  } else if (Prompt("您真的要删除这些记录吗?", MessageIcon::Question,
                    ui::MessageButtons::OkCancel) == ui::MessageResult::Ok) {
    if (auto loc = CreateServerObject<ILoc>("Rightsdesk.Loc", kLocFailed)) {
      loc->NewDelRecord(1, LogDeleteIds(ids));
      RunQuery();
    }
  }
  cursor.End();
  theApp.WriteOperationLog("执行删除操作日志操作", 1);
}

void CLogDlg::OnGridKeyDown(int key) {
  const CellStep step = LogGridStep(NavKeyOf(key), Grid->Row(), Grid->Col(), Grid->Rows(),
                                    Grid->Cols(), Grid->FixedRows(), Grid->FixedCols());
  if (!step.moves) return;
  Grid->SetRedraw(false);
  Grid->SetCurrent(step.row, step.col);
  Grid->SetRedraw(true);
}

bool CLogDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (NavKeyOf(key) != NavKey::Other) {
      OnGridKeyDown(key);
      return true;
    }
  }
  return SystemPanel::eventFilter(watched, event);
}

void CLogDlg::OnExport() {
  if (!CheckFineRight(ExportRight)) return;
  ExportGrid(this, *Grid, "操作日志", 1, 4);
}

void CLogDlg::OnPreview(int) {
  if (auto refusal = EditStateRefusal(theApp.EditState, true)) {
    Prompt(*refusal, MessageIcon::Warning);
    return;
  }
  Previewing = 1;
  if (!CheckFineRight(PrintRight)) {
    Previewing = 0;
    return;
  }
  OnPrint(1);
}

std::string CLogDlg::PrintLayoutPath() const {
  const int32_t ztId = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  return theApp.SoftPath + "/Pelmarix/SysParameter/" + std::to_string(ztId) + "/rizhi.sam";
}

void CLogDlg::OnPrint(int preview) {
  if (auto refusal = EditStateRefusal(theApp.EditState, false)) {
    Prompt(*refusal, MessageIcon::Warning);
    return;
  }
  const int32_t previewFlag = Previewing == 1 ? preview : 0;
  if (!CheckFineRight(PrintRight)) {
    Previewing = 0;
    return;
  }
  if (Grid->Rows() < 2) {
    Prompt("没有打印数据!", MessageIcon::Warning);
    Previewing = 0;
    return;
  }
  WaitingProgram waiting("装载数据");
  // Pressroom finds its page setups beside an empty layout file of the log's own.
  const std::string layout = PrintLayoutPath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(layout).parent_path(), ignored);
  if (!std::ofstream(layout, std::ios::trunc)) {
    waiting.End();
    Prompt(layout + "\nopen file failed.", MessageIcon::Warning);
    Previewing = 0;
    return;
  }
  std::vector<std::string> headings;
  for (int col = 0; col <= 4; ++col) headings.push_back(Grid->TextMatrix(0, col).toStdString());
  std::vector<std::vector<std::string>> rows = GridTexts(*Grid, 0, 4);
  rows.erase(rows.begin());
  const LogPrintTexts texts = LogPrintTextsOf(headings, rows);
  com::ObjectPtr show = com::CreateObject("Pressroom.Show");
  if (!show) {
    waiting.End();
    Prompt("创建中间层组件失败", MessageIcon::Error);
    Previewing = 0;
    return;
  }
  waiting.End();
  const int32_t ztId = theApp.SessionHostInfo ? theApp.SessionHostInfo->ztId : 0;
  try {
    show->Dispatch().Invoke(
        *show, "Print",
        {Variant::Text(layout + " -1"), Variant::Text("操作日志"), Variant::Text(texts.heads),
         Variant::Text(texts.body), Variant::Text(texts.widths), Variant::Text(""),
         Variant::Text(""), Variant::Text(""), Variant::Int(previewFlag), Variant::Int(ztId),
         Variant::Text(""), Variant::Text(""), Variant::Text(""), Variant::Text("")});
  } catch (const com::DispatchError&) {
    // A printing engine that offers no such call cannot print the log.
    Prompt("创建中间层组件失败", MessageIcon::Error);
  }
  Previewing = 0;
}

void CLogDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  PlaceList(*Grid, *Frame,
            {{QueryButton, 65}, {ConditionsButton, 135}, {MarkButton, 205}, {DeleteButton, 275}});
}

}  // namespace koval::client
