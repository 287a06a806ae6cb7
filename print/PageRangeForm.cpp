/*
 * Supplies the opening values of the page-range dialog and checks or confines what is typed into
 * it.
 */
#include "print/PageRangeForm.h"

#include <algorithm>
#include <cstdio>

namespace koval::pressroom {

PageRangeForm PageRangeForm::Opening(int pageCount) {
  PageRangeForm form;
  form.pageCount = pageCount;
  form.fromPage = 1;
  form.toPage = pageCount;
  form.copies = 1;
  form.range = kAllPages;
  form.pageSetup = 0;
  return form;
}

std::optional<std::string> PageRangeForm::CheckPage(int page, int pageCount) {
  // With a page count of 0 no page passes, not even page 1.
  if (page >= 1 && page <= pageCount) return std::nullopt;
  char text[128];
  std::snprintf(text, sizeof text, "请您输入一个在 1和 %d之间的有效数字", pageCount);
  return text;
}

int PageRangeForm::ConfineCopies(int copies) {
  // Out-of-range copies are moved to the nearer bound without a message: 0 becomes 1 and 80
  // becomes 50.
  return std::clamp(copies, 1, kMaxCopies);
}

}  // namespace koval::pressroom
