#pragma once
// The server log: the database's own words for a failed call, which the operator is not shown
// (the frame shows the system's message instead), kept for whoever looks into the fault. One
// line per failure in Pelmarix/Log/server.log of the install folder: the time, the workstation,
// the database, the SQLSTATE and the text. Without an install folder the line goes to standard
// error.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/db/Error.h"

namespace koval::server {

void LogServerError(std::string_view database, const db::Error& error);

// The workstation's local time to the second ("YYYY-MM-DD hh:mm:ss"), as the logs stamp their
// lines.
std::string LocalTimeText();

// The log file of an install folder.
std::filesystem::path ServerLogPath(const std::filesystem::path& installFolder);

}  // namespace koval::server
