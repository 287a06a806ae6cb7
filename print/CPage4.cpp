/*
 * Shows three rows of combo boxes, each choosing a label by its index, around a disabled picture
 * of the table. kRows ties the control ids of a row to its member of m_values, and lists_ holds
 * the boxes row after row. m_values.labels must be filled before OnInitDialog, which fills the
 * boxes and then calls UpdateData to select the stored indexes; UpdateData(true) reads them back.
 */
#include "print/CPage4.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/qt/FlexGrid.h"
#include "print/DeviceContext.h"
#include "print/DialogLook.h"
#include "print/TipMarkup.h"

namespace koval::pressroom {

// The order matters: the constructor's gridRows and rowNames and the layout of lists_ all follow
// it.
const std::array<CPage4::RowBinding, 3> CPage4::kRows = {{
    {&CPage4::kFirstRowIds, &NotePositionValues::firstRow},
    {&CPage4::kSecondRowIds, &NotePositionValues::secondRow},
    {&CPage4::kBottomRowIds, &NotePositionValues::bottomRow},
}};

// Keeps a reference to the job, which must outlive the page.
CPage4::CPage4(const PrintJob& job) : job_(job) {
  SetPressroomLook(*this);
  band_ = new QLabel(this);
  band_->setFixedHeight(40);
  band_->hide();
  auto* grid = new QGridLayout(this);
  grid->setRowMinimumHeight(0, 40);
  auto* table = new QGroupBox(this);
  auto* picture = new ui::FlexGrid(table);
  // A picture of the table between the places, for the eye only: no stop for the keyboard.
  picture->setEnabled(false);
  picture->setFocusPolicy(Qt::NoFocus);
  (new QGridLayout(table))->addWidget(picture);
  const int gridRows[] = {1, 2, 4};  // the table's picture sits between the rows above and below
  // A reader hears each place by its row and its number along it, not by the item it holds.
  const char* const rowNames[] = {"表上第一行", "表上第二行", "表下"};
  for (size_t r = 0; r < kRows.size(); ++r) {
    for (int i = 0; i < NotePositionValues::kPlaces; ++i) {
      auto* list = new QComboBox(this);
      list->setAccessibleName(
          QStringLiteral("%1 第%2处").arg(QString::fromUtf8(rowNames[r])).arg(i + 1));
      lists_[r * NotePositionValues::kPlaces + i] = list;
      grid->addWidget(list, gridRows[r], i);
    }
  }
  grid->addWidget(table, 3, 0, 1, NotePositionValues::kPlaces);
  apply_ = new QPushButton(QStringLiteral("应用"), this);
  SetButtonTip(apply_, QStringLiteral("保存设置"), QStringLiteral("保存设置"));
  grid->addWidget(apply_, 1, NotePositionValues::kPlaces, 4, 1);
  connect(apply_, &QPushButton::clicked, this, &CPage4::OnApply);
}

// Finds a box by control id: 14023 is the third of the second row, so 1 * 5 + 2 gives lists_[7].
// An unknown id gives nullptr.
QComboBox* CPage4::List(int id) const {
  for (size_t r = 0; r < kRows.size(); ++r)
    for (int i = 0; i < NotePositionValues::kPlaces; ++i)
      if ((*kRows[r].ids)[i] == id) return lists_[r * NotePositionValues::kPlaces + i];
  return nullptr;
}

void CPage4::OnInitDialog() {
  const bool multiHead = !job_.MulHeadText.empty();
  // Hidden boxes still take part in UpdateData, so the second row's values survive a print without
  // multiple heads.
  for (int id : kSecondRowIds) List(id)->setVisible(multiHead);
  for (QComboBox* list : lists_) {
    // Clearing first keeps a repeated call from doubling the labels.
    list->clear();
    for (const std::string& label : m_values.labels) list->addItem(QString::fromStdString(label));
  }
  UpdateData(false);
}

// A stored index outside the list shows as no choice, and saving then writes it back as -1.
bool CPage4::UpdateData(bool save) {
  for (const RowBinding& binding : kRows) {
    NotePositionValues::Row& values = m_values.*binding.row;
    for (int i = 0; i < NotePositionValues::kPlaces; ++i) {
      QComboBox* list = List((*binding.ids)[i]);
      if (save)
        values[i] = list->currentIndex();
      else
        list->setCurrentIndex(values[i] >= 0 && values[i] < list->count() ? values[i] : -1);
    }
  }
  return true;
}

// Only marks the places as in use; the choices themselves are read by UpdateData(true).
void CPage4::OnApply() {
  m_values.inUse = 1;
}

void CPage4::paintEvent(QPaintEvent* event) {
  SheetPage::paintEvent(event);
  QPainter painter(this);
  // The hidden band_ only lends its height, 40, which matches the minimum of the empty top grid
  // row.
  painter.fillRect(0, 0, width(), band_->height(), QColor(90, 90, 90));
  LogFont title;
  title.height = -30;
  title.weight = 400;
  title.italic = 1;
  title.charSet = 134;
  title.SetFaceName("楷体_GB2312");
  painter.setFont(DeviceContext::ToQFont(title));
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(m_values.title));
}

}  // namespace koval::pressroom
