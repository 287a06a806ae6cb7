#pragma once
// What a page drawer paints on: a QPainter seen in the drawer's logical units. The print window
// chooses the mapping from logical units to the device once (SetMapping); the drawers never
// convert. Every text, line and shape can also be written to a PaintLog, so what lands where can
// be checked without reading pixels back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/FontRecord.h"
#include "print/Geometry.h"

class QPainter;
class QColor;
class QFont;

namespace koval::pressroom {

enum class PenStyle { Solid, Dot };

struct Pen {
  uint32_t colour = 0;  // 0x00BBGGRR
  int width = 1;        // logical units; 0 is one device pixel
  PenStyle style = PenStyle::Solid;
  bool operator==(const Pen&) const = default;
};

struct DrawnText {
  std::string text;
  Rect box;
  int32_t format = 0;
  int height = 0;  // the character height the text was drawn with
  uint32_t colour = 0;
};

struct DrawnLine {
  Point from;
  Point to;
  Pen pen;
};

struct DrawnShape {
  enum class Kind { Frame, Ellipse };
  Kind kind = Kind::Frame;
  Rect box;
  uint32_t colour = 0;  // the pen of a frame, the brush of an ellipse
  int width = 1;
};

struct PaintLog {
  std::vector<DrawnText> texts;
  std::vector<DrawnLine> lines;
  std::vector<DrawnShape> shapes;
};

class DeviceContext {
 public:
  explicit DeviceContext(QPainter& painter);

  // Logical units times viewportExtent / windowExtent give device units, in each direction.
  void SetMapping(int windowExtentX, int windowExtentY, int viewportExtentX, int viewportExtentY);
  void SetRecorder(PaintLog* log) { log_ = log; }

  void DrawText(std::string_view text, const Rect& box, int32_t format, const LogFont& font,
                uint32_t colour);
  // Measures, the same on every device (fonts are laid out in logical units, unhinted), so a
  // layout can be measured before anything is drawn.
  static int TextWidth(std::string_view text, const LogFont& font);
  // One line's height; with external leading, the distance between lines of a wrapped text.
  static int LineHeight(const LogFont& font, bool externalLeading = false);
  // The lines a word-break text takes in a box of this width (see LineBreaks.h), and the width
  // of its widest word, which a box must hold for the text to be drawn unbroken.
  static int WrappedLineCount(std::string_view text, const LogFont& font, int width);
  static int WidestWord(std::string_view text, const LogFont& font);
  // The font a context has before a drawer selects one.
  static LogFont DefaultFont();

  void Line(Point from, Point to, const Pen& pen);
  void Frame(const Rect& box, const Pen& pen);
  void Ellipse(const Rect& box, uint32_t brushColour);

  // The face of the record, or the installed face that stands in for it (FontFaces.h); laid out
  // without hinting, so that a text measures the same on the screen and on paper.
  static QFont ToQFont(const LogFont& font);
  static QColor ToQColor(uint32_t colourRef);

 private:
  QPainter& painter_;
  PaintLog* log_ = nullptr;
};

}  // namespace koval::pressroom
