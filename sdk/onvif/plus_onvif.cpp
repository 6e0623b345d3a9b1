#include "sdk/onvif/plus_onvif.h"

#include <algorithm>
#include <cstring>

#include "sdk/base/event_tables.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/onvif/search_onvif.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kMaxMasks = 8;
constexpr int kMaskPositions = 8;
constexpr int kMaxResults = 256;
constexpr size_t kSourceTokenChars = 64;
constexpr size_t kCellBytes = 256;
constexpr int kMaxAlarmEntries = 64;
constexpr size_t kNameBytes = 63;
constexpr int32_t kDefaultRelaySeconds = 5;
constexpr int kMaxEncodings = 32;
const char *const kThirdStream = "<tplt:StreamType>Third</tplt:StreamType>";

// Grid (0..10000, origin top left, Y down) to device (-1..1, origin centre,
// Y up), single precision.
float gridToX(int32_t v) { return (static_cast<float>(v) - 5000.0f) / 5000.0f; }
float gridToY(int32_t v) { return -(static_cast<float>(v) - 5000.0f) / 5000.0f; }
int32_t xToGrid(float x) { return static_cast<int32_t>((x * 100.0f * 5000.0f / 100.0f) + 5000.0f); }
int32_t yToGrid(float y) {
  return static_cast<int32_t>(-((y * 100.0f * 5000.0f / 100.0f) - 5000.0f));
}

void copyName(char (&slot)[64], const char *text) {
  const size_t n = std::min(strlen(text), kNameBytes);
  memcpy(slot, text, n);
  slot[n] = '\0';
}

const char *recordTypeName(int32_t code) {
  int32_t count = 0;
  const FixedTextRow *rows = getRecordEventTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].code == code) return rows[i].text;
  }
  return nullptr;
}

int32_t recordTypeCode(const char *name) {
  int32_t count = 0;
  const FixedTextRow *rows = getRecordEventTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (strcmp(rows[i].text, name) == 0) return rows[i].code;
  }
  return -1;
}

// The four corners of a mask as device points, in the given grid order.
tt__Polygon *maskPolygon(COnvifCall &call, const int32_t (&xs)[4], const int32_t (&ys)[4]) {
  tt__Polygon *polygon = soap_new_tt__Polygon(call.soap());
  tt__Vector *points = soap_new_tt__Vector(call.soap(), 4);
  float *values = static_cast<float *>(soap_malloc(call.soap(), 8 * sizeof(float)));
  if (polygon == nullptr || points == nullptr || values == nullptr) return nullptr;
  for (int i = 0; i < 4; ++i) {
    values[2 * i] = gridToX(xs[i]);
    values[2 * i + 1] = gridToY(ys[i]);
    points[i].x = &values[2 * i];
    points[i].y = &values[2 * i + 1];
  }
  polygon->__sizePoint = 4;
  polygon->Point = points;
  return polygon;
}

tplt__PrivacyMaskConfiguration *maskConfig(COnvifCall &call, const std::string &token,
                                           const std::string &configToken, tt__Polygon *area) {
  if (area == nullptr) return nullptr;
  auto *mask = soap_new_tplt__PrivacyMaskConfiguration(call.soap());
  auto *type =
      static_cast<tplt__PolygonType *>(soap_malloc(call.soap(), sizeof(tplt__PolygonType)));
  if (mask == nullptr || type == nullptr) return nullptr;
  *type = tplt__PolygonType__Rectangle;
  mask->token = call.dup(token);
  mask->VideoSourceConfigurationToken = call.dup(configToken);
  mask->Type = type;
  mask->MaskArea = area;
  if (mask->token == nullptr || mask->VideoSourceConfigurationToken == nullptr) return nullptr;
  return mask;
}

// The filter's extension: the one third-stream element.
int thirdStream(COnvifCall &call, tplt__SearchFilter *filter) {
  auto *ext = static_cast<char **>(soap_malloc(call.soap(), sizeof(char *)));
  if (ext == nullptr) return -1;
  ext[0] = call.dup(kThirdStream);
  if (ext[0] == nullptr) return -1;
  filter->__sizeExtension = 1;
  filter->Extension = ext;
  return 0;
}

