// CDisplayZEZE: live view and playback sent to a pane, the bindings of a
// pane and a window, the streams a wall runs, and stopping and controlling
// what a pane plays.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/url.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

std::string panePath(const tagTALVEXXWDisplayerID &pane, const char *leaf) {
  return std::string(kDisplayer) + xwPanePath(pane) + "/" + leaf;
}

// The URL of a stream this host offers: the port after the last ":" of
// `url` on the local address. false for a non-empty URL without a port.
bool localStreamUrl(const CLoginInfo &info, const char *url, uint32_t transMode, std::string &out) {
  const char *colon = std::strrchr(url, ':');
  if (colon == nullptr && url[0] != '\0') return false;
  // The leading number after the colon, held within an int.
  const long parsed = std::strtol(colon != nullptr ? colon + 1 : url, nullptr, 10);
  const int port = static_cast<int>(std::clamp<long>(parsed, INT_MIN, INT_MAX));
  out =
      formatText(transMode != 0 ? "udp://%s:%d/" : "tcp://%s:%d/", info.m_strLocalIP.c_str(), port);
  return true;
}

int refused(int rc, const char *name) {
  SDK_LOG_AS(4, name, "Encrypt secret field fail, nothing sent, retcode : %d", rc);
  return rc;
}

void addInSource(cJSON *obj, const tagTALVEXXWVideoInSource &src) {
  cJSON_AddNumberToObject(obj, "VideoInChannelID", src.udwVideoInChannelID);
  cJSON_AddNumberToObject(obj, "StreamID", src.udwStreamID);
}

}  // namespace

// ---- starts and bindings ----

int32_t CDisplayZEZE::startXWRealPlayEx(tagTALVEXXWDisplayerID *pstDisplayerID,
                                        tagTALVEXXWVideoSource *pstVideoSource,
                                        uint32_t *pudwTaskNo) {
  if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwTaskNo == nullptr) {
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  const tagTALVEXXWVideoSource &vs = *pstVideoSource;
  const tagTALVEXXWVideoInSource &src = vs.stVideoInSource;
  std::string url = src.szURL;
  if (vs.udwURLMode == 1 && !localStreamUrl(info, src.szURL, src.udwTransMode, url)) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(src.szURL).c_str());
    return kZezeInvalidParam;
  }
  cJSON *root = cJSON_CreateObject();
  cJSON *obj = cJSON_AddObjectToObject(root, "VideoSource");
  addRSAPublicKeyObject(obj, info);
  cJSON_AddNumberToObject(obj, "VideoInID", src.udwVideoInChannelID);
  cJSON_AddNumberToObject(obj, "StreamID", src.udwStreamID);
  cJSON_AddStringToObject(obj, "URL", url.c_str());
  // The key leads the object, ahead of the stream it guards.
  if (const int crc = addXWLogin(obj, info, src, XWKeyPlacement::Elsewhere); crc != 0) {
    cJSON_Delete(root);
    return refused(crc, __func__);
  }
  cJSON_AddNumberToObject(obj, "TransMode", src.udwTransMode);
  cJSON_AddNumberToObject(obj, "TCPMode", vs.udwURLMode == 0 ? 1 : 0);
  cJSON_AddNumberToObject(obj, "IsMulticast", src.udwIsMulticast);
  cJSON_AddNumberToObject(obj, "Type", src.udwType);
  if (vs.pstContentInfo != nullptr) {
    const tagTALVEXXWContentInfo &ci = *vs.pstContentInfo;
    cJSON *content = cJSON_AddObjectToObject(obj, "ContentInfo");
    cJSON_AddStringToObject(content, "Content", ci.szContent);
    cJSON_AddNumberToObject(content, "Font", ci.udwFont);
    cJSON_AddNumberToObject(content, "FontSize", ci.udwFontSize);
    cJSON_AddNumberToObject(content, "FontColor", ci.udwFontColor);
    cJSON_AddNumberToObject(content, "Position", ci.udwPosition);
  }
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StartLive"), zezePrint(root)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "TaskNo", *pudwTaskNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::startXWRealPlay(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWVideoSource *pstVideoSource,
                                      uint32_t *pudwTaskNo) {
  return runXWWithKeyRefresh(
      *this, [&] { return startXWRealPlayEx(pstDisplayerID, pstVideoSource, pudwTaskNo); },
      __func__, "Get RSA Public Key Ex faild");
}

