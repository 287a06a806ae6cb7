#pragma once
// Answers that count only once the frame completed (its transaction committed): a frame that
// stopped (a database error, a refused commit) answers its failure value, never what the work had
// set. Also the readers whose whole work is one statement: its rows as a PackedGrid, or the
// integer of its first row.
#include <string_view>

#include "common/CellText.h"
#include "server/base/MethodFrame.h"

namespace koval::server::frame {

inline Variant AnswerIfCompleted(const FrameOptions& options, const FrameWork& work,
                                 Variant failed = {}) {
  Variant answer;
  return RunFrame(answer, options, work) ? answer : failed;
}

// Every row, `columns` cells each, by Billcore's cell rule.
inline Variant GridAnswer(std::string_view sql, const db::Params& params, int columns,
                          const FrameOptions& options = {.transaction = true}) {
  return AnswerIfCompleted(options, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    answer = GridFromRecordset(rs, columns, CellRule::Billcore);
  });
}

// The integer in the first column of the first row; 0 when there is no row.
inline Variant IntAnswer(std::string_view sql, const db::Params& params,
                         const FrameOptions& options = {.transaction = true}) {
  return AnswerIfCompleted(options, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    answer = Variant::Int(rs.IsEOF() ? 0 : rs.Fields(0).AsInt());
  });
}

}  // namespace koval::server::frame

namespace koval::server {

// A method in a transaction whose answer is `failed` unless its work committed.
inline Variant AnswerIfCommitted(Variant failed, const FrameWork& work) {
  return frame::AnswerIfCompleted({.transaction = true}, work, std::move(failed));
}

}  // namespace koval::server
