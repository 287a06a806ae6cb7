#include "tests/support/qt/SmallScreen.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSizeGrip>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <limits>

#include "tests/support/client/Legibility.h"
#include "tests/support/client/Screens.h"

namespace koval::test {
namespace {

// The text a caption draws: "&&" an ampersand, a single "&" the mark under the next letter.
QString DrawnCaption(const QString& caption) {
  QString text = caption;
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The text a label draws: with a buddy, its caption's mnemonic marks become underlines.
QString LabelText(const QLabel& label) {
  return label.buddy() ? DrawnCaption(label.text()) : label.text();
}

int Widest(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

QString Named(const QWidget& widget) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(&widget)) text = group->title();
  if (auto* combo = qobject_cast<const QComboBox*>(&widget)) text = combo->currentText();
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) text = edit->text();
  QString name = QString::fromLatin1(widget.metaObject()->className());
  if (!widget.objectName().isEmpty()) name += QLatin1Char('#') + widget.objectName();
  if (!text.isEmpty()) name += QStringLiteral(" \"") + text.left(24) + QLatin1Char('"');
  return name;
}

// Whether the widget is a part of a control that places its parts itself, or lies in what a
// scroll area scrolls.
bool PartOfAControl(const QWidget& widget, const QWidget& window) {
  if (qobject_cast<const QSizeGrip*>(&widget) || qobject_cast<const QSplitterHandle*>(&widget) ||
      widget.inherits("QToolBarExtension") || widget.inherits("QToolBarSeparator") ||
      widget.inherits("QScrollBar") || widget.inherits("QFocusFrame"))
    return true;
  for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QComboBox*>(up) ||
        qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QTabBar*>(up) ||
        qobject_cast<const QMenuBar*>(up) || up->inherits("QCalendarWidget"))
      return true;
  return qobject_cast<const QAbstractScrollArea*>(&window) != nullptr;
}

// The width a check box or radio button draws, its box and its caption; -1 for other widgets
// and for a box without a caption.
int BoxAndCaption(const QWidget& widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  const bool radio = qobject_cast<const QRadioButton*>(&widget) != nullptr;
  if (!button || button->text().isEmpty() || !(radio || qobject_cast<const QCheckBox*>(&widget)))
    return -1;
  const QStyle* style = button->style();
  return style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                            nullptr, button) +
         style->pixelMetric(
             radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
             button) +
         button->fontMetrics().horizontalAdvance(DrawnCaption(button->text()));
}

QRect InWindow(const QWidget& widget, const QWidget& window) {
  return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The part of the widget that draws: a label's text (a label placed wider than its text reaches
// under nothing it draws), a check box's box and caption, every other control whole.
QRect Drawn(const QWidget& widget, const QWidget& window) {
  const QRect all = InWindow(widget, window);
  int text = -1;
  if (auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() || label->wordWrap()) return all;
    text = Widest(label->fontMetrics(), LabelText(*label)) + 2 * label->margin();
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (text >= all.width()) return all;
    if (align & Qt::AlignRight) return QRect(all.right() - text, all.top(), text, all.height());
    if (align & Qt::AlignHCenter)
      return QRect(all.center().x() - text / 2, all.top(), text, all.height());
    return QRect(all.topLeft(), QSize(text, all.height()));
  }
  text = BoxAndCaption(widget);
  if (text < 0 || text >= all.width()) return all;
  return QRect(all.topLeft(), QSize(text, all.height()));
}

// A control that shows something of its own (not a frame or a pane that holds others).
bool IsControl(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget))
    return !label->text().isEmpty() || label->pixmap().isNull() == false;
  return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
         qobject_cast<const QComboBox*>(&widget) ||
         qobject_cast<const QAbstractSpinBox*>(&widget) ||
         qobject_cast<const QAbstractItemView*>(&widget);
}

// The room a control leaves its text and the width of the text it draws there; a control
// without a text of its own answers room 0 and width 0.
struct TextRoom {
  int room = 0;
  int width = 0;
  int height = 0;  // the room's height when the text's height matters
  int needed = 0;
};

