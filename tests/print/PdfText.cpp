#include "tests/print/PdfText.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <set>

#include "print/FontFaces.h"
#include "print/LineBreaks.h"
#include "tests/support/qt/PdfWords.h"

namespace koval::pressroom::test {
namespace {

// Horizontal slack for the rounding of boxes and glyph edges, in points.
constexpr double kSlack = 1.0;

// The CJK faces draw a radical and the ideograph it stands for with one glyph, and the PDF
// writer names such a glyph by the radical: "⼊" comes back for "入". Each radical is read back
// as the ideograph that shares its glyph in the face the drawers print Chinese with.
const QHash<char32_t, char32_t>& IdeographsOfRadicals() {
  static const QHash<char32_t, char32_t> map = [] {
    QHash<char32_t, char32_t> found;
    if (FontFaces::CjkStandIns().isEmpty()) return found;
    QFont face(FontFaces::CjkStandIns().front());
    face.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(face);
    auto glyph = [&raw](char32_t c) {
      const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
      return glyphs.isEmpty() ? 0u : glyphs.front();
    };
    QHash<quint32, char32_t> radicalOfGlyph;
    for (char32_t c = 0x2E80; c <= 0x2FDF; ++c)
      if (quint32 g = glyph(c)) radicalOfGlyph.insert(g, c);
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c)
      if (auto it = radicalOfGlyph.constFind(glyph(c)); it != radicalOfGlyph.constEnd())
        found.insert(*it, c);
    return found;
  }();
  return map;
}

QString WithIdeographs(const QString& text) {
  std::u32string chars = text.toStdU32String();
  for (char32_t& c : chars) c = IdeographsOfRadicals().value(c, c);
  return QString::fromStdU32String(chars);
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  for (const QString& t : QString::fromStdString(text).split(QRegularExpression("[\\s\\x{3000}]+"),
                                                             Qt::SkipEmptyParts))
    tokens.push_back(t.toStdString());
  return tokens;
}

// Byte offsets inside a token where a line may break.
std::set<size_t> BreakOffsets(const std::string& token) {
  std::set<size_t> offsets;
  size_t at = 0;
  for (const QString& piece : LineBreaks::Pieces(QString::fromStdString(token))) {
    at += piece.toUtf8().size();
    offsets.insert(at);
  }
  return offsets;
}

struct BoxInPoints {
  double left, top, right, bottom;
};

// The words that make up rest, from those in the box, joined only where a line may break.
bool Chain(const std::string& token, size_t at, const std::vector<const PdfWord*>& inBox,
           const std::set<size_t>& breaks, std::vector<bool>& used,
           std::vector<const PdfWord*>& chain) {
  if (at == token.size()) return true;
  if (at != 0 && !breaks.count(at)) return false;
  for (size_t i = 0; i < inBox.size(); ++i) {
    const std::string& text = inBox[i]->text;
    if (used[i] || token.compare(at, text.size(), text) != 0) continue;
    used[i] = true;
    chain.push_back(inBox[i]);
    if (Chain(token, at + text.size(), inBox, breaks, used, chain)) return true;
    chain.pop_back();
    used[i] = false;
  }
  return false;
}

// Half-width units of a text: an ideograph or other wide character counts two.
double HalfWidths(const QString& text) {
  double units = 0;
  for (char32_t c : text.toStdU32String()) units += c >= 0x2E80 ? 2 : 1;
  return units;
}

// Texts drawn close together (money digits one per cell, an item beside the next) may come
// back as one word: the part of such a word that is the token, its extent estimated from the
// half-width rule the faces keep.
std::optional<PdfWord> PartOfAWord(const std::string& token,
                                   const std::vector<const PdfWord*>& inBox) {
  for (const PdfWord* word : inBox) {
    const size_t at = word->text.find(token);
    if (at == std::string::npos) continue;
    const QString whole = QString::fromStdString(word->text);
    const double unit = (word->right - word->left) / HalfWidths(whole);
    PdfWord part = *word;
    part.text = token;
    part.left = word->left + unit * HalfWidths(QString::fromStdString(word->text.substr(0, at)));
    part.right = part.left + unit * HalfWidths(QString::fromStdString(token));
    return part;
  }
  return std::nullopt;
}

}  // namespace

std::vector<PdfWord> ReadPdfWords(const std::filesystem::path& pdf) {
  std::vector<PdfWord> words = koval::test::ReadPdfWords(pdf, false).words;
  for (PdfWord& word : words)
    word.text = WithIdeographs(QString::fromStdString(word.text)).toStdString();
  return words;
}

std::vector<std::string> TextsOutOfTheirBoxes(const PaintLog& drawn,
                                              const std::vector<PdfWord>& words, int page,
                                              const PaperMapping& m) {
  std::vector<std::string> problems;
  for (const DrawnText& text : drawn.texts) {
    const BoxInPoints box{m.originX + text.box.left * m.scaleX, m.originY + text.box.top * m.scaleY,
                          m.originX + text.box.right * m.scaleX,
                          m.originY + text.box.bottom * m.scaleY};
    // A word belongs to the box when its middle line lies in the box and it reaches into it.
    std::vector<const PdfWord*> inBox;
    for (const PdfWord& word : words) {
      const double middle = (word.top + word.bottom) / 2;
      if (word.page == page && middle >= box.top && middle <= box.bottom && word.right > box.left &&
          word.left < box.right)
        inBox.push_back(&word);
    }
    for (const std::string& token : Tokens(text.text)) {
      std::vector<bool> used(inBox.size(), false);
      std::vector<const PdfWord*> chain;
      std::optional<PdfWord> part;
      if (!Chain(token, 0, inBox, BreakOffsets(token), used, chain)) {
        part = PartOfAWord(token, inBox);
        if (!part) {
          problems.push_back("\"" + token + "\" of \"" + text.text +
                             "\" is not printed whole in its box");
          continue;
        }
        chain.push_back(&*part);
      }
      for (const PdfWord* word : chain)
        if (word->left < box.left - kSlack || word->right > box.right + kSlack)
          problems.push_back("\"" + word->text + "\" of \"" + text.text +
                             "\" sticks out of its box (" + std::to_string(word->left) + "-" +
                             std::to_string(word->right) + " in " + std::to_string(box.left) + "-" +
                             std::to_string(box.right) + ")");
    }
  }
  return problems;
}

}  // namespace koval::pressroom::test
