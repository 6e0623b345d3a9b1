// The system family's single pieces of configuration: private configuration,
// shutdown, photo server, custom protocols, the configuration file, reboot
// and factory reset, enhanced features, the system picture, capabilities,
// audio files and audio output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

constexpr int kBufferTooSmall = 130;

constexpr ZezeField kServerAddrFields[] = {
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, szAddress, "Address", Text),
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, udwPort, "Port", UInt32),
};
constexpr ZezeTable kServerAddr{kServerAddrFields, sizeof(tagTALVEXPhotoServerCfgInfo)};
// bValid is ours, never the device's.
constexpr ZezeField kPhotoServerFields[] = {
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, udwProtocol, "Protocol", UInt32),
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, udwSubProtocol, "SubProtocol", UInt32),
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, szCameraID, "CameraID", Text),
    ZEZE_FIELD(tagTALVEXPhotoServerCfgInfo, szTollgateID, "TollgateID", Text),
    ZEZE_INLINE(tagTALVEXPhotoServerCfgInfo, "ServerAddr", kServerAddr),
};
constexpr ZezeTable kPhotoServer{kPhotoServerFields, sizeof(tagTALVEXPhotoServerCfgInfo)};

constexpr ZezeField kStreamFields[] = {
    ZEZE_FIELD(tagTALVEXCustomProtocolStreamInfo, szStreamURL, "StreamURL", Text),
    ZEZE_FIELD(tagTALVEXCustomProtocolStreamInfo, bEnabled, "Enabled", UInt32),
    ZEZE_FIELD(tagTALVEXCustomProtocolStreamInfo, szPlaybackStreamURL, "PlaybackStreamURL", Text),
};
constexpr ZezeTable kStream{kStreamFields, sizeof(tagTALVEXCustomProtocolStreamInfo)};
// udwID names the protocol in the path; a stream the reply lacks is left alone.
constexpr ZezeField kCustomProtocolFields[] = {
    ZEZE_FIELD(tagTALVEXCustomProtocolInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXCustomProtocolInfo, udwTransport, "Transport", UInt32),
    ZEZE_FIELD(tagTALVEXCustomProtocolInfo, udwPort, "Port", UInt32),
    ZEZE_OBJECT(tagTALVEXCustomProtocolInfo, stMainStream, "MainStream", kStream),
    ZEZE_OBJECT(tagTALVEXCustomProtocolInfo, stSubStream, "SubStream", kStream),
    ZEZE_OBJECT(tagTALVEXCustomProtocolInfo, stThirdStream, "ThirdStream", kStream),
};
constexpr ZezeTable kCustomProtocol{kCustomProtocolFields, sizeof(tagTALVEXCustomProtocolInfo)};

constexpr ZezeField kProtocolEntryFields[] = {
    ZEZE_FIELD(tagTALVEXCustomProtocolSimpleInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXCustomProtocolSimpleInfo, szName, "Name", Text),
};
constexpr ZezeTable kProtocolEntry{kProtocolEntryFields, sizeof(tagTALVEXCustomProtocolSimpleInfo)};
constexpr ZezeField kProtocolListFields[] = {
    ZEZE_LIST(tagTALVEXCustomProtocolInfoList, astProtocols, udwNum, "CustomProtocolSimpleInfoList",
              "Num", kProtocolEntry),
};
constexpr ZezeTable kProtocolList{kProtocolListFields, sizeof(tagTALVEXCustomProtocolInfoList)};

// The switch goes out as JSON true or false, from its lowest bit alone.
constexpr ZezeField kEnhancedFields[] = {
    ZEZE_LOW_BIT(ZEZE_FIELD(tagstTALVEXEnhancedConfigInfo, bStorageEnable, "StorageEnable", Bool)),
};
constexpr ZezeTable kEnhanced{kEnhancedFields, sizeof(tagstTALVEXEnhancedConfigInfo)};

