// Records of the ONVIF PTZ service object: vectors, spaces, options, node,
// status, presets and preset tours. Texts are std::string; fixed arrays keep
// the sizes the device object indexes by number.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

// A PTZ position, velocity or speed.
class COnvifPTZVector {
 public:
  float panX = 0;
  float tiltY = 0;
  std::string panTiltSpace;
  float zoomX = 0;
  std::string zoomSpace;
};

class COnvifPTZAbsoluteMove {
 public:
  COnvifPTZVector position;
  COnvifPTZVector speed;
};

class COnvifPTZStop {
 public:
  bool panTilt = false;
  bool zoom = false;
};

// Move states in schema order: 0 IDLE, 1 MOVING, 2 UNKNOWN.
class COnvifPTZStatus {
 public:
  COnvifPTZVector position;
  int32_t panTiltMoveState = 0;
  int32_t zoomMoveState = 0;
};

// A float range (the media records' COnvifRange holds integers).
class COnvifFloatRange {
 public:
  float min = 0;
  float max = 0;
};

class COnvifPTZSpace2D {
 public:
  int32_t count = 0;
  std::string uri;
  COnvifFloatRange xRange;
  COnvifFloatRange yRange;
};

class COnvifPTZSpace1D {
 public:
  int32_t count = 0;
  std::string uri;
  COnvifFloatRange xRange;
};

class COnvifPTZSpaces {
 public:
  COnvifPTZSpace2D absolutePanTiltPosition;
  COnvifPTZSpace1D absoluteZoomPosition;
  COnvifPTZSpace2D relativePanTiltTranslation;
  COnvifPTZSpace1D relativeZoomTranslation;
  COnvifPTZSpace2D continuousPanTiltVelocity;
  COnvifPTZSpace1D continuousZoomVelocity;
  COnvifPTZSpace1D panTiltSpeed;
  COnvifPTZSpace1D zoomSpeed;
};

// EFlip modes: 0 OFF, 1 ON, 2 Extended; Reverse modes: 0 OFF, 1 ON, 2 AUTO,
// 3 Extended.
class COnvifPTControlDirection {
 public:
  int32_t eFlipModeCount = 0;
  int32_t eFlipMode = 0;
  int32_t reverseModeCount = 0;
  int32_t reverseMode = 0;
};

class COnvifPTZOptions {
 public:
  bool valid = false;
  COnvifPTZSpaces spaces;
  int64_t timeoutMin = 0;  // milliseconds
  int64_t timeoutMax = 0;
  // Room in the caller's array below; 0 when the caller wants none.
  int32_t directionOptionCount = 0;
  COnvifPTControlDirection *directionOptions = nullptr;
};

class COnvifPTZNode {
 public:
  static constexpr int kMaxAuxCommands = 32;
  static constexpr int kAuxCommandSize = 32;
  int32_t nodeRead = 0;  // the caller's own flag
  std::string token;
  std::string name;
  COnvifPTZSpaces supportedSpaces;
  int32_t maxPresets = 0;
  bool homeSupported = false;
  int32_t auxCommandCount = 0;
  char auxCommands[kMaxAuxCommands][kAuxCommandSize] = {};
};

class COnvifPTZPreset {
 public:
  std::string name;
  std::string token;
  COnvifPTZVector position;
};

class COnvifPTZPresetList {
 public:
  static constexpr int kMaxPresets = 256;
  int32_t count = 0;
  // How many presets the device listed; more than count when it listed
  // more than the array holds.
  int32_t total = 0;
  COnvifPTZPreset presets[kMaxPresets];
};

class COnvifPTZTourSpot {
 public:
  std::string presetToken;
  int32_t stayTime = 0;  // milliseconds
  int32_t speed = 0;     // tenths of the normalised speed
};

class COnvifPTZPresetTour {
 public:
  static constexpr int kMaxSpots = 32;
  std::string name;
  std::string token;
  int32_t spotCount = 0;
  COnvifPTZTourSpot spots[kMaxSpots];
};

class COnvifPTZPresetTourList {
 public:
  static constexpr int kMaxTours = 16;
  int32_t count = 0;
  COnvifPTZPresetTour tours[kMaxTours];
};

}  // namespace ns_RirIRE
