/*
 * Escapes texts holding tabs, line ends and backslashes and expects a field free of all three
 * control characters that reads back byte for byte, then feeds malformed fields and expects no
 * text, only the matching fault.
 */
#include "platform/text/ControlEscapes.h"

#include <gtest/gtest.h>

namespace koval::text {
namespace {

TEST(ControlEscapes, EveryTextComesBackAndNoFieldBreaksItsLine) {
  // A backslash already followed by a typed t must not come back as a tab, so backslashes need
  // escaping too.
  const std::string texts[] = {"",
                               "plain",
                               "a\tb",
                               "two\nlines\r\n",
                               "back\\slash\\",
                               "\\t as typed",
                               std::string("\xD6\xD0\\\xCE\xC4", 5)};
  for (const std::string& text : texts) {
    const std::string field = EscapeControls(text);
    EXPECT_EQ(field.find_first_of("\t\n\r"), std::string::npos) << field;
    EXPECT_EQ(UnescapeControls(field), text) << field;
  }
}

TEST(ControlEscapes, AMalformedFieldIsRefusedWithItsFault) {
  const std::pair<const char*, EscapeFault> cases[] = {
      {"ends in \\", EscapeFault::LoneBackslash},
      {"\\", EscapeFault::LoneBackslash},
      {"a \\x b", EscapeFault::UnknownEscape},
  };
  for (const auto& [field, expected] : cases) {
    EscapeFault fault{};
    EXPECT_EQ(UnescapeControls(field, &fault), std::nullopt) << field;
    EXPECT_EQ(fault, expected) << field;
  }
}

}  // namespace
}  // namespace koval::text
