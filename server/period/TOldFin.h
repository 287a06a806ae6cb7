/*
 * Adds a two-line voucher to a ledger file's month table.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/period/ITOldFin.h"

namespace koval {

class TOldFin final : public com::Component<ITOldFin> {
 public:
  // Answers an empty Variant on success, 0 when a standard exception stops it.
  Variant SavePz(const std::string& Path, const std::string& Content, int32_t Month) override;
};

}  // namespace koval
