#pragma once
// A control placed inside a titled frame (a group box) starts below the frame's title, however
// tall the title's font draws it.
//
//   Tree->setGeometry(BelowFrameTitle(*Frame, client.adjusted(10, 20, -10, -10)));
#include <QGroupBox>
#include <QRect>
#include <algorithm>

namespace koval::designer {

// `place` (in the frame's parent's coordinates) with its top moved below the frame's title; the
// frame must have its geometry already.
inline QRect BelowFrameTitle(const QGroupBox& frame, QRect place) {
  place.setTop(std::max(place.top(), frame.y() + frame.contentsRect().top()));
  return place;
}

}  // namespace koval::designer
