#include "client/admin/CDATABASEDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <ctime>
#include <filesystem>

#include "client/admin/AdminGrid.h"
#include "client/admin/BackupFiles.h"
#include "client/admin/CDATABEIFENDlg.h"
#include "client/admin/CDelBillFilterDlg.h"
#include "client/admin/FineRight.h"
#include "client/admin/WaitCursor.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/vaultkeep/IDatabase.h"
#include "server/base/ConnectData.h"
#include "server/base/IDeleteTable.h"

namespace koval::client {
namespace {

using ui::FlexGrid;
using ui::MessageIcon;

constexpr int32_t kBackupFunction = 10002;
constexpr int kNameColumn = 2;
constexpr int kFileColumn = 3;
constexpr int kDatabaseColumn = 4;

ModuleWindowRegistration registration(SystemWindow::Backup,
                                      [](QWidget* parent) { return new CDATABASEDlg(parent); });

const HostInfoRecord& Login() {
  static const HostInfoRecord none;
  return theApp.SessionHostInfo ? *theApp.SessionHostInfo : none;
}

}  // namespace

CDATABASEDlg::CDATABASEDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("数据备份"), parent),
      Grid(new CTamselGrid(this)),
      CreateButton(new CXPButton(QStringLiteral("创建备份(&C)"), this)),
      RestoreButton(new CXPButton(QStringLiteral("恢复备份(&R)"), this)),
      DeleteButton(new CXPButton(QStringLiteral("删除备份(&D)"), this)),
      ClearButton(new CXPButton(QStringLiteral("清除单据(&L)"), this)),
      RestoreFileButton(new CXPButton(QStringLiteral("从文件恢复(&K)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&X)"), this)),
      Frame(new QGroupBox(QStringLiteral("备份列表"), this)),
      Note(MakeNote(QStringLiteral("请注意:本功能只能在服务器端操作成功！"))) {
  Frame->lower();
  RefreshButton->hide();
  connect(CreateButton, &QPushButton::clicked, this, &CDATABASEDlg::OnCreateBackup);
  connect(RestoreButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRestoreBackup);
  connect(DeleteButton, &QPushButton::clicked, this, &CDATABASEDlg::OnDeleteBackup);
  connect(ClearButton, &QPushButton::clicked, this, &CDATABASEDlg::OnClearBills);
  connect(RestoreFileButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRestoreFromFile);
  connect(RefreshButton, &QPushButton::clicked, this, &CDATABASEDlg::OnRefresh);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnSelChange(); });
  OnInitDialog();
}

bool CDATABASEDlg::HandleCommand(int commandId) {
  if (PanelCommandOf(commandId) != PanelCommand::Refresh) return false;
  OnRefresh();
  return true;
}

void CDATABASEDlg::OnInitDialog() {
  SetClientToolTip(DeleteButton, QStringLiteral("删除备份"), QStringLiteral("删除一个已有备份"));
  SetClientToolTip(CreateButton, QStringLiteral("创建备份"), QStringLiteral("创建一个数据库备份"));
  SetClientToolTip(RestoreButton, QStringLiteral("恢复备份"), QStringLiteral("恢复备份"));
  SetClientToolTip(ClearButton, QStringLiteral("清除单据"),
                   QStringLiteral("清除当前账套内所有单据"));
  SetClientToolTip(RestoreFileButton, QStringLiteral("从文件恢复"),
                   QStringLiteral("从备份文件恢复账套"));
  CurRow = 0;
  FillGrid();
  LoadList();
  ReadFineRights(kBackupFunction, {{"创建备份", &CreateRight},
                                   {"恢复备份", &RestoreRight},
                                   {"删除备份", &DeleteRight},
                                   {"清除单据", &ClearRight}});
}

void CDATABASEDlg::FillGrid() {
  SetUpGrid(*Grid, {{"", 300},
                    {"备份编码", 1050},
                    {"账套名称", 1800, FlexGrid::Align::Left},
                    {"备份地址", 2100, FlexGrid::Align::Left},
                    {"数据库名称", 1500},
                    {"备份时间", 2100}});
}

