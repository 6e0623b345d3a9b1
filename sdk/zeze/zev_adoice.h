// The abstract device object behind a login handle (the handle is the
// object's address). CNetZEZE and CNetOnvif implement it.
#pragma once

#include "sdk/base/login_info.h"
#include "sdk/base/ref_object.h"

namespace ns_RirIRE {

// The device operations are added here, in their fixed order, by the
// operation catalogue; only what the SDK singleton needs is declared so far.
class CZevAdoice : public CRefObject {
 public:
  CZevAdoice() = default;
  ~CZevAdoice() override = default;

  // A copy of the device's current login information.
  virtual CLoginInfo getLoginInfo() = 0;
};

}  // namespace ns_RirIRE
