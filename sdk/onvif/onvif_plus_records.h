// Records of the maker's extension service object: privacy masks, smart
// search conditions, the H.265 encoder view, disks, alarm inputs and manual
// recording, and the flat records of the SDK's caller it fills.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/onvif/onvif_io_records.h"
#include "sdk/records/talvex_io_records.h"

// The record-search condition the flat interface hands to a device object.
struct tagTALVEXRecordFindCond {
  int32_t channel;
  int32_t streamType;  // 2: the third stream
  int32_t recordType;  // a code of the record event type table, 1..14
  int64_t beginTime;
  int64_t endTime;
};

// The caller's alarm-input array: a count and 64 entries.
struct tagstTALVEXAlarmInputList {
  int32_t dwNum;
  tagTALVEXAlarmInputInfo astAlarmInputs[64];
};
static_assert(sizeof(tagstTALVEXAlarmInputList) == 4 + 64 * 64, "flat record layout");

namespace ns_RirIRE {

// One rectangular mask on the 0..10000 picture grid (origin top left).
class COnvifPrivacyMaskAreaInfo {
 public:
  int32_t enabled = 0;
  int32_t topLeftX = 0;
  int32_t topLeftY = 0;
  int32_t bottomRightX = 0;
  int32_t bottomRightY = 0;
  bool maskInfoCmp(COnvifPrivacyMaskAreaInfo other) const {
    return enabled == other.enabled && topLeftX == other.topLeftX && topLeftY == other.topLeftY &&
           bottomRightX == other.bottomRightX && bottomRightY == other.bottomRightY;
  }
};

// A channel's masks: the n-th token belongs to the n-th area.
class COnvifPrivacyMaskList {
 public:
  std::list<std::string> tokens;
  std::list<COnvifPrivacyMaskAreaInfo> areas;
};

// The caller's track names: a count and 64-byte name slots.
struct COnvifTrackNameList {
  int32_t count;
  char names[1][64];
};

class ConvifRecordType {
 public:
  std::string recordType;
};

// The smart-search condition; cellMap holds columns x rows bytes (at most
// 396), one per cell, 1 where motion is wanted.
class COnvifSmartSearchCond {
 public:
  std::string relationType;
  int64_t beginTime = 0;
  int64_t endTime = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t sensitivity = 0;
  const uint8_t *cellMap = nullptr;
  int32_t streamType = 0;
  std::list<ConvifRecordType> recordTypes;
};
constexpr int kSmartSearchCells = 396;

// Encoding codes of the extension's encoder configuration.
constexpr int32_t kPlusEncodingSvac = 1;
constexpr int32_t kPlusEncodingH265 = 3;

class COnvifPlusEncodeCfg {
 public:
  int32_t reserved = 0;
  int32_t encoding = -1;  // -1 not read, 3 H.265
};

class COnvifPlusEncodeOptions {
 public:
  int32_t callerWord = 0;
  int32_t count = 0;
  int32_t encodings[32] = {};
};

class COnvifDisksInfo {
 public:
  int32_t cabinetIndex = 0;
  int32_t slotIndex = 0;
  int32_t totalCapacity = 0;
  int32_t usedCapacity = 0;
  std::string status;
  std::string manufacturer;
};

class COnvifManualRecordCfg {
 public:
  std::string videoSourceToken;
  std::string recordStoreType;  // "Manual", "Normal" or empty
};

}  // namespace ns_RirIRE
