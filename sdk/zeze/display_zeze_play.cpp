// CDisplayZEZE: live view and playback sent to a pane, the bindings of a
// pane and a window, the streams a wall runs, and stopping and controlling
// what a pane plays.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/url.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Starts, binds, lists, stops and controls what panes and windows show. A start or bind builds its
// JSON tree in steps, because the login fields from addXWLogin stand between the first and the
// last fields of a source, which is why a source has a head and a tail table. Methods such as
// startXWRealPlay pass their Ex counterpart as a lambda to runXWWithKeyRefresh, so the whole
// request can be built afresh on each run. Ex methods only read their input records, and they
// write the output number after a successful request.
constexpr const char *kDisplayer = "/ZEZE/V1.0/System/Displayer";

// No slash is put between the first two parts, so the text from xwPanePath has to start with its
// own. The leaf is passed without one, as in "StartLive".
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
  // strtol stops at the limits of long, which is wider than int on some platforms. Clamping first
  // keeps the cast from changing the value.
  const int port = static_cast<int>(std::clamp<long>(parsed, INT_MIN, INT_MAX));
  out =
      formatText(transMode != 0 ? "udp://%s:%d/" : "tcp://%s:%d/", info.m_strLocalIP.c_str(), port);
  return true;
}

// Logs under the calling method's name, since callers pass their own __func__, and returns rc so
// that they can log and leave in one statement. It knows nothing of the JSON tree, which callers
// delete beforehand.
int refused(int rc, const char *name) {
  SDK_LOG_AS(4, name, "Encrypt secret field fail, nothing sent, retcode : %d", rc);
  return rc;
}

using Src = tagTALVEXXWVideoInSource;
using Playback = tagTALVEXXWPlaybackSource;

