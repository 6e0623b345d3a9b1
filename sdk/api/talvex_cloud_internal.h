// The cloud login types of TALVEX_LoginV2 (1 dynamic password, 3 plain, 4 by
// register code), which run through a login manager.
#pragma once

struct tagTALVEXLoginV2Info;

namespace ns_RirIRE {

void *LoginCloudDeviceV2(tagTALVEXLoginV2Info *pstLoginInfo);

}  // namespace ns_RirIRE
