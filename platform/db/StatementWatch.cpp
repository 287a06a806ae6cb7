/*
 * A process-wide pointer names the newest watch. Note copies each statement into that one alone,
 * under the mutex the queries also take. A watch puts back the one it displaced when destroyed, so
 * nested watches must end in reverse order of creation.
 */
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
  for (const Statement& seen : seen_) {
    // An empty part matches the first statement noted.
    if (seen.sql.find(part) != std::string::npos) return true;
    for (const std::string& value : seen.values)
      if (value.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> StatementWatch::StatementsOn(std::string_view database) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> statements;
  for (const Statement& seen : seen_)
    if (seen.database == database) statements.push_back(seen.sql);
  return statements;
}

void StatementWatch::Clear() {
  std::lock_guard lock(mutex_);
  seen_.clear();
}

void StatementWatch::Note(std::string_view database, std::string_view sql, const Params& params) {
  StatementWatch* watch = current.load();
  if (!watch) return;
  Statement statement{std::string(database), std::string(sql), {}};
  // Nulls are left out, so positions here are not parameter numbers: null, "K7Q" leaves "K7Q" at
  // index 0.
  for (const Param& param : params)
    if (!param.isNull()) statement.values.push_back(param.text());
  std::lock_guard lock(watch->mutex_);
  watch->seen_.push_back(std::move(statement));
}

}  // namespace koval::db
