/*
 * Edits a set of font and colour values through lists and check boxes. OnInitDialog fills the
 * controls and leaves no option chosen; picking an option sets m_nOption, and from then on each
 * handler writes the operator's choice straight into m_values at that index and redraws the sample
 * from it. ShowEntry goes the other way, from m_values to the controls, and must not set off the
 * handlers while it does so. The grid lines option has a colour but no font, so it takes its own
 * path through OnSelectOption and OnSelectColour.
 */
#include "print/CPropertyPage4.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "client/widgets/FieldLabel.h"
#include "print/CColorComboBox.h"
#include "print/CColorStatic.h"
#include "print/CEnumFonts.h"
#include "print/DeviceContext.h"
#include "print/DialogLook.h"
#include "print/FontFaces.h"
#include "print/FontPageRules.h"

namespace koval::pressroom {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

QListWidget* OpenList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// A list of short entries is no wider than they are with its scroll bar, so the page leaves its
// room to the font names and stays within a small screen.
void FitWidthToEntries(QListWidget& list) {
  // The hint measures the entries already in the list, so call this after filling it. With entries
  // 60 pixels wide, a frame of 1 and a scroll bar of 15, the limit is 60 + 2 + 15 + 8 = 85.
  list.setMaximumWidth(list.sizeHintForColumn(0) + 2 * list.frameWidth() +
                       list.verticalScrollBar()->sizeHint().width() + 8);
}

// An index of -1 means no row: the current row is dropped and the highlight is cleared as well.
// Unless the caller blocks the list's signals, a changed row reaches the page's handler just as a
// click does.
void Select(QListWidget& list, int index) {
  list.setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  if (index < 0) list.clearSelection();
}

}  // namespace

// The controls must exist before they are connected: ConnectControls uses the list pointers and
// finds the check boxes through controls_, which BuildControls fills.
CPropertyPage4::CPropertyPage4() {
  SetPressroomLook(*this);
  BuildControls();
  ConnectControls();
}

CPropertyPage4::~CPropertyPage4() = default;

void CPropertyPage4::BuildControls() {
  option_ = OpenList(this);
  for (const char* option : FontPageRules::kOptions) option_->addItem(QString::fromUtf8(option));
  family_ = OpenList(this);
  style_ = OpenList(this);
  for (const char* style : FontPageRules::kStyles) style_->addItem(QString::fromUtf8(style));
  size_ = OpenList(this);
  for (int size : FontPageRules::kSizes) size_->addItem(QString::number(size));
  // Only these two are narrowed, and only now that their entries are in. The font names arrive
  // later, in OnInitDialog.
  for (QListWidget* list : {option_, size_}) FitWidthToEntries(*list);
  auto* strikeOut = new QCheckBox(QStringLiteral("加删除线(&D)"), this);
  auto* underline = new QCheckBox(QStringLiteral("加下划线(&U)"), this);
  colour_ = new CColorComboBox(this);
  sample_ = new CColorStatic(this);
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setFrameShape(QFrame::Box);
  sample_->setAutoFillBackground(true);
  // The map only finds controls by id; the widgets belong to their Qt parents.
  controls_ = {{kOption, option_},      {kFamily, family_}, {kStyle, style_},
               {kSize, size_},          {kColour, colour_}, {kStrikeOut, strikeOut},
               {kUnderline, underline}, {kSample, sample_}};

  auto* grid = new QGridLayout;
  const std::pair<const char*, QWidget*> lists[] = {{"选项(&O):", option_},
                                                    {"字体(&F):", family_},
                                                    {"字体样式(&Y):", style_},
                                                    {"大小(&S):", size_}};
  int column = 0;
  for (const auto& [caption, list] : lists) {
    // The label's shortcut leads to its list ("选项(&O):" shows as 选项(O) with O underlined),
    // and a reader hears the list by it.
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(list);
    client::NameByCaption(*list, *label);
    grid->addWidget(label, 0, column);
    // The column advances only after the list is placed, so a label and its list share a column:
    // the first pair takes column 0, the fourth column 3.
    grid->addWidget(list, 1, column++);
  }
  auto* special = new QGroupBox(QStringLiteral("特殊风格"), this);
  auto* specialLayout = new QVBoxLayout(special);
  specialLayout->addWidget(strikeOut);
  specialLayout->addWidget(underline);
  auto* colourLabel = new QLabel(QStringLiteral("颜色:"), special);
  // The swatches have no text a reader could fall back on.
  client::NameByCaption(*colour_, *colourLabel);
  specialLayout->addWidget(colourLabel);
  specialLayout->addWidget(colour_);
  auto* preview = new QGroupBox(QStringLiteral("预览字体"), this);
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->addWidget(sample_);
  // Each box spans two of the four list columns: the marks and colour lie under columns 0 and 1,
  // the preview under 2 and 3.
  grid->addWidget(special, 2, 0, 1, 2);
  grid->addWidget(preview, 2, 2, 1, 2);
  setLayout(grid);
}

