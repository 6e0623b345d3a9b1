// The cloud login types of TALVEX_LoginV2 (1 dynamic password, 3 plain, 4 by
// register code), which run through a login manager.
#pragma once

struct tagTALVEXLoginV2Info;

namespace ns_RirIRE {

class CSingleObject;

void *LoginCloudDeviceV2(tagTALVEXLoginV2Info *pstLoginInfo);

// The cloud SDK hands a repeated login of the same account the same handle
// and counts its holders; the cloud login registry counts them alike, so
// that the account stays registered (and its stream pulls kept alive) until
// its last holder logs out. Both are called with the cloud login registry's
// write lock held.
void AddCloudLoginHolder(CSingleObject *sdk, void *handle);
// True when that was the last holder: the caller removes the entry.
bool DropCloudLoginHolder(void *handle);

}  // namespace ns_RirIRE
