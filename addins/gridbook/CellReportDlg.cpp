#include "addins/gridbook/CellReportDlg.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "addins/gridbook/CGridbookApp.h"
#include "addins/gridbook/SearchDlg.h"
#include "client/shell/CXPButton.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "platform/text/Trim.h"

namespace koval::gridbook {
namespace {

using client::Prompt;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;

const QColor kBackground(240, 236, 240);

// What became of a save is told in a box captioned "提示!".
void SaveMessage(const std::string& text) {
  ui::ShowMessage("提示!", text, MessageIcon::Warning);
}

QLabel* StaticText(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

QFont TitleFont() {
  QFont font(QStringLiteral("楷体_GB2312"));
  font.setPixelSize(30);
  font.setWeight(QFont::DemiBold);
  font.setItalic(true);
  font.setStyleStrategy(QFont::PreferQuality);
  return font;
}

}  // namespace

CellReportDlg::CellReportDlg(QWidget* parent)
    : QWidget(parent),
      Cell(new CCell(this)),
      LeftPicture(new QLabel(this)),
      RightPicture(new QLabel(this)),
      SheetFrame(new QGroupBox(this)),
      DateEdit(new QDateEdit(QDate::currentDate(), this)),
      NumberEdit(new QLineEdit(this)),
      FetchFrame(new QGroupBox(this)),
      FetchEdit(new QLineEdit(FetchFrame)),
      SearchButton(new client::CXPButton(QStringLiteral("搜索"), FetchFrame)),
      FindButton(new client::CXPButton(QStringLiteral("查找"), FetchFrame)),
      PopupMenu(new QMenu(this)),
      tempDocument_(TempDocumentPath()) {
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  setAutoFillBackground(true);
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSize(9);
  setFont(dialogFont);

  SheetFrame->lower();
  LeftPicture->setFixedSize(CellReportLayout::kPictureWidth, CellReportLayout::kPictureHeight);
  RightPicture->setFixedSize(CellReportLayout::kPictureWidth, CellReportLayout::kPictureHeight);
  DateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateEdit->setAlignment(Qt::AlignRight);
  DateEdit->setEnabled(false);
  NumberEdit->setReadOnly(true);
  NumberEdit->setAlignment(Qt::AlignRight);
  FetchEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), FetchEdit));
  struct PopupItem {
    PopupCommand command;
    const char* text;
  };
  for (const PopupItem& item :
       {PopupItem{kPopupPrint, "打   印(&P)"}, PopupItem{kPopupPreview, "预   览(&R)"},
        PopupItem{kPopupRefresh, "刷   新(&Z)"}, PopupItem{kPopupShow, "显   示(&H)"},
        PopupItem{kPopupExport, "导   出(&I)"}}) {
    QAction* action = PopupMenu->addAction(QString::fromUtf8(item.text));
    connect(action, &QAction::triggered, this,
            [this, command = item.command] { OnPopupCommand(command); });
  }

  connect(SearchButton, &QPushButton::clicked, this, &CellReportDlg::OnSearch);
  connect(FindButton, &QPushButton::clicked, this, &CellReportDlg::OnFind);
  connect(Cell, &CCell::MouseRClick, this, &CellReportDlg::OnCellRightClick);

  PlaceFields();
}

void CellReportDlg::PlaceFields() {
  // The fields between the title band and the sheet's frame, as the template places them.
  StaticText(QStringLiteral("日期："), this)->setGeometry(20, 62, 40, 22);
  DateEdit->setGeometry(60, 60, 110, 24);
  StaticText(QStringLiteral("单号："), this)->setGeometry(190, 62, 40, 22);
  NumberEdit->setGeometry(230, 60, 90, 24);
  FetchFrame->setGeometry(340, 50, 330, 42);
  StaticText(QStringLiteral("指定张："), FetchFrame)->setGeometry(10, 12, 56, 22);
  FetchEdit->setGeometry(66, 10, 90, 24);
  SearchButton->setGeometry(166, 9, 70, 26);
  FindButton->setGeometry(246, 9, 70, 26);
}

void CellReportDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const CellReportLayout layout(size());
  Cell->setGeometry(layout.sheet);
  SheetFrame->setGeometry(layout.frame);
  RightPicture->setGeometry(layout.rightPicture);
}