TextRoom RoomOf(const QWidget& widget) {
  TextRoom r;
  const QFontMetrics& fm = widget.fontMetrics();
  if (auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ||
        Qt::mightBeRichText(label->text()))
      return r;
    int indent = label->indent();
    if (indent < 0)
      indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                        -label->margin(), -label->margin());
    r.room = inside.width() - indent;
    r.width = Widest(fm, LabelText(*label));
    const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
    r.height = inside.height();
    // The ink of a line of Chinese lies within the font's ascent.
    r.needed = (lines - 1) * fm.lineSpacing() + fm.ascent();
    return r;
  }
  if (const int box = BoxAndCaption(widget); box >= 0) {
    r.room = widget.width();
    r.width = box;
    return r;
  }
  if (auto* tool = qobject_cast<const QToolButton*>(&widget)) {
    if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return r;
    r.room = tool->width() - 4;
    r.width = Widest(fm, DrawnCaption(tool->text()));
    if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
      r.width += tool->iconSize().width() + 4;
    return r;
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->text().isEmpty()) return r;
    r.room = button->width() - 4;
    r.width = Widest(fm, DrawnCaption(button->text()));
    if (!button->icon().isNull()) r.width += button->iconSize().width() + 4;
    return r;
  }
  if (auto* group = qobject_cast<const QGroupBox*>(&widget)) {
    if (group->title().isEmpty()) return r;
    r.room = group->width() - 8;
    r.width = fm.horizontalAdvance(DrawnCaption(group->title()));
    return r;
  }
  if (auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    if (combo->currentText().isEmpty()) return r;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // An editable combo's edit keeps two pixels on each side and one for the cursor.
    r.room = field.width() - (combo->isEditable() ? 5 : 0);
    r.width = fm.horizontalAdvance(combo->currentText());
    return r;
  }
  if (auto* date = qobject_cast<const QDateTimeEdit*>(&widget)) {
    const auto* edit = date->findChild<QLineEdit*>();
    if (!edit) return r;
    r.room = edit->contentsRect().width() - 5;
    r.width = edit->fontMetrics().horizontalAdvance(date->text());
    return r;
  }
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    // What an operator types scrolls as it goes; a value shown for reading does not.
    if (edit->text().isEmpty() || !(edit->isReadOnly() || !edit->isEnabled())) return r;
    r.room = edit->contentsRect().width() - 5;
    r.width = fm.horizontalAdvance(edit->displayText());
    return r;
  }
  return r;
}

// Whether `editor` stands within the grid or list `view`, over one of its cells.
bool EditsACell(const QWidget& editor, const QWidget& view, const QWidget& window) {
  return qobject_cast<const QAbstractItemView*>(&view) &&
         InWindow(view, window).contains(InWindow(editor, window));
}

// A caption that names a field after it ("日期:").
bool NamesAField(const QLabel& label) {
  const QString text = label.text().trimmed();
  return text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A));
}

// Whether a person fills in or reads a value in the widget: an edit, a list, a date, a view, a
// value written in a label.
bool HoldsAValue(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return !NamesAField(*label);
  return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
         qobject_cast<const QAbstractSpinBox*>(&widget) ||
         qobject_cast<const QAbstractScrollArea*>(&widget);
}

// A label that names a field ("日期:") with no field after it on its line (the next control to
// its right names another field, or there is none) nor just under it.
std::vector<QString> LabelsWithoutFields(const QWidget& window,
                                         const std::vector<const QWidget*>& controls) {
  std::vector<QString> alone;
  for (const QWidget* widget : controls) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (!label) continue;
    if (!NamesAField(*label)) continue;
    const QRect at = Drawn(*label, window);
    const QWidget* next = nullptr;
    int nearest = std::numeric_limits<int>::max();
    bool under = false;
    for (const QWidget* other : controls) {
      if (other == widget) continue;
      const QRect place = InWindow(*other, window);
      if (place.left() >= at.right() - 2 && place.top() <= at.center().y() &&
          place.bottom() >= at.center().y() && place.left() - at.right() < nearest) {
        nearest = place.left() - at.right();
        next = other;
      }
      under = under || (HoldsAValue(*other) && place.top() >= at.bottom() - 2 &&
                        place.top() - at.bottom() < 16 && place.left() <= at.right() &&
                        place.right() >= at.left());
    }
    if (!under && !(next && HoldsAValue(*next))) alone.push_back(Named(*label));
  }
  return alone;
}

}  // namespace