xsd__dateTime dateTimeOf(int64_t seconds) {
  xsd__dateTime out = {};
  out.tv_sec = static_cast<time_t>(seconds);
  return out;
}

// The scope both start operations share: one included source. 105 when a
// part cannot be allocated.
int searchScope(COnvifCall &call, const std::string &sourceToken, tplt__SearchScope **out) {
  auto *scope = soap_new_tplt__SearchScope(call.soap());
  auto **sources = static_cast<char **>(soap_malloc(call.soap(), sizeof(char *)));
  if (scope == nullptr || sources == nullptr) return call.noMemory();
  sources[0] = call.dup(sourceToken.substr(0, kSourceTokenChars));
  if (sources[0] == nullptr) return call.noMemory();
  scope->__sizeIncludedSources = 1;
  scope->IncludedSources = sources;
  *out = scope;
  return 0;
}

int sendStart(COnvifCall &call, _tpl__StartRecordingSearch &req, const char *what,
              const std::string &url, std::string &searchToken) {
  _tpl__StartRecordingSearchResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__StartRecordingSearch, &req, &rsp), what);
  if (rc != 0) return rc;
  if (rsp.SearchToken == nullptr) {
    SDK_LOG_AS(3, call.operation(), "No find recording, url : %s", UrlForLog(url).c_str());
    return kOnvifFail;
  }
  searchToken = rsp.SearchToken;
  return 0;
}

}  // namespace

// ---- privacy masks and the PTZ area ----

int CPlusOnvif::getPrivacyMaskCap(const std::string &configToken, int32_t &maxMasks) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getPrivacyMaskCap");
  if (int rc = call.start()) return rc;
  _tpl__GetPrivacyMaskOptions req = {};
  req.ConfigurationToken = call.dup(configToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  _tpl__GetPrivacyMaskOptionsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetPrivacyMaskOptions, &req, &rsp),
                             "Get Privacy Mask Options fail");
  if (rc != 0) return rc;
  const std::string url = UrlForLog(m_plusUrl);
  const tplt__PrivacyMaskConfigurationOptions *o = rsp.Options;
  if (o == nullptr || o->PolygonType == nullptr || o->__sizePolygonType <= 0) {
    SDK_LOG(4, "Get Mask Options Response Options is null, retcode : %d, url : %s", rc,
            url.c_str());
    return kOnvifFail;
  }
  const bool rectangle =
      std::find(o->PolygonType, o->PolygonType + o->__sizePolygonType,
                tplt__PolygonType__Rectangle) != o->PolygonType + o->__sizePolygonType;
  if (!rectangle) {
    SDK_LOG(4, "Not support Rectangle privacy mask, retcode : %d, url : %s", rc, url.c_str());
    return kOnvifFail;
  }
  maxMasks = std::min(o->MaximumNumberOfPrivacyMasks, kMaxMasks);
  return 0;
}

int CPlusOnvif::getPrivacyMasksInfo(const std::string &configToken, COnvifPrivacyMaskList &masks) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getPrivacyMasksInfo");
  if (int rc = call.start()) return rc;
  _tpl__GetPrivacyMasks req = {};
  req.ConfigurationToken = call.dup(configToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  _tpl__GetPrivacyMasksResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetPrivacyMasks, &req, &rsp),
                             "Get Privacy Masks fail");
  if (rc != 0) return rc;
  const int positions =
      std::min(rsp.PrivacyMask != nullptr ? rsp.__sizePrivacyMask : 0, kMaskPositions);
  for (int i = 0; i < positions; ++i) {
    const tplt__PrivacyMaskConfiguration &mask = rsp.PrivacyMask[i];
    const tt__Polygon *area = mask.MaskArea;
    if (area == nullptr || mask.token == nullptr || area->Point == nullptr ||
        area->__sizePoint != 4) {
      continue;
    }
    // The corners come from the first three points; a mask whose points
    // lack a coordinate cannot be placed and is passed over.
    const tt__Vector *p = area->Point;
    bool complete = true;
    for (int k = 0; k < 3; ++k) complete = complete && p[k].x != nullptr && p[k].y != nullptr;
    if (!complete) continue;
    const float minX = std::min({*p[0].x, *p[1].x, *p[2].x});
    const float maxX = std::max({*p[0].x, *p[1].x, *p[2].x});
    const float minY = std::min({*p[0].y, *p[1].y, *p[2].y});
    const float maxY = std::max({*p[0].y, *p[1].y, *p[2].y});
    COnvifPrivacyMaskAreaInfo info;
    info.enabled = 1;
    info.topLeftX = xToGrid(minX);
    info.topLeftY = yToGrid(maxY);
    info.bottomRightX = xToGrid(maxX);
    info.bottomRightY = yToGrid(minY);
    masks.tokens.push_back(mask.token);
    masks.areas.push_back(info);
  }
  return 0;
}

