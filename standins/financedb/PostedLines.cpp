/*
 * Builds the answer that gives a poster its line numbers, and takes exactly those numbers back out
 * of the tables a LineBook names.
 */
#include "standins/financedb/PostedLines.h"

#include <set>

#include "platform/db/Error.h"

namespace koval::financedb {

Variant PostingAnswer(int32_t record, const std::vector<int32_t>& lines) {
  std::vector<int32_t> answer{record};
  answer.insert(answer.end(), lines.begin(), lines.end());
  return Variant::IntList(std::move(answer));
}

void TakeBackLines(db::Connection& db, const LineBook& book, int32_t record,
                   const std::vector<int32_t>& lines) {
  // A repeated number deletes one row only, so the count must be of distinct numbers: for 3, 3, 4
  // two removed rows are right.
  const std::set<int32_t> distinct(lines.begin(), lines.end());
  int64_t removed = 0;
  db.Execute("delete from " + std::string(book.lines) + " where " + std::string(book.lineRecord) +
                 " = $1 and l_line = any($2)",
             {record, db::Param::IntArray({distinct.begin(), distinct.end()})}, &removed);
  // The delete has already run here; the throw relies on the caller's transaction to undo it. An
  // empty list is refused too.
  if (distinct.empty() || removed != static_cast<int64_t>(distinct.size()))
    throw db::Error(std::string(book.notThere));
  db.Execute("delete from " + std::string(book.records) + " r where r." +
                 std::string(book.recordKey) + " = $1 and not exists (select 1 from " +
                 std::string(book.lines) + " l where l." + std::string(book.lineRecord) + " = r." +
                 std::string(book.recordKey) + ")",
             {record});
}

}  // namespace koval::financedb