void CellReportDlg::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, width(), LeftPicture->height()), Qt::white);
  painter.setFont(TitleFont());
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter | Qt::TextSingleLine, theApp.Title);
}

void CellReportDlg::UseCellFun(int code) {
  switch (code) {
    case 0:
      Cell->PrintSheet(true);
      break;
    case 1:
      Cell->PrintPreview(true);
      break;
    case 2:
      Cell->Redraw();
      break;
    case 3:
      Export();
      break;
    case 4:
      ShowModel();
      break;
    case 5:
      SaveDocument();
      theApp.AppFlag = kAppFlagSaved;
      break;
    case 6:
    case 7:
    case 8:
    case 9:
      Move(code - 6);
      break;
    case 10:
      DeleteDocument();
      break;
    default:
      break;
  }
}

void CellReportDlg::OnPopupCommand(int command) {
  switch (command) {
    case kPopupPrint:
      Cell->PrintSheet(true);
      break;
    case kPopupPreview:
      Cell->PrintPreview(true);
      break;
    case kPopupRefresh:
    case kPopupShow:
      Cell->Redraw();
      break;
    case kPopupExport:
      Export();
      break;
    default:
      break;
  }
}

void CellReportDlg::OnCellRightClick(int /*col*/, int /*row*/, bool) {
  PopupMenu->exec(QCursor::pos());
}

com::Ref<ICustomizeBill> CellReportDlg::Service() const {
  return client::CreateServerObject<ICustomizeBill>(
      "billcore.CustomizeBill", client::CreationFailure::Text("创建中间层组件失败"));
}

void CellReportDlg::RemoveTempDocument() const {
  if (!tempDocument_) return;
  std::error_code ec;
  std::filesystem::remove(*tempDocument_, ec);
}

void CellReportDlg::OpenTempDocument() {
  if (tempDocument_) Cell->OpenFile(QString::fromStdString(tempDocument_->string()), QString());
  Cell->SetCurSheet(0);
  Cell->SetModified(false);
  RemoveTempDocument();
}

bool CellReportDlg::LoadModel() {
  Variant model;
  {
    auto service = Service();
    if (!service) return false;
    model = service->BaseBill(theApp.TableID);
  }
  // A table without a model starts from an empty sheet rather than the last document shown.
  if (model.isString())
    OpenTempDocument();
  else
    Cell->SetBook(cellcontrol::CellBook());
  Cell->SetEditLocked(true);
  return true;
}

void CellReportDlg::ShowModel() {
  if (!LoadModel() || theApp.AppFlag != kAppFlagNewDocument) return;
  Cell->SetEditLocked(false);
  DateEdit->setEnabled(true);
  auto numbers = Service();
  if (!numbers) return;
  NumberEdit->setText(
      QString::fromStdString(DocumentNumberText(numbers->CreateNumber(theApp.TableID).asInt())));
}

void CellReportDlg::ShowFetched(const FetchedDocument& document) {
  OpenTempDocument();
  theApp.CurrentNumber = document.number;
  theApp.CurrentAuthor = document.author;
  NumberEdit->setText(QString::fromStdString(DocumentNumberText(document.number)));
  const QDate date = DocumentDate(document.date);
  if (date.isValid()) DateEdit->setDate(date);
  DateEdit->setEnabled(true);
  Cell->SetEditLocked(theApp.EmployeeID != theApp.CurrentAuthor);
}

void CellReportDlg::OnSearch() {
  const int32_t number = text::LeadingInt(FetchEdit->text().toStdString());
  auto service = Service();
  if (!service) return;
  const Variant answer = service->Bill(theApp.TableID, number, 4);
  if (std::optional<FetchedDocument> document = ParseBillAnswer(answer)) {
    ShowFetched(*document);
  } else if (answer.isInt()) {
    Prompt("无此单据!", MessageIcon::Warning);
  }
}

void CellReportDlg::Move(int flag) {
  auto service = Service();
  if (!service) return;
  const int32_t from = flag == 0 ? 0 : theApp.CurrentNumber;
  // No document that way: nothing changes, and nothing is said.
  if (auto document = ParseBillAnswer(service->Bill(theApp.TableID, from, flag)))
    ShowFetched(*document);
}