int CPlusOnvif::setPrivacyMasksInfo(const std::string &configToken,
                                    const COnvifPrivacyMaskAreaInfo &area,
                                    const std::string &maskToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "setPrivacyMasksInfo");
  if (int rc = call.start()) return rc;
  const int32_t xs[4] = {area.bottomRightX, area.bottomRightX, area.topLeftX, area.topLeftX};
  const int32_t ys[4] = {area.bottomRightY, area.topLeftY, area.topLeftY, area.bottomRightY};
  _tpl__SetPrivacyMask req = {};
  req.PrivacyMask = maskConfig(call, maskToken, configToken, maskPolygon(call, xs, ys));
  if (req.PrivacyMask == nullptr) return call.noMemory();
  _tpl__SetPrivacyMaskResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__SetPrivacyMask, &req, &rsp),
                     "Set Privacy Mask fail");
}

int CPlusOnvif::createPrivacyMasksInfo(const std::string &configToken,
                                       const COnvifPrivacyMaskAreaInfo &area) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "createPrivacyMasksInfo");
  if (int rc = call.start()) return rc;
  const int32_t xs[4] = {area.topLeftX, area.topLeftX, area.bottomRightX, area.bottomRightX};
  const int32_t ys[4] = {area.topLeftY, area.bottomRightY, area.bottomRightY, area.topLeftY};
  _tpl__CreatePrivacyMask req = {};
  req.PrivacyMask = maskConfig(call, configToken, configToken, maskPolygon(call, xs, ys));
  if (req.PrivacyMask == nullptr) return call.noMemory();
  _tpl__CreatePrivacyMaskResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__CreatePrivacyMask, &req, &rsp),
                     "Create Privacy Mask fail");
}

int CPlusOnvif::deletePrivacyMasksInfo(const std::string &configToken,
                                       const std::string &maskToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "deletePrivacyMasksInfo");
  if (int rc = call.start()) return rc;
  _tpl__DeletePrivacyMask req = {};
  req.ConfigurationToken = call.dup(configToken);
  req.PrivacyMaskToken = call.dup(maskToken);
  if (req.ConfigurationToken == nullptr || req.PrivacyMaskToken == nullptr) {
    return call.noMemory();
  }
  _tpl__DeletePrivacyMaskResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__DeletePrivacyMask, &req, &rsp),
                     "Delete Privacy Mask fail");
}

int CPlusOnvif::operatePTZArea(const std::string &profileToken, const int32_t (&area)[4],
                               int32_t command) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "operatePTZArea");
  if (int rc = call.start()) return rc;
  const bool zoomIn = command == kPtzAreaZoomIn;
  _tpl__OperatePtzArea req = {};
  req.ProfileToken = call.dup(profileToken);
  req.Operation = zoomIn ? tplt__OperateArea__PtzAreaIn : tplt__OperateArea__PtzAreaOut;
  req.Verctors = soap_new_tplt__AreaVector(call.soap());
  tt__Vector2D *first = soap_new_tt__Vector2D(call.soap());
  tt__Vector2D *second = soap_new_tt__Vector2D(call.soap());
  if (req.ProfileToken == nullptr || req.Verctors == nullptr || first == nullptr ||
      second == nullptr) {
    return call.noMemory();
  }
  first->x = static_cast<float>(area[0]) / 5000.0f;
  first->y = static_cast<float>(area[1]) / 5000.0f;
  second->x = static_cast<float>(area[2]) / 5000.0f;
  second->y = static_cast<float>(area[3]) / 5000.0f;
  req.Verctors->LeftupPoint = zoomIn ? first : second;
  req.Verctors->RightDownPoint = zoomIn ? second : first;
  _tpl__OperatePtzAreaResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__OperatePtzArea, &req, &rsp),
                     "Operate Ptz Area fail");
}

