/*
 * Gives a dialog its background colour and builds its usual layout of a form above a button row.
 */
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace koval::client {

void SetDialogBackground(QWidget& dialog, const QColor& colour) {
  QPalette colours = dialog.palette();
  // Window and Button are set alike so that buttons drawn from the palette blend into the dialog.
  colours.setColor(QPalette::Window, colour);
  colours.setColor(QPalette::Button, colour);
  dialog.setPalette(colours);
  dialog.setAutoFillBackground(true);
}

void LayOutFieldsAndButtons(QWidget& dialog,
                            std::initializer_list<std::pair<QString, QWidget*>> fields,
                            std::initializer_list<QPushButton*> buttons, bool framed) {
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  for (const auto& [label, field] : fields) form->addRow(label, field);
  // Has to follow the addRow calls, because it reads the labels they created.
  NameFormFields(*form);
  if (framed) {
    auto* frame = new QGroupBox(&dialog);
    frame->setLayout(form);
    layout->addWidget(frame);
  } else {
    layout->addLayout(form);
  }
  auto* row = new QHBoxLayout;
  // The stretch comes before the buttons and takes up the spare width, which pushes them right.
  row->addStretch();
  for (QPushButton* button : buttons) row->addWidget(button);
  layout->addLayout(row);
}

}  // namespace koval::client
