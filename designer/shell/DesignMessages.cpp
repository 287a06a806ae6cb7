/*
 * Carries an int to a QObject in a custom event. Qt allots the event type once, on first use, and
 * the reader checks that type before it casts and reads the number.
 */
#include "designer/shell/DesignMessages.h"

#include <QCoreApplication>

namespace koval::designer {

QEvent::Type DesignMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void SendDesignMessage(QObject* target, int message) {
  if (!target) return;
  DesignMessageEvent event(message);
  QCoreApplication::sendEvent(target, &event);
}

int DesignMessageOf(const QEvent* event) {
  if (event->type() != DesignMessageEvent::EventType()) return 0;
  return static_cast<const DesignMessageEvent*>(event)->message();
}

}  // namespace koval::designer
