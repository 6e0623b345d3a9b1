// Channel records of the flat interface that the ZEZE device object fills,
// and the system family's intermediate form of one channel's device
// information.
#pragma once

#include <cstdint>
#include <string>

struct tagTALVEXVideoChlDetailExtendInfo {
  int32_t bIsPoEPort;
  int32_t dwPoEStatus;
  char szExtText1[64];
  char szExtText2[64];
  char szExtText3[64];
  int32_t dwOffReason;
  int32_t dwRemoteIndex;
  char szExtText4[32];
  int32_t dwAddType;
  int32_t dwOrgID;
  int32_t dwDevID;
  char szExtText5[64];
  int32_t dwChlIndex;
  int32_t dwAudioResID;
  uint8_t byRes[512];
};
static_assert(sizeof(tagTALVEXVideoChlDetailExtendInfo) == 836, "channel extension block size");

struct tagTALVEXVideoChlDetailInfoEx {
  int32_t dwChannelID;
  int32_t bPtzSupported;
  int32_t enStatus;
  int32_t dwStreamNum;
  int32_t enChannelType;
  int32_t enVideoFormat;
  int32_t enAddressType;
  char szAddress[64];
  int32_t dwPort;
  char szChnName[64];
  int32_t bAllowDistribution;
  int32_t dwDeviceType;
  char szManufacturer[32];
  char szDeviceModel[32];
  int32_t enAccessProtocol;
  // In the system family's list: its own heap record (new), or null.
  tagTALVEXVideoChlDetailExtendInfo *pstExtendInfo;
};

// The short channel record (one byte of PTZ support).
struct tagTALVEXVideoChlDetailInfo {
  int32_t dwChannelID;
  uint8_t bPtzSupported;
  int32_t enStatus;
  int32_t dwStreamNum;
  char szChnName[64];
};

struct tagTALVEXChlDeviceInfo {
  int32_t dwChannelID;
  char szDeviceModel[64];
  char szSerialNumber[64];
  char szFirmwareVersion[64];
  char szHardwareID[64];
  char szUbootVersion[64];
};

namespace ns_RirIRE {

// What CSystemZEZE::getDevChlBasicInfo fills through its void pointer.
struct CChlDeviceInfo {
  int32_t dwChannelID = 0;
  std::string strDeviceModel;
  std::string strSerialNumber;
  std::string strFirmwareVersion;
  std::string strHardwareID;
  std::string strUbootVersion;
};

}  // namespace ns_RirIRE
