#include "client/bill/FinanceOpeners.h"

namespace koval::client {
namespace {

// A function-local static: registrations run from other libraries' static initialisers.
FinanceOpeners& Openers() {
  static FinanceOpeners openers;
  return openers;
}

}  // namespace

void RegisterFinanceOpeners(FinanceOpeners openers) {
  Openers() = std::move(openers);
}

const FinanceOpeners& RegisteredFinanceOpeners() {
  return Openers();
}

}  // namespace koval::client
