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
  for (std::string_view tail : {"\nLINE ", "\nQUERY:"}) {
    if (size_t at = text.find(tail); at != std::string_view::npos) text = text.substr(0, at);
  }
  return std::string(text::TrimRight(text));
}

}  // namespace koval::db
