#pragma once
// The bill window's templates: the rows on screen saved as a template of the bill type, one chosen
// in the template list filling the body of a new bill with its rows and lookup ids, and the
// accumulate column scaled by a count. The count always multiplies the quantities as they stood
// before the first count, so leaving the count box twice changes nothing the second time; a
// quantity typed since is taken back through the count in force.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillTemplates {
 public:
  BillTemplates(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                const BillWindowHooks& hooks);

  // 引用模板: the template list asked through the window's hook; the chosen template applied.
  // True when the body was filled: the window then makes the top-left cell current.
  bool Select();
  // The body emptied and filled with the rows and ids of the chosen template; true as Select.
  bool Apply();
  // 保存模板, once the window committed the open editor: the rows on screen stored as a new
  // template or over the chosen one.
  void Save();
  // 模板数量 left: the accumulate column multiplied by the count typed. False when the count was
  // refused (told).
  bool Count();

  int32_t TemplateId() const { return bill_.templateChoice.templateId; }
  int32_t AccumulateColumn() const { return bill_.templateChoice.accumulateCol; }
  int32_t Saved() const { return bill_.templateChoice.saved; }

 private:
  // The accumulate column's quantities before any count.
  void KeepBase();
  // The source links, stamps and discounts dropped and the body emptied for a template's rows.
  void EmptyBody();

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