// ---- tracks ----

int CPlusOnvif::getTrackOptions(const std::string &profileToken, int32_t &count) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getTrackOptions");
  if (int rc = call.start()) return rc;
  _tpl__GetTrackOptions req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tpl__GetTrackOptionsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetTrackOptions, &req, &rsp),
                             "Get Track Options fail");
  if (rc != 0) return rc;
  if (rsp.Options == nullptr) {
    count = 0;
    return 202;
  }
  count = rsp.Options->MaximumNumberOfPTZTracks > 0 ? 1 : 0;
  return 0;
}

int CPlusOnvif::getTracks(const std::string &profileToken, COnvifTrackNameList &names) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getTracks");
  if (int rc = call.start()) return rc;
  _tpl__GetTracks req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tpl__GetTracksResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tpl__GetTracks, &req, &rsp), "Get Tracks fail");
  if (rc != 0) return rc;
  names.count = 0;
  for (int i = 0; rsp.Track != nullptr && i < rsp.__sizeTrack && names.count < 1; ++i) {
    if (rsp.Track[i].token == nullptr) continue;
    copyName(names.names[names.count], rsp.Track[i].token);
    ++names.count;
  }
  return 0;
}

int CPlusOnvif::createTrack(const std::string &profileToken, std::string &trackToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "createTrack");
  if (int rc = call.start()) return rc;
  _tpl__CreateTrack req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tpl__CreateTrackResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tpl__CreateTrack, &req, &rsp), "Create Track fail");
  if (rc != 0) return rc;
  if (rsp.TrackToken == nullptr) {
    SDK_LOG(4, "TrackToken is NULL");
    return kOnvifFail;
  }
  trackToken = rsp.TrackToken;
  return 0;
}

int CPlusOnvif::deleteTrack(const std::string &profileToken, const std::string &trackToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "deleteTrack");
  if (int rc = call.start()) return rc;
  _tpl__DeleteTrack req = {};
  req.ProfileToken = call.dup(profileToken);
  req.TrackToken = call.dup(trackToken);
  if (req.ProfileToken == nullptr || req.TrackToken == nullptr) return call.noMemory();
  _tpl__DeleteTrackResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__DeleteTrack, &req, &rsp), "Delete Track fail");
}

int CPlusOnvif::recordTrack(const std::string &profileToken, const std::string &trackToken,
                            int32_t operation) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "recordTrack");
  if (int rc = call.start()) return rc;
  _tpl__OperateTrackRecord req = {};
  req.ProfileToken = call.dup(profileToken);
  req.TrackToken = call.dup(trackToken);
  if (req.ProfileToken == nullptr || req.TrackToken == nullptr) return call.noMemory();
  req.Operation =
      operation == 1 ? tplt__PTZTrackRecordOperation__Start : tplt__PTZTrackRecordOperation__Stop;
  _tpl__OperateTrackRecordResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__OperateTrackRecord, &req, &rsp),
                     "Operate Track Record fail");
}

int CPlusOnvif::operateTrack(const std::string &profileToken, const std::string &trackToken,
                             int32_t operation) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "operateTrack");
  if (int rc = call.start()) return rc;
  _tpl__OperateTrack req = {};
  req.ProfileToken = call.dup(profileToken);
  req.TrackToken = call.dup(trackToken);
  if (req.ProfileToken == nullptr || req.TrackToken == nullptr) return call.noMemory();
  req.Operation = operation == 1 ? tplt__PTZTrackOperation__Start : tplt__PTZTrackOperation__Stop;
  _tpl__OperateTrackResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__OperateTrack, &req, &rsp), "Operate Track fail");
}

// ---- recording and smart search ----

