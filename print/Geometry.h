#pragma once
// Rectangles and points in the drawer's logical units, with the device context's conventions:
// right and bottom are the far edges, so a width is right - left.
namespace koval::pressroom {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Point BottomRight() const { return {right, bottom}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace koval::pressroom
