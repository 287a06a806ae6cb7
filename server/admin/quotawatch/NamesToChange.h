#pragma once
// Names stored before their limits were kept that the workstations cannot hold whole: a
// definition's or its module's name over the rights tree's 40 bytes (the rights window shows it
// cut), an operator's name over the 20 bytes its login and its bills hold (its saves and audits
// fail). The login tells them, so whoever can rename them knows which to rename.
#include <string>

#include "platform/db/Connection.h"

namespace koval::quotawatch {

// The text that tells them, one line each and where each is renamed; empty when there is none.
std::string NamesToChange(db::Connection& db);

}  // namespace koval::quotawatch
