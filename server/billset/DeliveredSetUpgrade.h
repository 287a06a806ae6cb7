#pragma once
// Account sets made by earlier builds brought to the delivered bill set as it is now made, at the
// first login of this build, wherever that loses nothing stored: the sales order matched by the
// delivery's own product and quantity fields; body fields that looked up the item categories (ta_6)
// looking up what the profile has them look up, when every value stored in them is a row of that
// table; the transfer, while it holds no row, moving products in the body the profile gives it; the
// item cards' department transfer out of the module lists while it holds no bill; and the
// stock-cost query counting the arrival and the sales issue once they move products and the query
// is still the one delivered. Running it again changes nothing.
#include <cstdint>

#include "platform/db/Connection.h"

namespace koval::delivered {

// The edition of the delivered set's definitions that BringDeliveredSetAlong brings a set to, kept
// in the set: a set made or brought along by this build holds it, and the login runs it again only
// for a set that holds an older one. Raised with every change of what it does.
constexpr int32_t kDeliveredSetEdition = 1;

void BringDeliveredSetAlong(db::Connection& db);

}  // namespace koval::delivered
