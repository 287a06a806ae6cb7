#pragma once
// The words of a printed PDF with their boxes, as poppler's pdftotext reads them back, and the
// check that every text a drawer drew lies whole inside its box on the paper: each of its words
// is found unbroken (or broken only where a line may break) and none sticks out of the box.
#include <filesystem>
#include <string>
#include <vector>

#include "print/DeviceContext.h"
#include "tests/support/qt/PdfWords.h"

namespace koval::pressroom::test {

// Points from the paper's top-left.
using PdfWord = koval::test::PdfWord;

// Every word of the file (radicals read back as the ideographs they are drawn for); fails the
// test when pdftotext cannot be run.
std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf);

// How the drawer's logical units land on the paper: points = origin + units * scale.
struct PaperMapping {
  double originX = 0, originY = 0;
  double scaleX = 1, scaleY = 1;
};

// What is wrong with the texts of one printed page (page counts from 0): one line per text
// that is missing, broken inside a word, or out of its box; empty when all are right.
std::vector<std::string> TextsOutOfTheirBoxes(const PaintLog& drawn,
                                              const std::vector<PdfWord>& words, int page,
                                              const PaperMapping& mapping);

}  // namespace koval::pressroom::test
