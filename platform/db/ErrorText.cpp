/*
 * Sorts and trims PostgreSQL failures by plain matching on message text and SQLSTATE, without
 * asking the server anything.
 */
#include "platform/db/ErrorText.h"

#include "platform/text/Trim.h"

namespace koval::db {

std::string ErrorText(std::string_view raw) {
  std::string_view text = text::Trim(raw);
  for (std::string_view prefix : {"ERROR:", "FATAL:", "PANIC:"}) {
    if (text.starts_with(prefix)) {
      text = text::TrimLeft(text.substr(prefix.size()));
      break;
    }
  }
  // Everything from the marker on goes: "ERROR:  syntax error\nLINE 1: selec" ends up as "syntax
  // error".
  for (std::string_view tail : {"\nLINE ", "\nQUERY:"}) {
    if (size_t at = text.find(tail); at != std::string_view::npos) text = text.substr(0, at);
  }
  return std::string(text::TrimRight(text));
}

bool LoginRefused(std::string_view text) {
  for (std::string_view mark : {"authentication failed", "no password supplied", "does not exist",
                                "no pg_hba.conf entry", "permission denied"})
    if (text.find(mark) != std::string_view::npos) return true;
  return false;
}

bool SessionLost(const std::string& sqlState) {
  // Searching backwards from position 0 tests the prefix only: "08006" matches, "53080" does not.
  return sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" ||
         sqlState == "57P03" || sqlState == "53300";
}

}  // namespace koval::db
