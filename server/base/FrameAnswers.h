#pragma once
// The readers whose whole work is one statement: its rows as a PackedGrid, or the integer of its
// first row. Their answers, as every frame's, count only once the call completed (MethodFrame.h).
#include <string_view>

#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"

namespace koval::server::frame {

// A call that starts from an empty answer but answers `failed` when it did not complete: the
// form of the services that still carry a failure in their answer. Everything else presets its
// answer and uses frame::Run.
inline Variant AnswerIfCompleted(const FrameOptions& options, const FrameWork& work,
                                 Variant failed = {}) {
  Variant answer;
  return RunFrame(answer, options, work) ? answer : failed;
}

// Every row, `columns` cells each, by Billcore's cell rule.
inline Variant GridAnswer(std::string_view sql, const db::Params& params, int columns,
                          const FrameOptions& options = {.transaction = true}) {
  return Run(Variant(), options, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    answer = GridFromRecordset(rs, columns, CellRule::Billcore);
  });
}

// What an integer reader answers without the integer: when the statement found no row, and when
// the call did not complete (its preset).
struct NoInt {
  Variant noRow = Variant::Int(0);
  Variant failed;
};

// 0 whether there is no row or the call did not complete.
inline const NoInt kZeroWithoutInt{.noRow = Variant::Int(0), .failed = Variant::Int(0)};

// The integer in the first column of the first row.
inline Variant IntAnswer(std::string_view sql, const db::Params& params, const NoInt& none = {},
                         const FrameOptions& options = {.transaction = true}) {
  return Run(none.failed, options, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    answer = rs.IsEOF() ? none.noRow : Variant::Int(rs.Fields(0).AsInt());
  });
}

}  // namespace koval::server::frame

namespace koval::server {

// The same in a transaction.
inline Variant AnswerIfCommitted(Variant failed, const FrameWork& work) {
  return frame::AnswerIfCompleted({.transaction = true}, work, std::move(failed));
}

}  // namespace koval::server
