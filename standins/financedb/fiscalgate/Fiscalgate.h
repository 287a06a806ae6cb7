/*
 * Three classes without fields of their own, each call doing its work in one run on the finance
 * directory. What links the calls is the tables: OnlineInfo reads what AddOnlineInfo stored, and
 * LastLoginInfo what WriteLoginInfo stored.
 */
#pragma once
// The component classes of the finance program's login service on the finance directory.
#include "platform/com/Object.h"
#include "standins/financedb/fiscalgate/IFiscalgate.h"

namespace koval::fiscalgate {

class ToKovalNewInfo : public com::Component<IToKovalNewInfo> {
 public:
  Variant AddOnlineInfo(const Variant& Block) override;
  Variant RemoveOnlineInfo(const std::string& ComputerName) override;
  Variant OnlineInfo(const std::string& ComputerName) override;
};

class ToKovalEnter : public com::Component<IToKovalEnter> {
 public:
  Variant AccountSets() override;
};

class ToKovalLoginfo : public com::Component<IToKovalLoginfo> {
 public:
  Variant LastLoginInfo(const std::string& ComputerName) override;
  Variant WriteLoginInfo(const std::string& ComputerName, const std::string& ZtName,
                         const std::string& UserName, const std::string& PeriodDate) override;
};

}  // namespace koval::fiscalgate
