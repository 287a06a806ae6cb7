#pragma once
// The bottom notes page "底部附加注释设置" of the style sheet: the auxiliary notes of the job's
// print title, lines that the drawers print at the bottom of a page, each with a position and a
// show flag. The page works on the title's note file directly (NoteFile.h): it loads it when it
// opens, saves it with its own button and can bring in the notes of another title; the sheet's
// OK and Cancel do not touch the notes. The grid is edited in place through the client's one
// grid editor: the text typed, the position and the show flag chosen from lists.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "client/widgets/InPlaceEditor.h"
#include "print/PrintJob.h"
#include "print/SheetPage.h"

class QComboBox;
class QPushButton;

namespace koval::ui {
class FlexGrid;
}

namespace koval::pressroom {

class CPropertyPage3 : public SheetPage {
  Q_OBJECT

 public:
  enum ControlId {
    kGrid = 1007,
    kAdd = 14001,
    kDelete = 14002,
    kTextEditor = 14003,
    kPositionEditor = 14004,
    kShowEditor = 14005,
    kSave = 14006,
    kImportList = 14007,
    kImport = 14008,
  };

  explicit CPropertyPage3(const PrintJob& job);
  ~CPropertyPage3() override;

  void OnInitDialog() override;
  bool UpdateData(bool save) override { return true; }

  // kTextEditor is the grid editor's edit, kPositionEditor and kShowEditor both its list.
  QWidget* Control(int id) const;
  ui::FlexGrid& Grid() const { return *grid_; }
  client::InPlaceEditor& Editor() const { return *editor_; }

  void OnSelectCell();
  void OpenEditor();
  // The open editor's text or choice into its cell; nothing is refused here.
  bool CloseEditor(const client::InPlaceEditor::Typed& typed);
  void OnAdd();
  void OnDelete();
  void OnSave();
  void OnImport();

  std::string m_strInstallPath;

 protected:
  // Enter and the arrows while the grid has the keyboard move the current cell.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void LayOutGrid();
  void ListNoteFiles();
  void LoadNotes(const std::filesystem::path& file);
  // Where a key leads from the current cell.
  void Step(int key);
  void CreateNoteFolder() const;
  std::filesystem::path NoteFolder() const;
  void SetRowHeight(int row);

  const PrintJob& job_;
  std::map<int, QWidget*> controls_;
  ui::FlexGrid* grid_ = nullptr;
  std::unique_ptr<client::InPlaceEditor> editor_;
  QComboBox* importList_ = nullptr;
};

}  // namespace koval::pressroom
