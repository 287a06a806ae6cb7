#pragma once
#include "platform/com/Object.h"
#include "server/billcore/ICheckDataCounts.h"

namespace koval {

// A class whose one method does nothing: its answer stays empty and no database is touched.
class CheckDataCounts final : public com::Component<ICheckDataCounts> {
 public:
  Variant CheckData() override { return Variant(); }
};

}  // namespace koval
