#pragma once
// Reading a CashierLinesText (ITillhouse.h) without building any statement from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval::tillhouse {

struct CashierLine {
  int32_t billType = 0;
  std::string billNumber;
  std::string summary;
  std::string party;
  int32_t subjectId = 0;
  int32_t direction = 0;  // 1 debit, -1 credit
  std::string amount;
  std::string chequeDate;
};

// The lines; nullopt for a text that is not such a list (an unclosed quote, a missing field, a
// direction other than 1 or -1, an amount that is no number).
std::optional<std::vector<CashierLine>> ReadCashierLines(std::string_view text);

}  // namespace koval::tillhouse
