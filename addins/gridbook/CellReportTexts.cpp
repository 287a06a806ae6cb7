/*
 * Takes apart the service's semicolon-separated answers, finds the temp document's path and
 * computes the window's resizable areas. The parsers reject an answer with the wrong number of
 * fields but do not check the fields themselves.
 */
#include "addins/gridbook/CellReportTexts.h"

#include <cstdio>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/text/Trim.h"

namespace koval::gridbook {
namespace {

// Empty fields are kept: "a;;b" gives three, and an empty text gives one.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (true) {
    size_t end = text.find(';', pos);
    fields.push_back(text.substr(pos, end == std::string::npos ? end : end - pos));
    if (end == std::string::npos) return fields;
    pos = end + 1;
  }
}

}  // namespace

std::optional<FetchedDocument> ParseBillAnswer(const Variant& answer) {
  if (!answer.isString()) return std::nullopt;
  const std::vector<std::string> fields = SplitFields(answer.str());
  // The count must match exactly, so a semicolon inside a field rejects the answer.
  if (fields.size() != 4) return std::nullopt;
  return FetchedDocument{fields[1], text::LeadingInt(fields[2]), text::LeadingInt(fields[3])};
}

std::optional<SavedDocument> ParseSaveAnswer(const Variant& answer) {
  if (!answer.isString()) return std::nullopt;
  const std::vector<std::string> fields = SplitFields(answer.str());
  if (fields.size() != 3) return std::nullopt;
  return SavedDocument{text::LeadingInt(fields[0]), text::LeadingInt(fields[2])};
}

std::optional<std::filesystem::path> TempDocumentPath() {
  std::optional<std::string> folder = registry::GetValue(registry::kProductKey, "FILEPATH");
  if (!folder) return std::nullopt;
  return std::filesystem::path(*folder + "/Pelmarix/") / "临时文件.vrd";
}

// QRect's second corner is inclusive, hence the -1. A client area of 800 by 600 gives a sheet from
// (20,110) to (779,579), 760 by 470, and the picture at x 600.
CellReportLayout::CellReportLayout(const QSize& client)
    : sheet(QPoint(20, 110), QPoint(client.width() - 20 - 1, client.height() - 20 - 1)),
      frame(QPoint(10, 95), QPoint(client.width() - 10 - 1, client.height() - 10 - 1)),
      rightPicture(client.width() - kPictureWidth, 0, kPictureWidth, kPictureHeight) {}

}  // namespace koval::gridbook
