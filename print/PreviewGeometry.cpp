#include "print/PreviewGeometry.h"

#include <algorithm>
#include <cstdio>

namespace koval::pressroom {
namespace {

constexpr int kTopGap = 5;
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
  const int spare = m.screenWidth - m.PageWidth();
  const int left = spare > 0 ? spare / 2 : kTopGap;
  PreviewLayout layout;
  layout.page = {left, kTopGap, left + width, kTopGap + height};
  layout.horizontalRange = std::max(0, width * zoom / 100 - clientWidth + kScrollAllowance);
  layout.verticalRange = std::max(0, height * zoom / 100 - clientHeight + kScrollAllowance);
  return layout;
}

std::optional<PreviewLayout> PreviewGeometry::WholePage(const DeviceMeasures& m, int zoom,
                                                        int clientWidth, int clientHeight) {
  const int largest = std::max(m.PageWidth(), m.PageHeight());
  const int smallest = std::min(clientWidth, clientHeight);
  if (smallest <= 0 || zoom <= 0) return std::nullopt;
  const int width = Zoomed(m.PageWidth(), zoom);
  const int height = Zoomed(m.PageHeight(), zoom);
  const int left = (clientWidth * largest * 100 / zoom / smallest - width) / 2;
  PreviewLayout layout;
  layout.page = {left, kTopGap, left + width, kTopGap + height};
  return layout;
}

Mapping PreviewGeometry::NormalMapping(const DeviceMeasures& m, int zoom) {
  return {m.screenDpiX, m.screenDpiY, m.screenDpiX * zoom / 100, m.screenDpiY * zoom / 100};
}

Mapping PreviewGeometry::WholePageMapping(const DeviceMeasures& m, int zoom, int clientWidth,
                                          int clientHeight) {
  const int window = Zoomed(std::max(m.PageWidth(), m.PageHeight()), zoom);
  const int viewport = std::min(clientWidth, clientHeight);
  return {window, window, viewport, viewport};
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
