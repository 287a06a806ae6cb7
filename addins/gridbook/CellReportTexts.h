#pragma once
// What the cell-report window reads and writes besides the sheet itself: the texts it sends to
// the customised-bill service and shows, the answers it takes apart, where the temp document
// lies, and where its parts go as it is resized.
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/com/Variant.h"

namespace koval::gridbook {

// A document Bill wrote to the temp file: its answer "record id;date;number;author id".
struct FetchedDocument {
  std::string date;
  int32_t number = 0;
  int32_t author = 0;
};
// nullopt for an answer that is no such text (an integer: there is no such document).
std::optional<FetchedDocument> ParseBillAnswer(const Variant& answer);

// A document Save stored: its answer "number;record;author id".
struct SavedDocument {
  int32_t number = 0;
  int32_t author = 0;
};
std::optional<SavedDocument> ParseSaveAnswer(const Variant& answer);

// The working folder's temp document: the registry value FILEPATH followed by
// "/Pelmarix/临时文件.vrd"; nullopt when the value cannot be read.
std::optional<std::filesystem::path> TempDocumentPath();

// Where the window's parts lie in a client area of that size: the sheet, the frame around it and
// the top-right picture.
struct CellReportLayout {
  static constexpr int kPictureWidth = 200;
  static constexpr int kPictureHeight = 50;

  explicit CellReportLayout(const QSize& client);
  QRect sheet;
  QRect frame;
  QRect rightPicture;
};

}  // namespace koval::gridbook
