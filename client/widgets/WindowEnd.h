#pragma once
// A window's handlers end before its members do. Qt takes a window's connections away only as
// its QObject part goes, after the window's own members; and a dialog that goes while it is up
// hides first (QDialog's own end), so the control with the keys loses them then and ends its
// editing, and its controls go after that. A window whose controls' signals reach its own
// handlers (an in-cell editor's end of editing) calls this first in its destructor.
class QObject;

namespace koval::client {

// Disconnects every signal of the window's controls (its descendants) from the window.
void DisconnectControls(QObject& window);

}  // namespace koval::client
