#pragma once
// The look every window of the design platform shares: its buttons with their tips (a bold blue
// title, a rule, the description) and the designers' background RGB(240, 236, 240).
#include <QString>

#include "client/widgets/CXPButton.h"
#include "designer/shell/FieldGridRules.h"

class QWidget;

namespace koval::designer {

client::CXPButton* MakeButton(QWidget* parent, const QString& text, const QString& tipTitle = {},
                              const QString& tip = {});
void SetTip(QWidget* widget, const QString& title, const QString& tip);
void PaintDesignerBackground(QWidget& window);

}  // namespace koval::designer
