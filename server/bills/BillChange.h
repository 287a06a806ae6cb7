#pragma once
// A change of one stored bill (a save over it, its deletion, its audit or the audit's withdrawal)
// as every such change begins, in its own transaction: the bill's change mark held, then its
// head rows, and the change refused when the bill was changed or deleted since the caller read
// it. The mark before the head in every change of a bill: two changes of one bill never wait for
// each other the other way round, and the second finds what the first left.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "server/base/ChangeStamp.h"

namespace koval::billtable {

struct HeldBill {
  server::ChangeMark mark;
  bool exists = false;
  // Whether a head row of the bill is audited, and by whom.
  bool audited = false;
  std::string auditor;
};

// Holds the mark and then the head rows of bill `billid` of head table tableID.
HeldBill HoldBill(db::Connection& db, int32_t tableID, int32_t billid);
// The same as they stand, neither held nor waited for: for a call that only looks.
HeldBill PeekBill(db::Connection& db, int32_t tableID, int32_t billid);

// Refuses (db::Error) a change made on version `read` (kNoChangeStamp: the caller read none), in
// this order: the bill deleted since; audited, naming its auditor ("<subject>已经由<auditor>审
// 核,不能<action>!"), unless `action` is empty; changed since, naming who changed it, or, when the
// bill is audited now, its auditor ("<subject>已经由<auditor>审核,请重新打开后再改!").
void RequireMayChange(const HeldBill& bill, int32_t read, std::string_view subject,
                      std::string_view action);

// A save over stored bill `billid` made on version `read`, before it removes and writes the bill:
// held and refused as RequireMayChange says (an audited bill is not saved again; one saved without
// a version is made on the bill's when `author` changed it last), its mark moved on as `author`'s
// change. Answers the new version.
int32_t TakeBillForSave(db::Connection& db, int32_t tableID, int32_t billid, int32_t read,
                        const server::ChangeAuthor& author);

// One change of a stored bill as a call of its own: the bill held (HoldBill), then `change`, which
// checks what it needs and answers whether it changed anything; whose change it is comes with it
// (found before any lock), for what else the change moves on. The bill's mark moves on when it
// did; else nothing is kept. The answer: the bill's version afterwards when `stamped`, else
// empty.
using BillChangeWork =
    std::function<bool(db::Connection&, const HeldBill&, const server::ChangeAuthor&)>;
Variant ChangeBill(int32_t tableID, int32_t billid, bool stamped, const BillChangeWork& change);

// Stored bill `billid` of head table tableID deleted, its head and its rows, as the bill window
// deletes it: under the type's right to change it, made on version `read` (kAsItStands: as it
// stands), never while audited; what it took of orders is open again and its mark moves on. A
// refusal is told and logged. Answers as ChangeBill does.
Variant DeleteStoredBill(int32_t tableID, int32_t billid, int32_t read, bool stamped);

// A bill that is not there is refused, naming it and what was to be done:
// "第<n>号单据不存在,不能<action>!".
void RequireExists(const HeldBill& bill, int32_t billid, std::string_view action);

// A head column of a held bill set to `value`, for a ChangeBill change: whether anything changed
// (the value it holds already is no change). A bill that is not there is refused as
// RequireExists says.
bool StoreHeadValue(db::Connection& db, const HeldBill& bill, int32_t tableID, int32_t billid,
                    std::string_view column, int32_t value, std::string_view action);

// "第<n>号单据", as refusals name a bill.
std::string NumberedBill(int32_t billid);

}  // namespace koval::billtable
