/*
 * Cuts the connections from descendants at any depth to the window; those between controls stay.
 */
#include "client/widgets/WindowEnd.h"

#include <QObject>

namespace koval::client {

void DisconnectControls(QObject& window) {
  for (QObject* control : window.findChildren<QObject*>())
    QObject::disconnect(control, nullptr, &window, nullptr);
}

}  // namespace koval::client
