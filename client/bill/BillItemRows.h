#pragma once
// Rows appended above the bill's total row for an item: an item chosen besides the one in the
// cell being edited, or one a scale or the receipt terminal read, with the figures it came with.
// Each works on the bill state and asks the server for the columns the item derives.
#include <cstdint>
#include <string>
#include <utility>

#include "client/bill/BillServer.h"
#include "client/bill/BillWindowState.h"
#include "platform/com/Variant.h"

namespace koval::client {

// The value and the id of a DeriveData answer ("value\tid"); an answer without a TAB, or one
// that is no text, counts as an empty value.
std::pair<std::string, int32_t> ReadDerived(const Variant& answer);

// A row for the item in the current column, with what the item derives; its grid row.
int AppendItemRow(BillState& bill, BillServer& server, int32_t id, const std::string& name);
// The same with a value into `targetCol` (none when -1), to `decimals`.
void AppendItemRowWithValue(BillState& bill, BillServer& server, int32_t id,
                            const std::string& name, const std::string& value, int targetCol,
                            int decimals);
// A scale's item with its figures, each shown rounded once from the number; the row appended.
int AppendScaleRow(BillState& bill, BillServer& server, int32_t id, const std::string& name,
                   double quantity, double price, double amount);
void AppendScaleRowWithWeight(BillState& bill, BillServer& server, int32_t id,
                              const std::string& name, double quantity, double price, double amount,
                              double weight);
// A receipt terminal's item: quantity, price, the amount received and the difference.
void AppendScaleDataRow(BillState& bill, BillServer& server, int32_t id, const std::string& name,
                        double quantity, double price, double received, double amount,
                        double difference);

}  // namespace koval::client
