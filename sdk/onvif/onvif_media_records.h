// Records the ONVIF media service fills and reads. The caller owns them;
// operations that list append and never clear.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

class COnvifVideoSourceCfg {
 public:
  std::string name;
  std::string token;
  std::string sourceToken;
  int32_t useCount = 0;
};

class COnvifAudioSourceCfg {
 public:
  std::string name;
  std::string token;
  std::string sourceToken;
  int32_t useCount = 0;
};

// Encoding in the Media numbering: 0 JPEG, 1 MPEG4, 2 H264, 3 H.265.
class COnvifVideoEncodeCfg {
 public:
  std::string token;
  int32_t encoding = 0;
  int32_t useCount = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t frameRateLimit = 0;
  int32_t bitrateLimit = 0;
  int32_t govLength = 0;
  int32_t constantBitRate = 0;
  float quality = 0;
};

// Encoding: 0 G711, 1 G726, 2 AAC.
class COnvifAudioEncoderCfg {
 public:
  std::string token;
  int32_t encoding = 0;
  int32_t useCount = 0;
};

class COnvifVideoAnalyticsCfg {
 public:
  std::string name;
  std::string token;
  int32_t useCount = 0;
};

class COnvifPTZCfg {
 public:
  std::string name;
  std::string token;
  std::string nodeToken;
  int32_t useCount = 0;
};

// An empty token in a part means the profile has no such configuration.
class COnvifMediaProfile {
 public:
  std::string name;
  std::string token;
  COnvifVideoSourceCfg videoSource;
  COnvifAudioSourceCfg audioSource;
  COnvifVideoEncodeCfg videoEncoder;
  COnvifAudioEncoderCfg audioEncoder;
  COnvifVideoAnalyticsCfg videoAnalytics;
  COnvifPTZCfg ptz;
  int32_t fixed = 0;
};

class COnvifRange {
 public:
  int32_t min = 0;
  int32_t max = 0;
};

class COnvifEncodingOptions {
 public:
  static constexpr int kMaxResolutions = 32;
  int32_t resolutionNum = 0;
  COnvifRange resolutions[kMaxResolutions];  // min = width, max = height
  COnvifRange govLengthRange;
  COnvifRange frameRateRange;
  COnvifRange encodingIntervalRange;
  COnvifRange bitrateRange;
};

class COnvifVideoEncoderOptions {
 public:
  int32_t valid = 0;
  COnvifRange qualityRange;
  COnvifEncodingOptions h264;
  COnvifEncodingOptions mpeg4;
  COnvifEncodingOptions jpeg;
};

// One video source configuration as the fisheye handling needs it.
struct tagTALVEXFishEyeInfo {
  std::string viewMode;
  std::string token;
  std::string sourceToken;
  unsigned char reserved[128] = {};
};

}  // namespace ns_RirIRE

namespace ns_RirIRE {

// The device OSD tokens behind the parts of one tagTALVEXOSDConfig; empty
// means no device OSD is known for that part.
class COnvifOSDTokenInfo {
 public:
  std::string dateTimeToken;
  std::string nameToken;
  std::string textTokens[6];
};

// One device OSD of the extended list.
class COnvifOSDTextCfg {
 public:
  int32_t type = 0;  // 0 date and time, 1 plain text
  // Date and time: "<DateFormat>.<TimeFormat>"; plain text: the text.
  std::string text;
  std::string token;
  COnvifRange position;  // min = locateX, max = locateY on the 0..10000 grid
};

}  // namespace ns_RirIRE