constexpr ZezeField kAudioFileFields[] = {
    ZEZE_FIELD(TALVEX_SYS_CAPABILITY_S, udwMaxNum, "MaxNum", UInt32),
    ZEZE_FIELD(TALVEX_SYS_CAPABILITY_S, udwMaxSize, "MaxSize", UInt32),
    ZEZE_FIELD(TALVEX_SYS_CAPABILITY_S, udwFormatNum, "FormatNum", UInt32),
    ZEZE_FIELD(TALVEX_SYS_CAPABILITY_S, szFormatList, "FormatList", Text),
};
constexpr ZezeTable kAudioFile{kAudioFileFields, sizeof(TALVEX_SYS_CAPABILITY_S)};

struct FactoryReset {
  uint32_t mode;
};
constexpr ZezeField kFactoryResetFields[] = {ZEZE_FIELD(FactoryReset, mode, "Mode", UInt32)};
constexpr ZezeTable kFactoryReset{kFactoryResetFields, sizeof(FactoryReset)};

constexpr ZezeField kAudioOutputFields[] = {
    ZEZE_FIELD(tagstTALVEXAudioOutputCfg, udwType, "Type", UInt32),
    ZEZE_FIELD(tagstTALVEXAudioOutputCfg, udwGain, "Gain", UInt32),
};
constexpr ZezeTable kAudioOutput{kAudioOutputFields, sizeof(tagstTALVEXAudioOutputCfg)};

std::string photoServerPath(int32_t dwChannel) {
  return formatText("/ZEZE/V1.0/Channels/%u/System/PhotoServer", static_cast<uint32_t>(dwChannel));
}

// Bytes the Base64 text at the start of `text` decodes to (up to its first
// character outside the alphabet, as Base64Decode reads it).
size_t base64DecodedLength(const char *text) {
  size_t n = 0;
  for (; text[n] != '\0'; ++n) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    if (!(std::isalnum(c) || c == '+' || c == '/')) break;
  }
  return n / 4 * 3 + (n % 4 > 1 ? n % 4 - 1 : 0);
}

}  // namespace

// ---- private configuration, shutdown ---------------------------------------------

int32_t CSystemZEZE::uploadCustomFile(const std::string &strFilePath, const std::string &strMd5) {
  return zezeRun(*this, {__func__, ZezeVerb::PostFile,
                         "/ZEZE/V1.0/System/Private/CustomizeCfg?Md5Data=" + zezeQueryText(strMd5),
                         strFilePath});
}

int32_t CSystemZEZE::cleanDevConfig() {
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/Private/CleanInformation"});
}

int32_t CSystemZEZE::deviceShutdown() {
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/Shutdown"});
}

// ---- photo server -------------------------------------------------------------------

int32_t CSystemZEZE::getPhotoServerConfigInfo(int32_t dwChannel,
                                              tagTALVEXPhotoServerCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, photoServerPath(dwChannel)}, reply);
  if (rc != kZezeOk) return rc;
  pstInfo->bValid = 1;
  zezeRead(reply.data, kPhotoServer, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::setPhotoServerConfigInfo(int32_t dwChannel,
                                              tagTALVEXPhotoServerCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, photoServerPath(dwChannel),
                         zezePrint(zezeWrite(kPhotoServer, *pstInfo))});
}

// ---- custom protocols (the channel does not enter the request) -----------------------

int32_t CSystemZEZE::getCustomProtocolcfgInfo(int32_t /*dwChannel*/,
                                              tagTALVEXCustomProtocolInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get, formatText("/ZEZE/V1.0/System/CustomProtocols/%u", pstInfo->udwID)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCustomProtocol, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::getCustomProtocolcfgInfoList(int32_t /*dwChannel*/,
                                                  tagTALVEXCustomProtocolInfoList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/CustomProtocols"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kProtocolList, *pstList);
  return kZezeOk;
}

int32_t CSystemZEZE::setCustomProtocolcfgInfo(int32_t /*dwChannel*/,
                                              tagTALVEXCustomProtocolInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/System/CustomProtocols/%u", pstInfo->udwID),
                         zezePrint(zezeWrite(kCustomProtocol, *pstInfo))});
}

// ---- configuration file, reboot, factory reset ---------------------------------------