void CellReportDlg::OnFind() {
  SearchDlg list(theApp.TableID, this);
  if (list.exec() == QDialog::Accepted) FetchEdit->setText(QString::number(list.SelectedNumber));
}

std::optional<Variant> CellReportDlg::StoreSheet(
    const std::function<Variant(ICustomizeBill&)>& store) {
  auto service = Service();
  if (!service) return std::nullopt;
  if (tempDocument_) Cell->SaveFile(QString::fromStdString(tempDocument_->string()));
  Variant answer = store(*service);
  RemoveTempDocument();
  return answer;
}

void CellReportDlg::SaveDocument() {
  const std::string numberText = NumberEdit->text().toStdString();
  if (numberText.empty()) {
    Prompt("请新建单据!", MessageIcon::Warning);
    return;
  }
  const int32_t number = text::LeadingInt(numberText);
  bool exists = false;
  {
    auto check = Service();
    if (!check) return;
    exists = check->GetReturnCheckRecord(theApp.TableID, number).asInt() == 1;
  }
  if (exists)
    SaveOver(number);
  else
    SaveNew();
}

void CellReportDlg::SaveOver(int32_t number) {
  if (theApp.EmployeeID != theApp.CurrentAuthor) {
    Prompt("录入人与当前用户不相同!不能保存! ", MessageIcon::Warning);
    return;
  }
  if (Prompt("此号单已存在真的覆盖吗?", MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return;
  const std::string date = DocumentDateText(DateEdit->date());
  const std::optional<Variant> answer = StoreSheet([&](ICustomizeBill& service) {
    return service.UpdateSave(theApp.TableID, date, theApp.EmployeeID, number);
  });
  if (!answer) return;
  if (!answer->isInt()) {
    SaveMessage("保存失败!");
    return;
  }
  SaveMessage("保存成功!");
  theApp.AppFlag = kAppFlagSaved;
}

void CellReportDlg::SaveNew() {
  if (Prompt("真的保存这张单据吗?", MessageIcon::Question, MessageButtons::YesNo) !=
      MessageResult::Yes)
    return;
  const std::string date = DocumentDateText(DateEdit->date());
  const std::optional<Variant> answer = StoreSheet([&](ICustomizeBill& service) {
    return service.Save(theApp.TableID, date, theApp.EmployeeID);
  });
  if (!answer) return;
  const std::optional<SavedDocument> saved = ParseSaveAnswer(*answer);
  if (!saved) {
    SaveMessage("保存失败!");
    return;
  }
  // The service numbers a new document when it stores it, which may differ from the one shown.
  theApp.CurrentNumber = saved->number;
  theApp.CurrentAuthor = saved->author;
  NumberEdit->setText(QString::fromStdString(DocumentNumberText(saved->number)));
  SaveMessage("保存成功!");
  theApp.AppFlag = kAppFlagSaved;
}

void CellReportDlg::DeleteDocument() {
  const std::string numberText = NumberEdit->text().toStdString();
  if (numberText.empty()) return;
  if (theApp.EmployeeID != theApp.CurrentAuthor) {
    Prompt("录入人与当前用户不相同!不能删除! ", MessageIcon::Warning);
    return;
  }
  if (Prompt("您真的要删除此单据吗?", MessageIcon::Question, MessageButtons::OkCancel) !=
      MessageResult::Ok)
    return;
  {
    auto service = Service();
    if (!service) return;
    // A delete that failed (the service has said why) leaves the document on screen.
    if (!service->DeleteBill(theApp.TableID, text::LeadingInt(numberText)).isInt()) return;
  }
  NumberEdit->clear();
  LoadModel();
  theApp.CurrentNumber = 0;
}

void CellReportDlg::Export() {
  QFileDialog box(this, QStringLiteral("输出EXCEL文件"));
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setNameFilters({QStringLiteral("EXCEL文件(*.xls)"), QStringLiteral("所有文件(*.*)")});
  box.setDefaultSuffix(QStringLiteral("xls"));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return;
  if (Cell->ExportExcelFile(box.selectedFiles().first(), 0) != 0)
    Prompt("保存为EXCEL文件成功", MessageIcon::Warning);
  else
    Prompt("保存为EXCEL文件失败", MessageIcon::Warning);
}

}  // namespace koval::gridbook
