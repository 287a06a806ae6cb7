#pragma once
// The bill window works in the client's session like every window model; these are its names
// for it.
#include "client/shell/ClientSession.h"

namespace koval::client {

using BillSession = ClientSession;
using AppBillSession = AppSession;
using LocalBillSession = LocalSession;

}  // namespace koval::client
