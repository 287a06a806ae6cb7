#include "platform/db/StatementWatch.h"

#include <atomic>

namespace koval::db {
namespace {

std::atomic<StatementWatch*> current{nullptr};

}  // namespace

StatementWatch::StatementWatch() : previous_(current.exchange(this)) {}

StatementWatch::~StatementWatch() {
  current.store(previous_);
}

bool StatementWatch::Reached(std::string_view part) const {
  std::lock_guard lock(mutex_);
  for (const std::string& seen : seen_)
    if (seen.find(part) != std::string::npos) return true;
  return false;
}

void StatementWatch::Clear() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}

void StatementWatch::Note(std::string_view sql, const Params& params) {
  StatementWatch* watch = current.load();
  if (!watch) return;
  std::lock_guard lock(watch->mutex_);
  watch->seen_.emplace_back(sql);
  for (const Param& param : params)
    if (!param.isNull()) watch->seen_.push_back(param.text());
}

}  // namespace koval::db
