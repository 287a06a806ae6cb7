#pragma once
// Which workstations' session rows this program holds. A row this program holds stays a login for
// as long as it runs, so FrameHost keeps it between calls; another program's row is read again at
// every call, as that program may have died since, which no notice announces.
#include <string>

namespace koval::server {

// This program holds the session row of workstation `computer` (its login runs here: `held`) or
// let its rows go.
void NoteSessionRowHeld(const std::string& computer, bool held);

}  // namespace koval::server
