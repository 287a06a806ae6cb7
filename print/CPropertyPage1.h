#pragma once
// The page style page "表页风格设置" of the style sheet: the layout values of the drawer's page
// setup (forms and rows, row height, borders, page numbers, notes, the custom title, the left
// shift, the printed columns and the capitals row's column). The print dialog fills its values
// before the sheet opens and takes them back after OK; the page writes no file. A typed number no
// page can be laid out with keeps the sheet on its field, named in a message. Only the print
// date acts at once: a good date typed into it becomes the job's date when the field is left.
#include <map>

#include "print/PrintJob.h"
#include "print/SheetPage.h"
#include "print/StyleSheetValues.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace koval::pressroom {

class StepSpinBox;

class CPropertyPage1 : public SheetPage {
  Q_OBJECT

 public:
  enum ControlId {
    kFinanceLines = 1037,
    kUnitCaptions = 1038,
    kDoubleBorder = 1039,
    kPageNumber = 1040,
    kFormsPerPage = 1042,
    kRowsPerForm = 1043,
    kRowHeight = 1044,
    kPrintList = 1048,
    kCapitalsList = 1050,
    kMoneyDigits = 1052,
    kPageCount = 1064,
    kSeparatorLines = 1066,
    kStartPage = 1067,
    kPrintDate = 1068,
    kTotalsInLastRow = 14009,
    kOmitEmptyRows = 14010,
    kTopNotes = 14011,
    kBottomNotes = 14012,
    kPrintDateOn = 14013,
    kCapitalsRow = 14014,
    kCustomTitleOn = 14015,
    kCustomTitle = 14016,
    kLeftShiftOn = 14017,
    kLeftShift = 14021,
    kTimeWithMinutes = 14025,
  };

  explicit CPropertyPage1(PrintJob& job);

  void OnInitDialog() override;
  bool UpdateData(bool save) override;

  QWidget* Control(int id) const;
  void OnSelectPrintList(int index);
  void OnSelectCapitalsList(int index);
  void OnCapitalsRow();
  void OnCustomTitle();
  void OnLeftShift();
  void OnFinanceLines();
  void OnKillFocusPrintDate();

  PageStyleValues m_values;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ControlsIntoValues();
  void ConnectControls();
  QCheckBox* Check(int id) const;
  StepSpinBox* Number(int id) const;
  static void ReplaceItem(QComboBox& list, int index, const std::string& text);

  PrintJob& job_;
  std::map<int, QWidget*> controls_;
};

}  // namespace koval::pressroom
