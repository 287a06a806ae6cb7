#pragma once
// The arithmetic of the preview and print window. The drawers lay pages out in logical units,
// one screen pixel each at 100 %; the printer's page is converted into those units through the
// two devices' pixels per inch, and the zoom z of the page setup lays the page out z/100 times
// the paper's size in logical units and maps it back onto the paper (or the screen) at z/100.
#include <optional>
#include <string>

#include "print/Geometry.h"

namespace koval::pressroom {

struct DeviceMeasures {
  int printerWidth = 0;  // the printable area in printer pixels
  int printerHeight = 0;
  int printerDpiX = 1;
  int printerDpiY = 1;
  int screenDpiX = 96;
  int screenDpiY = 96;

  // The printer's page in logical units.
  int PageWidth() const;
  int PageHeight() const;
};

// Logical units times viewportX / windowX give device units (and the same for y).
struct Mapping {
  int windowX = 1;
  int windowY = 1;
  int viewportX = 1;
  int viewportY = 1;
  bool operator==(const Mapping&) const = default;
};

struct PreviewLayout {
  Rect page;                // the page in logical units, placed in the window
  int horizontalRange = 0;  // the scroll positions run from 0 to these
  int verticalRange = 0;
  bool operator==(const PreviewLayout&) const = default;
};

class PreviewGeometry {
 public:
  // Normal view: the page at its zoom, in the middle of the window's width (5 pixels in when it
  // is wider), scrollable over its whole size and 100 pixels more.
  static PreviewLayout Normal(const DeviceMeasures& m, int zoom, int clientWidth, int clientHeight);
  // Whole page: fitted into the window with 5 pixels to spare on every side, in its middle;
  // nullopt for a window without that room.
  static std::optional<PreviewLayout> WholePage(const DeviceMeasures& m, int zoom, int clientWidth,
                                                int clientHeight);

  static Mapping NormalMapping(const DeviceMeasures& m, int zoom);
  static Mapping WholePageMapping(const DeviceMeasures& m, int zoom, int clientWidth,
                                  int clientHeight);
  static Mapping PrinterMapping(const DeviceMeasures& m, int zoom);

  // The page as drawn: moved by the scroll positions (device pixels) in logical units.
  static Rect Scrolled(const Rect& page, int horizontal, int vertical, int zoom);
  // A window point in logical units.
  static Point ToLogical(Point device, int zoom);

  // Hundredths of a millimetre in whole millimetres, a remainder above 50 rounding up.
  static int Millimetres(int hundredths);
  // The preview's hint: the page shown (from 1), the page count and the paper size.
  static std::string PageLine(int currentPage, int pageCount, int paperWidthHundredths,
                              int paperHeightHundredths);
};

}  // namespace koval::pressroom
