// The media family's snapshots: pictures fetched by URL, the picture URLs of
// an alarm, and a channel's snapshot capability and configuration.
#include <strings.h>

#include <cstring>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "sdk/base/address.h"
#include "sdk/base/event_tables.h"
#include "sdk/http/http.h"
#include "wire/url.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using zeze_av::Reply;

namespace {

using Pic = tagTALVEXAlarmSnapShotPicInfo;
constexpr ZezeField kPicFields[] = {
    ZEZE_FIELD(Pic, szURL, "URL", Text),
    ZEZE_FIELD(Pic, szName, "Name", Text),
    ZEZE_FIELD(Pic, dwSize, "Size", Int32),
};
constexpr ZezeTable kPicTable{kPicFields, sizeof(Pic)};
struct Count {
  uint32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", UInt32)};
constexpr ZezeTable kCountTable{kCountFields, sizeof(Count)};

using Resolution = tagTALVEXSnapshotResolution;
constexpr ZezeField kResolutionFields[] = {
    ZEZE_FIELD(Resolution, dwWidth, "Width", Int32),
    ZEZE_FIELD(Resolution, dwHeight, "Height", Int32),
};
constexpr ZezeTable kResolutionTable{kResolutionFields, sizeof(Resolution)};

using SnapCap = tagTALVEXSnapshotCapInfo;
constexpr ZezeField kSnapCapFields[] = {
    ZEZE_FIELD(SnapCap, bSupportSnapshotCfg, "SupportSnapshotCfg", Flag),
    ZEZE_FIELD(SnapCap, udwPictureMaxSize, "PictureMaxSize", UInt32),
    ZEZE_FIELD(SnapCap, udwResolutionNum, "ResolutionNum", UInt32),
};
constexpr ZezeTable kSnapCapTable{kSnapCapFields, sizeof(SnapCap)};

using SnapCfg = tagTALVEXSnapshotCfg;
constexpr ZezeField kSnapCfgFields[] = {
    ZEZE_FIELD(SnapCfg, bEnabled, "Enabled", Flag),
    ZEZE_OBJECT(SnapCfg, stResolution, "Resolution", kResolutionTable),
    ZEZE_FIELD(SnapCfg, udwPictureMaxSize, "PictureMaxSize", UInt32),
    ZEZE_FIELD(SnapCfg, udwSnapshotInterval, "SnapshotInterval", UInt32),
    ZEZE_FIELD(SnapCfg, udwSnapshotNum, "SnapshotNum", UInt32),
};
constexpr ZezeTable kSnapCfgTable{kSnapCfgFields, sizeof(SnapCfg)};

// Digest uri of every alarm picture download.
constexpr const char *kSnapshotDigestUri = "/ZEZE/V1.0/Channels/1/Alarm/Snapshot";

std::string cutText(const char *text, size_t maxLen) {
  return std::string(text, strnlen(text, maxLen));
}

// A picture URL comes from a device reply (or the caller), so it is fetched
// only from the device itself: plain http, no userinfo, and the host and
// port we are logged in to (which is the local mapping for cloud logins).
bool isDevicePictureUrl(const CLoginInfo &info, const std::string &url) {
  UrlParts parts;
  // The path must follow the authority at once; an IPv6 host only in brackets.
  if (!SplitUrl(url, parts) || strcasecmp(parts.scheme.c_str(), "http") != 0 || parts.hasUserInfo ||
      parts.pathAndQuery.empty() || parts.pathAndQuery[0] != '/' ||
      (parts.ipv6 && parts.hostAndPort[0] != '['))
    return false;
  const std::string &host = parts.host;
  const long port = parts.port == kUrlNoPort ? 80 : parts.port;
  std::string device = info.m_strServerIP;
  if (device.size() > 2 && device.front() == '[' && device.back() == ']')
    device = device.substr(1, device.size() - 2);
  return !host.empty() && strcasecmp(host.c_str(), device.c_str()) == 0 &&
         port == static_cast<long>(info.m_dwPort);
}

// Steps shared by both alarm URL queries once the reply arrived.
int readPicInfos(const char *fn, const cJSON *data, bool channelAlarm, CAlarmPicQryList *pQuery) {
  Count count{};
  zezeRead(data, kCountTable, count);
  const uint32_t num = count.num;
  if (num == 0) {
    if (channelAlarm)
      SDK_LOG_AS(4, fn,
                 "URL number\xef\xbc\x9a"
                 "0, retcode : %d, ",
                 kZezeNoResult);
    else
      SDK_LOG_AS(4, fn,
                 "URL number\xef\xbc\x9a"
                 "0, retcode : %d",
                 kZezeNoResult);
    return kZezeNoResult;
  }
  const cJSON *infos = zezeMember(data, "PicInfos");
  if (!infos) {
    SDK_LOG_AS(4, fn, channelAlarm ? "URL Infos is NULL," : "URL Infos is NULL");
    return kZezeJsonError;
  }
  // Indices past the array are skipped anyway; stopping there keeps a
  // device's huge "Num" from costing billions of look-ups.
  const uint32_t size = arrayLength(infos);
  const uint32_t walk = num < size ? num : size;
  uint32_t i = 0;
  for (const cJSON *e = walk > 0 ? infos->child : nullptr; e != nullptr && i < walk;
       e = e->next, ++i) {
    tagTALVEXAlarmSnapShotPicInfo pic{};
    zezeRead(e, kPicTable, pic);
    pQuery->m_lstPicInfo.push_back(pic);
  }
  return kZezeOk;
}

}  // namespace

int32_t CMediaZEZE::saveSnapShotFileByURL(const char *szURL, const char *szFilePath) {
  if (!szURL || !szFilePath) return kZezeInvalidParam;
  const std::string url = cutText(szURL, kZezeUrlSize - 1);
  if (!isDevicePictureUrl(getLoginInfo(), url)) {
    SDK_LOG(4, "Picture URL is not the device's, not fetched");
    return kZezeInvalidParam;
  }
  std::string unused;
  const int rc = zezeGetFileByHeader(url, url, szFilePath, unused);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getSnapShotFileData(const char *szURL, int32_t dwBufSize, char *pBuffer,
                                        int32_t *pdwDataLen) {
  if (!szURL || !pBuffer || !pdwDataLen || dwBufSize < 0) return kZezeInvalidParam;
  const std::string url = cutText(szURL, kZezeUrlSize - 1);
  if (!isDevicePictureUrl(getLoginInfo(), url)) {
    SDK_LOG(4, "Picture URL is not the device's, not fetched");
    return kZezeInvalidParam;
  }
  const int rc =
      zezeGetDataByHeader(url, dwBufSize, reinterpret_cast<unsigned char *>(pBuffer), pdwDataLen);
  if (rc != kZezeOk) {
    // A picture larger than the buffer leaves its full size in the length;
    // the bytes that did fit are no picture.
    if (*pdwDataLen > dwBufSize) std::memset(pBuffer, 0, static_cast<size_t>(dwBufSize));
    return rc;
  }
  return kZezeOk;
}

int32_t CMediaZEZE::getAlarmSnapShotURL(tagTALVEXAlarmSnapShotCond *pstCond,
                                        CAlarmPicQryList *pQuery) {
  if (!pstCond || !pQuery) return kZezeInvalidParam;
  int32_t count = 0;
  const CodeTextRow *table = getSnapshotAlarmTable(&count);
  const char *typeName = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].code == pstCond->enAlarmType) {
      typeName = table[i].text;
      break;
    }
  }
  if (!typeName) {
    SDK_LOG(4, "Get Alarm SnapShot URL fail,enAlarmType is invaild,retcode: %d", kZezeInvalidParam);
    return kZezeInvalidParam;
  }
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Alarm/SnapshotURL?Type=%s&Time=%lld", pstCond->dwChannelID,
                 typeName, static_cast<long long>(pstCond->tAlarmTime));
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readPicInfos(__func__, reply.data, true, pQuery);
}