int32_t CDisplayZEZE::startXWPlaybackEx(tagTALVEXXWDisplayerID *pstDisplayerID,
                                        tagTALVEXXWPlaybackSource *pstPlaybackSource,
                                        uint32_t *pudwTaskNo) {
  if (pstDisplayerID == nullptr || pstPlaybackSource == nullptr || pudwTaskNo == nullptr) {
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  const tagTALVEXXWPlaybackSource &pb = *pstPlaybackSource;
  cJSON *root = cJSON_CreateObject();
  cJSON *obj = cJSON_AddObjectToObject(root, "Channels");
  cJSON_AddNumberToObject(obj, "VideoInID", pb.udwVideoInID);
  cJSON_AddStringToObject(obj, "URL", pb.szURL);
  if (const int crc = addXWLogin(obj, info, pb, XWKeyPlacement::AfterLogin); crc != 0) {
    cJSON_Delete(root);
    return refused(crc, __func__);
  }
  cJSON_AddNumberToObject(obj, "TransMode", pb.udwTransMode);
  cJSON_AddNumberToObject(obj, "IsMulticast", pb.udwIsMulticast);
  cJSON_AddNumberToObject(obj, "Begin", static_cast<double>(pb.llBegin));
  cJSON_AddNumberToObject(obj, "End", static_cast<double>(pb.llEnd));
  cJSON_AddNumberToObject(obj, "ManageType", pb.udwManageType);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StartPlayback"), zezePrint(root)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "TaskNo", *pudwTaskNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::startXWPlayback(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWPlaybackSource *pstPlaybackSource,
                                      uint32_t *pudwTaskNo) {
  return runXWWithKeyRefresh(
      *this, [&] { return startXWPlaybackEx(pstDisplayerID, pstPlaybackSource, pudwTaskNo); },
      __func__, "Get RSA Public Key Ex faild");
}

int32_t CDisplayZEZE::createXWLiveBindEx(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWVideoSource *pstVideoSource,
                                         uint32_t *pudwLastChange) {
  if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwLastChange == nullptr) {
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  const tagTALVEXXWVideoInSource &src = pstVideoSource->stVideoInSource;
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "WindowID", pstDisplayerID->udwWndID);
  cJSON_AddNumberToObject(root, "PaneID", pstDisplayerID->udwPaneID);
  cJSON *obj = cJSON_AddObjectToObject(root, "VideoInSource");
  addInSource(obj, src);
  if (addXWLogin(obj, info, src, XWKeyPlacement::Always) != 0) {
    cJSON_Delete(root);
    return refused(kXWEncryptFailed, __func__);
  }
  cJSON_AddStringToObject(obj, "URL", src.szURL);
  cJSON_AddNumberToObject(obj, "TransMode", src.udwTransMode);
  cJSON_AddNumberToObject(obj, "IsMulticast", src.udwIsMulticast);
  cJSON_AddNumberToObject(obj, "Type", src.udwType);
  cJSON_AddNumberToObject(obj, "ManageType", pstVideoSource->udwManageType);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "LiveBind"), zezePrint(root)},
      reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWLiveBind(tagTALVEXXWDisplayerID *pstDisplayerID,
                                       tagTALVEXXWVideoSource *pstVideoSource,
                                       uint32_t *pudwLastChange) {
  return runXWWithKeyRefresh(
      *this, [&] { return createXWLiveBindEx(pstDisplayerID, pstVideoSource, pudwLastChange); },
      __func__, "Get RSA Public Key Ex faild");
}

