#pragma once
// Typing on a grid cell that takes none is told, and never falls into the grid's own search for a
// row, which would move the current cell and drop the text without a word: in words where the
// window has them, else by a sound, the current cell kept either way.
#include <functional>
#include <optional>
#include <string>

class QAbstractItemView;
class QEvent;

namespace koval::client {

// The words for the cells a window fills itself.
inline constexpr char kTotalsRowTakesNoTyping[] = "合计行由各行相加得出,不能输入!";
inline constexpr char kFormulaColumnTakesNoTyping[] = "计算列由公式算出,不能输入!";
inline constexpr char kDerivedColumnTakesNoTyping[] = "派生列随所选项目带出,不能输入!";

// A key or an input method's word that would write into a cell.
bool IsTyping(const QEvent& event);

// The in-place editor's answer to typing on a cell with no editor (InPlaceEditor::Owner's
// refusesTyping) for a window that says why a cell takes none: nullopt where it takes typing, the
// words to tell, or empty words where a sound says it.
std::function<bool(int row, int col)> TypingRefusedWith(
    std::function<std::optional<std::string>(int row, int col)> why);
// The same where a sound says it for every cell `takesNone` picks.
std::function<bool(int row, int col)> TypingRefusedBySound(
    std::function<bool(int row, int col)> takesNone);

// A list that opens no editor on any cell: what is typed on it sounds, its current row kept.
void RefuseTypingOn(QAbstractItemView& list);

}  // namespace koval::client
