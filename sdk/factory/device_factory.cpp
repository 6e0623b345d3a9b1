#include "sdk/factory/device_factory.h"

#include "sdk/onvif/net_onvif.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {

CZevAdoice *createDeviceObject(int32_t proto, int32_t /*devType*/) {
  switch (proto) {
    case 0: return new CNetOnvif();
    case 1: return new CNetZEZE();
    default: return nullptr;
  }
}

}  // namespace ns_RirIRE