// A live view's source ahead of its login, and after it.
struct LiveHead {
  uint32_t videoInID;
  uint32_t streamID;
  // A buffer of its own rather than the source record's, because the URL sent may be one built by
  // localStreamUrl. It holds 4095 characters and the ending zero.
  char url[4096];
};
constexpr ZezeField kLiveHeadFields[] = {
    ZEZE_FIELD(LiveHead, videoInID, "VideoInID", UInt32),
    ZEZE_FIELD(LiveHead, streamID, "StreamID", UInt32),
    ZEZE_FIELD(LiveHead, url, "URL", Text),
};
constexpr ZezeTable kLiveHeadTable{kLiveHeadFields, sizeof(LiveHead)};
// tcpMode is worked out from the URL mode when the request is built; the other three are copied
// from the source.
struct LiveTail {
  uint32_t transMode;
  uint32_t tcpMode;
  uint32_t isMulticast;
  uint32_t type;
};
constexpr ZezeField kLiveTailFields[] = {
    ZEZE_FIELD(LiveTail, transMode, "TransMode", UInt32),
    ZEZE_FIELD(LiveTail, tcpMode, "TCPMode", UInt32),
    ZEZE_FIELD(LiveTail, isMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(LiveTail, type, "Type", UInt32),
};
constexpr ZezeTable kLiveTailTable{kLiveTailFields, sizeof(LiveTail)};

constexpr ZezeField kContentFields[] = {
    ZEZE_FIELD(tagTALVEXXWContentInfo, szContent, "Content", Text),
    ZEZE_FIELD(tagTALVEXXWContentInfo, udwFont, "Font", UInt32),
    ZEZE_FIELD(tagTALVEXXWContentInfo, udwFontSize, "FontSize", UInt32),
    ZEZE_FIELD(tagTALVEXXWContentInfo, udwFontColor, "FontColor", UInt32),
    ZEZE_FIELD(tagTALVEXXWContentInfo, udwPosition, "Position", UInt32),
};
constexpr ZezeTable kContentTable{kContentFields, sizeof(tagTALVEXXWContentInfo)};

// Head and tail lie over the same playback record. Splitting it lets startXWPlaybackEx put the
// login fields between "URL" and "TransMode" without copying anything.
constexpr ZezeField kPlaybackHeadFields[] = {
    ZEZE_FIELD(Playback, udwVideoInID, "VideoInID", UInt32),
    ZEZE_FIELD(Playback, szURL, "URL", Text),
};
constexpr ZezeTable kPlaybackHeadTable{kPlaybackHeadFields, sizeof(Playback)};
constexpr ZezeField kPlaybackTailFields[] = {
    ZEZE_FIELD(Playback, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Playback, udwIsMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(Playback, llBegin, "Begin", Int64),
    ZEZE_FIELD(Playback, llEnd, "End", Int64),
    ZEZE_FIELD(Playback, udwManageType, "ManageType", UInt32),
};
constexpr ZezeTable kPlaybackTailTable{kPlaybackTailFields, sizeof(Playback)};

constexpr ZezeField kPaneFields[] = {
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwWndID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWDisplayerID, udwPaneID, "PaneID", UInt32),
};
constexpr ZezeTable kPaneTable{kPaneFields, sizeof(tagTALVEXXWDisplayerID)};

// A bound source ahead of its login, and after it.
constexpr ZezeField kInSourceFields[] = {
    ZEZE_FIELD(Src, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(Src, udwStreamID, "StreamID", UInt32),
};
constexpr ZezeTable kInSourceTable{kInSourceFields, sizeof(Src)};
// In a binding the URL follows the login, whereas a live start writes it in the head, ahead of the
// login. The two layouts therefore cannot share their tables.
constexpr ZezeField kSourceTailFields[] = {
    ZEZE_FIELD(Src, szURL, "URL", Text),
    ZEZE_FIELD(Src, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(Src, udwIsMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(Src, udwType, "Type", UInt32),
};
constexpr ZezeTable kSourceTailTable{kSourceTailFields, sizeof(Src)};
// ManageType belongs to the outer record, not to the source inside it, so it needs its own table
// to end up in the same JSON object.
constexpr ZezeField kManageFields[] = {
    ZEZE_FIELD(tagTALVEXXWVideoSource, udwManageType, "ManageType", UInt32),
};
constexpr ZezeTable kManageTable{kManageFields, sizeof(tagTALVEXXWVideoSource)};

constexpr ZezeField kSeqWindowFields[] = {
    ZEZE_FIELD(tagTALVEXXWSequenceSourceList, udwWindowID, "WindowID", UInt32),
};
constexpr ZezeTable kSeqWindowTable{kSeqWindowFields, sizeof(tagTALVEXXWSequenceSourceList)};
// Preset and interval belong to the sequence entry around the source. createXWSeqBindEx writes
// them last into the object that already holds the source's fields.
constexpr ZezeField kSeqEntryFields[] = {
    ZEZE_FIELD(tagTALVEXXWSeqVideoInSource, udwPreset, "Preset", UInt32),
    ZEZE_FIELD(tagTALVEXXWSeqVideoInSource, udwSequenceInterval, "SequenceInterval", UInt32),
};
constexpr ZezeTable kSeqEntryTable{kSeqEntryFields, sizeof(tagTALVEXXWSeqVideoInSource)};

// A listed stream: its source, its destination and its attributes, the
// last spread over the stream object and its "Resolution".
constexpr ZezeField kStreamFields[] = {
    ZEZE_FIELD(tagTALVEXXWSteamInfo, udwTaskNo, "TaskNo", UInt32),
    ZEZE_FIELD(tagTALVEXXWSteamInfo, udwType, "Type", UInt32),
};
constexpr ZezeTable kStreamTable{kStreamFields, sizeof(tagTALVEXXWSteamInfo)};
constexpr ZezeField kStreamSrcFields[] = {
    ZEZE_FIELD(tagTALVEXXWStreamSrc, udwVideoInChannelID, "VideoInChannelID", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamSrc, udwStreamType, "StreamType", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamSrc, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(tagTALVEXXWStreamSrc, udwPort, "Port", UInt32),
};
constexpr ZezeTable kStreamSrcTable{kStreamSrcFields, sizeof(tagTALVEXXWStreamSrc)};
constexpr ZezeField kStreamDestFields[] = {
    ZEZE_FIELD(tagTALVEXXWStreamDest, udwWindowID, "WindowID", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamDest, udwPaneID, "PaneID", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamDest, szIPAddress, "IPAddress", Text),
    ZEZE_FIELD(tagTALVEXXWStreamDest, udwPort, "Port", UInt32),
};
constexpr ZezeTable kStreamDestTable{kStreamDestFields, sizeof(tagTALVEXXWStreamDest)};
constexpr ZezeField kStreamAttrFields[] = {
    ZEZE_FIELD(tagTALVEXXWStreamAttr, udwTransMode, "TransMode", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamAttr, udwIsMulticast, "IsMulticast", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamAttr, udwFrame, "Frame", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamAttr, udwEncodeFormat, "EncodeFormat", UInt32),
    ZEZE_FIELD(tagTALVEXXWStreamAttr, udwIsInvalidAfterReboot, "IsInvalidAfterReboot", UInt32),
};
constexpr ZezeTable kStreamAttrTable{kStreamAttrFields, sizeof(tagTALVEXXWStreamAttr)};
constexpr ZezeField kResolutionFields[] = {
    ZEZE_FIELD(tagTALVEXXWResolution, udwWidth, "Width", UInt32),
    ZEZE_FIELD(tagTALVEXXWResolution, udwHeight, "Height", UInt32),
};
constexpr ZezeTable kResolutionTable{kResolutionFields, sizeof(tagTALVEXXWResolution)};

// One record for two uses: the table chosen decides whether the value is a "TaskNo" or a "Num".
struct Number {
  uint32_t value;
};
constexpr ZezeField kTaskNoFields[] = {ZEZE_FIELD(Number, value, "TaskNo", UInt32)};
constexpr ZezeTable kTaskNoTable{kTaskNoFields, sizeof(Number)};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Number, value, "Num", UInt32)};
constexpr ZezeTable kNumTable{kNumFields, sizeof(Number)};

using Ctrl = tagTALVEXXWPlaybackCtrlInfo;
constexpr ZezeField kCtrlFields[] = {
    ZEZE_FIELD(Ctrl, udwTaskNo, "TaskNo", UInt32),
    ZEZE_FIELD(Ctrl, udwControlType, "ControlType", UInt32),
    ZEZE_FIELD(Ctrl, udwControlParam, "ControlParam", UInt32),
};
constexpr ZezeTable kCtrlTable{kCtrlFields, sizeof(Ctrl)};
// This row names no member of the record; it places kCtrlTable under "Channels". Requests go
// through kCtrlBodyTable, since kCtrlTable alone would lack that name.
constexpr ZezeField kCtrlBodyFields[] = {ZEZE_INLINE(Ctrl, "Channels", kCtrlTable)};
constexpr ZezeTable kCtrlBodyTable{kCtrlBodyFields, sizeof(Ctrl)};

constexpr ZezeNamedTable kTables[] = {
    {"kLiveHeadTable", &kLiveHeadTable},
    {"kLiveTailTable", &kLiveTailTable},
    {"kContentTable", &kContentTable},
    {"kPlaybackHeadTable", &kPlaybackHeadTable},
    {"kPlaybackTailTable", &kPlaybackTailTable},
    {"kPaneTable", &kPaneTable},
    {"kInSourceTable", &kInSourceTable},
    {"kSourceTailTable", &kSourceTailTable},
    {"kManageTable", &kManageTable},
    {"kSeqWindowTable", &kSeqWindowTable},
    {"kSeqEntryTable", &kSeqEntryTable},
    {"kStreamTable", &kStreamTable},
    {"kStreamSrcTable", &kStreamSrcTable},
    {"kStreamDestTable", &kStreamDestTable},
    {"kStreamAttrTable", &kStreamAttrTable},
    {"kResolutionTable", &kResolutionTable},
    {"kTaskNoTable", &kTaskNoTable},
    {"kNumTable", &kNumTable},
    {"kCtrlTable", &kCtrlTable},
    {"kCtrlBodyTable", &kCtrlBodyTable},
};

// The record starts with the caller's present value, so a read that leaves the field alone hands
// the same number back instead of 0.
uint32_t readTaskNo(const cJSON *data, uint32_t taskNo) {
  Number n{taskNo};
  zezeRead(data, kTaskNoTable, n);
  return n.value;
}

}  // namespace

// The array behind the span has static storage, so the result stays valid. A new table shows up
// here only once it has a row in kTables.
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezePlay() { return kTables; }

// ---- starts and bindings ----

int32_t CDisplayZEZE::startXWRealPlayEx(tagTALVEXXWDisplayerID *pstDisplayerID,
                                        tagTALVEXXWVideoSource *pstVideoSource,
                                        uint32_t *pudwTaskNo) {
  // pudwTaskNo is checked before anything is sent, although it is written last: the number it
  // receives is what stopXWRealPlay takes to end this view.
  if (pstDisplayerID == nullptr || pstVideoSource == nullptr || pudwTaskNo == nullptr) {
    return kZezeInvalidParam;
  }
  // Taken once into a local, so the local address, the key and the login all come from the same
  // login info.
  const CLoginInfo info = getLoginInfo();
  const tagTALVEXXWVideoSource &vs = *pstVideoSource;
  const tagTALVEXXWVideoInSource &src = vs.stVideoInSource;
  std::string url = src.szURL;
  // URL mode 1 means this host offers the stream, so the URL is rebuilt on the local address. In
  // other modes the source's URL goes out as it stands.
  if (vs.udwURLMode == 1 && !localStreamUrl(info, src.szURL, src.udwTransMode, url)) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(src.szURL).c_str());
    return kZezeInvalidParam;
  }
  auto head = std::make_unique<LiveHead>();
  *head = {src.udwVideoInChannelID, src.udwStreamID, {}};
  // The comparison keeps one byte for the ending zero: 4095 characters pass and 4096 are refused
  // instead of being cut.
  if (url.size() >= sizeof head->url) {
    SDK_LOG(4, "startXWRealPlay: szRealplayURL%s", UrlForLog(url.c_str()).c_str());
    return kZezeInvalidParam;
  }
  // This copies no ending zero. It relies on the empty braces above, which cleared the whole
  // buffer.
  std::memcpy(head->url, url.data(), url.size());
  cJSON *root = zezeNewObject();
  cJSON *obj = zezeNewObject();
  // Attached while still empty, so from here on root owns obj and deleting root frees both.
  zezeAttach(root, "VideoSource", obj);
  // The key is added by hand here, and addXWLogin is told Elsewhere so that it does not add
  // another.
  addRSAPublicKeyObject(obj, info);
  zezeWriteFields(obj, kLiveHeadTable, head.get());
  // The key leads the object, ahead of the stream it guards.
  if (const int crc = addXWLogin(obj, info, src, XWKeyPlacement::Elsewhere); crc != 0) {
    // The tree never reaches zezePrint on this path, so it has to be freed here. On the normal
    // path zezePrint is the last to use it, and no delete follows.
    cJSON_Delete(root);
    return refused(crc, __func__);
  }
  // "TCPMode" is 1 for URL mode 0 and 0 for every other mode, so a stream offered by this host
  // goes out with 0.
  const LiveTail tail{src.udwTransMode, vs.udwURLMode == 0 ? 1u : 0u, src.udwIsMulticast,
                      src.udwType};
  zezeWriteFields(obj, kLiveTailTable, &tail);
  // The caption is optional: with a null pointer the body has no "ContentInfo" member at all.
  if (vs.pstContentInfo != nullptr)
    zezeAttach(obj, "ContentInfo", zezeWrite(kContentTable, *vs.pstContentInfo));
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StartLive"), zezePrint(root)},
      reply);
  // A failed request returns here, leaving the caller's task number as it was.
  if (rc != kZezeOk) return rc;
  *pudwTaskNo = readTaskNo(reply.data, *pudwTaskNo);
  return kZezeOk;
}

