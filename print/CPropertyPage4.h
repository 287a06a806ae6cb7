#pragma once
// The fonts and colours page "字体与颜色设置" of the style sheet: the face, style, size,
// strike-out, underline and colour of the five kinds of text of a page (title, subtitle, column
// heads, body rows, notes) and the colour of the grid lines. The print dialog fills its values
// before the sheet opens and takes them back after OK; the page writes no file.
#include <map>
#include <string>
#include <vector>

#include "print/SheetPage.h"
#include "print/StyleSheetValues.h"

class QCheckBox;
class QListWidget;

namespace koval::pressroom {

class CColorComboBox;
class CColorStatic;

class CPropertyPage4 : public SheetPage {
  Q_OBJECT

 public:
  enum ControlId {
    kOption = 1054,
    kFamily = 1055,
    kStyle = 1056,
    kSize = 1057,
    kColour = 1058,
    kStrikeOut = 1059,
    kUnderline = 1060,
    kSample = 1063,
  };
  static constexpr const char* kSampleText = "中文字体ABC";

  CPropertyPage4();
  ~CPropertyPage4() override;

  void OnInitDialog() override;
  bool UpdateData(bool save) override;

  QWidget* Control(int id) const;
  void OnSelectOption(int index);
  void OnSelectFamily(int index);
  void OnSelectStyle(int index);
  void OnSelectSize(int index);
  void OnSelectColour(int index);
  void OnStrikeOut();
  void OnUnderline();

  FontPageValues m_values;
  int m_nOption = -1;

 private:
  void BuildControls();
  void ConnectControls();
  // The entry's face, style, size, colour and marks in the controls.
  void ShowEntry(int entry);
  void ShowSample();
  bool EntryChosen() const { return m_nOption >= 0 && m_nOption < FontPageValues::kEntries; }
  int ScreenDpiY() const;

  std::map<int, QWidget*> controls_;
  QListWidget* option_ = nullptr;
  QListWidget* family_ = nullptr;
  QListWidget* style_ = nullptr;
  QListWidget* size_ = nullptr;
  CColorComboBox* colour_ = nullptr;
  CColorStatic* sample_ = nullptr;
  std::vector<std::string> families_;
};

}  // namespace koval::pressroom
