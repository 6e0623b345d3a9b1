// Records of a video-management platform's devices and channels: device
// discovery, video channel pages, channel renaming, device capabilities,
// face feature galleries and the capability text of a server.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

typedef struct tagTALVEXDiscoverDeviceCond {
  char szBeginIP[128];
  char szEndIP[128];
  uint32_t udwServiceID;
  uint32_t udwAccessMode;
} tagTALVEXDiscoverDeviceCond;

typedef struct tagTALVEXDiscoverDeviceFindCond {
  uint32_t udwType;
  uint32_t udwServiceID;
} tagTALVEXDiscoverDeviceFindCond;

typedef struct tagTALVEXDiscoverDeviceInfo {
  uint32_t udwType;
  uint32_t udwSubType;
  uint32_t udwPort;
  uint8_t bIsAdded;
  char szIP[64];
  char szDeviceModel[64];
  char szSerialNumber[64];
  char szFirmwareVersion[64];
  char szMac[64];
  char szManufacturer[64];
  char szUniCode[64];
  uint32_t udwProtocolType;
} tagTALVEXDiscoverDeviceInfo;

// Find type: 0 the whole platform, 1 one device within one organisation,
// 2 one device, 3 one organisation.
typedef struct tagstTALVEXVideoChnFindCond {
  uint32_t udwDevID;
  uint32_t udwOrgID;
  uint32_t udwLimit;
  uint32_t udwOffset;
  uint32_t udwFindType;
} tagstTALVEXVideoChnFindCond;

typedef struct tagstTALVEXDevVideoChnInfo {
  uint32_t udwChannelID;
  char szName[256];
  uint32_t udwStatus;
  char szGBID[32];
  uint32_t udwDevID;
  uint32_t udwOrgID;
  uint32_t udwChlIndex;
  char szDevName[256];
  uint32_t udwPermission;
  uint32_t udwStreamNum;
  uint8_t bPtzSupport;
  uint32_t udwAudioResID;
  uint32_t udwOfflineReason;
} tagstTALVEXDevVideoChnInfo;

typedef struct tagTALVEXChnModifyInfo {
  uint32_t udwChannelID;
  char szName[256];
} tagTALVEXChnModifyInfo;

typedef struct tagTALVEXDevCapabilityInfo {
  uint32_t udwDevID;
  uint8_t bIsFaceRecognitionSupported;
  uint8_t bIsFaceDetectionSupported;
  uint8_t bIsVehicleRecognitionSupported;
} tagTALVEXDevCapabilityInfo;

typedef struct tagTALVEXFaceGalleyInfo {
  char szGalleyID[20];
  uint32_t udwGalleyType;
  uint32_t udwFeatureFileDataLength;
  char szFeatureVersion[40];
  char szFeatureFileDataMD5[16];
} tagTALVEXFaceGalleyInfo;

// A capability text: the buffer (udwSize bytes, NUL-terminated) belongs to
// the record; release the list with releaseSystemCapList.
typedef struct tagTALVEXSystemCapabilityInfo {
  uint32_t udwSize;
  char *pszCapability;
} tagTALVEXSystemCapabilityInfo;
