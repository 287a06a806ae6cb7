#pragma once
// The component class ClientGloble ("Sitecard.ClientGloble"). It keeps nothing between calls:
// what it answers lives in the registry, in the named mappings and in the session row.
#include "addins/sitecard/IClientGloble.h"
#include "platform/com/Object.h"

namespace koval::sitecard {

class CClientGloble final : public com::Component<IClientGloble> {
 public:
  Variant GetHostID() override;
  Variant GetGlobleInfo() override;
  Variant GetData(int32_t Type, const Variant& para) override;
  Variant GetSoftPath() override;
};

}  // namespace koval::sitecard
