#include "designer/shell/DesignLook.h"

#include "client/shell/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::designer {

client::CXPButton* MakeButton(QWidget* parent, const QString& text, const QString& tipTitle,
                              const QString& tip) {
  auto* button = new client::CXPButton(text, parent);
  if (!tipTitle.isEmpty()) SetTip(button, tipTitle, tip);
  return button;
}

void SetTip(QWidget* widget, const QString& title, const QString& tip) {
  client::SetClientToolTip(widget, title, tip);
}

void PaintDesignerBackground(QWidget& window) {
  client::SetDialogBackground(window, QColor(240, 236, 240));
}

std::optional<GridKey> GridKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return GridKey::Enter;
    case Qt::Key_End:
      return GridKey::End;
    case Qt::Key_Home:
      return GridKey::Home;
    case Qt::Key_Left:
      return GridKey::Left;
    case Qt::Key_Up:
      return GridKey::Up;
    case Qt::Key_Right:
      return GridKey::Right;
    case Qt::Key_Down:
      return GridKey::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace koval::designer
