#include "client/widgets/PartialDate.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolTip>

#include "client/widgets/DateSectionTyping.h"

namespace koval::client {
namespace {

const char* const kEmptyRefused = "日期不能为空,请输入日期";

// A date as typed over a whole one: a year, a year and a month, or all three, joined by "-", "/"
// or "."; an invalid date when the text makes none.
QDate TypedDate(const QString& typed) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{4})(?:[-/.](\\d{1,2})(?:[-/.](\\d{1,2}))?)?[-/.]?$"));
  const QRegularExpressionMatch parts = form.match(typed);
  if (!parts.hasMatch()) return {};
  const int month = parts.captured(2).isEmpty() ? 1 : parts.captured(2).toInt();
  const int day = parts.captured(3).isEmpty() ? 1 : parts.captured(3).toInt();
  return QDate(parts.captured(1).toInt(), month, day);
}

bool IsDateCharacter(const QKeyEvent& key) {
  const QString typed = key.text();
  if (typed.size() != 1 ||
      (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  const QChar c = typed.at(0);
  return c.isDigit() || c == u'-' || c == u'/' || c == u'.';
}

// Lives as the field's child: watches its keys, its focus and clicks into its text. While a date
// is typed over the whole one, the typing is the field's text until it is taken.
class PartialDate : public QObject {
 public:
  explicit PartialDate(QDateTimeEdit& field)
      : QObject(&field), field_(field), text_(field.findChild<QLineEdit*>()) {
    field_.installEventFilter(this);
    if (text_) text_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events still come while the field is being destroyed, its text first.
    if (!Text()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        return watched == &field_ && Key(static_cast<const QKeyEvent&>(*event));
      case QEvent::FocusOut:
        if (watched == &field_) Take();
        break;
      case QEvent::MouseButtonPress:
        if (watched == text_.data()) Take();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* Text() const { return qobject_cast<QLineEdit*>(text_.data()); }

  bool WholeSelected() const {
    const QLineEdit& text = *Text();
    return !text.text().isEmpty() && text.selectedText() == text.text();
  }

  // Whether the key was taken here.
  bool Key(const QKeyEvent& key) {
    const bool rubOut = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
    if (!typing_) {
      if (!WholeSelected()) return false;
      if (rubOut) {
        Tell(QString::fromUtf8(kEmptyRefused));
        return true;
      }
      if (!IsDateCharacter(key) || !key.text().at(0).isDigit()) return false;
      typing_ = true;
      typed_.clear();
    }
    if (IsDateCharacter(key)) {
      typed_ += key.text();
      ShowTyped();
      return true;
    }
    if (rubOut) {
      if (typed_.size() > 1) {
        typed_.chop(1);
        ShowTyped();
      } else {
        Tell(QString::fromUtf8(kEmptyRefused));
      }
      return true;
    }
    if (key.key() == Qt::Key_Escape) {
      typing_ = false;
      field_.setDate(field_.date());
      return true;
    }
    // Enter, Tab, an arrow: the date typed counts first. A whole date was typed, so Tab leaves
    // the field from its last section (and Shift+Tab from its first) instead of stepping
    // through them.
    Take();
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
      const bool back = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
      field_.setCurrentSectionIndex(back ? 0 : field_.sectionCount() - 1);
    }
    return false;
  }

  // The typing stands in the field as typed; the field itself still holds its date.
  void ShowTyped() {
    QLineEdit& text = *Text();
    const QSignalBlocker quiet(text);
    text.setText(typed_);
    text.setCursorPosition(static_cast<int>(typed_.size()));
  }

  void Take() {
    if (!typing_) return;
    typing_ = false;
    const QDate typed = TypedDate(typed_);
    // Setting a date writes its text again, the same date's too.
    if (typed.isValid()) {
      field_.setDate(typed);
      return;
    }
    field_.setDate(field_.date());
    Tell(QStringLiteral("[%1]不是有效的日期,请按2026-11-01的样子输入").arg(typed_));
  }

  void Tell(const QString& text) {
    QToolTip::showText(field_.mapToGlobal(QPoint(0, field_.height())), text, &field_);
  }

  QDateTimeEdit& field_;
  QPointer<QObject> text_;
  bool typing_ = false;
  QString typed_;
};

}  // namespace

void TakeTypedDates(QDateTimeEdit& field) {
  new DateSectionTyping(field);
  new PartialDate(field);
}

}  // namespace koval::client
