#include "tests/support/qt/ControlKeys.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWizard>
#include <map>
#include <set>

#include "tests/support/qt/MenuKeys.h"

namespace koval::test {
namespace {

// The key a toolbar's tip promises ("ALT+S"), upper case; a null QChar when none.
QChar PromisedKey(const QString& tip) {
  static const QRegularExpression promise(QStringLiteral("ALT\\+([A-Z0-9])"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = promise.match(tip);
  return match.hasMatch() ? match.captured(1).at(0).toUpper() : QChar();
}

// The words of a control as a person reads them: without its key and the blanks that space a
// short caption out ("刷    新" is 刷新).
QString Readable(QString text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(u'&').remove(blanks);
}

using Keys = std::map<QChar, QStringList>;

// Two controls on one letter are two for a person and a reader even where they read alike (a
// window's 刷新 beside the toolbar's): the key reaches only one of them.
void Add(Keys& keys, QChar key, const QString& what) {
  if (!key.isNull()) keys[key] << what;
}

void AddControl(Keys& keys, const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    Add(keys, MenuKeyOf(button->text()), Readable(button->text()));
  } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    // A label's letter leads to the field it names; without one it does nothing.
    if (label->buddy()) Add(keys, MenuKeyOf(label->text()), Readable(label->text()));
  } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
    Add(keys, MenuKeyOf(group->title()), Readable(group->title()));
  } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) Add(keys, MenuKeyOf(tabs->tabText(i)), Readable(tabs->tabText(i)));
  } else if (const auto* bar = qobject_cast<const QMenuBar*>(&widget)) {
    for (const QAction* title : bar->actions())
      if (title->isVisible()) Add(keys, MenuKeyOf(title->text()), Readable(title->text()));
  } else if (const auto* tools = qobject_cast<const QToolBar*>(&widget)) {
    // A tool greyed for the window on display holds no key; its tip or status tip promises it.
    for (const QAction* tool : tools->actions())
      if (tool->isVisible() && tool->isEnabled()) {
        QChar key = PromisedKey(tool->toolTip());
        if (key.isNull()) key = PromisedKey(tool->statusTip());
        Add(keys, key, tools->windowTitle() + QStringLiteral(" ") + Readable(tool->text()));
      }
  }
}

bool IsQtsOwnDialog(const QWidget& window) {
  return qobject_cast<const QMessageBox*>(&window) || qobject_cast<const QFileDialog*>(&window) ||
         qobject_cast<const QColorDialog*>(&window) || qobject_cast<const QFontDialog*>(&window) ||
         qobject_cast<const QInputDialog*>(&window) ||
         qobject_cast<const QProgressDialog*>(&window) ||
         qobject_cast<const QErrorMessage*>(&window) || qobject_cast<const QWizard*>(&window);
}

// Checks the windows shown, each once the event loop comes round after it (or a control of it)
// was shown.
class EveryWindowShown : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A window closed before its turn came (a dialog a case answers at once) is checked as it
    // goes.
    if (event->type() == QEvent::Hide && widget->isWindow() && pending_.erase(widget) > 0) {
      Check(*widget);
      return false;
    }
    if (event->type() != QEvent::Show) return false;
    QWidget* window = widget->window();
    if (!window || IsQtsOwnDialog(*window) || !pending_.insert(window).second) return false;
    QPointer<QWidget> shown(window);
    QTimer::singleShot(0, this, [this, shown, window] {
      pending_.erase(window);
      if (shown && shown->isVisible()) Check(*shown);
    });
    return false;
  }

 private:
  void Check(const QWidget& window) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (name != case_) {
      case_ = name;
      told_.clear();
    }
    for (const std::string& shared : SharedControlKeys(window))
      if (told_.insert(shared).second) ADD_FAILURE() << "one key for two controls: " << shared;
  }

  std::set<const QWidget*> pending_;
  std::string case_;
  std::set<std::string> told_;
};

}  // namespace

std::vector<std::string> SharedControlKeys(const QWidget& window) {
  Keys keys;
  // What the window shows, or showed as it was closing.
  for (const QWidget* widget : window.findChildren<QWidget*>())
    if (widget->isVisibleTo(&window) && widget->window() == &window) AddControl(keys, *widget);
  const QString title = window.windowTitle().isEmpty()
                            ? QString::fromLatin1(window.metaObject()->className())
                            : window.windowTitle();
  std::vector<std::string> shared;
  for (const auto& [key, controls] : keys)
    if (controls.size() > 1)
      shared.push_back(
          (title + QStringLiteral(": ") + key + QStringLiteral(": ") + controls.join(" / "))
              .toStdString());
  return shared;
}

void CheckControlKeysOfEveryWindowShown() {
  static EveryWindowShown* watch = [] {
    auto* created = new EveryWindowShown;
    qApp->installEventFilter(created);
    return created;
  }();
  (void)watch;
}

}  // namespace koval::test