int32_t CMediaZEZE::getAlarmInputSnapShotURL(tagTALVEXAlarmSnapShotCond *pstCond,
                                             CAlarmPicQryList *pQuery) {
  if (!pstCond || !pQuery) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/IO/InputSwitches/%d/Alarm/SnapshotURL?Time=%lld", pstCond->dwChannelID,
                 static_cast<long long>(pstCond->tAlarmTime));
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readPicInfos(__func__, reply.data, false, pQuery);
}

int32_t CMediaZEZE::saveSnapShotFile(tagTALVEXPicFileInfo *pstPicFileInfo) {
  if (!pstPicFileInfo) return kZezeInvalidParam;
  tagTALVEXPicFileInfo &pic = *pstPicFileInfo;
  const std::string url = cutText(pic.szURL, sizeof(pic.szURL) - 1);
  if (!isDevicePictureUrl(getLoginInfo(), url)) {
    SDK_LOG(4, "Picture URL is not the device's, not fetched");
    return kZezeInvalidParam;
  }
  if (pic.bSaveToFile) {
    const std::string target =
        (cutText(pic.szFileName, sizeof(pic.szFileName) - 1) + ".jpg").substr(0, 259);
    (void)CreateDirectory(target.c_str());
    std::string unused;
    const int rc = zezeGetFileByHeader(kSnapshotDigestUri, url, target.c_str(), unused);
    if (rc != kZezeOk) return rc;
    return kZezeOk;
  }
  std::string body;
  const int rc = zezeGetFileByHeader(kSnapshotDigestUri, url, nullptr, body);
  if (rc != kZezeOk) return rc;
  if (pic.dwBufSize <= 0 || !pic.lpBuffer) return kZezeInvalidParam;
  std::memset(pic.lpBuffer, 0, static_cast<size_t>(pic.dwBufSize));
  if (body.size() > static_cast<size_t>(pic.dwBufSize)) {
    // A cut picture is no picture: fail and tell the caller what it needs.
    SDK_LOG(4, "Not enough memory.BufferSize:%d. RealSize:%zu", pic.dwBufSize, body.size());
    pic.dwBufSize = body.size() > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(body.size());
    return kHttpFail;
  }
  std::memcpy(pic.lpBuffer, body.data(), body.size());
  return kZezeOk;
}

