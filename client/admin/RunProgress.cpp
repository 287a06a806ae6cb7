#include "client/admin/RunProgress.h"

#include <QProgressDialog>

namespace koval::client {
namespace {

// How long a run that was not asked about goes before its progress shows.
constexpr int kShowAfterMs = 500;

}  // namespace

RunProgress::RunProgress(QWidget* parent, QString caption, QString text, int32_t askedAbove)
    : parent_(parent),
      caption_(std::move(caption)),
      text_(std::move(text)),
      askedAbove_(askedAbove) {}

RunProgress::~RunProgress() {
  delete dialog_;
}

bool RunProgress::operator()(int32_t done, int32_t all) {
  // Made at the first step, once any question before the run has been answered.
  if (!dialog_) {
    dialog_ = new QProgressDialog(text_, QStringLiteral("取消"), 0, all, parent_);
    dialog_->setWindowTitle(caption_);
    dialog_->setAccessibleName(caption_);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(all > askedAbove_ ? 0 : kShowAfterMs);
  }
  dialog_->setMaximum(all);
  // A modal progress dialog lets the events in as it moves on: a click on 取消 comes here.
  dialog_->setValue(done);
  return !dialog_->wasCanceled();
}

}  // namespace koval::client