void CPropertyPage4::ConnectControls() {
  connect(option_, &QListWidget::currentRowChanged, this, &CPropertyPage4::OnSelectOption);
  connect(family_, &QListWidget::currentRowChanged, this, &CPropertyPage4::OnSelectFamily);
  connect(style_, &QListWidget::currentRowChanged, this, &CPropertyPage4::OnSelectStyle);
  connect(size_, &QListWidget::currentRowChanged, this, &CPropertyPage4::OnSelectSize);
  // Activated and clicked come only from the operator, not from setCurrentIndex or setChecked, so
  // ShowEntry can set the colour and the marks without blocking them. The lists' currentRowChanged
  // also fires on changes made by code.
  connect(colour_, &QComboBox::activated, this, &CPropertyPage4::OnSelectColour);
  connect(static_cast<QCheckBox*>(Control(kStrikeOut)), &QCheckBox::clicked, this,
          &CPropertyPage4::OnStrikeOut);
  connect(static_cast<QCheckBox*>(Control(kUnderline)), &QCheckBox::clicked, this,
          &CPropertyPage4::OnUnderline);
}

QWidget* CPropertyPage4::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

int CPropertyPage4::ScreenDpiY() const {
  return logicalDpiY();
}

void CPropertyPage4::OnInitDialog() {
  {
    // The names are copied while the enumeration object is alive; families_ is the page's own
    // list, and its order is the row order of the family list.
    CEnumFonts enumerated;
    families_.clear();
    for (const LogFont& family : FontFamilies) families_.push_back(family.FaceName());
  }
  // Clearing the list can change its current row. On a second opening m_nOption may still hold the
  // last choice, and the handler would then write a face into that entry.
  const QSignalBlocker quiet(family_);
  family_->clear();
  for (const std::string& family : families_) family_->addItem(QString::fromStdString(family));
  colour_->clear();
  // Row i stands for kColourTable[i], which is how OnSelectColour turns a row back into a colour.
  for (int i = 0; i < CColorComboBox::kColourCount; ++i) colour_->addItem(QString());
  // Reset before the first entry is shown: the controls then display entry 0 although no option is
  // chosen, and the handlers store nothing until the operator picks one.
  m_nOption = -1;
  ShowEntry(0);
  Select(*option_, -1);
  sample_->SetBkColor(kWhite);
  QPalette palette = sample_->palette();
  palette.setColor(QPalette::Window, Qt::white);
  sample_->setPalette(palette);
  sample_->clear();
}

// There is nothing to transfer or refuse here, since the handlers have already put each choice
// into m_values.
bool CPropertyPage4::UpdateData(bool) {
  return true;
}

