#pragma once
// Account sets made by earlier builds brought to the delivered bill set as it is now made, at
// every login, wherever that loses nothing stored: the sales order matched by the delivery's own
// product and quantity fields; body fields that looked up the item categories (ta_6) looking up
// what the profile has them look up, when every value stored in them is a row of that table; the
// transfer, while it holds no row, moving products in the body the profile gives it; the item
// cards' department transfer out of the module lists while it holds no bill; and the stock-cost
// query counting the arrival and the sales issue once they move products and the query is still
// the one delivered. Running it again changes nothing.
#include "platform/db/Connection.h"

namespace koval::delivered {

void BringDeliveredSetAlong(db::Connection& db);

}  // namespace koval::delivered
