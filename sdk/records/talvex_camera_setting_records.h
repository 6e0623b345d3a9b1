// Records of the camera settings an ONVIF login reaches: network protocol
// ports, focus, IR-cut filter and defogging.
//
// Fixed layout shared with C callers in natural alignment; the sizes the
// flat interface's buffers are checked against are asserted below.
#pragma once

#include <stdint.h>

// ---- network protocol ports -------------------------------------------------

#define TALVEX_MAX_UPNP_PORTS 16

struct tagTALVEXUpnpPortInfo {
  int32_t dwProtocolType;  // 0 HTTP, 1 HTTPS, 2 RTSP
  int32_t bEnable;         // lowest byte counts
  int32_t dwPort;
  uint8_t byRes[128];
};

struct tagTALVEXUpnpNatState {
  int32_t dwSize;  // entries used
  tagTALVEXUpnpPortInfo astPorts[TALVEX_MAX_UPNP_PORTS];
};

// ---- imaging ------------------------------------------------------------------

struct tagTALVEXFocusInfo {
  int32_t dwFocusMode;  // 1 automatic, 2 manual
  uint8_t byRes[16];
};

struct tagTALVEXIrCutFilterInfo {
  int32_t dwIrCutFilterMode;  // 0 on, 1 off, 2 auto
  uint8_t byRes[16];
};

struct tagTALVEXDefoggingInfo {
  int32_t dwDefoggingMode;  // 0 on, 1 off
  float fDefoggingLevel;
  uint8_t byRes[64];
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXUpnpPortInfo) == 140, "protocol port record size");
static_assert(sizeof(tagTALVEXUpnpNatState) == 4 + 16 * 140, "protocol list size");
static_assert(sizeof(tagTALVEXFocusInfo) == 20, "focus record size");
static_assert(sizeof(tagTALVEXIrCutFilterInfo) == 20, "IR-cut record size");
static_assert(sizeof(tagTALVEXDefoggingInfo) == 72, "defogging record size");
#endif
