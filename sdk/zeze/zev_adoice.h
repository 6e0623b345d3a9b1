// The abstract device object behind a login handle (the handle is the
// object's address). CNetZEZE and CNetOnvif implement it.
#pragma once

#include "sdk/base/login_info.h"
#include "sdk/base/ref_object.h"
#include "sdk/zeze/catalogue/catalogue_decls.h"

namespace ns_RirIRE {

// Every device operation, in its fixed declaration order, comes from the
// operation catalogue (sdk/zeze/catalogue); only operations whose parameter
// lists are known appear.
class CZevAdoice : public CRefObject {
 public:
  CZevAdoice() = default;
  ~CZevAdoice() override = default;

#include "sdk/zeze/catalogue/zev_adoice_ops.inc"
};

// A new device object for the login protocol (0 ONVIF, 1 ZEZE) holding one
// reference owned by the caller; null for any other protocol. The device
// type is not looked at.
CZevAdoice *createDeviceObject(int32_t proto, int32_t devType);

}  // namespace ns_RirIRE
