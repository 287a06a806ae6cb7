#pragma once
// What a person with a screen of 1024 × 768 would miss of a window, read from what the window
// draws: the window larger than the screen or lying past its edge (or past the edge of the window
// it came over, when that one fills no more than such a screen), a control lying past the edge of
// what holds it or over another control, a caption, label or chosen entry wider than its control,
// a grid's, list's or tree's text painted cut. What a scroll area holds may lie past its edge (it
// scrolls); the parts of a combo, a spin box or a view are theirs to place.
//
//   EXPECT_EQ(test::UnseenOnSmallScreen(dialog), std::vector<std::string>{});
//   test::GrabFitting(dialog, "CSettingDlg");   // the same check, and the picture
#include <QSize>
#include <string>
#include <vector>

class QWidget;

namespace koval::test {

// The smallest screen the windows are laid out for.
inline constexpr QSize kSmallestScreen{1024, 768};

std::vector<std::string> UnseenOnSmallScreen(const QWidget& window);

// Checks the window as above (a failure names what is unseen) and grabs it into
// screens/<name>_1024x768.png: the picture of a window of its own size seen fitting the small
// screen.
void GrabFitting(QWidget& window, const std::string& name);

}  // namespace koval::test