int CPlusOnvif::startRecordingSearch(const std::string &sourceToken,
                                     const tagTALVEXRecordFindCond &cond,
                                     std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "startRecordingSearch");
  if (int rc = call.open()) return rc;
  const char *typeName = recordTypeName(cond.recordType);
  if (typeName == nullptr) {
    SDK_LOG(4, "Record type %d unknown, url : %s", static_cast<int>(cond.recordType),
            UrlForLog(m_plusUrl).c_str());
    return kOnvifInvalidArg;
  }
  if (call.sign() != 0) return kOnvifFail;
  _tpl__StartRecordingSearch req = {};
  req.StartPoint = dateTimeOf(cond.beginTime);
  req.EndPoint = dateTimeOf(cond.endTime);
  req.KeepAliveTime = 0;
  if (int rc = searchScope(call, sourceToken, &req.Scope)) return rc;
  auto *filter = soap_new_tplt__SearchFilter(call.soap());
  auto **types = static_cast<char **>(soap_malloc(call.soap(), sizeof(char *)));
  if (filter == nullptr || types == nullptr) return call.noMemory();
  types[0] = call.dup(typeName);
  filter->RelationType = call.dup("And");
  if (types[0] == nullptr || filter->RelationType == nullptr) return call.noMemory();
  filter->__sizeRecordingType = 1;
  filter->RecordingType = types;
  if (cond.streamType == 2 && thirdStream(call, filter) != 0) return call.noMemory();
  req.Scope->Filter = filter;
  return sendStart(call, req, "Start Recoring Search fail", m_plusUrl, searchToken);
}

int CPlusOnvif::startSmartSearch(const std::string &sourceToken, const COnvifSmartSearchCond &cond,
                                 std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "startSmartSearch");
  if (int rc = call.open()) return rc;
  const bool grid = cond.columns != 0 || cond.rows != 0 || cond.sensitivity != 0;
  const int64_t cells = static_cast<int64_t>(cond.columns) * cond.rows;
  if (grid && cond.cellMap == nullptr) {
    SDK_LOG(4, "Start smart search failed, url : %s", UrlForLog(m_plusUrl).c_str());
    return kOnvifFail;
  }
  // The map holds 396 cells: a larger grid would read past it.
  if (grid && (cond.columns < 0 || cond.rows < 0 || cells > kSmartSearchCells)) {
    SDK_LOG(4, "Smart search grid %dx%d too large, url : %s", static_cast<int>(cond.columns),
            static_cast<int>(cond.rows), UrlForLog(m_plusUrl).c_str());
    return kOnvifInvalidArg;
  }
  if (call.sign() != 0) return kOnvifFail;
  _tpl__StartRecordingSearch req = {};
  req.StartPoint = dateTimeOf(cond.beginTime);
  req.EndPoint = dateTimeOf(cond.endTime);
  req.KeepAliveTime = 0;
  if (int rc = searchScope(call, sourceToken, &req.Scope)) return rc;
  if (!cond.recordTypes.empty() || grid) {
    struct soap *soap = call.soap();
    auto *filter = soap_new_tplt__SearchFilter(soap);
    if (filter == nullptr) return call.noMemory();
    if (!cond.recordTypes.empty()) {
      const size_t n = cond.recordTypes.size();
      auto **types = static_cast<char **>(soap_malloc(soap, n * sizeof(char *)));
      if (types == nullptr) return call.noMemory();
      size_t i = 0;
      for (const ConvifRecordType &t : cond.recordTypes) {
        types[i] = call.dup(t.recordType);
        if (types[i++] == nullptr) return call.noMemory();
      }
      filter->__sizeRecordingType = static_cast<int>(n);
      filter->RecordingType = types;
      filter->RelationType = call.dup(cond.relationType);
    } else {
      filter->RelationType = call.dup("");
    }
    if (filter->RelationType == nullptr) return call.noMemory();
    if (grid) {
      auto *rule = soap_new_tplt__SmartRule(soap);
      auto *motion = soap_new_tplt__MotionRule(soap);
      auto *typeExt = soap_new_tplt__SmartRuleTypeExtension(soap);
      auto *bits = static_cast<unsigned char *>(soap_malloc(soap, kCellBytes));
      if (rule == nullptr || motion == nullptr || typeExt == nullptr || bits == nullptr) {
        return call.noMemory();
      }
      memset(bits, 0, kCellBytes);
      for (int64_t i = 0; i < cells; ++i) {
        if (cond.cellMap[i] == 1) bits[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
      }
      motion->Columns = cond.columns;
      motion->Rows = cond.rows;
      motion->Sensitivity = cond.sensitivity;
      motion->Cells.__ptr = bits;
      motion->Cells.__size = static_cast<int>(kCellBytes);
      rule->Motion = motion;
      rule->TypeExtension = typeExt;
      filter->SmartRule = rule;
    }
    if (cond.streamType == 2 && thirdStream(call, filter) != 0) return call.noMemory();
    req.Scope->Filter = filter;
  }
  return sendStart(call, req, "Start Smart Search fail", m_plusUrl, searchToken);
}

