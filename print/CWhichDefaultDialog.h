#pragma once
// The setup access dialog "设置存取": save the page setup on screen as the first or second stored
// setup, or load the built-in defaults or a stored setup. It only reports the chosen button to
// its owner, the print dialog (SetupAccessEvent), which does the work and then closes it; and it
// tells the owner which control the pointer is over (StatusTextEvent).
#include <QDialog>
#include <map>

namespace koval::pressroom {

class CWhichDefaultDialog : public QDialog {
  Q_OBJECT

 public:
  enum ControlId {
    kCancel = 2,
    kSaveFirst = 1020,
    kLoadDefaults = 1021,
    kLoadFirst = 1022,
    kLoadSecond = 1023,
    kSaveSecond = 1024,
  };

  explicit CWhichDefaultDialog(QWidget* parent = nullptr);

  QObject* m_pOwner = nullptr;

  QWidget* Control(int id) const;
  void OnButton(int id);
  void OnSetCursor(int controlId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<int, QWidget*> controls_;
};

}  // namespace koval::pressroom
