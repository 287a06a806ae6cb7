/*
 * Scans the raw bytes of a PDF for page boxes and the title, without parsing its object structure,
 * so it relies on how the writer lays out these entries.
 */
#include "tests/print/PdfFacts.h"

#include <QString>
#include <cmath>
#include <regex>

#include "tests/support/TempFolder.h"

namespace koval::pressroom::test {

PdfFacts ReadPdf(const std::filesystem::path& file) {
  const std::string bytes = koval::test::FileBytes(file);
  PdfFacts facts;
  static const std::regex page(
      R"(/Type /Page\n[^>]*?/MediaBox \[([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)\])");
  // The box holds two corners, so width is the third number minus the first and height the fourth
  // minus the second.
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), page), end; it != end; ++it)
    facts.pageSizes.emplace_back(std::lround(std::stod((*it)[3]) - std::stod((*it)[1])),
                                 std::lround(std::stod((*it)[4]) - std::stod((*it)[2])));
  // The title is a literal string of UTF-16 (big-endian, with its mark), "\" escaping.
  const size_t at = bytes.find("/Title (");
  if (at == std::string::npos) return facts;
  std::u16string title;
  std::string raw;
  // A backslash makes the next byte literal, so an escaped ")" does not end the title.
  for (size_t i = at + 8; i < bytes.size() && bytes[i] != ')'; ++i)
    raw += bytes[i] == '\\' && i + 1 < bytes.size() ? bytes[++i] : bytes[i];
  // Starts past the two-byte mark; 0x4E then 0x2D gives U+4E2D.
  for (size_t i = 2; i + 1 < raw.size(); i += 2)
    title += static_cast<char16_t>((static_cast<uint8_t>(raw[i]) << 8) |
                                   static_cast<uint8_t>(raw[i + 1]));
  facts.title = QString::fromStdU16String(title).toStdString();
  return facts;
}

}  // namespace koval::pressroom::test