int32_t CDisplayZEZE::startXWRealPlay(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWVideoSource *pstVideoSource,
                                      uint32_t *pudwTaskNo) {
  // Everything, login info included, is read inside the lambda, so a second run would work with
  // the login info of that moment and not with a stale copy.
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
  cJSON *root = zezeNewObject();
  cJSON *obj = zezeWrite(kPlaybackHeadTable, pb);
  // "Channels" is a single object here, not an array, despite the plural.
  zezeAttach(root, "Channels", obj);
  // AfterLogin leaves placing the key to addXWLogin, so this method does not call
  // addRSAPublicKeyObject. The order of the calls fixes the order in the body: head, login, then
  // tail.
  if (const int crc = addXWLogin(obj, info, pb, XWKeyPlacement::AfterLogin); crc != 0) {
    cJSON_Delete(root);
    return refused(crc, __func__);
  }
  zezeWriteFields(obj, kPlaybackTailTable, &pb);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StartPlayback"), zezePrint(root)},
      reply);
  if (rc != kZezeOk) return rc;
  *pudwTaskNo = readTaskNo(reply.data, *pudwTaskNo);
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
  // The window and pane go into the body's root as well as into the path, so both come from the
  // same record.
  cJSON *root = zezeWrite(kPaneTable, *pstDisplayerID);
  cJSON *obj = zezeWrite(kInSourceTable, src);
  zezeAttach(root, "VideoInSource", obj);
  // Any failure is reported as kXWEncryptFailed, whereas the live and playback starts pass on the
  // code addXWLogin gave them.
  if (addXWLogin(obj, info, src, XWKeyPlacement::Always) != 0) {
    cJSON_Delete(root);
    return refused(kXWEncryptFailed, __func__);
  }
  zezeWriteFields(obj, kSourceTailTable, &src);
  // Adds to the object that already holds the source's fields, so "ManageType" stands beside
  // "Type" rather than at the root.
  zezeWriteFields(obj, kManageTable, pstVideoSource);
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "LiveBind"), zezePrint(root)},
      reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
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
    // The list is refused whole rather than cut: with 129 sources nothing is sent, so a wall never
    // runs part of a sequence the caller believes complete.
    SDK_LOG(4, "XWSequenceBind source count %u above %d, TVWallID : %u", list.udwVideoInSourceNum,
            TALVEX_XW_SEQUENCE_SOURCE_MAX, udwTVWallID);
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  cJSON *root = zezeWrite(kSeqWindowTable, list);
  addRSAPublicKeyObject(root, info);
  // Starts empty and is filled by hand, because each entry needs its login between two tables,
  // which writing the array in one call would not allow. A source count of 0 sends the empty list.
  cJSON *array = zezeWriteArray<Src>(kInSourceTable, nullptr, 0);
  zezeAttach(root, "VideoInSourceList", array);
  for (uint32_t i = 0; i < list.udwVideoInSourceNum; ++i) {
    const tagTALVEXXWSeqVideoInSource &entry = list.astVideoInSourceList[i];
    const tagTALVEXXWVideoInSource &src = entry.stVideoInSource;
    cJSON *obj = zezeWrite(kInSourceTable, src);
    // Appended before the login is added, so a failure at the third entry frees that one and the
    // two before it along with root.
    zezeAppend(array, obj);
    // One key for the whole list, at its root.
    if (addXWLogin(obj, info, src, XWKeyPlacement::Elsewhere) != 0) {
      cJSON_Delete(root);
      return refused(kXWEncryptFailed, __func__);
    }
    zezeWriteFields(obj, kSourceTailTable, &src);
    zezeWriteFields(obj, kSeqEntryTable, &entry);
  }
  CZezeReply reply;
  // The wall comes from the argument and the window from the list record, whose window ID is also
  // in the body's root.
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Put,
                          formatText("%s/TVWalls/%u/Scenes/Windows/%u/SequenceBind", kDisplayer,
                                     udwTVWallID, list.udwWindowID),
                          zezePrint(root)},
                         reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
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
  // Streams are appended to lstSteamInfo, and whatever it held before stays. A failure at the
  // third stream returns kZezeFailed with the first two already added, so the contents count only
  // after kZezeOk.
  if (pstStreamInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("%s/TVWalls/%u/Scenes/Windows/Panes/StreamInfos", kDisplayer, udwTVWallID)},
      reply);
  if (rc != kZezeOk) return rc;
  Number num{0};
  zezeRead(reply.data, kNumTable, num);
  // No streams at all has its own code, kZezeNothingFound, so callers can tell an idle wall from a
  // malformed reply, which gives kZezeFailed.
  if (num.value == 0) {
    SDK_LOG(4, "findXWStreamList fail, StreamInfos Num is 0, ");
    return kZezeNothingFound;
  }
  const cJSON *array = zezeMember(reply.data, "StreamInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "findXWStreamList fail, StreamInfos is NULL");
    return kZezeFailed;
  }
  // The loop follows the array itself, and "Num" serves only for the zero check above: "Num" 5
  // over two items yields two streams.
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    // A fresh zeroed record for each stream, so a field absent from one cannot carry over from the
    // stream before it.
    tagTALVEXXWSteamInfo s{};
    zezeRead(e, kStreamTable, s);
    const cJSON *src = zezeMember(e, "Src");
    if (src == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Src is NULL");
      return kZezeFailed;
    }
    zezeRead(src, kStreamSrcTable, s.stSrc);
    const cJSON *dest = zezeMember(e, "Dest");
    if (dest == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Dest is NULL");
      return kZezeFailed;
    }
    zezeRead(dest, kStreamDestTable, s.stDest);
    // Reads the stream object itself a second time: the attributes lie flat in it beside "TaskNo"
    // and "Type", and only width and height sit in a child.
    zezeRead(e, kStreamAttrTable, s.stStreamAttr);
    const cJSON *res = zezeMember(e, "Resolution");
    // "Src", "Dest" and "Resolution" are all required. This check comes before push_back, so a
    // stream without one of them is never added half filled.
    if (res == nullptr) {
      SDK_LOG(4, "findXWStreamList fail, Resolution is NULL");
      return kZezeFailed;
    }
    zezeRead(res, kResolutionTable, s.stStreamAttr.stResolution);
    pstStreamInfoList->lstSteamInfo.push_back(s);
  }
  return kZezeOk;
}

