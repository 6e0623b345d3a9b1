#include "app/foundation/zq_device_kind_rule.h"

ZQDeviceKind zqSettledDeviceKind(const ZQDeviceKindEvidence &e, ZQDeviceKind held) {
  if (e.opened == ZQDeviceKind::SDK3) return e.choice == ZQDeviceKind::SDK3 ? e.opened : held;
  if (e.opened != ZQDeviceKind::None) return e.opened;
  if (e.found == ZQDeviceKind::VMSSDK) return ZQDeviceKind::VMSSDK;
  if (e.quickAdd || e.accessControl) return ZQDeviceKind::SDK3;
  if (e.choice == ZQDeviceKind::SDK2 || e.choice == ZQDeviceKind::SDK3) return e.choice;
  if (e.found != ZQDeviceKind::None) return e.found;
  return held;
}

ZQDeviceKind zqLoginPath(ZQDeviceKind kind, ZQDeviceKind choice) {
  if (kind == ZQDeviceKind::VMSSDK) return ZQDeviceKind::VMSSDK;
  if (choice == ZQDeviceKind::SDK2 || choice == ZQDeviceKind::SDK3) return choice;
  return kind == ZQDeviceKind::SDK3 ? ZQDeviceKind::SDK3 : ZQDeviceKind::SDK2;
}
