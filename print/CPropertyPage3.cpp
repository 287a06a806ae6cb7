/*
 * Edits the note lines of a print job in a grid and moves them between the grid and a note file,
 * whose path comes from the install folder, the job's account set and its title. OnInitDialog
 * finds the folder first, since listing and loading depend on it. Row 0 of the grid is the heading
 * and column 0 holds the marker of the current row. One in-place editor serves the cells; its text
 * reaches the grid on commit, so saving commits it first. Rows are built with the grid's signals
 * blocked, because a change of the current cell runs OnSelectCell, which opens the editor.
 */
#include "print/CPropertyPage3.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "client/widgets/FieldLabel.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/qt/FlexGrid.h"
#include "print/DialogLook.h"
#include "print/NoteFile.h"
#include "print/NoteGridRules.h"
#include "print/TipMarkup.h"

namespace koval::pressroom {
namespace {

namespace fs = std::filesystem;

// Widths are in twips, 1440 to the inch, and are turned into pixels by the screen's resolution: at
// 96 dots per inch 2550 twips give 2550 * 96 / 1440 = 170 pixels.
struct GridColumn {
  const char* caption;
  int twips;
};

constexpr GridColumn kColumns[] = {
    {"", 300}, {"序号", 450}, {"辅助信息内容", 2550}, {"位置", 900}, {"是否显示", 900}};
constexpr int kRowTwips = 300;
constexpr const char* kMarker = "★";

using client::CellEditor;
using client::EditorEvent;
using client::InPlaceEditor;

struct ButtonText {
  int id;
  const char* caption;
  const char* title;
  const char* description;
};

constexpr ButtonText kButtons[] = {
    {CPropertyPage3::kAdd, "增加(&A)", "增加", "增加附加注释信息"},
    {CPropertyPage3::kDelete, "删除(&D)", "删除", "删除附加注释信息"},
    {CPropertyPage3::kSave, "保存设置(&S)", "保存设置", "保存附加注释信息"},
    {CPropertyPage3::kImport, "确认引入(&I)", "确认引入", "确认引入附加注释信息"},
};

void Tell(const char* text) {
  ui::ShowMessage("提示", text, ui::MessageIcon::Warning);
}

}  // namespace

CPropertyPage3::CPropertyPage3(const PrintJob& job) : job_(job) {
  SetPressroomLook(*this);
  BuildControls();
  ConnectControls();
}

CPropertyPage3::~CPropertyPage3() = default;

void CPropertyPage3::BuildControls() {
  grid_ = new ui::FlexGrid(this);
  // The editor calls back into the page: commit writes the text into the grid, go moves on after a
  // key, and editable asks the same rule OpenEditor uses, so both agree on which cells can be
  // edited.
  editor_ = std::make_unique<InPlaceEditor>(
      *grid_,
      InPlaceEditor::Owner{
          .commit = [this](const InPlaceEditor::Typed& typed) { return CloseEditor(typed); },
          .go = [this](EditorEvent event) { Step(client::QtKeyOf(event)); },
          .editable =
              [this](int row, int col) {
                return NoteGridRules::EditorAt({row, col}, grid_->Rows(), {}).Open();
              },
          .moveTo = [this](int row, int col) { grid_->SetCurrent(row, col); }});
  importList_ = new QComboBox(this);
  // The position and show ids lead to the same choice widget, since one list serves both columns.
  controls_ = {{kGrid, grid_},
               {kTextEditor, editor_->Edit()},
               {kPositionEditor, editor_->Choice()},
               {kShowEditor, editor_->Choice()},
               {kImportList, importList_}};
  auto* layout = new QGridLayout(this);
  layout->addWidget(grid_, 0, 0, 4, 1);
  int row = 0;
  for (const ButtonText& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    // In a Qt dialog an auto-default button becomes the default when it gets the focus; with this
    // off, the save button set below stays the default.
    button->setAutoDefault(false);
    SetButtonTip(button, QString::fromUtf8(b.title), QString::fromUtf8(b.description));
    controls_[b.id] = button;
    // The import button goes into the group box instead. The three others take rows 0 to 2, which
    // leaves row 3 for the group, the last of the four rows the grid spans.
    if (b.id == kImport) continue;
    layout->addWidget(button, row++, 1);
  }
  static_cast<QPushButton*>(Control(kSave))->setDefault(true);
  auto* import = new QGroupBox(QStringLiteral("引入注释"), this);
  auto* importLayout = new QGridLayout(import);
  importLayout->addWidget(importList_, 0, 0);
  importLayout->addWidget(Control(kImport), 1, 0);
  layout->addWidget(import, row, 1);
  // A reader hears the grid by what it holds and the list by its frame; Tab goes from the grid
  // down the buttons beside it.
  client::NameList(*grid_, QStringLiteral("打印风格设置"), QStringLiteral("底部附加注释"));
  importList_->setAccessibleName(client::CaptionName(import->title()));
  client::TabInOrder(
      {grid_, Control(kAdd), Control(kDelete), Control(kSave), importList_, Control(kImport)});
}

void CPropertyPage3::ConnectControls() {
  const std::pair<int, void (CPropertyPage3::*)()> commands[] = {
      {kAdd, &CPropertyPage3::OnAdd},
      {kDelete, &CPropertyPage3::OnDelete},
      {kSave, &CPropertyPage3::OnSave},
      {kImport, &CPropertyPage3::OnImport},
  };
  for (const auto& [id, handler] : commands)
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, handler);
  // Both signals are needed: a click on the cell that is already current changes no current cell,
  // and a move by key makes no click.
  connect(grid_, &QTableWidget::cellClicked, this, [this] { OnSelectCell(); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { OnSelectCell(); });
}

QWidget* CPropertyPage3::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

fs::path CPropertyPage3::NoteFolder() const {
  return NoteFile::RootFolder(m_strInstallPath) / std::to_string(job_.AccountSet);
}

void CPropertyPage3::CreateNoteFolder() const {
  // Without an install folder there is no place for the notes: nothing is made anywhere else.
  if (m_strInstallPath.empty()) return;
  // A failure is not reported here; when saving, the write that follows fails and tells the
  // operator.
  std::error_code ignored;
  fs::create_directories(NoteFolder(), ignored);
}

void CPropertyPage3::SetRowHeight(int row) {
  grid_->SetRowHeight(row, kRowTwips * logicalDpiY() / 1440);
}

// An empty install path means there is no folder to work with. A registry error ends the set-up
// before the grid is laid out; a missing folder still gives a grid with its headings, but nothing
// is listed or loaded.
void CPropertyPage3::OnInitDialog() {
  m_strInstallPath.clear();
  try {
    std::optional<std::string> folder = registry::GetValue(registry::kProductKey, "FilePath");
    std::error_code ec;
    // A stored path that is not a directory counts as missing. The error code form keeps a bad
    // path from throwing.
    if (folder && fs::is_directory(*folder, ec)) m_strInstallPath = *folder;
  } catch (const std::exception&) {
    Tell("查询注册表键值失败,请重新安装客户端程序!程序将自动关闭!");
    return;
  }
  LayOutGrid();
  if (m_strInstallPath.empty()) {
    importList_->clear();
    Tell("找不到客户端的安装目录,附加注释不能读取和保存!");
    return;
  }
  ListNoteFiles();
  LoadNotes(NoteFile::PathFor(m_strInstallPath, job_.AccountSet, job_.Title));
}

void CPropertyPage3::LayOutGrid() {
  const QSignalBlocker quiet(grid_);
  grid_->SetCols(5);
  grid_->SetFixedCols(1);
  grid_->SetFixedRows(1);
  grid_->SetRows(1);
  for (int c = 0; c < 5; ++c) {
    grid_->SetTextMatrix(0, c, QString::fromUtf8(kColumns[c].caption));
    grid_->SetColWidth(c, kColumns[c].twips * logicalDpiX() / 1440);
    grid_->SetColAlignment(c, ui::FlexGrid::Align::Center);
  }
  SetRowHeight(0);
}

void CPropertyPage3::ListNoteFiles() {
  importList_->clear();
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that does not exist sets the error code, so the loop never starts and the list stays
  // empty.
  for (fs::directory_iterator it(NoteFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".ilf") files.push_back(it->path());
  // A directory is read in no set order; sorting keeps the list the same each time.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // The file itself goes with its entry: a title holding "." is still found.
    importList_->addItem(QString::fromStdString(name.substr(0, name.find('.'))),
                         QString::fromStdString(file.string()));
  }
  if (importList_->count() > 0) importList_->setCurrentIndex(0);
}

// Replaces all the rows rather than adding to them, for the job's own file as well as for an
// imported one. If nothing can be read, the grid keeps only its heading and the folder is prepared
// for a later save.
void CPropertyPage3::LoadNotes(const fs::path& file) {
  editor_->Show({});
  const QSignalBlocker quiet(grid_);
  grid_->SetRows(1);
  std::optional<std::vector<NoteLine>> notes = NoteFile::Read(file);
  if (!notes) {
    CreateNoteFolder();
    return;
  }
  for (const NoteLine& note : *notes) {
    // The heading takes row 0, so a note's row index is also its serial number: the first note
    // goes into row 1 and shows 1.
    const int row = grid_->Rows();
    grid_->SetRows(row + 1);
    grid_->SetTextMatrix(row, 1, QString::number(row));
    grid_->SetTextMatrix(row, 2, QString::fromStdString(note.text));
    grid_->SetTextMatrix(row, 3, QString::fromStdString(note.alignment));
    grid_->SetTextMatrix(row, 4, QString::fromStdString(note.visibility));
  }
  for (int row = 0; row < grid_->Rows(); ++row) SetRowHeight(row);
}

void CPropertyPage3::OnSelectCell() {
  const int current = grid_->Row();
  for (int row = 1; row < grid_->Rows(); ++row)
    grid_->SetTextMatrix(row, 0, row == current ? QString::fromUtf8(kMarker) : QStringLiteral(" "));
  OpenEditor();
}

void CPropertyPage3::OpenEditor() {
  const GridCell at{grid_->Row(), grid_->Col()};
  editor_->Show(
      NoteGridRules::EditorAt(at, grid_->Rows(), grid_->TextMatrix(at.row, at.col).toStdString()));
}

bool CPropertyPage3::CloseEditor(const InPlaceEditor::Typed& typed) {
  // The text belongs to the cell the editor was opened on, which need not be the grid's current
  // one, so that cell is noted before the editor is closed.
  const CellEditor cell = editor_->Shown();
  editor_->Show({});
  // A cell on the heading or beyond the last row takes no text; the close still counts as done.
  if (cell.row < 1 || cell.row >= grid_->Rows()) return true;
  // A list with nothing chosen (a text that is no entry) leaves the cell as it was.
  if (cell.kind == CellEditor::Kind::Edit || typed.index >= 0)
    grid_->SetTextMatrix(cell.row, cell.col, typed.text);
  return true;
}

void CPropertyPage3::Step(int key) {
  const GridCell at{grid_->Row(), grid_->Col()};
  const NoteGridRules::KeyResult result = NoteGridRules::OnKey(key, at, grid_->Rows());
  switch (result.action) {
    case NoteGridRules::KeyAction::AddRow:
      OnAdd();
      return;
    case NoteGridRules::KeyAction::Reopen:
      OpenEditor();
      return;
    case NoteGridRules::KeyAction::Move:
      grid_->SetCurrent(result.cell.row, result.cell.col);
      // Setting the cell that is already current raises no change signal, so the marker and the
      // editor are renewed by hand.
      if (GridCell{grid_->Row(), grid_->Col()} == at) OnSelectCell();
      return;
  }
}

void CPropertyPage3::keyPressEvent(QKeyEvent* event) {
  const QWidget* focus = QApplication::focusWidget();
  const bool inGrid = focus == grid_ || grid_->isAncestorOf(focus);
  const std::optional<EditorEvent> step =
      client::KeyEventOf(event->key(), event->modifiers(), 0, 0, 0);
  const int key = step ? client::QtKeyOf(*step) : 0;
  // Keys from elsewhere, and Tab and Escape, go their own way (Escape closes the sheet).
  if (!inGrid || key == 0) {
    SheetPage::keyPressEvent(event);
    return;
  }
  event->accept();
  // The typed text is committed before the move, while the editor still belongs to its cell; a
  // refused commit leaves the current cell where it is.
  if (editor_->Commit()) Step(key);
}

void CPropertyPage3::OnAdd() {
  grid_->SetRedraw(false);
  const int row = grid_->Rows();
  {
    const QSignalBlocker quiet(grid_);
    grid_->SetRows(row + 1);
    SetRowHeight(row);
    grid_->SetTextMatrix(row, 1, QString::number(row));
  }
  // This stands outside the blocked part on purpose: its signal marks the new row and opens the
  // editor on the note's text.
  grid_->SetCurrent(row, 2);
  grid_->SetRedraw(true);
}

void CPropertyPage3::OnDelete() {
  editor_->Show({});
  const int rows = grid_->Rows();
  const int current = grid_->Row();
  const std::optional<int> next = NoteGridRules::RowAfterDelete(current, rows);
  // No value means there is nothing to delete; 0 means the last note goes and only the heading row
  // stays.
  if (!next) return;
  grid_->SetRedraw(false);
  if (*next == 0) {
    const QSignalBlocker quiet(grid_);
    grid_->SetRows(1);
    grid_->SetRedraw(true);
    return;
  }
  const int col = grid_->Col();
  {
    const QSignalBlocker quiet(grid_);
    grid_->RemoveItem(current);
    // The rows below have moved up by one, so their numbers drop by one. With notes 1, 2 and 3,
    // deleting row 2 brings note 3 into row 2, and its number becomes 2.
    for (int row = current; row < grid_->Rows(); ++row)
      grid_->SetTextMatrix(row, 1, QString::number(grid_->TextMatrix(row, 1).toInt() - 1));
  }
  grid_->SetCurrent(*next, col);
  // The next row can have the index of the deleted one, in which case SetCurrent raises no signal;
  // this call marks the row and opens the editor in either case.
  OnSelectCell();
  grid_->SetRedraw(true);
}

void CPropertyPage3::OnSave() {
  if (!editor_->Commit()) return;
  std::vector<std::vector<std::string>> rows;
  std::vector<NoteLine> notes;
  for (int row = 1; row < grid_->Rows(); ++row) {
    NoteLine note{grid_->TextMatrix(row, 2).toStdString(), grid_->TextMatrix(row, 3).toStdString(),
                  grid_->TextMatrix(row, 4).toStdString()};
    // The strings are copied for the completeness check before the note is moved away, so these
    // two lines must keep their order.
    rows.push_back({note.text, note.alignment, note.visibility});
    notes.push_back(std::move(note));
  }
  if (std::optional<GridCell> missing = NoteGridRules::FirstIncompleteCell(rows)) {
    Tell("注释内容不完整,请填写完全!");
    grid_->SetCurrent(missing->row, missing->col);
    // Opens the editor even when the incomplete cell was already the current one and no change
    // signal came.
    OpenEditor();
    return;
  }
  CreateNoteFolder();
  if (m_strInstallPath.empty() ||
      !NoteFile::Write(NoteFile::PathFor(m_strInstallPath, job_.AccountSet, job_.Title), notes)) {
    Tell("写文件失败!");
    return;
  }
  ui::ShowMessage("提示", "保存成功!", ui::MessageIcon::Information);
}

void CPropertyPage3::OnImport() {
  if (importList_->count() == 0) {
    Tell("没有引入的文件");
    return;
  }
  if (importList_->currentIndex() < 0) return;
  if (ui::ShowMessage("提示", "您真的要引入吗?", ui::MessageIcon::Question,
                      ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  // The entry's data holds the full path, which its shortened caption could not give. The imported
  // notes are only in the grid until OnSave writes them to the job's own file.
  LoadNotes(importList_->currentData().toString().toStdString());
}

}  // namespace koval::pressroom