// The exported configuration holds the device's secrets: it is kept only
// after a whole 2xx transfer, in a file readable by its owner alone.
int32_t CSystemZEZE::getConfigFile(const std::string &strFileName) {
  const std::string path = "/ZEZE/V1.0/System/Configuration";
  std::string url;
  int rc = makeDeviceUrl(getLoginInfo(), path, url);
  if (rc != kZezeOk || strFileName.empty()) return zezeOperationResult(kZezeInvalidParam);
  return zezeDownloadOwnerOnly(*this, path, url, strFileName);
}

int32_t CSystemZEZE::setConfigFile(const std::string &strFileName) {
  return zezeRun(*this,
                 {__func__, ZezeVerb::PostFile, "/ZEZE/V1.0/System/Configuration", strFileName});
}

int32_t CSystemZEZE::reboot() {
  return zezeRun(*this,
                 {__func__, ZezeVerb::PutBare, "/ZEZE/V1.0/System/Reboot", "", kZezePathShort});
}

int32_t CSystemZEZE::resetSystemFactory(uint32_t udwMode) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/FactoryReset",
                         zezePrint(zezeWrite(kFactoryReset, FactoryReset{udwMode}))});
}

// ---- enhanced features, system picture, capabilities, audio -------------------------

int32_t CSystemZEZE::getEnhancedConfigInfo(tagstTALVEXEnhancedConfigInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/EnhancedFeatures/Config"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kEnhanced, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::setEnhancedConfigInfo(tagstTALVEXEnhancedConfigInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/System/EnhancedFeatures/Config",
                         zezePrint(zezeWrite(kEnhanced, *pstInfo))});
}

// A picture that does not fit the caller's buffer is refused whole (130)
// rather than handed over cut; nothing of it reaches the buffer then. A path
// that does not fit the path buffer is refused rather than cut.
int32_t CSystemZEZE::getSystemPicture(const char *szPath, uint32_t udwBufSize, char *pBuffer) {
  if (szPath == nullptr || pBuffer == nullptr) {
    SDK_LOG(4, "Invalid param, pszPath : %p, pBuffer : %p", static_cast<const void *>(szPath),
            static_cast<void *>(pBuffer));
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, szPath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  if (!cJSON_IsString(reply.data) || reply.data->valuestring == nullptr) return kZezeOk;
  const char *text = reply.data->valuestring;
  const size_t need = base64DecodedLength(text);
  if (need > udwBufSize) {
    SDK_LOG(4, "Not enough memory.BufferSize:%u. RealSize:%zu", udwBufSize, need);
    return kBufferTooSmall;
  }
  if (need > 0) Base64Decode(text, udwBufSize, reinterpret_cast<unsigned char *>(pBuffer));
  return kZezeOk;
}

int32_t CSystemZEZE::getSysCapability(TALVEX_SYS_CAPABILITY_S *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/Capabilities"}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *audio = zezeMember(reply.data, "AudioFile");
  if (audio == nullptr) {
    SDK_LOG(4, "getSysCapability get AudioFile Jason Info is NULL");
    return kZezeOk;
  }
  zezeRead(audio, kAudioFile, *pstInfo);
  return kZezeOk;
}

int32_t CSystemZEZE::importAudioFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::PostFile, "/ZEZE/V1.0/System/AudioFile", szFilePath});
}

int32_t CSystemZEZE::getAudioOutputCfg(uint32_t udwChannel, tagstTALVEXAudioOutputCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%u/Media/Audio/Output", udwChannel)},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAudioOutput, *pstCfg);
  return kZezeOk;
}

int32_t CSystemZEZE::setAudioOutputCfg(uint32_t udwChannel, tagstTALVEXAudioOutputCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put,
                         formatText("/ZEZE/V1.0/Channels/%u/Media/Audio/Output", udwChannel),
                         zezePrint(zezeWrite(kAudioOutput, *pstCfg))});
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeConfig() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kServerAddr", &kServerAddr},
      {"kPhotoServer", &kPhotoServer},
      {"kStream", &kStream},
      {"kCustomProtocol", &kCustomProtocol},
      {"kProtocolEntry", &kProtocolEntry},
      {"kProtocolList", &kProtocolList},
      {"kEnhanced", &kEnhanced},
      {"kAudioFile", &kAudioFile},
      {"kAudioOutput", &kAudioOutput},
      {"kFactoryReset", &kFactoryReset},
  };
  return kAll;
}

}  // namespace ns_RirIRE
