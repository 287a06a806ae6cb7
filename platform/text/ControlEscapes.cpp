/*
 * Writes a text as one field of a line and reads it back. The reader accepts just the four escapes
 * the writer produces.
 */
#include "platform/text/ControlEscapes.h"

namespace koval::text {

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Without this, a text holding a backslash followed by t would read back as a tab.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapeControls(std::string_view field, EscapeFault* fault) {
  const auto fail = [fault](EscapeFault why) -> std::optional<std::string> {
    // The fault is written on failure alone; after a success the caller's variable keeps its old
    // value.
    if (fault) *fault = why;
    return std::nullopt;
  };
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // Steps onto the letter after the backslash.
    if (++i == field.size()) return fail(EscapeFault::LoneBackslash);
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return fail(EscapeFault::UnknownEscape);
    }
  }
  return out;
}

}  // namespace koval::text
