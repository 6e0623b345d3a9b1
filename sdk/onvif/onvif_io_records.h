// Records of the imaging, device I/O, display and receiver service objects.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "sdk/onvif/onvif_ptz_records.h"

// One alarm input as the flat interface reports it: its token.
struct tagTALVEXAlarmInputInfo {
  char szName[64];
};
static_assert(sizeof(tagTALVEXAlarmInputInfo) == 64, "flat record layout");

namespace ns_RirIRE {

// The holder of an alarm-input query.
class CAlarmInputFindHandle {
 public:
  std::list<tagTALVEXAlarmInputInfo> alarmInputs;
};

// Focus modes: 0 AUTO, 1 MANUAL; IR-cut modes: 0 ON, 1 OFF, 2 AUTO.
class COnvifImagingSettings {
 public:
  float brightness = 0;
  float colorSaturation = 0;
  float contrast = 0;
  int32_t focusMode = 0;
  int32_t irCutFilterMode = 0;
  float sharpness = 0;
  std::string defoggingMode;
  float defoggingLevel = 0;
};

class COnvifImageOptions {
 public:
  COnvifFloatRange brightness;
  COnvifFloatRange colorSaturation;
  COnvifFloatRange contrast;
  COnvifFloatRange sharpness;
};

// Of a focus move only the continuous speed is sent.
class COnvifFocusMove {
 public:
  float absolutePosition = 0;
  float absoluteSpeed = 0;
  float relativeDistance = 0;
  float relativeSpeed = 0;
  float continuousSpeed = 0;
};

class COnvifPaneLayoutInfo {
 public:
  std::string paneToken;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Codes in schema order: mode 0 AutoConnect, 1 AlwaysConnect, 2 NeverConnect,
// 3 Unknown; stream 0 RTP-Unicast, 1 RTP-Multicast; protocol 0 UDP, 1 TCP,
// 2 RTSP, 3 HTTP. `extension` is one element as literal XML.
class COnvifReceiverCfg {
 public:
  int32_t mode = 0;
  int32_t streamType = 0;
  int32_t protocol = 0;
  std::string token;
  std::string mediaUri;
  std::string extension;
};

}  // namespace ns_RirIRE
