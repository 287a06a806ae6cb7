#pragma once
// The finance program's login service (server Fiscalgate), as the client's finance login calls
// it: the account sets, the last finance login of a computer and the online record of the
// computers logged in to the finance program.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

// "Fiscalgate.ToKovalNewInfo": the online records.
class IToKovalNewInfo {
 public:
  static constexpr std::string_view kIid = "IToKovalNewInfo";
  virtual ~IToKovalNewInfo() = default;

  // Stores the online record of the computer a GlobalInfoBlock (6700 bytes) describes, in place
  // of its earlier one: the integer 1, or 0 for a block that is no such record.
  virtual Variant AddOnlineInfo(const Variant& Block) = 0;
  // Removes the computer's online record: the integer 1.
  virtual Variant RemoveOnlineInfo(const std::string& ComputerName) = 0;
  // A text (the name of the account set the computer is logged in to, empty when none) when the
  // finance directory can be reached; empty otherwise.
  virtual Variant OnlineInfo(const std::string& ComputerName) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IToKovalNewInfo>()
            .Method("AddOnlineInfo", 1, &IToKovalNewInfo::AddOnlineInfo)
            .Method("RemoveOnlineInfo", 4, &IToKovalNewInfo::RemoveOnlineInfo)
            .Method("OnlineInfo", 5, &IToKovalNewInfo::OnlineInfo)
            .Build();
    return table;
  }
};

// "Fiscalgate.ToKovalEnter": the account sets.
class IToKovalEnter {
 public:
  static constexpr std::string_view kIid = "IToKovalEnter";
  virtual ~IToKovalEnter() = default;

  // PackedGrid of 14 columns, one row per account set in number order: code, name, server,
  // server user, the database password (always empty: it is never answered), number, first
  // and last date of the accounting periods, finance database name, currency, property,
  // extra text, trade name, listed flag. An empty text when there is no account set.
  virtual Variant AccountSets() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IToKovalEnter>()
            .Method("AccountSets", 6, &IToKovalEnter::AccountSets)
            .Build();
    return table;
  }
};

// "Fiscalgate.ToKovalLoginfo": the last finance login of each computer.
class IToKovalLoginfo {
 public:
  static constexpr std::string_view kIid = "IToKovalLoginfo";
  virtual ~IToKovalLoginfo() = default;

  // PackedGrid computer name, account-set name, operator name, period date of the computer's
  // last login; the integer 0 when it has none.
  virtual Variant LastLoginInfo(const std::string& ComputerName) = 0;
  // Records the computer's login in place of its last one: the integer 1.
  virtual Variant WriteLoginInfo(const std::string& ComputerName, const std::string& ZtName,
                                 const std::string& UserName, const std::string& PeriodDate) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IToKovalLoginfo>()
            .Method("LastLoginInfo", 1, &IToKovalLoginfo::LastLoginInfo)
            .Method("WriteLoginInfo", 3, &IToKovalLoginfo::WriteLoginInfo)
            .Build();
    return table;
  }
};

}  // namespace koval