int32_t CMediaZEZE::getVideoSnapCap(int32_t dwChannel, tagTALVEXSnapshotCapInfo *pstInfo) {
  if (!pstInfo) return kZezeInvalidParam;
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%d/Media/Snapshot/Capabilities", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  zezeRead(data, kSnapCapTable, *pstInfo);
  pstInfo->udwResolutionNum =
      zeze_av::boundedCount(pstInfo->udwResolutionNum, pstInfo->astResolutionList);
  const cJSON *list = zezeMember(data, "ResolutionCapabilityList");
  if (list) {
    const uint32_t size = arrayLength(list);
    if (pstInfo->udwResolutionNum > size) pstInfo->udwResolutionNum = size;
    zezeReadArray(list, kResolutionTable, pstInfo->astResolutionList, pstInfo->udwResolutionNum);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::getVideoSnapshotCfg(int32_t dwChannel, tagTALVEXSnapshotCfg *pstCfg) {
  if (!pstCfg) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Snapshot/Info", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  zezeRead(data, kSnapCfgTable, *pstCfg);
  return kZezeOk;
}

int32_t CMediaZEZE::setVideoSnapshotCfg(int32_t dwChannel, tagTALVEXSnapshotCfg *pstCfg) {
  if (!pstCfg) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Snapshot/Info", dwChannel);
  const std::string body = zeze_av::printBody(zezeWrite(kSnapCfgTable, *pstCfg), false);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeSnap() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPicTable", &kPicTable},
      {"kCountTable", &kCountTable},
      {"kResolutionTable", &kResolutionTable},
      {"kSnapCapTable", &kSnapCapTable},
      {"kSnapCfgTable", &kSnapCfgTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
