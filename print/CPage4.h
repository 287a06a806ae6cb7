#pragma once
// The note positions page "打印注释位置调整" of the style sheet: which header item (label and value
// of the job) the drawer prints in each of fifteen places, five in a row above the table, five
// in a second row above it (multi-head prints only) and five below it. "应用" marks the places as
// in use; the print dialog fills the values before the sheet opens and takes them back after OK.
#include <array>

#include "print/PrintJob.h"
#include "print/SheetPage.h"
#include "print/StyleSheetValues.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace koval::pressroom {

class CPage4 : public SheetPage {
  Q_OBJECT

 public:
  static constexpr int kApply = 14006;
  static constexpr std::array<int, 5> kFirstRowIds = {14005, 14011, 14012, 14013, 14014};
  static constexpr std::array<int, 5> kSecondRowIds = {14020, 14021, 14023, 14024, 14025};
  static constexpr std::array<int, 5> kBottomRowIds = {14015, 14016, 14017, 14018, 14019};

  explicit CPage4(const PrintJob& job);

  void OnInitDialog() override;
  bool UpdateData(bool save) override;

  QComboBox* List(int id) const;
  QPushButton* ApplyButton() const { return apply_; }
  void OnApply();

  NotePositionValues m_values;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The lists of a row with the row's values.
  struct RowBinding {
    const std::array<int, 5>* ids;
    NotePositionValues::Row NotePositionValues::*row;
  };
  static const std::array<RowBinding, 3> kRows;

  const PrintJob& job_;
  std::array<QComboBox*, 15> lists_{};
  QPushButton* apply_ = nullptr;
  QLabel* band_ = nullptr;
};

}  // namespace koval::pressroom