int32_t CDisplayZEZE::createXWSeqBindEx(uint32_t udwTVWallID,
                                        tagTALVEXXWSequenceSourceList *pstSequenceSourceList,
                                        uint32_t *pudwLastChange) {
  if (pstSequenceSourceList == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  const tagTALVEXXWSequenceSourceList &list = *pstSequenceSourceList;
  // The record holds 128 entries: a count above that names entries that
  // are not there.
  if (list.udwVideoInSourceNum > TALVEX_XW_SEQUENCE_SOURCE_MAX) {
    SDK_LOG(4, "XWSequenceBind source count %u above %d, TVWallID : %u", list.udwVideoInSourceNum,
            TALVEX_XW_SEQUENCE_SOURCE_MAX, udwTVWallID);
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "WindowID", list.udwWindowID);
  addRSAPublicKeyObject(root, info);
  cJSON *array = cJSON_AddArrayToObject(root, "VideoInSourceList");
  for (uint32_t i = 0; i < list.udwVideoInSourceNum; ++i) {
    const tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[i];
    const tagTALVEXXWVideoInSource &src = entry.stVideoInSource;
    cJSON *obj = cJSON_CreateObject();
    cJSON_AddItemToArray(array, obj);
    addInSource(obj, src);
    // One key for the whole list, at its root.
    if (addXWLogin(obj, info, src, XWKeyPlacement::Elsewhere) != 0) {
      cJSON_Delete(root);
      return refused(kXWEncryptFailed, __func__);
    }
    cJSON_AddStringToObject(obj, "URL", src.szURL);
    cJSON_AddNumberToObject(obj, "TransMode", src.udwTransMode);
    cJSON_AddNumberToObject(obj, "IsMulticast", src.udwIsMulticast);
    cJSON_AddNumberToObject(obj, "Type", src.udwType);
    cJSON_AddNumberToObject(obj, "Preset", entry.udwPreset);
    cJSON_AddNumberToObject(obj, "SequenceInterval", entry.udwSequenceInterval);
  }
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put,
                          formatText("%s/TVWalls/%u/Scenes/Windows/%u/SequenceBind", kDisplayer,
                                     udwTVWallID, list.udwWindowID),
                          zezePrint(root)},
                         reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "LastChange", *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::createXWSeqBind(uint32_t udwTVWallID,
                                      tagTALVEXXWSequenceSourceList *pstSequenceSourceList,
                                      uint32_t *pudwLastChange) {
  return runXWWithKeyRefresh(
      *this, [&] { return createXWSeqBindEx(udwTVWallID, pstSequenceSourceList, pudwLastChange); },
      __func__, "Get RSA Public Key Ex faild");
}

// ---- streams, stopping and control ----

int32_t CDisplayZEZE::getXWStreamList(uint32_t udwTVWallID,
                                      tagTALVEXXWSteamInfoList *pstStreamInfoList) {
  if (pstStreamInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("%s/TVWalls/%u/Scenes/Windows/Panes/StreamInfos", kDisplayer, udwTVWallID)},
      reply);
  if (rc != kZezeOk) return rc;
  uint32_t num = 0;
  GetUINT32(reply.data, "Num", num);
  if (num == 0) {
    SDK_LOG(4, "findXWStreamList fail, StreamInfos Num is 0, ");
    return kZezeNothingFound;
  }
  const cJSON *array = cJSON_GetObjectItem(reply.data, "StreamInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findXWStreamList fail, StreamInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    tagTALVEXXWSteamInfo s{};
    GetUINT32(e, "TaskNo", s.udwTaskNo);
    GetUINT32(e, "Type", s.udwType);
    const cJSON *src = cJSON_GetObjectItem(e, "Src");
    if (src == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Src is NULL");
      return kZezeFailed;
    }
    GetUINT32(src, "VideoInChannelID", s.stSrc.udwVideoInChannelID);
    GetUINT32(src, "StreamType", s.stSrc.udwStreamType);
    GetString(src, "IPAddress", s.stSrc.szIPAddress, sizeof s.stSrc.szIPAddress);
    GetUINT32(src, "Port", s.stSrc.udwPort);
    const cJSON *dest = cJSON_GetObjectItem(e, "Dest");
    if (dest == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Dest is NULL");
      return kZezeFailed;
    }
    GetUINT32(dest, "WindowID", s.stDest.udwWindowID);
    GetUINT32(dest, "PaneID", s.stDest.udwPaneID);
    GetString(dest, "IPAddress", s.stDest.szIPAddress, sizeof s.stDest.szIPAddress);
    GetUINT32(dest, "Port", s.stDest.udwPort);
    tagTALVEXXWStreamAttr &a = s.stStreamAttr;
    GetUINT32(e, "TransMode", a.udwTransMode);
    GetUINT32(e, "IsMulticast", a.udwIsMulticast);
    const cJSON *res = cJSON_GetObjectItem(e, "Resolution");
    if (res == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Resolution is NULL");
      return kZezeFailed;
    }
    GetUINT32(res, "Width", a.stResolution.udwWidth);
    GetUINT32(res, "Height", a.stResolution.udwHeight);
    GetUINT32(e, "Frame", a.udwFrame);
    GetUINT32(e, "EncodeFormat", a.udwEncodeFormat);
    GetUINT32(e, "IsInvalidAfterReboot", a.udwIsInvalidAfterReboot);
    pstStreamInfoList->lstSteamInfo.push_back(s);
  }
  return kZezeOk;
}

namespace {

std::string taskBody(uint32_t taskNo) {
  cJSON *root = cJSON_CreateObject();
  cJSON_AddNumberToObject(root, "TaskNo", taskNo);
  return zezePrint(root);
}

}  // namespace

int32_t CDisplayZEZE::stopXWRealPlay(tagTALVEXXWDisplayerID *pstDisplayerID, uint32_t udwTaskNo) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopLive"), taskBody(udwTaskNo)});
}

int32_t CDisplayZEZE::stopXWRealPlayWithoutTaskNo(tagTALVEXXWDisplayerID *pstDisplayerID) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopLiveForInter"), ""});
}

int32_t CDisplayZEZE::stopXWPlayback(tagTALVEXXWDisplayerID *pstDisplayerID, uint32_t udwTaskNo) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopPlayback"),
                         taskBody(udwTaskNo)});
}

int32_t CDisplayZEZE::ctrlXWPlayback(tagTALVEXXWDisplayerID *pstDisplayerID,
                                     tagTALVEXXWPlaybackCtrlInfo *pstPlaybackCtrlInfo) {
  if (pstDisplayerID == nullptr || pstPlaybackCtrlInfo == nullptr) return kZezeInvalidParam;
  cJSON *root = cJSON_CreateObject();
  cJSON *obj = cJSON_AddObjectToObject(root, "Channels");
  cJSON_AddNumberToObject(obj, "TaskNo", pstPlaybackCtrlInfo->udwTaskNo);
  cJSON_AddNumberToObject(obj, "ControlType", pstPlaybackCtrlInfo->udwControlType);
  cJSON_AddNumberToObject(obj, "ControlParam", pstPlaybackCtrlInfo->udwControlParam);
  // Some decoders answer a command with an envelope without "Data"; a reply
  // that is no envelope, or a failed HTTP status, stays a failure.
  return zezeRun(*this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "ControlPlayback"),
                         zezePrint(root), kZezePathLong, ZezeDone::OrEnvelopeWithoutData});
}

}  // namespace ns_RirIRE
