/*
 * Builds a column of buttons from a table and passes their clicks and pointer entries on to
 * m_pOwner as events. The owner must be set before the dialog is shown, since without one both are
 * dropped. Cancel is the exception: it closes the dialog directly and the owner is not asked.
 */
#include "print/CWhichDefaultDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/DialogLook.h"
#include "print/StatusTextEvent.h"
#include "print/TipMarkup.h"
#include "print/WindowMessages.h"

namespace koval::pressroom {
namespace {

// One row makes one button: its id, the caption with its shortcut key, and the same words without
// the shortcut for the tip.
struct ButtonText {
  int id;
  const char* caption;
  const char* title;
};

// In the order of the dialog, top to bottom.
constexpr ButtonText kButtons[] = {
    {CWhichDefaultDialog::kSaveFirst, "保存为第一种页面设置(&D)", "保存为第一种页面设置"},
    {CWhichDefaultDialog::kSaveSecond, "保存为第二种页面设置(&P)", "保存为第二种页面设置"},
    {CWhichDefaultDialog::kLoadDefaults, "读取系统默认设置(&Y)", "读取系统默认设置"},
    {CWhichDefaultDialog::kLoadFirst, "读取第一种页面设置(&F)", "读取第一种页面设置"},
    {CWhichDefaultDialog::kLoadSecond, "读取第二种页面设置(&S)", "读取第二种页面设置"},
    {CWhichDefaultDialog::kCancel, "取消(&C)", "取消"},
};

}  // namespace

CWhichDefaultDialog::CWhichDefaultDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("设置存取"));
  SetPressroomLook(*this);
  auto* frame = new QGroupBox(this);
  auto* column = new QVBoxLayout(frame);
  for (const ButtonText& b : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), frame);
    // Push buttons in a dialog are auto-default otherwise, and Enter could then set off a save or
    // a load by accident.
    button->setAutoDefault(false);
    const QString title = QString::fromUtf8(b.title);
    SetButtonTip(button, title, title);
    column->addWidget(button);
    controls_[b.id] = button;
    const int id = b.id;
    if (id == kCancel)
      connect(button, &QPushButton::clicked, this, &CWhichDefaultDialog::reject);
    else
      connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
    // A button gets the pointer's Enter event itself, so the dialog has to watch each one to learn
    // of it.
    button->installEventFilter(this);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
}

QWidget* CWhichDefaultDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// sendEvent returns only after the owner has handled the request, so the event can live on the
// stack. The owner may close this dialog meanwhile, and nothing here uses it afterwards.
void CWhichDefaultDialog::OnButton(int id) {
  if (!m_pOwner) return;
  SetupAccessEvent request(id, this);
  QCoreApplication::sendEvent(m_pOwner, &request);
}

void CWhichDefaultDialog::OnSetCursor(int controlId) {
  if (!m_pOwner) return;
  StatusTextEvent hint(controlId);
  QCoreApplication::sendEvent(m_pOwner, &hint);
}

// The map is keyed by id, so the watched widget is looked up by its pointer. The event is only
// observed: the base class result is returned and the button still gets its hover look.
bool CWhichDefaultDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter)
    for (const auto& [id, control] : controls_)
      if (control == watched) OnSetCursor(id);
  return QDialog::eventFilter(watched, event);
}

}  // namespace koval::pressroom
