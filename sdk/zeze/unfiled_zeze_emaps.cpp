// The platform's electronic maps: the base setting, the map pictures (their
// records and image files) and the markers placed on them.
#include <cstring>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/address.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/unfiled_zeze_batch.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"
#include "sdk/zeze/zeze_upload.h"

namespace ns_RirIRE {

namespace {

constexpr size_t kCutPathSize = 260;
// The largest map picture a download keeps: a device that sends more is
// refused rather than allowed to fill the disk.
constexpr size_t kEMapPictureMaxBytes = 16u * 1024u * 1024u;
// The longest picture path the download takes.
constexpr size_t kPicturePathMax = 511;

using Pic = tagstTALVEXEMapPicInfo;
constexpr ZezeField kPicFields[] = {
    ZEZE_FIELD(Pic, udwID, "ID", UInt32),           ZEZE_FIELD(Pic, szName, "Name", Text),
    ZEZE_FIELD(Pic, udwType, "Type", UInt32),       ZEZE_FIELD(Pic, udwSubType, "SubType", UInt32),
    ZEZE_FIELD(Pic, bIsBuiltin, "IsBuiltin", Flag), ZEZE_FIELD(Pic, szURL, "URL", Text),
};
constexpr ZezeTable kPicTable{kPicFields, sizeof(Pic)};

using Marker = tagstTALVEXEMapMarkerInfo;
constexpr ZezeField kMarkerStyleFields[] = {
    ZEZE_FIELD(Marker, udwColor, "Color", UInt32),
    ZEZE_FIELD(Marker, udwPicID, "PicID", UInt32),
};
constexpr ZezeTable kMarkerStyleTable{kMarkerStyleFields, sizeof(Marker)};
constexpr ZezeField kMarkerFields[] = {
    ZEZE_FIELD(Marker, udwID, "ID", UInt32),
    ZEZE_FIELD(Marker, udwPID, "PID", UInt32),
    ZEZE_FIELD(Marker, udwType, "Type", UInt32),
    ZEZE_FIELD(Marker, udwLinkID, "LinkID", UInt32),
    ZEZE_INLINE(Marker, "MarkerStyle", kMarkerStyleTable),
    ZEZE_FIELD(Marker, dPosX, "PosX", Double),
    ZEZE_FIELD(Marker, dPosY, "PosY", Double),
    ZEZE_FIELD(Marker, szName, "Name", Text),
};
constexpr ZezeTable kMarkerTable{kMarkerFields, sizeof(Marker)};

using Basic = tagstTALVEXEMapBasicInfo;
constexpr ZezeField kGisFields[] = {
    ZEZE_FIELD(Basic, dLatitude, "Latitude", Double),
    ZEZE_FIELD(Basic, dLongitude, "Longitude", Double),
    ZEZE_FIELD(Basic, udwInitZoomLevel, "InitZoomLevel", UInt32),
};
constexpr ZezeTable kGis{kGisFields, sizeof(Basic)};
constexpr ZezeField kBasicFields[] = {
    ZEZE_FIELD(Basic, udwType, "Type", UInt32),
    ZEZE_INLINE(Basic, "GisMapInfo", kGis),
};
constexpr ZezeTable kBasic{kBasicFields, sizeof(Basic)};

// What the device answers a new picture with.
constexpr ZezeField kPicCreatedFields[] = {
    ZEZE_FIELD(Pic, udwID, "CreatedID", UInt32),
    ZEZE_FIELD(Pic, szURL, "URL", Text),
};
constexpr ZezeTable kPicCreated{kPicCreatedFields, sizeof(Pic)};

// A new marker's ID, from "Data".
struct MarkerCreated {
  uint32_t id;
};
constexpr ZezeField kMarkerCreatedFields[] = {
    ZEZE_FIELD(MarkerCreated, id, "CreatedID", UInt32),
};
constexpr ZezeTable kMarkerCreated{kMarkerCreatedFields, sizeof(MarkerCreated)};

// The device's own absolute URL of `path`, as the platform hands them out.
std::string deviceUrl(const CLoginInfo &info, const std::string &path) {
  return formatText("HTTP://%s:%hu", info.m_strServerIP.c_str(),
                    static_cast<unsigned short>(info.m_dwPort)) +
         path;
}

// The path of `url` from "/ZEZE" on; false (logged) when it holds none.
bool cutZezePath(const char *fn, const char *url, std::string &path) {
  char cut[kCutPathSize] = {};
  if (!SplitZezeUrl(url, cut)) {
    SDK_LOG_AS(4, fn, "Get Auth Uri fail,url : %s", UrlForLog(url).c_str());
    return false;
  }
  path = cut;
  return true;
}

// A picture path the device handed out: one absolute path on the device, no
// user information, no other host and nothing that would change the URL.
bool isPicturePath(const char *path) {
  if (path == nullptr || path[0] != '/' || std::strlen(path) > kPicturePathMax) return false;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(path); *p != 0; ++p) {
    if (*p <= 0x20 || *p == 0x7f || *p == '@' || *p == '\\') return false;
  }
  return true;
}

}  // namespace

