#include "print/PreviewGeometry.h"

#include <algorithm>
#include <cstdio>

namespace koval::pressroom {
namespace {

constexpr int kGap = 5;
constexpr int kScrollAllowance = 100;

int Zoomed(int length, int zoom) {
  return zoom > 0 ? length * 100 / zoom : length;
}

}  // namespace

int DeviceMeasures::PageWidth() const {
  return printerDpiX > 0 ? printerWidth * screenDpiX / printerDpiX : 0;
}

int DeviceMeasures::PageHeight() const {
  return printerDpiY > 0 ? printerHeight * screenDpiY / printerDpiY : 0;
}

PreviewLayout PreviewGeometry::Normal(const DeviceMeasures& m, int zoom, int clientWidth,
                                      int clientHeight) {
  const int width = Zoomed(m.PageWidth(), zoom);
  const int height = Zoomed(m.PageHeight(), zoom);
  const int shownWidth = width * zoom / 100;
  const int spare = clientWidth - shownWidth;
  // The window decides, not the screen: a page in a window narrower than the screen still
  // stands in its middle, at any zoom (the offset is in logical units, which the zoom scales).
  const int left = spare > 2 * kGap ? Zoomed(spare / 2, zoom) : Zoomed(kGap, zoom);
  const int top = Zoomed(kGap, zoom);
  PreviewLayout layout;
  layout.page = {left, top, left + width, top + height};
  layout.horizontalRange = std::max(0, shownWidth - clientWidth + kScrollAllowance);
  layout.verticalRange = std::max(0, height * zoom / 100 - clientHeight + kScrollAllowance);
  return layout;
}

namespace {

// The whole page in the window less a gap on every side: the extents of the isotropic mapping
// (logical units of the side that limits, and the device pixels it takes).
std::optional<Mapping> FittedMapping(const DeviceMeasures& m, int zoom, int clientWidth,
                                     int clientHeight) {
  const int width = Zoomed(m.PageWidth(), zoom);
  const int height = Zoomed(m.PageHeight(), zoom);
  const int roomX = clientWidth - 2 * kGap;
  const int roomY = clientHeight - 2 * kGap;
  if (roomX <= 0 || roomY <= 0 || width <= 0 || height <= 0 || zoom <= 0) return std::nullopt;
  // roomX / width against roomY / height, without rounding.
  if (static_cast<long long>(roomX) * height <= static_cast<long long>(roomY) * width)
    return Mapping{width, width, roomX, roomX};
  return Mapping{height, height, roomY, roomY};
}

}  // namespace

std::optional<PreviewLayout> PreviewGeometry::WholePage(const DeviceMeasures& m, int zoom,
                                                        int clientWidth, int clientHeight) {
  const std::optional<Mapping> fit = FittedMapping(m, zoom, clientWidth, clientHeight);
  if (!fit) return std::nullopt;
  const int width = Zoomed(m.PageWidth(), zoom);
  const int height = Zoomed(m.PageHeight(), zoom);
  // The window in logical units, and the page in its middle.
  const long long windowWidth = static_cast<long long>(clientWidth) * fit->windowX / fit->viewportX;
  const long long windowHeight =
      static_cast<long long>(clientHeight) * fit->windowY / fit->viewportY;
  const int left = static_cast<int>((windowWidth - width) / 2);
  const int top = static_cast<int>((windowHeight - height) / 2);
  PreviewLayout layout;
  layout.page = {left, top, left + width, top + height};
  return layout;
}

Mapping PreviewGeometry::NormalMapping(const DeviceMeasures& m, int zoom) {
  return {m.screenDpiX, m.screenDpiY, m.screenDpiX * zoom / 100, m.screenDpiY * zoom / 100};
}

Mapping PreviewGeometry::WholePageMapping(const DeviceMeasures& m, int zoom, int clientWidth,
                                          int clientHeight) {
  return FittedMapping(m, zoom, clientWidth, clientHeight).value_or(Mapping{});
}

Mapping PreviewGeometry::PrinterMapping(const DeviceMeasures& m, int zoom) {
  return {m.screenDpiX, m.screenDpiY, m.printerDpiX * zoom / 100, m.printerDpiY * zoom / 100};
}

Rect PreviewGeometry::Scrolled(const Rect& page, int horizontal, int vertical, int zoom) {
  const int dx = Zoomed(horizontal, zoom);
  const int dy = Zoomed(vertical, zoom);
  return {page.left - dx, page.top - dy, page.right - dx, page.bottom - dy};
}

Point PreviewGeometry::ToLogical(Point device, int zoom) {
  return {Zoomed(device.x, zoom), Zoomed(device.y, zoom)};
}

int PreviewGeometry::Millimetres(int hundredths) {
  return hundredths / 100 + (hundredths % 100 > 50 ? 1 : 0);
}

std::string PreviewGeometry::PageLine(int currentPage, int pageCount, int paperWidthHundredths,
                                      int paperHeightHundredths) {
  char line[160];
  std::snprintf(line, sizeof line,
                "                      第 %d 页，共 %d 页                打印纸尺寸：%d mm * %d mm",
                currentPage + 1, pageCount, Millimetres(paperWidthHundredths),
                Millimetres(paperHeightHundredths));
  return line;
}

}  // namespace koval::pressroom
