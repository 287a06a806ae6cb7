#pragma once
// When an in-place cell editor counts as left. Only the focus moving on to another control of
// the same window ends an edit: opening the editor's own list (a popup), a message box or dialog
// taking the focus, the window losing its activation, and a click on a button beside the cell
// that takes no focus leave the edit open, as the operator comes back to it. Committing on those
// would close a list as it opens, or run a refused value's commit a second time while its message
// is up.
class QFocusEvent;
class QWidget;

namespace koval::client {

// Whether the focus-out `event` that `editor` (the edit, or the combo with its line edit) got
// means the operator left it.
bool LeftEditor(const QWidget& editor, const QFocusEvent& event);

}  // namespace koval::client
