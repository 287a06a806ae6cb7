#pragma once
// What the print dialog decides without its widgets: which drawer prints a job, the hint of each
// control, the tips and places of the button row, the zoom choices and the page range of a print
// run.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "print/Geometry.h"
#include "print/PrintJob.h"

namespace koval::pressroom {

enum class DrawerKind { AccountBook1, AccountBook31, AccountBook4, AccountBook5, AccountBook6 };

struct ButtonTip {
  int id;
  const char* title;
  const char* description;
};

struct PageRange {
  int first = 0;
  int last = -1;
  bool operator==(const PageRange&) const = default;
};

class PrintDialogModel {
 public:
  static constexpr int kButtonCount = 8;
  static constexpr int kButtonWidth = 76;
  static const std::array<ButtonTip, kButtonCount> kButtonTips;

  // Overlay printing first, then the delivery note, the plain list, the material issue, and the
  // multi-head list (a job without a layout mode is refused before a drawer is chosen).
  static DrawerKind ChooseDrawer(const PrintJob& job);
  // The status line's text for the control under the pointer; pageLine is the preview's own.
  static std::string StatusText(int controlId, const std::string& pageLine);
  // The eight buttons spread over a bar whose right edge is frameRight.
  static std::array<Rect, kButtonCount> ButtonBar(int frameRight);
  // "50%" to "200%" in steps of ten.
  static std::vector<std::string> ZoomEntries();
  // The pages a range choice of the page-range dialog prints (zero-based).
  static PageRange RangeOf(int choice, int fromPage, int toPage, int currentPage, int pageCount);
};

}  // namespace koval::pressroom