int CPlusOnvif::GetRecordingSearchResults(const std::string &searchToken, CRecordQryList &find) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "GetRecordingSearchResults");
  if (int rc = call.open()) return rc;
  const OnvifSearchLimits limits = onvifSearchLimits();
  _tpl__GetRecordingSearchResults req = {};
  req.SearchToken = call.dup(searchToken);
  if (req.SearchToken == nullptr) return call.noMemory();
  int minResults = 0;
  int maxResults = kMaxResults;
  req.MinResults = &minResults;
  req.MaxResults = &maxResults;
  _tpl__GetRecordingSearchResultsResponse rsp = {};
  size_t added = 0;
  auto send = [&](std::string &state) {
    rsp = {};
    const int rc = call.finish(call.invoke(soap_call___tpl__GetRecordingSearchResults, &req, &rsp),
                               "Get Recoring Results fail");
    if (rc != 0) return rc;
    if (rsp.ResultList == nullptr) {
      SDK_LOG_AS(4, call.operation(), "ResultList is null, url : %s", UrlForLog(m_plusUrl).c_str());
      return kOnvifSearchNoList;
    }
    state = rsp.ResultList->SearchState != nullptr ? rsp.ResultList->SearchState : "";
    return 0;
  };
  auto take = [&]() {
    const tplt__FindRecordingResultList *list = rsp.ResultList;
    for (int i = 0; list->Result != nullptr && i < list->__sizeResult; ++i) {
      if (added >= limits.maxRecords) return kOnvifSearchTooMany;
      const tplt__RecordingSearchResult &result = list->Result[i];
      CRecordParam record;
      if (result.RecordingToken != nullptr) record.strFileName = result.RecordingToken;
      if (result.TimePeriod != nullptr) {
        if (result.TimePeriod->StartTime != nullptr) {
          record.tBeginTime = static_cast<int64_t>(result.TimePeriod->StartTime->tv_sec);
        }
        if (result.TimePeriod->EndTime != nullptr) {
          record.tEndTime = static_cast<int64_t>(result.TimePeriod->EndTime->tv_sec);
        }
      }
      if (result.RecordingSize != nullptr) record.dwFileSize = *result.RecordingSize;
      for (int k = 0; result.RecordingType != nullptr && k < result.__sizeRecordingType; ++k) {
        if (result.RecordingType[k] == nullptr) continue;
        const int32_t code = recordTypeCode(result.RecordingType[k]);
        if (code >= 0) record.lstEventType.push_back(code);
      }
      find.m_lstRecord.push_back(record);
      ++added;
    }
    return 0;
  };
  return onvifCollectSearch(call, send, take);
}

int CPlusOnvif::endRecordingSearch(const std::string &searchToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "endRecordingSearch");
  if (int rc = call.start()) return rc;
  _tpl__EndRecordingSearch req = {};
  req.SearchToken = call.dup(searchToken);
  if (req.SearchToken == nullptr) return call.noMemory();
  _tpl__EndRecordingSearchResponse rsp = {};
  // The device drops the search at its keep-alive time anyway.
  call.finish(call.invoke(soap_call___tpl__EndRecordingSearch, &req, &rsp),
              "Get record search result fail");
  return 0;
}

// ---- video encoder configuration ----

int CPlusOnvif::getVideoEncoderCfgOptions(COnvifPlusEncodeOptions &options) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getVideoEncoderCfgOptions");
  if (int rc = call.start()) return rc;
  _tpl__GetVideoEncoderConfigurationOptions req = {};
  _tpl__GetVideoEncoderConfigurationOptionsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tpl__GetVideoEncoderConfigurationOptions, &req, &rsp),
                  "Get Video Encoder Cfg Options fail");
  if (rc != 0) return rc;
  const tplt__VideoEncoderConfigurationOptions *o = rsp.Options;
  if (o == nullptr || o->Encoding == nullptr || o->__sizeEncoding <= 0) return 0;
  // The record holds 32 codes; further ones are dropped.
  const int n = std::min(o->__sizeEncoding, kMaxEncodings);
  options.count = n;
  for (int i = 0; i < n; ++i) {
    options.encodings[i] =
        o->Encoding[i] == tplt__VideoEncoding__H265 ? kPlusEncodingH265 : kPlusEncodingSvac;
  }
  return 0;
}

