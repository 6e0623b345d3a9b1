// CNetOnvif: the device object of a device logged in over ONVIF. The
// maker's functions go to its ZEZE manager; its own ONVIF work is not
// built yet and answers 203.
#pragma once

#include "sdk/device/zev_adoice.h"
#include "sdk/zeze/zeze_manager.h"

namespace ns_RirIRE {

class CNetOnvif : public CZevAdoice {
 public:
  CNetOnvif() = default;
  ~CNetOnvif() override = default;

#include "gen/sdk/zeze/catalogue/net_onvif_ops.inc"

  CZezeManager m_oZezeManager;

 private:
  JRWLock m_oLock;
  CLoginInfo m_oLoginInfo;
};

}  // namespace ns_RirIRE
