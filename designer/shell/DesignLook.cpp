/*
 * Gives the design windows their buttons, tips and background through the client's own widget
 * helpers.
 */
#include "designer/shell/DesignLook.h"

#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::designer {

client::CXPButton* MakeButton(QWidget* parent, const QString& text, const QString& tipTitle,
                              const QString& tip) {
  auto* button = new client::CXPButton(text, parent);
  // Without a title no tip is set, even if a description was passed.
  if (!tipTitle.isEmpty()) SetTip(button, tipTitle, tip);
  return button;
}

void SetTip(QWidget* widget, const QString& title, const QString& tip) {
  client::SetClientToolTip(widget, title, tip);
}

void PaintDesignerBackground(QWidget& window) {
  client::SetDialogBackground(window, QColor(240, 236, 240));
}

}  // namespace koval::designer
