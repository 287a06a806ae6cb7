/*
 * Builds the dialog and sends each way of cancelling through reject, which tells m_pOwner before
 * closing.
 */
#include "print/CIsPrinting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/WindowMessages.h"

namespace koval::pressroom {

CIsPrinting::CIsPrinting() {
  setWindowTitle(QStringLiteral("正在打印中"));
  setWindowModality(Qt::ApplicationModal);
  auto* text = new QLabel(QStringLiteral("正在打印,请稍后..."), this);
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel_ = cancel;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text, 0, Qt::AlignCenter);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
  connect(cancel, &QPushButton::clicked, this, &CIsPrinting::reject);
}

// QDialog also calls this for Escape and the window's close button. sendEvent returns after
// delivery, so the event can live on the stack.
void CIsPrinting::reject() {
  if (m_pOwner) {
    CancelPrintEvent cancel;
    QCoreApplication::sendEvent(m_pOwner, &cancel);
  }
  QDialog::reject();
}

}  // namespace koval::pressroom
