#pragma once
// What a PDF file that the stand-in printer wrote says of itself: its pages with their sizes in
// points, and its document title.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace koval::pressroom::test {

struct PdfFacts {
  std::vector<std::pair<int, int>> pageSizes;
  std::string title;  // UTF-8
  int Pages() const { return static_cast<int>(pageSizes.size()); }
};

PdfFacts ReadPdf(const std::filesystem::path& file);

}  // namespace koval::pressroom::test
