#pragma once
// Shows the messages of ui::ShowMessage as real message boxes: Qt programs install this once at
// start-up, so the servers' messages "on the workstation" appear to the operator.
namespace koval::ui {

void InstallQtMessageHandler();

}  // namespace koval::ui
