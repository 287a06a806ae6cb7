#pragma once
// The words of a PDF file with their boxes, and the sizes of its pages, as poppler's pdftotext
// reads them back (-bbox), in points from each page's top-left corner. With `folded`,
// compatibility forms are folded (the CJK faces draw an ideograph and its radical with one glyph,
// which pdftotext may give back as the radical; a full-width colon then reads ":").
//
//   const test::PdfWords printed = test::ReadPdfWords(pdf, true);
//   EXPECT_EQ(printed.Find("单价").size(), 1u);
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace koval::test {

struct PdfWord {
  int page = 0;
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct PdfWords {
  std::vector<PdfWord> words;
  std::vector<std::pair<double, double>> pageSizes;  // width, height
  int Pages() const { return static_cast<int>(pageSizes.size()); }
  // The words of one page that read `text`.
  std::vector<PdfWord> Find(const std::string& text, int page = -1) const {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
      if (word.text == text && (page < 0 || word.page == page)) found.push_back(word);
    return found;
  }
};

inline QString UnescapedXml(QString text) {
  text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
  return text.replace("&amp;", "&");
}

// Fails the test when pdftotext (poppler-utils, scripts/install-deps.sh) cannot read the file.
inline PdfWords ReadPdfWords(const std::filesystem::path& pdf, bool folded) {
  QProcess process;
  process.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils, scripts/install-deps.sh) could not read " << pdf;
    return {};
  }
  const QString xml = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression item(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  PdfWords read;
  for (auto it = item.globalMatch(xml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith("<page")) {
      read.pageSizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
      continue;
    }
    QString text = UnescapedXml(m.captured(7));
    if (folded) text = text.normalized(QString::NormalizationForm_KC);
    read.words.push_back({read.Pages() - 1, text.toStdString(), m.captured(3).toDouble(),
                          m.captured(4).toDouble(), m.captured(5).toDouble(),
                          m.captured(6).toDouble()});
  }
  return read;
}

}  // namespace koval::test
