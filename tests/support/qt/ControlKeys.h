#pragma once
// The Alt keys of a window's controls, as a person presses them: the letter a button, check box,
// radio button, group box or tab marks with "&", a label's letter for the field it names, the
// titles of a menu bar, and the letters the tips of a toolbar's enabled tools promise
// ("保存(快捷键 ALT+S)"). Two controls of one window with one letter: the key reaches only one of
// them, even where the two read alike (a window's 刷新(&X) beside the toolbar's 刷新).
//
//   EXPECT_EQ(test::SharedControlKeys(dialog), std::vector<std::string>{});
#include <string>
#include <vector>

class QWidget;

namespace koval::test {

// "<window>: <letter>: <control> / <control>" for each letter two or more of the window's
// shown controls share.
std::vector<std::string> SharedControlKeys(const QWidget& window);

// From now on every window of the program a case shows (a dialog, a main window with the window
// it shows inside) is checked so once it has laid itself out, and again whenever a control of it
// is shown; a shared letter fails the case, naming the window and the controls. Qt's own standard
// dialogs are left to Qt. Call after InitGoogleTest.
void CheckControlKeysOfEveryWindowShown();

}  // namespace koval::test
