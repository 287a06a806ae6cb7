#pragma once
// The flat edit field of the bill, query and account-book windows: a flat band in the face
// colour around the text, sunken while the mouse is over it.
#include <QLineEdit>

#include "client/widgets/FlatBorder.h"

namespace koval::client {

class CFlatEdit : public FlatField<QLineEdit, 2, FlatEditRings> {
  Q_OBJECT

 public:
  explicit CFlatEdit(QWidget* parent = nullptr);
};

}  // namespace koval::client
