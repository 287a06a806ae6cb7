#include "client/shell/CTradedeskView.h"

#include <QPalette>

namespace koval::client {

CTradedeskView::CTradedeskView(CTradedeskDoc& document, QWidget* parent)
    : QWidget(parent), document_(&document) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(236, 240, 252));
  setPalette(colours);
  setAutoFillBackground(true);
}

}  // namespace koval::client
