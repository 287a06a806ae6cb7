#pragma once
// The conditions of a log search (ILoc::SearchInfo): a 424-byte record that the log viewer's
// condition dialog fills and sends as the bytes of a string Variant. A condition is on when its
// flag is exactly 1; days are "%04d-%02d-%02d".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/BinaryRecord.h"
#include "platform/com/Variant.h"

namespace koval {

struct LogQueryRecord {
  static constexpr size_t kSize = 424;

  int32_t byOperator = 0;
  int32_t byOperate = 0;
  int32_t byComputer = 0;
  int32_t byExecuteTime = 0;
  int32_t byExitTime = 0;
  int32_t operatorId = 0;
  std::string operate;       // a part of the action text
  std::string computerName;  // the workstation
  std::string executeFrom;
  std::string executeTo;
  std::string exitFrom;
  std::string exitTo;

  std::string ToBytes() const {
    RecordWriter w(kSize);
    w.PutInt32(0, byOperator);
    w.PutInt32(4, byOperate);
    w.PutInt32(8, byComputer);
    w.PutInt32(12, byExecuteTime);
    w.PutInt32(16, byExitTime);
    w.PutInt32(20, operatorId);
    w.PutText(24, 255, operate);
    w.PutText(279, 100, computerName);
    w.PutText(379, 11, executeFrom);
    w.PutText(390, 11, executeTo);
    w.PutText(401, 11, exitFrom);
    w.PutText(412, 11, exitTo);
    return w.bytes();
  }
  Variant ToVariant() const { return Variant::Bytes(ToBytes()); }

  // nullopt for a buffer shorter than the record.
  static std::optional<LogQueryRecord> FromBytes(std::string_view bytes) {
    std::optional<RecordReader> r = RecordReader::Of(bytes, kSize);
    if (!r) return std::nullopt;
    LogQueryRecord q;
    q.byOperator = r->Int32(0);
    q.byOperate = r->Int32(4);
    q.byComputer = r->Int32(8);
    q.byExecuteTime = r->Int32(12);
    q.byExitTime = r->Int32(16);
    q.operatorId = r->Int32(20);
    q.operate = r->Text(24, 255);
    q.computerName = r->Text(279, 100);
    q.executeFrom = r->Text(379, 11);
    q.executeTo = r->Text(390, 11);
    q.exitFrom = r->Text(401, 11);
    q.exitTo = r->Text(412, 11);
    return q;
  }
};

}  // namespace koval