std::vector<std::string> UnseenOnSmallScreen(const QWidget& window) {
  std::vector<std::string> unseen;
  auto tell = [&unseen](const QString& text) { unseen.push_back(text.toStdString()); };
  const QRect frame = window.frameGeometry();
  if (frame.width() > kSmallestScreen.width() || frame.height() > kSmallestScreen.height())
    tell(QStringLiteral("the window is %1 × %2").arg(frame.width()).arg(frame.height()));
  if (const QScreen* screen = window.screen()) {
    const QRect desk = screen->geometry();
    if (!desk.contains(frame)) tell(QStringLiteral("the window lies past the screen's edge"));
    // Over a window that fills no more than the small screen, as on such a screen.
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QRect small(desk.topLeft(), kSmallestScreen);
    if (owner && owner->isVisible() && small.contains(owner->frameGeometry()) &&
        !small.contains(frame))
      tell(QStringLiteral("the window lies past the edge of a screen of 1024 × 768"));
  }

  std::vector<const QWidget*> controls;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(&window) || PartOfAControl(*widget, window))
      continue;
    const QRect shown = InWindow(*widget, window);
    QRect room = shown;
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
      room &= up == &window ? window.rect() : InWindow(*up, window);
      if (up == &window) break;
    }
    if (room != shown)
      tell(Named(*widget) + QStringLiteral(" lies past the edge of what holds it"));
    const TextRoom text = RoomOf(*widget);
    if (text.width > text.room && text.room >= 0 && text.width > 0)
      tell(Named(*widget) + QStringLiteral(" shows its text cut (%1 of %2 pixels)")
                                .arg(std::max(text.room, 0))
                                .arg(text.width));
    else if (text.needed > text.height && text.height > 0)
      tell(Named(*widget) + QStringLiteral(" shows its text cut (%1 of %2 pixels high)")
                                .arg(text.height)
                                .arg(text.needed));
    if (auto* grid = qobject_cast<const ui::FlexGrid*>(widget)) {
      for (const std::string& cell : CutCells(const_cast<ui::FlexGrid&>(*grid)))
        tell(Named(*widget) + QStringLiteral(" cuts ") + QString::fromStdString(cell));
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
      for (const std::string& item : CutItems(*view))
        tell(Named(*widget) + QStringLiteral(" cuts \"") + QString::fromStdString(item) + "\"");
    }
    if (IsControl(*widget)) controls.push_back(widget);
  }
  for (const QString& label : LabelsWithoutFields(window, controls))
    tell(label + QStringLiteral(" has no field beside it"));
  // Controls side by side in one holder that draw over each other.
  for (size_t a = 0; a < controls.size(); ++a)
    for (size_t b = a + 1; b < controls.size(); ++b)
      if (controls[a]->parentWidget() == controls[b]->parentWidget() &&
          Drawn(*controls[a], window).intersects(Drawn(*controls[b], window)) &&
          !EditsACell(*controls[a], *controls[b], window) &&
          !EditsACell(*controls[b], *controls[a], window))
        tell(Named(*controls[a]) + QStringLiteral(" lies over ") + Named(*controls[b]));
  // Controls over the title of a group box (the title drawn in the box's top edge).
  for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
    if (!group->isVisibleTo(&window) || group->title().isEmpty()) continue;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        group->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)
            .translated(group->mapTo(&window, QPoint(0, 0)));
    for (const QWidget* control : controls)
      if (!control->isAncestorOf(group) && Drawn(*control, window).intersects(title))
        tell(Named(*control) + QStringLiteral(" lies over the title of ") + Named(*group));
  }
  return unseen;
}

void GrabFitting(QWidget& window, const std::string& name) {
  EXPECT_EQ(UnseenOnSmallScreen(window), std::vector<std::string>{}) << name;
  GrabScreen(window, name + "_1024x768");
}

}  // namespace koval::test