namespace {

// Shared by both stop methods: task 12 becomes {"TaskNo":12}.
std::string taskBody(uint32_t taskNo) { return zezePrint(zezeWrite(kTaskNoTable, Number{taskNo})); }

}  // namespace

// udwTaskNo is the number startXWRealPlay returned for this view; the pane goes into the path and
// the number into the body.
int32_t CDisplayZEZE::stopXWRealPlay(tagTALVEXXWDisplayerID *pstDisplayerID, uint32_t udwTaskNo) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopLive"), taskBody(udwTaskNo)});
}

// With no number to send, this uses an endpoint of its own with an empty body, where
// stopXWRealPlay would need a "TaskNo".
int32_t CDisplayZEZE::stopXWRealPlayWithoutTaskNo(tagTALVEXXWDisplayerID *pstDisplayerID) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopLiveForInter"), ""});
}

// Differs from stopXWRealPlay only in its endpoint, so a number from startXWPlayback belongs here
// and one from startXWRealPlay does not.
int32_t CDisplayZEZE::stopXWPlayback(tagTALVEXXWDisplayerID *pstDisplayerID, uint32_t udwTaskNo) {
  if (pstDisplayerID == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "StopPlayback"),
                         taskBody(udwTaskNo)});
}

// The task number travels inside the control record, so the caller fills it in there with the
// number startXWPlayback returned.
int32_t CDisplayZEZE::ctrlXWPlayback(tagTALVEXXWDisplayerID *pstDisplayerID,
                                     tagTALVEXXWPlaybackCtrlInfo *pstPlaybackCtrlInfo) {
  if (pstDisplayerID == nullptr || pstPlaybackCtrlInfo == nullptr) return kZezeInvalidParam;
  cJSON *root = zezeWrite(kCtrlBodyTable, *pstPlaybackCtrlInfo);
  // Some decoders answer a command with an envelope without "Data"; a reply
  // that is no envelope, or a failed HTTP status, stays a failure.
  return zezeRun(*this, {__func__, ZezeVerb::Put, panePath(*pstDisplayerID, "ControlPlayback"),
                         zezePrint(root), kZezePathLong, ZezeDone::OrEnvelopeWithoutData});
}

}  // namespace ns_RirIRE
