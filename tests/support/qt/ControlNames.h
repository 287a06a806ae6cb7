#pragma once
// What a screen reader says as a person goes round a window by Tab, for the view tests: each
// control the keyboard reaches, by the name the accessibility tree gives it, and the controls of
// a window that Tab could reach but a reader could not name.
//
//   EXPECT_EQ(test::TabRound(dialog), (Lines{"QLineEdit: 单位名称", "QCheckBox: 是否报警"}));
//   EXPECT_EQ(test::UnnamedControls(dialog), Lines{});
#include <string>
#include <vector>

class QWidget;

namespace koval::test {

// From the control that has the keyboard, Tab pressed until the focus comes back to it (or
// leaves the window): "<class>: <name>" of each control it lands on, the first included, as the
// accessibility tree names the object a reader follows the focus to; a date whose sections Tab
// steps through is one control.
std::vector<std::string> TabRound(QWidget& window);

// "<window>: <class> <where>" for each shown control of the window that takes the focus by Tab
// (enabled or not: a disabled field is enabled by what the operator does) and that a reader
// hears without a name, or only by the caption of the frame around it while the frame holds
// other fields too. The inner parts of a combo or spin box are the box's, and a tab widget's
// pages are named by their tabs. A combo box's list unnamed is told too ("QComboBox's list"),
// and a control described by nothing but a dialog's answer its name does not say ("确认"), a
// list's, tree's or grid's column heading heard as Qt's number or spaced out (a hidden heading
// too: a reader walks it), and a text on show heard with its spacing blanks.
std::vector<std::string> UnnamedControls(const QWidget& window);

}  // namespace koval::test