int CPlusOnvif::getVideoEncoderCfg(const std::string &configToken, COnvifPlusEncodeCfg &cfg) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getVideoEncoderCfg");
  if (int rc = call.start()) return rc;
  _tpl__GetVideoEncoderConfiguration req = {};
  req.ConfigurationToken = call.dup(configToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  _tpl__GetVideoEncoderConfigurationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetVideoEncoderConfiguration, &req, &rsp),
                             "Get Video Encoder Cfg fail");
  if (rc != 0) return rc;
  const tplt__VideoEncoderConfiguration *c = rsp.Configuration;
  if (c != nullptr && c->Encoding != nullptr && *c->Encoding == tplt__VideoEncoding__H265) {
    cfg.encoding = kPlusEncodingH265;
  }
  return 0;
}

int CPlusOnvif::setVideoEncoderCfg(const std::string &configToken, const COnvifPlusEncodeCfg &cfg) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "setVideoEncoderCfg");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  if (call.sign() != 0) return kOnvifFail;
  _tpl__GetVideoEncoderConfiguration getReq = {};
  getReq.ConfigurationToken = call.dup(configToken);
  if (getReq.ConfigurationToken == nullptr) return call.noMemory();
  _tpl__GetVideoEncoderConfigurationResponse getRsp = {};
  // Writing a configuration that could not be read would blank its name
  // and use count on the device: a failed read ends the operation.
  int rc = call.finish(call.invoke(soap_call___tpl__GetVideoEncoderConfiguration, &getReq, &getRsp),
                       "Get Video Encoder Cfg fail");
  if (rc != 0) return rc;
  if (call.sign() != 0) return kOnvifFail;
  auto *out = soap_new_tplt__VideoEncoderConfiguration(soap);
  if (out == nullptr) return call.noMemory();
  if (const tplt__VideoEncoderConfiguration *read = getRsp.Configuration) {
    out->token = read->token;
    out->tt__Name = read->tt__Name;
    out->tt__UseCount = read->tt__UseCount;
    out->Smoothy = read->Smoothy;
    out->Bitratetype = read->Bitratetype;
  }
  if (out->tt__Name == nullptr) out->tt__Name = call.dup("");
  if (out->tt__Name == nullptr) return call.noMemory();
  if (cfg.encoding == kPlusEncodingH265) {
    auto *encoding =
        static_cast<tplt__VideoEncoding *>(soap_malloc(soap, sizeof(tplt__VideoEncoding)));
    if (encoding == nullptr) return call.noMemory();
    *encoding = tplt__VideoEncoding__H265;
    out->Encoding = encoding;
  }
  _tpl__SetVideoEncoderConfiguration setReq = {};
  setReq.Configuration = out;
  _tpl__SetVideoEncoderConfigurationResponse setRsp = {};
  return call.finish(call.invoke(soap_call___tpl__SetVideoEncoderConfiguration, &setReq, &setRsp),
                     "Set Video Encoder Cfg fail");
}

// ---- disks, alarm inputs and outputs, manual record ----

int CPlusOnvif::getDisksInfo(std::list<COnvifDisksInfo> &disks) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getDisksInfo");
  if (int rc = call.start()) return rc;
  _tpl__GetDisksInfo req = {};
  _tpl__GetDisksInfoResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tpl__GetDisksInfo, &req, &rsp), "Get disks info fail");
  if (rc != 0) return rc;
  for (int i = 0; rsp.DisksInfo != nullptr && i < rsp.__sizeDisksInfo; ++i) {
    const tplt__DiskInfo &d = rsp.DisksInfo[i];
    COnvifDisksInfo disk;
    if (d.DiskCabinetIndex != nullptr) disk.cabinetIndex = *d.DiskCabinetIndex;
    if (d.SlotIndex != nullptr) disk.slotIndex = *d.SlotIndex;
    if (d.TotalCapacity != nullptr) disk.totalCapacity = *d.TotalCapacity;
    if (d.UsedCapacity != nullptr) disk.usedCapacity = *d.UsedCapacity;
    if (d.Status != nullptr) disk.status = d.Status;
    if (d.Manufacturer != nullptr) disk.manufacturer = d.Manufacturer;
    disks.push_back(disk);
  }
  return 0;
}

