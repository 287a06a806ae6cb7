#pragma once
// What the page-range dialog decides, without its widgets: the values it opens with, which
// controls a range choice enables, the check of a page number and the bounds of what it hands
// back.
#include <optional>
#include <string>

namespace koval::pressroom {

struct PageRangeForm {
  static constexpr int kAllPages = 0;
  static constexpr int kCurrentPage = 1;
  static constexpr int kFromTo = 2;
  static constexpr int kMaxCopies = 50;

  // The values the dialog shows when it opens for a job of pageCount pages.
  static PageRangeForm Opening(int pageCount);

  // The from and to fields and their spins are enabled only for a from-to range.
  static bool RangeControlsEnabled(int range) { return range == kFromTo; }
  // The message for a page number outside 1 to the page count; nullopt for a good one.
  static std::optional<std::string> CheckPage(int page, int pageCount);
  // Copies are 1 to 50.
  static int ConfineCopies(int copies);

  int pageCount = 0;
  int fromPage = 0;
  int toPage = 0;
  int copies = 0;
  int range = -1;
  int pageSetup = 0;
};

}  // namespace koval::pressroom
