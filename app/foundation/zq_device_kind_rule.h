#pragma once
// The one rule that settles a device record's kind (and, below it, the one
// that reads from that kind the path a login takes). Every step that learns
// something of the device states it here: the probe before a login (the
// integration page or its failure, the ZEZE challenge, the ONVIF clock, the
// cloud's kind list, LAN discovery), the login's answer (the path a login
// opened, the integration page read once the password is proved), the
// devices that are always opened one way (an access-control device, a
// quick-add device, the demo recorder) and the kind a record kept (the
// device cache).

#include "app/codes/zq_device_kind.h"

struct ZQDeviceKindEvidence {
  // The path a login has just opened. The older SDK and the platform open
  // only their own devices: the kind is theirs. The newer SDK also opens
  // other devices (another maker's camera over ONVIF): it names the kind
  // only when it was chosen, else the kind held stays.
  ZQDeviceKind opened = ZQDeviceKind::None;
  // What this step found the device to be: VMSSDK when it lists the
  // platform, SDK3 when the newer SDK opens it, SDK2 when nothing says so;
  // None when the step found nothing (the kind held stays, unless what
  // follows decides).
  ZQDeviceKind found = ZQDeviceKind::None;
  // The user's choice of path; only SDK2 and SDK3 are choices, anything
  // else ("Default") leaves it to what was found.
  ZQDeviceKind choice = ZQDeviceKind::None;
  // Opened as a camera on the newer SDK, whatever was chosen.
  bool accessControl = false;
  // Has only the newer SDK.
  bool quickAdd = false;
};

// The first that holds: the path a login opened; a platform found; a
// quick-add or access-control device (SDK3); the user's choice; what was
// found; the kind held.
ZQDeviceKind zqSettledDeviceKind(const ZQDeviceKindEvidence &evidence, ZQDeviceKind held);

// The path a device logs in by, from the kind its record holds and the
// user's choice (only SDK2 and SDK3 are choices; anything else leaves it
// to the kind): the platform for a platform; else the chosen SDK; else
// the newer SDK for a device of the newer SDK, and the older SDK for any
// other, one not yet probed (None) included. The older SDK names the kind
// when it opens a device and the newer one left to the app does not: a
// record of no kind opened on the newer SDK would go on being read, bound
// and played as one of the older SDK, which holds no login of it.
ZQDeviceKind zqLoginPath(ZQDeviceKind kind, ZQDeviceKind choice);
