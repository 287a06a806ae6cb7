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

class BillAudit;
class BillCellEntry;
class BillDiscounts;
class BillFinanceHandOff;
class BillGrid;
class BillHead;
class BillOrderLinks;
class BillRows;
class BillSaving;
class BillTransfers;

class BillTemplates {
 public:
  BillTemplates(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                const BillWindowHooks& hooks, BillGrid& grid, BillHead& head,
                BillCellEntry& cellEntry, BillTransfers& transfers, BillSaving& saving,
                BillRows& rows, BillAudit& audit, BillOrderLinks& orderLinks,
                BillFinanceHandOff& financeHandOff, BillDiscounts& discounts);

  // 引用模板: the template list asked through the window's hook; the chosen template applied.
  void Select();
  // The body emptied and filled with the rows and ids of the chosen template.
  void Apply();
  // 保存模板: the rows on screen stored as a new template or over the chosen one.
  void Save();
  // 模板数量 left: the accumulate column multiplied by the count typed. False when the count was
  // refused (told).
  bool Count();

  // The window opened: no template chosen or saved, no count in force.
  void Reset();
  // The grid built anew: no template chosen, no count in force.
  void ForgetChoice();
  // A bill loaded: no template saved from it, no count in force.
  void BillLoaded();
  // Data row `index` had a quantity typed into grid column `col`.
  void QuantityTyped(int index, int col);
  // A data row inserted before, or removed at, `index`.
  void RowInserted(int index);
  void RowRemoved(int index);

  int32_t TemplateId() const { return templateId_; }
  int32_t AccumulateColumn() const { return accumulateCol_; }
  int32_t Saved() const { return saved_; }

 private:
  // The accumulate column's quantities before any count.
  void KeepBase();
  // The source links, stamps and discounts dropped and the body emptied for a template's rows.
  void EmptyBody();
  void ForgetBase();

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
  BillGrid& grid_;
  BillHead& head_;
  BillCellEntry& cellEntry_;
  BillTransfers& transfers_;
  BillSaving& saving_;
  BillRows& rows_;
  BillAudit& audit_;
  BillOrderLinks& orderLinks_;
  BillFinanceHandOff& financeHandOff_;
  BillDiscounts& discounts_;
  int32_t templateId_ = 0, accumulateCol_ = 0, saved_ = 0;
  // The quantities of the accumulate column before any count, by data row, so a count is applied
  // to them and not to the result of an earlier count; nothing for a row whose quantity was
  // typed since (it is taken back through the count in force).
  std::vector<std::optional<double>> base_;
  int baseCol_ = 0;
  double factor_ = 1;
};

}  // namespace koval::client