void CDATABASEDlg::LoadList() {
  const QSignalBlocker quiet(Grid);
  Grid->SetRows(1);
  // A reloaded list may hold other backups where the chosen row was: the choice is made again.
  CurRow = 0;
  auto database = CreateServerObject<IDatabase>("vaultkeep.Database");
  if (!database) return;
  const Variant answer = database->Fillbill(theApp.HostID);
  if (auto backups = answer.isString() ? PackedGrid::FromVariant(answer) : std::nullopt)
    for (int r = 0; r < backups->Rows(); ++r) {
      AddBackupRow(r + 1, backups->CellString(r, 2), backups->CellString(r, 3),
                   backups->CellString(r, 5), backups->CellString(r, 4),
                   text::LeadingInt(backups->Cell(r, 0)));
    }
  SetRowHeights(*Grid);
  Grid->setCurrentCell(-1, -1);
}

void CDATABASEDlg::AddBackupRow(int number, const std::string& setName, const std::string& file,
                                const std::string& databaseName, const std::string& time,
                                int32_t id) {
  const int row = Grid->Rows();
  Grid->AddItem(QStringLiteral("\t%1\t%2\t%3\t%4\t%5")
                    .arg(number)
                    .arg(QString::fromStdString(setName), QString::fromStdString(file),
                         QString::fromStdString(databaseName), QString::fromStdString(time)),
                row);
  Grid->SetRowData(row, id);
  Grid->SetRowHeight(row, Twips(300));
}

void CDATABASEDlg::OnRefresh() {
  LoadList();
}

void CDATABASEDlg::OnSelChange() {
  CurRow = std::max(0, Grid->Row());
  RowCount = Grid->Rows();
  CurCol = std::max(0, Grid->Col());
  MoveMarker(*Grid, CurRow);
}

int CDATABASEDlg::ChosenRow() const {
  return CurRow >= 1 && CurRow < Grid->Rows() ? CurRow : 0;
}

std::string CDATABASEDlg::CurrentDatabase() const {
  return server::AccountSetDatabaseName(Login().ztId);
}

void CDATABASEDlg::OnCreateBackup() {
  if (!CheckFineRight(CreateRight)) return;
  CDATABEIFENDlg path(this);
  path.Mode = 0;
  if (path.exec() != QDialog::Accepted) return;
  WaitCursor cursor;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string time = BackupTimeText(local);
  const std::string file = BackupFileOf(path.ChosenPath);
  const std::string databaseName = CurrentDatabase();
  const int number = Grid->Rows();
  AddBackupRow(number, Login().ztName, file, databaseName, time, 0);
  auto database = CreateServerObject<IDatabase>("vaultkeep.Database", CreationFailure::Silent());
  if (!database) {
    cursor.End();
    TellCreationFailed({});
    return;
  }
  // The service says nothing back; a backup that was made is a new file at the path.
  const std::optional<FileIdentity> before = IdentityOf(file);
  database->data(theApp.HostID, databaseName, file, BackupFileName(file));
  if (!BackupWritten(before, file)) {
    cursor.End();
    Prompt("创建备份失败!", MessageIcon::Error);
    LoadList();
    return;
  }
  database->SaveData(theApp.HostID, number, Login().ztName, file, time, databaseName);
  cursor.End();
  Prompt("创建备份成功!", MessageIcon::Warning);
  LoadList();
  theApp.WriteOperationLog("执行创建备份操作", 1);
}

void CDATABASEDlg::Restore(WaitCursor& cursor, const std::string& databaseName,
                           const std::string& file, const std::string& dataName,
                           const std::string& logText) {
  auto database = CreateServerObject<IDatabase>("vaultkeep.Database", CreationFailure::Silent());
  if (!database) {
    cursor.End();
    TellCreationFailed({});
    return;
  }
  if (!std::filesystem::is_regular_file(file)) {
    cursor.End();
    Prompt("备份文件不存在或被移动，恢复失败!", MessageIcon::Warning);
    return;
  }
  database->RestoreData(theApp.HostID, databaseName, file, dataName);
  cursor.End();
  Prompt("恢复成功!请立即重新登录软件!", MessageIcon::Warning);
  theApp.WriteOperationLog(logText, 1);
}