int32_t CUnfiledZEZE::setEMapBasicInfo(tagstTALVEXEMapBasicInfo *pstBasicInfo) {
  if (pstBasicInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Emaps/BasicInfo",
                         zezePrint(zezeWrite(kBasic, *pstBasicInfo))});
}

int32_t CUnfiledZEZE::getEMapBasicInfo(tagstTALVEXEMapBasicInfo *pstBasicInfo) {
  if (pstBasicInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Emaps/BasicInfo"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kBasic, *pstBasicInfo);
  return kZezeOk;
}

// ---- pictures ----------------------------------------------------------------------

int32_t CUnfiledZEZE::addEMapPic(tagstTALVEXEMapPicInfo *pstPicInfo) {
  if (pstPicInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Emaps/Pictures",
                          zezePrint(zezeWrite(kPicTable, *pstPicInfo))},
                         reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPicCreated, *pstPicInfo);
  SDK_LOG(1, "AddEMapPic, Parse response success, CreatedID=%d,URL addr = %p",
          static_cast<int>(pstPicInfo->udwID), static_cast<void *>(pstPicInfo->szURL));
  return kZezeOk;
}

int32_t CUnfiledZEZE::deleteEMapPic(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/EMaps/Pictures", "IDList", "Num",
                       nullptr, "DeleteByUrl, Result Data is NULL, url"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::getEMapPicList(std::list<tagstTALVEXEMapPicInfo> &lstPicInfo) {
  const std::string url = deviceUrl(getLoginInfo(), "/ZEZE/V1.0/EMaps/Pictures");
  return getEMapPicListByUrl(url.c_str(), lstPicInfo);
}

int32_t CUnfiledZEZE::getEMapPicListByUrl(const char *szUrl,
                                          std::list<tagstTALVEXEMapPicInfo> &lstPicInfo) {
  if (szUrl == nullptr) {
    SDK_LOG(4, "GetEMapPicListByUrl, Invalid param, url : %s", "(null)");
    return kZezeInvalidParam;
  }
  std::string path;
  if (!cutZezePath(__func__, szUrl, path)) return kZezeFailed;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(__func__, reply.data,
                      {"PictureList", kZezeJsonError, "GetEMapPicListByUrl, Pic Data is NULL",
                       kZezeNoResult, "GetEMapPicListByUrl, Get empty pic list"},
                      lstPicInfo, zezeTableFill<Pic>(kPicTable));
}

int32_t CUnfiledZEZE::getEMapPicDetailInfo(int32_t dwPicID, tagstTALVEXEMapPicInfo *pstPicInfo) {
  if (pstPicInfo == nullptr) return kZezeInvalidParam;
  const std::string url =
      deviceUrl(getLoginInfo(), formatText("/ZEZE/V1.0/Emaps/Pictures/%d", dwPicID));
  std::string path;
  if (!cutZezePath(__func__, url.c_str(), path)) return kZezeFailed;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kPicTable, *pstPicInfo);
  return kZezeOk;
}

int32_t CUnfiledZEZE::uploadEMapPic(const char *szLocalPath, uint32_t udwPicID) {
  if (szLocalPath == nullptr || *szLocalPath == '\0') return kZezeInvalidParam;
  // A device may answer a stored picture with a bare page: that is done only
  // when the HTTP status says so, never for an error page.
  return zezeUpload(*this, __func__, formatText("/ZEZE/V1.0/EMaps/Pictures/%u/Upload", udwPicID),
                    szLocalPath);
}