void CPropertyPage4::ShowEntry(int entry) {
  const LogFont& font = m_values.fonts[entry];
  // These lists report changes made by code too. Unblocked, showing an entry would write the shown
  // rows back into the chosen font, and a substitute family would replace the stored face.
  const QSignalBlocker quietFamily(family_), quietStyle(style_), quietSize(size_);
  // A face that is not installed shows the family that draws it; the entry keeps its own face
  // until the operator picks another.
  Select(*family_, families_.empty()
                       ? -1
                       : FontPageRules::FamilyIndex(families_, font.FaceName(),
                                                    FontFaces::Resolved(font).toStdString()));
  // The style and size rows are derived from the font itself. Should a rule give -1, the list
  // shows no selection and the stored font stays as it is.
  Select(*style_, FontPageRules::StyleIndex(font));
  Select(*size_, FontPageRules::SizeIndex(font, ScreenDpiY()));
  colour_->setCurrentIndex(CColorComboBox::IndexOfColour(m_values.colours[entry]));
  static_cast<QCheckBox*>(Control(kUnderline))->setChecked(font.underline != 0);
  static_cast<QCheckBox*>(Control(kStrikeOut))->setChecked(font.strikeOut != 0);
}

void CPropertyPage4::ShowSample() {
  if (!EntryChosen()) return;
  sample_->setFont(DeviceContext::ToQFont(m_values.fonts[m_nOption]));
  sample_->SetTextColor(m_values.colours[m_nOption]);
  sample_->setText(QString::fromUtf8(kSampleText));
  sample_->update();
}

// The row doubles as the index into fonts and colours, so the text options must keep the order of
// the entries. A row of -1, sent when the selection is dropped, leaves m_nOption alone.
void CPropertyPage4::OnSelectOption(int index) {
  if (index < 0) return;
  m_nOption = index;
  const bool font = index != FontPageRules::kGridLinesOption;
  for (int id : {kFamily, kStyle, kSize, kStrikeOut, kUnderline, kSample})
    Control(id)->setEnabled(font);
  // The grid lines have no entry in fonts, so ShowEntry must not be reached with this index; only
  // the colour is shown.
  if (!font) {
    colour_->setCurrentIndex(CColorComboBox::IndexOfColour(m_values.gridColour));
    return;
  }
  ShowEntry(index);
  ShowSample();
}

void CPropertyPage4::OnSelectFamily(int index) {
  // The row is checked against families_ because it indexes that vector directly; -1 means that no
  // row is current.
  if (!EntryChosen() || index < 0 || index >= static_cast<int>(families_.size())) return;
  m_values.fonts[m_nOption].SetFaceName(families_[index]);
  ShowSample();
}

void CPropertyPage4::OnSelectStyle(int index) {
  if (!EntryChosen()) return;
  FontPageRules::ApplyStyle(m_values.fonts[m_nOption], index);
  ShowSample();
}

void CPropertyPage4::OnSelectSize(int index) {
  if (!EntryChosen()) return;
  // The same screen resolution serves here and in ShowEntry, so a size is stored and looked up on
  // one scale.
  FontPageRules::ApplySize(m_values.fonts[m_nOption], index, ScreenDpiY());
  ShowSample();
}

void CPropertyPage4::OnSelectColour(int index) {
  if (index < 0 || index >= CColorComboBox::kColourCount) return;
  const uint32_t colour = CColorComboBox::kColourTable[index].colourRef;
  // EntryChosen is false for the grid lines, so their colour is stored before that test and the
  // function then ends without touching the sample. With m_nOption at -1 neither colour is stored.
  if (m_nOption == FontPageRules::kGridLinesOption) m_values.gridColour = colour;
  if (!EntryChosen()) return;
  m_values.colours[m_nOption] = colour;
  ShowSample();
}

void CPropertyPage4::OnStrikeOut() {
  if (!EntryChosen()) return;
  LogFont& font = m_values.fonts[m_nOption];
  // The stored flag is flipped rather than the box read, then the box is set from the flag so that
  // both agree: a stored 0 becomes 1 and the box is ticked. Setting the box does not call this
  // handler again.
  font.strikeOut = font.strikeOut ? 0 : 1;
  static_cast<QCheckBox*>(Control(kStrikeOut))->setChecked(font.strikeOut != 0);
  ShowSample();
}

void CPropertyPage4::OnUnderline() {
  if (!EntryChosen()) return;
  LogFont& font = m_values.fonts[m_nOption];
  font.underline = font.underline ? 0 : 1;
  static_cast<QCheckBox*>(Control(kUnderline))->setChecked(font.underline != 0);
  ShowSample();
}

}  // namespace koval::pressroom