int CPlusOnvif::getChlAlarmInputInfo(const std::string &sourceToken,
                                     tagstTALVEXAlarmInputList &inputs) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getChlAlarmInputInfo");
  if (int rc = call.start()) return rc;
  _tpl__GetDigitalInputs req = {};
  req.VideoSourceToken = call.dup(sourceToken);
  if (req.VideoSourceToken == nullptr) return call.noMemory();
  _tpl__GetDigitalInputsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetDigitalInputs, &req, &rsp),
                             "Get digital inputs plus fail");
  if (rc != 0) return rc;
  // The count is the names stored: an input without a token would leave a
  // counted entry holding whatever the caller had there.
  int32_t count = 0;
  const int n =
      std::min(rsp.DigitalInput != nullptr ? rsp.__sizeDigitalInput : 0, kMaxAlarmEntries);
  for (int i = 0; i < n; ++i) {
    if (rsp.DigitalInput[i].Token == nullptr) continue;
    copyName(inputs.astAlarmInputs[count].szName, rsp.DigitalInput[i].Token);
    ++count;
  }
  inputs.dwNum = count;
  return 0;
}

int CPlusOnvif::getChlAlarmOutputCfgs(const std::string &sourceToken,
                                      tagstTALVEXAlarmOutputList &outputs) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "getChlAlarmOutputCfgs");
  if (int rc = call.start()) return rc;
  _tpl__GetRelayOutputsRequest req = {};
  req.VideoSourceToken = call.dup(sourceToken);
  if (req.VideoSourceToken == nullptr) return call.noMemory();
  _tpl__GetRelayOutputsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tpl__GetRelayOutputs, &req, &rsp),
                             "Get RelayOutputs plus fail");
  if (rc != 0) return rc;
  if (rsp.RelayOutputs == nullptr || rsp.__sizeRelayOutputs <= 0) {
    SDK_LOG(4, "RelayOutputs plus is null");
    return kOnvifFail;
  }
  const int n = std::min(rsp.__sizeRelayOutputs, kMaxAlarmEntries);
  outputs.dwNum = n;
  for (int i = 0; i < n; ++i) {
    const tt__RelayOutput &relay = rsp.RelayOutputs[i];
    tagTALVEXAlarmOutputInfo &entry = outputs.astAlarmOutputs[i];
    if (relay.token != nullptr) copyName(entry.szName, relay.token);
    if (relay.Properties == nullptr) continue;
    entry.dwRunMode = relay.Properties->IdleState == tt__RelayIdleState__open ? 1 : 2;
    const LONG64 delay = relay.Properties->DelayTime;
    entry.dwDuration = delay > 0 ? static_cast<int32_t>(delay / 1000) : kDefaultRelaySeconds;
  }
  return 0;
}

int CPlusOnvif::ctrlManualRecord(bool start, const COnvifManualRecordCfg &cfg) {
  COnvifCall call(*this, OnvifNamespaceSet::kExtension, m_plusUrl, "ctrlManualRecord");
  if (int rc = call.start()) return rc;
  _tpl__SetRecordingControl req = {};
  req.RecordingControl = soap_new_tplt__RecordingControl(call.soap());
  if (req.RecordingControl == nullptr) return call.noMemory();
  req.RecordingControl->VideoSourceToken = call.dup(cfg.videoSourceToken);
  req.RecordingControl->RecordStoreType = call.dup(cfg.recordStoreType);
  if (req.RecordingControl->VideoSourceToken == nullptr ||
      req.RecordingControl->RecordStoreType == nullptr) {
    return call.noMemory();
  }
  req.RecordingControl->RecordingStoreEnable = start;
  _tpl__SetRecordingControlResponse rsp = {};
  return call.finish(call.invoke(soap_call___tpl__SetRecordingControl, &req, &rsp),
                     "Set Manual Record Info fail");
}

}  // namespace ns_RirIRE
