/*
 * Builds the cell-report window and turns clicks, menu choices and the client's numbered commands
 * into calls on the model or the spreadsheet control. A command that may change the document runs
 * on the model first, then Refresh copies the model's state back into the controls. The sheet
 * itself is replaced only when the model's revision differs from the one last shown, so edits in
 * the control survive any other refresh. Saving and exporting pass the control's own book to the
 * model, since that is where the operator's edits are.
 */
#include "addins/gridbook/CellReportDlg.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "addins/gridbook/SearchDlg.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/PartialDate.h"

namespace koval::gridbook {
namespace {

const QColor kBackground(240, 236, 240);

// The parent owns the label, so callers place it and keep no pointer.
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

// FetchFrame has to stay declared before FetchEdit and the two buttons in the class: members are
// initialised in declaration order, and those three take it as their parent.
CellReportDlg::CellReportDlg(QWidget* parent, CellReportState& state)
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
      model_(state) {
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  setAutoFillBackground(true);
  QFont dialogFont(QStringLiteral("宋体"));
  dialogFont.setPointSize(9);
  setFont(dialogFont);

  // The frame was created after the sheet and overlaps its whole area, so without this it would be
  // stacked above the sheet.
  SheetFrame->lower();
  LeftPicture->setFixedSize(CellReportLayout::kPictureWidth, CellReportLayout::kPictureHeight);
  RightPicture->setFixedSize(CellReportLayout::kPictureWidth, CellReportLayout::kPictureHeight);
  DateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  client::TakeTypedDates(*DateEdit);
  DateEdit->setAlignment(Qt::AlignRight);
  DateEdit->setEnabled(false);
  NumberEdit->setReadOnly(true);
  NumberEdit->setAlignment(Qt::AlignRight);
  // Lets only digits, or nothing at all, into the field; the length is not bounded here.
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
    // The command is captured by value because item refers to a list that is gone once the
    // constructor returns.
    connect(action, &QAction::triggered, this,
            [this, command = item.command] { OnPopupCommand(command); });
  }

  connect(SearchButton, &QPushButton::clicked, this, &CellReportDlg::OnSearch);
  connect(FindButton, &QPushButton::clicked, this, &CellReportDlg::OnFind);
  connect(Cell, &CCell::MouseRClick, this, &CellReportDlg::OnCellRightClick);
  // Only the operator's own changes arrive here, as Refresh blocks the signal while it sets the
  // date.
  connect(DateEdit, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { model_.SetDate(date); });

  PlaceFields();
  // The model starts at revision 0 and shownRevision_ at -1, so this first call always puts the
  // model's empty book into the control.
  Refresh();
}

void CellReportDlg::PlaceFields() {
  // The fields between the title band and the sheet's frame, as the template places them.
  StaticText(QStringLiteral("日期："), this)->setGeometry(20, 62, 40, 22);
  DateEdit->setGeometry(60, 60, 110, 24);
  StaticText(QStringLiteral("单号："), this)->setGeometry(190, 62, 40, 22);
  NumberEdit->setGeometry(230, 60, 90, 24);
  // Children of FetchFrame are placed relative to it: FetchEdit at y 10 inside a frame at y 50
  // lies at window y 60, level with the date and number fields.
  FetchFrame->setGeometry(340, 50, 330, 42);
  StaticText(QStringLiteral("指定张："), FetchFrame)->setGeometry(10, 12, 56, 22);
  FetchEdit->setGeometry(66, 10, 90, 24);
  SearchButton->setGeometry(166, 9, 70, 26);
  FindButton->setGeometry(246, 9, 70, 26);
}

// Only the parts that depend on the window's size move here; the left picture and the row of
// fields keep their places.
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
  // The white band is as high as the pictures, 50 pixels, and is painted anew at the current
  // width; the title's rectangle covers y 5 to 34 within it.
  painter.fillRect(QRect(0, 0, width(), LeftPicture->height()), Qt::white);
  painter.setFont(TitleFont());
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(model_.State().Title));
}

bool CellReportDlg::UseCellFun(int code) {
  bool done = true;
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
      done = Export();
      break;
    case 4:
      done = model_.ShowModel();
      break;
    case 5:
      // A save does not raise the model's revision, so Refresh leaves the sheet alone and the
      // modified mark has to be cleared here. After a failed save it stays set.
      done = model_.Save(Cell->Book());
      if (done) Cell->SetModified(false);
      break;
    case 6:
    case 7:
    case 8:
    case 9:
      // Codes 6 to 9 become the model's flags 0 to 3, so 8 asks for flag 2, the next document.
      done = model_.Move(code - 6);
      break;
    case 10:
      done = model_.Delete();
      break;
    default:
      break;
  }
  // Runs after failures too, because a command can change the model and still fail, as when a new
  // document gets no number.
  Refresh();
  return done;
}

bool CellReportDlg::ShowModel() {
  const bool shown = model_.ShowModel();
  Refresh();
  return shown;
}

void CellReportDlg::Refresh() {
  // Reloading only on a new revision keeps unsaved edits when a command fails or merely changes
  // the number or the lock.
  if (shownRevision_ != model_.Revision()) {
    Cell->SetBook(model_.Book());
    Cell->SetCurSheet(0);
    Cell->SetModified(false);
    shownRevision_ = model_.Revision();
  }
  Cell->SetEditLocked(model_.EditLocked());
  NumberEdit->setText(QString::fromStdString(model_.NumberText()));
  {
    // Without the blocker, setting the date would send dateChanged back into the model as if the
    // operator had entered it.
    const QSignalBlocker quiet(DateEdit);
    DateEdit->setDate(model_.Date());
  }
  DateEdit->setEnabled(model_.DateEnabled());
  update();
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

void CellReportDlg::OnSearch() {
  model_.Find(FetchEdit->text().toStdString());
  Refresh();
}

// Only fills in the number; the document is loaded when the operator then presses 搜索.
void CellReportDlg::OnFind() {
  SearchDlg list(model_.State().TableID, this);
  if (list.exec() == QDialog::Accepted) FetchEdit->setText(QString::number(list.SelectedNumber));
}

bool CellReportDlg::Export() {
  QFileDialog box(this, QStringLiteral("输出EXCEL文件"));
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setNameFilters({QStringLiteral("EXCEL文件(*.xls)"), QStringLiteral("所有文件(*.*)")});
  box.setDefaultSuffix(QStringLiteral("xls"));
  // Cancelling the box counts as not done, so command 3 then fails the client's call.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  return model_.Export(Cell->Book(), box.selectedFiles().first().toStdString());
}

}  // namespace koval::gridbook
