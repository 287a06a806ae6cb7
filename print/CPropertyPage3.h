#pragma once
// The bottom notes page "底部附加注释设置" of the style sheet: the auxiliary notes of the job's
// print title, lines that the drawers print at the bottom of a page, each with a position and a
// show flag. The page works on the title's note file directly (NoteFile.h): it loads it when it
// opens, saves it with its own button and can bring in the notes of another title; the sheet's
// OK and Cancel do not touch the notes.
#include <filesystem>
#include <map>
#include <string>

#include "print/PrintJob.h"
#include "print/SheetPage.h"

class QComboBox;
class QPushButton;

namespace koval::ui {
class FlexGrid;
}

namespace koval::pressroom {

class CMyedit;
class Mycombobox;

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

  void OnInitDialog() override;
  bool UpdateData(bool save) override { return true; }

  QWidget* Control(int id) const;
  ui::FlexGrid& Grid() const { return *grid_; }

  void OnSelectCell();
  void OpenEditor();
  void CloseEditor(QWidget* editor);
  void OnAdd();
  void OnDelete();
  void OnSave();
  void OnImport();

  std::string m_strInstallPath;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void LayOutGrid();
  void ListNoteFiles();
  void LoadNotes(const std::filesystem::path& file);
  void HideEditors();
  void CreateNoteFolder() const;
  std::filesystem::path NoteFolder() const;
  void SetRowHeight(int row);

  const PrintJob& job_;
  std::map<int, QWidget*> controls_;
  ui::FlexGrid* grid_ = nullptr;
  CMyedit* textEditor_ = nullptr;
  Mycombobox* positionEditor_ = nullptr;
  Mycombobox* showEditor_ = nullptr;
  QComboBox* importList_ = nullptr;
  int editRow_ = 0;
  int editCol_ = 0;
};

}  // namespace koval::pressroom
