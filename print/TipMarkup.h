#pragma once
// Tooltips of Pressroom's buttons are written in a small markup: <b>, <br>, <al_c> (centre),
// <ct=0xBBGGRR> ... </ct> (text colour), <hr=100%> (a rule). This turns it into the rich text Qt
// shows in a tooltip.
#include <QString>

class QWidget;

namespace koval::pressroom {

QString TipMarkupToHtml(const QString& markup);
// The markup of a button tip: a centred red title, a green rule, the description.
QString ButtonTipMarkup(const QString& title, const QString& description);
// Gives a button its tip, and a reader the tip's words without the markup.
void SetButtonTip(QWidget* button, const QString& title, const QString& description);

}  // namespace koval::pressroom
