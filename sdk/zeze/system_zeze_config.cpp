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
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

namespace {

constexpr int kBufferTooSmall = 130;
// The longest path a caller may hand getSystemPicture (the path buffer's).
constexpr size_t kPicturePathLimit = 511;

template <size_t N>
std::string textOf(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void addText(cJSON *obj, const char *name, const char (&field)[N]) {
  cJSON_AddStringToObject(obj, name, textOf(field).c_str());
}

void readStream(const cJSON *data, const char *name, tagTALVEXCustomProtocolStreamInfo &out) {
  const cJSON *stream = cJSON_GetObjectItem(data, name);
  if (stream == nullptr) return;
  GetString(stream, "StreamURL", out.szStreamURL, sizeof out.szStreamURL);
  GetUINT32(stream, "Enabled", out.bEnabled);
  GetString(stream, "PlaybackStreamURL", out.szPlaybackStreamURL, sizeof out.szPlaybackStreamURL);
}

cJSON *buildStream(const tagTALVEXCustomProtocolStreamInfo &in) {
  cJSON *obj = cJSON_CreateObject();
  addText(obj, "StreamURL", in.szStreamURL);
  cJSON_AddNumberToObject(obj, "Enabled", in.bEnabled);
  addText(obj, "PlaybackStreamURL", in.szPlaybackStreamURL);
  return obj;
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
  CZezeReply reply;
  return zezePostFileByForm(
      "/ZEZE/V1.0/System/Private/CustomizeCfg?Md5Data=" + zezeQueryValue(strMd5), strFilePath,
      reply);
}

int32_t CSystemZEZE::cleanDevConfig() {
  CZezeReply reply;
  return zezePutAll("/ZEZE/V1.0/System/Private/CleanInformation", "", reply);
}

int32_t CSystemZEZE::deviceShutdown() {
  CZezeReply reply;
  return zezePutAll("/ZEZE/V1.0/System/Shutdown", "", reply);
}

// ---- photo server -------------------------------------------------------------------

int32_t CSystemZEZE::getPhotoServerConfigInfo(int32_t dwChannel,
                                              tagTALVEXPhotoServerCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader(
      formatText("/ZEZE/V1.0/Channels/%u/System/PhotoServer", static_cast<uint32_t>(dwChannel)),
      reply);
  if (rc != kZezeOk) return rc;
  pstInfo->bValid = 1;
  GetUINT32(reply.data, "Protocol", pstInfo->udwProtocol);
  GetUINT32(reply.data, "SubProtocol", pstInfo->udwSubProtocol);
  GetString(reply.data, "CameraID", pstInfo->szCameraID, sizeof pstInfo->szCameraID);
  GetString(reply.data, "TollgateID", pstInfo->szTollgateID, sizeof pstInfo->szTollgateID);
  const cJSON *server = cJSON_GetObjectItem(reply.data, "ServerAddr");
  if (server != nullptr) {
    GetString(server, "Address", pstInfo->szAddress, sizeof pstInfo->szAddress);
    GetUINT32(server, "Port", pstInfo->udwPort);
  }
  return kZezeOk;
}

int32_t CSystemZEZE::setPhotoServerConfigInfo(int32_t dwChannel,
                                              tagTALVEXPhotoServerCfgInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Protocol", pstInfo->udwProtocol);
  cJSON_AddNumberToObject(body, "SubProtocol", pstInfo->udwSubProtocol);
  addText(body, "CameraID", pstInfo->szCameraID);
  addText(body, "TollgateID", pstInfo->szTollgateID);
  cJSON *server = cJSON_AddObjectToObject(body, "ServerAddr");
  addText(server, "Address", pstInfo->szAddress);
  cJSON_AddNumberToObject(server, "Port", pstInfo->udwPort);
  CZezeReply reply;
  return zezePutAll(
      formatText("/ZEZE/V1.0/Channels/%u/System/PhotoServer", static_cast<uint32_t>(dwChannel)),
      zeze_av::printBody(body, true), reply);
}

// ---- custom protocols (the channel does not enter the request) -----------------------

int32_t CSystemZEZE::getCustomProtocolcfgInfo(int32_t /*dwChannel*/,
                                              tagTALVEXCustomProtocolInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeGetByHeader(formatText("/ZEZE/V1.0/System/CustomProtocols/%u", pstInfo->udwID), reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Transport", pstInfo->udwTransport);
  GetUINT32(reply.data, "Port", pstInfo->udwPort);
  GetString(reply.data, "Name", pstInfo->szName, sizeof pstInfo->szName);
  readStream(reply.data, "MainStream", pstInfo->stMainStream);
  readStream(reply.data, "SubStream", pstInfo->stSubStream);
  readStream(reply.data, "ThirdStream", pstInfo->stThirdStream);
  return kZezeOk;
}

int32_t CSystemZEZE::getCustomProtocolcfgInfoList(int32_t /*dwChannel*/,
                                                  tagTALVEXCustomProtocolInfoList *pstList) {
  if (pstList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/System/CustomProtocols", reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Num", pstList->udwNum);
  pstList->udwNum = zeze_av::boundedCount(pstList->udwNum, pstList->astProtocols);
  const cJSON *list = cJSON_GetObjectItem(reply.data, "CustomProtocolSimpleInfoList");
  if (list == nullptr) return kZezeOk;
  for (uint32_t i = 0; i < pstList->udwNum; ++i) {
    const cJSON *item = cJSON_GetArrayItem(list, static_cast<int>(i));
    if (item == nullptr) continue;
    GetUINT32(item, "ID", pstList->astProtocols[i].udwID);
    GetString(item, "Name", pstList->astProtocols[i].szName,
              sizeof pstList->astProtocols[i].szName);
  }
  return kZezeOk;
}

int32_t CSystemZEZE::setCustomProtocolcfgInfo(int32_t /*dwChannel*/,
                                              tagTALVEXCustomProtocolInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  addText(body, "Name", pstInfo->szName);
  cJSON_AddNumberToObject(body, "Transport", pstInfo->udwTransport);
  cJSON_AddNumberToObject(body, "Port", pstInfo->udwPort);
  cJSON_AddItemToObject(body, "MainStream", buildStream(pstInfo->stMainStream));
  cJSON_AddItemToObject(body, "SubStream", buildStream(pstInfo->stSubStream));
  cJSON_AddItemToObject(body, "ThirdStream", buildStream(pstInfo->stThirdStream));
  CZezeReply reply;
  return zezePutAll(formatText("/ZEZE/V1.0/System/CustomProtocols/%u", pstInfo->udwID),
                    zeze_av::printBody(body, true), reply);
}

// ---- configuration file, reboot, factory reset ---------------------------------------

// The exported configuration holds the device's secrets: it is fetched whole
// first and written only after a 2xx transfer, into a file readable by its
// owner alone. A failed export leaves no file of that name behind.
int32_t CSystemZEZE::getConfigFile(const std::string &strFileName) {
  const std::string path = "/ZEZE/V1.0/System/Configuration";
  std::string url;
  int rc = makeDeviceUrl(getLoginInfo(), path, url);
  if (rc != kZezeOk || strFileName.empty()) return zezeOperationResult(kZezeInvalidParam);
  std::string content;
  rc = zezeGetFileByHeader(path, url, nullptr, content);
  if (rc != kZezeOk) {
    std::remove(strFileName.c_str());
    return rc;
  }
  const int fd = open(strFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0 && fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < content.size();) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) written = false;
    done += n > 0 ? static_cast<size_t>(n) : 0;
  }
  if (fd >= 0 && close(fd) != 0) written = false;
  if (!written) {
    SDK_LOG(4, "Write configuration file fail, pszFile : %s", strFileName.c_str());
    std::remove(strFileName.c_str());
    return zezeOperationResult(-1);
  }
  return kZezeOk;
}

int32_t CSystemZEZE::setConfigFile(const std::string &strFileName) {
  CZezeReply reply;
  return zezePostFileByForm("/ZEZE/V1.0/System/Configuration", strFileName, reply);
}

int32_t CSystemZEZE::reboot() {
  CZezeReply reply;
  return zezePutByHeader("/ZEZE/V1.0/System/Reboot", reply);
}

int32_t CSystemZEZE::resetSystemFactory(uint32_t udwMode) {
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Mode", udwMode);
  CZezeReply reply;
  return zezePutAll("/ZEZE/V1.0/System/FactoryReset", zeze_av::printBody(body, true), reply);
}

// ---- enhanced features, system picture, capabilities, audio -------------------------

int32_t CSystemZEZE::getEnhancedConfigInfo(tagstTALVEXEnhancedConfigInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeGetByHeader("/ZEZE/V1.0/System/EnhancedFeatures/Config", reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "StorageEnable", pstInfo->bStorageEnable);
  return kZezeOk;
}

int32_t CSystemZEZE::setEnhancedConfigInfo(tagstTALVEXEnhancedConfigInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddBoolToObject(body, "StorageEnable", (pstInfo->bStorageEnable & 1) != 0);
  CZezeReply reply;
  return zezePutAll("/ZEZE/V1.0/System/EnhancedFeatures/Config", zeze_av::printBody(body, true),
                    reply);
}

// A picture that does not fit the caller's buffer is refused whole (130)
// rather than handed over cut; nothing of it reaches the buffer then.
int32_t CSystemZEZE::getSystemPicture(const char *szPath, uint32_t udwBufSize, char *pBuffer) {
  if (szPath == nullptr || pBuffer == nullptr || std::strlen(szPath) > kPicturePathLimit) {
    SDK_LOG(4, "Invalid param, pszPath : %p, pBuffer : %p", static_cast<const void *>(szPath),
            static_cast<void *>(pBuffer));
    return kZezeInvalidParam;
  }
  CZezeReply reply;
  const int rc = zezeGetByHeader(szPath, reply);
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
  const int rc = zezeGetByHeader("/ZEZE/V1.0/System/Capabilities", reply);
  if (rc != kZezeOk) return rc;
  const cJSON *audio = cJSON_GetObjectItem(reply.data, "AudioFile");
  if (audio == nullptr) {
    SDK_LOG(4, "getSysCapability get AudioFile Jason Info is NULL");
    return kZezeOk;
  }
  GetUINT32(audio, "MaxNum", pstInfo->udwMaxNum);
  GetUINT32(audio, "MaxSize", pstInfo->udwMaxSize);
  GetUINT32(audio, "FormatNum", pstInfo->udwFormatNum);
  GetString(audio, "FormatList", pstInfo->szFormatList, sizeof pstInfo->szFormatList);
  return kZezeOk;
}

int32_t CSystemZEZE::importAudioFile(const char *szFilePath) {
  if (szFilePath == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  return zezePostFileByForm("/ZEZE/V1.0/System/AudioFile", szFilePath, reply);
}

int32_t CSystemZEZE::getAudioOutputCfg(uint32_t udwChannel, tagstTALVEXAudioOutputCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeGetByHeader(formatText("/ZEZE/V1.0/Channels/%u/Media/Audio/Output", udwChannel), reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "Type", pstCfg->udwType);
  GetUINT32(reply.data, "Gain", pstCfg->udwGain);
  return kZezeOk;
}

int32_t CSystemZEZE::setAudioOutputCfg(uint32_t udwChannel, tagstTALVEXAudioOutputCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Type", pstCfg->udwType);
  cJSON_AddNumberToObject(body, "Gain", pstCfg->udwGain);
  CZezeReply reply;
  return zezePutAll(formatText("/ZEZE/V1.0/Channels/%u/Media/Audio/Output", udwChannel),
                    zeze_av::printBody(body, true), reply);
}

}  // namespace ns_RirIRE
