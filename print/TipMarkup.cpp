/*
 * Turns tooltip markup into HTML in one pass over its tags, escaping the text between them. Open
 * colours and an open centred block are tracked along the way, so that those still open are closed
 * at the end. SetButtonTip builds the markup with ButtonTipMarkup, converts it and passes the
 * plain title and description along with the result.
 */
#include "print/TipMarkup.h"

#include <QRegularExpression>
#include <QWidget>

#include "client/widgets/ClientToolTip.h"

namespace koval::pressroom {

QString TipMarkupToHtml(const QString& markup) {
  // Other tags do not match, so they stay in the text and are shown escaped. The third group holds
  // a tag's value with its equals sign.
  static const QRegularExpression tag("<(/?)(b|br|al_c|ct|hr)(=[^>]*)?>");
  QString html;
  bool centred = false;
  int openColours = 0;
  int at = 0;
  for (auto it = tag.globalMatch(markup); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    html += markup.mid(at, match.capturedStart() - at).toHtmlEscaped();
    at = match.capturedEnd();
    const bool closing = !match.captured(1).isEmpty();
    const QString name = match.captured(2);
    if (name == QLatin1String("b")) {
      html += closing ? QStringLiteral("</b>") : QStringLiteral("<b>");
    } else if (name == QLatin1String("br")) {
      // A centred line ends at the next break.
      html += centred ? QStringLiteral("</div>") : QStringLiteral("<br>");
      // The closing div already ends the line, so it stands in for the break; a <br> as well would
      // leave an empty line.
      centred = false;
    } else if (name == QLatin1String("al_c")) {
      html += QStringLiteral("<div align=\"center\">");
      centred = true;
    } else if (name == QLatin1String("hr")) {
      html += QStringLiteral("<hr>");
    } else if (closing) {
      // A </ct> with no colour open is dropped, which keeps a stray </span> out of the result.
      if (openColours > 0) {
        html += QStringLiteral("</span>");
        --openColours;
      }
    } else {
      // 0xBBGGRR becomes #rrggbb.
      const QString bgr = match.captured(3).mid(3).rightJustified(6, QLatin1Char('0')).right(6);
      // "=0x0000FF" loses its first three characters, and the pairs of "0000FF" are taken from the
      // back: FF, 00, 00, giving #ff0000, red. Shorter values were padded with zeros on the left.
      const QString rgb = bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
      html += QStringLiteral("<span style=\"color:#%1\">").arg(rgb.toLower());
      ++openColours;
    }
  }
  html += markup.mid(at).toHtmlEscaped();
  // ButtonTipMarkup relies on this: it opens two colours and closes one, so one span is still open
  // here.
  for (; openColours > 0; --openColours) html += QStringLiteral("</span>");
  if (centred) html += QStringLiteral("</div>");
  return html;
}

// Title and description are joined in unescaped, so a known tag inside them acts as markup; other
// text is escaped by TipMarkupToHtml.
QString ButtonTipMarkup(const QString& title, const QString& description) {
  return QStringLiteral("<b><ct=0x0000FF><al_c>") + title +
         QStringLiteral("</b><br><ct=0x00AA00><hr=100%></ct><br>") + description;
}

void SetButtonTip(QWidget* button, const QString& title, const QString& description) {
  client::SetTipHeardPlain(button, TipMarkupToHtml(ButtonTipMarkup(title, description)), title,
                           description);
}

}  // namespace koval::pressroom
