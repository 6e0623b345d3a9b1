// The abstract device object behind a login handle (the handle is the
// object's address). CNetZEZE and CNetOnvif implement it.
#pragma once

#include "sdk/base/login_info.h"
#include "sdk/base/ref_object.h"
#include "gen/sdk/zeze/catalogue/catalogue_decls.h"

namespace ns_RirIRE {

// Every device operation, in its fixed declaration order, comes from the
// operation catalogue (sdk/zeze/catalogue); only operations whose parameter
// lists are known appear.
class CZevAdoice : public CRefObject {
 public:
  CZevAdoice() = default;
  ~CZevAdoice() override = default;

#include "gen/sdk/zeze/catalogue/zev_adoice_ops.inc"
};

}  // namespace ns_RirIRE