void CDATABASEDlg::OnRestoreBackup() {
  if (!CheckFineRight(RestoreRight)) return;
  WaitCursor cursor;
  const int row = ChosenRow();
  if (row == 0) {
    cursor.End();
    Prompt("请选择所要恢复的备份", MessageIcon::Warning);
    return;
  }
  Restore(cursor, Grid->TextMatrix(row, kDatabaseColumn).toStdString(),
          Grid->TextMatrix(row, kFileColumn).toStdString(),
          Grid->TextMatrix(row, kNameColumn).toStdString(), "执行恢复备份操作");
}

void CDATABASEDlg::OnRestoreFromFile() {
  if (!CheckFineRight(RestoreRight)) return;
  CDATABEIFENDlg path(this);
  path.Mode = 1;
  if (path.exec() != QDialog::Accepted) return;
  WaitCursor cursor;
  Restore(cursor, CurrentDatabase(), path.ChosenPath, BackupFileName(path.ChosenPath),
          "执行从指定文件恢复账套操作");
}

void CDATABASEDlg::OnDeleteBackup() {
  if (!CheckFineRight(DeleteRight)) return;
  const int row = ChosenRow();
  if (row == 0) return;
  if (Prompt("您真的要删除此备份吗?", MessageIcon::Question, ui::MessageButtons::YesNo) !=
      ui::MessageResult::Yes)
    return;
  const std::string file = Grid->TextMatrix(row, kFileColumn).toStdString();
  std::error_code failed;
  if (std::filesystem::exists(file) && !std::filesystem::remove(file, failed)) {
    // A file that stays on the disk keeps its place in the catalogue.
    Prompt("备份文件无法删除!", MessageIcon::Error);
    return;
  }
  WaitCursor cursor;
  auto database = CreateServerObject<IDatabase>("vaultkeep.Database", CreationFailure::Silent());
  if (!database) {
    cursor.End();
    TellCreationFailed({});
    return;
  }
  const auto id = static_cast<int32_t>(Grid->RowData(row));
  RemoveGridRow(*Grid, row);
  // The grid moves its current cell while the row leaves, before the rows are renumbered.
  OnSelChange();
  database->Delete(theApp.HostID, id);
  theApp.WriteOperationLog("执行删除备份操作", 1);
}

void CDATABASEDlg::OnClearBills() {
  if (!CheckFineRight(ClearRight)) return;
  CDelBillFilterDlg conditions(this);
  if (conditions.exec() != QDialog::Accepted) return;
  if (Prompt("此操作将删除当前账套内指定的单据内容(不包含基本数据),\r\n"
             " 一旦执行该操作将不可恢复,请提前做好备份!是否继续?",
             MessageIcon::Question, ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  WaitingProgram waiting("删除单据");
  WaitCursor cursor;
  auto deleter =
      CreateServerObject<IDeleteTable>("billcore.DeleteTable", CreationFailure::Silent());
  if (!deleter) {
    cursor.End();
    waiting.End();
    TellCreationFailed({});
    return;
  }
  const BillClearRequest& r = conditions.Request;
  const Variant answer =
      r.mode == 1 ? deleter->DelFilterBillData(r.billTypeId, r.numberRangeFlag, r.fromNumber,
                                               r.toNumber, r.dateRangeFlag, r.fromDate, r.toDate)
                  : deleter->DelBillData();
  waiting.End();
  if (answer.isInt()) {
    Prompt("删除数据成功!请重新登录!", MessageIcon::Warning);
    theApp.WriteOperationLog("执行删除账套单据内容操作", 1);
  } else {
    Prompt("删除数据失败!", MessageIcon::Error);
  }
}

void CDATABASEDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  const QRect frame = PlaceList(*Grid, *Frame,
                                {{CreateButton, 65},
                                 {RestoreButton, 135},
                                 {DeleteButton, 205},
                                 {ClearButton, 275},
                                 {RestoreFileButton, 345}});
  Note->setGeometry(frame.left(), frame.bottom() + 10, frame.width(), 15);
}

}  // namespace koval::client