int32_t CUnfiledZEZE::downloadEMapPic(const char *szPicPath, const char *szLocalPath) {
  if (!isPicturePath(szPicPath) || szLocalPath == nullptr || *szLocalPath == '\0') {
    SDK_LOG(4, "downloadEMapPic, Invalid param, picture path refused");
    return kZezeInvalidParam;
  }
  CreateDirectory(szLocalPath);
  std::string url;
  if (CZezeBase::makeDeviceUrl(getLoginInfo(), szPicPath, url) != kZezeOk) {
    SDK_LOG(4, "downloadEMapPic, Invalid param, picture path refused");
    return kZezeInvalidParam;
  }
  return zezeDownloadOwnerOnly(*this, szPicPath, url, szLocalPath, kEMapPictureMaxBytes);
}

// ---- markers -------------------------------------------------------------------------

int32_t CUnfiledZEZE::addEMapMarker(tagstTALVEXEMapMarkerInfo *pstMarkerInfo,
                                    uint32_t *pudwMarkerID) {
  if (pstMarkerInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Emaps/Markers",
                          zezePrint(zezeWrite(kMarkerTable, *pstMarkerInfo))},
                         reply);
  if (rc != kZezeOk) return rc;
  if (reply.created != nullptr && pudwMarkerID != nullptr) {
    MarkerCreated created{*pudwMarkerID};
    zezeRead(reply.data, kMarkerCreated, created);
    *pudwMarkerID = created.id;
    SDK_LOG(1, "AddEMapMarker, Parse response success, udwMarkerID=%d",
            static_cast<int>(*pudwMarkerID));
  }
  return kZezeOk;
}

int32_t CUnfiledZEZE::modifyEMapMarker(tagstTALVEXEMapMarkerInfo *pstMarkerInfo) {
  if (pstMarkerInfo == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Emaps/Markers",
                         zezePrint(zezeWrite(kMarkerTable, *pstMarkerInfo))});
}

int32_t CUnfiledZEZE::deleteEMapMarker(tagstTALVEXBatchDeleteList *pstDeleteList) {
  return zezeRunBatch(*this,
                      {__func__, ZezeVerb::Delete, "/ZEZE/V1.0/Emaps/Markers", "IDList", "Num",
                       nullptr, "DeleteByUrl, Result Data is NULL"},
                      pstDeleteList);
}

int32_t CUnfiledZEZE::getEMapMarkerList(int32_t dwType,
                                        std::list<tagstTALVEXEMapMarkerInfo> &lstMarkerInfo) {
  const std::string path = dwType == 255 ? std::string("/ZEZE/V1.0/Emaps/Markers")
                                         : formatText("/ZEZE/V1.0/Emaps/Markers?Type=%d", dwType);
  const std::string url = deviceUrl(getLoginInfo(), path);
  return getEMapMarkerListByUrl(url.c_str(), lstMarkerInfo);
}

int32_t CUnfiledZEZE::getEMapMarkerListByUrl(const char *szUrl,
                                             std::list<tagstTALVEXEMapMarkerInfo> &lstMarkerInfo) {
  if (szUrl == nullptr) {
    SDK_LOG(4, "GetEMapMarkerListByUrl, Invalid param, url : %p", static_cast<const void *>(szUrl));
    return kZezeInvalidParam;
  }
  std::string path;
  if (!cutZezePath(__func__, szUrl, path)) return kZezeFailed;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return zezeReadList(
      __func__, reply.data,
      {"MarkerInfoList", kZezeJsonError, "GetEMapMarkerListByUrl, Hotspot Data is NULL",
       kZezeNoResult, "GetEMapMarkerListByUrl, Get empty hotspot list"},
      lstMarkerInfo, zezeTableFill<Marker>(kMarkerTable));
}

int32_t CUnfiledZEZE::getEMapMarkerDetailInfo(uint32_t udwMarkerID,
                                              tagstTALVEXEMapMarkerInfo *pstMarkerInfo) {
  if (pstMarkerInfo == nullptr) return kZezeInvalidParam;
  const std::string url =
      deviceUrl(getLoginInfo(), formatText("/ZEZE/V1.0/Emaps/Markers/%u", udwMarkerID));
  std::string path;
  if (!cutZezePath(__func__, url.c_str(), path)) return kZezeFailed;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kMarkerTable, *pstMarkerInfo);
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeEmaps() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPicTable", &kPicTable},
      {"kMarkerStyleTable", &kMarkerStyleTable},
      {"kMarkerTable", &kMarkerTable},
      {"kGis", &kGis},
      {"kBasic", &kBasic},
      {"kPicCreated", &kPicCreated},
      {"kMarkerCreated", &kMarkerCreated},
  };
  return kAll;
}

}  // namespace ns_RirIRE
