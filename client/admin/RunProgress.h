#pragma once
// The progress of a long run a window starts (an export, the lines of a print being read), in a
// dialog over the window whose 取消 gives the run up. A run the operator was asked about shows it
// at once; a shorter one only once it has taken a moment, so a quick one shows nothing.
#include <QPointer>
#include <QString>
#include <cstdint>

class QProgressDialog;
class QWidget;

namespace koval::client {

class RunProgress {
 public:
  // `askedAbove`: the most lines a run reads without asking first.
  RunProgress(QWidget* parent, QString caption, QString text, int32_t askedAbove);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // Told after each step: `done` of `all` (the dialog goes once they are equal); false once the
  // operator gave the run up.
  bool operator()(int32_t done, int32_t all);

 private:
  QWidget* parent_;
  QString caption_;
  QString text_;
  int32_t askedAbove_;
  QPointer<QProgressDialog> dialog_;
};

}  // namespace koval::client
