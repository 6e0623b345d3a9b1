// The ONVIF device object's reading of camera replies: a CNetOnvif logged in
// on a loopback address whose every connection is a context that answers
// from the fuzzer's input, one reply per request, and one of the object's
// operations run on it (channel table, stream addresses, PTZ, picture, OSD,
// motion and rules, network, time, I/O, record search, encoder, video
// wall). The first replies of an operation that needs a channel build the
// channel table as a login does (video sources, audio sources, profiles);
// those of the video wall's the service addresses (capabilities).
// Besides, the receive of the ONVIF notification server: one pushed HTTP
// request read as a worker reads it, and its Notify handed to the
// messages' parser. The libFuzzer harnesses beside this file call these,
// and so does the corpus replay test of the main build
// (sdk/zeze/sdk_fuzz_corpus_test.cpp).
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/onvif/onvif_event_parse.h"
#include "sdk/onvif/search_onvif.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/records/talvex_ptz_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_stream_config_records.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/records/talvex_wall_output_records.h"
#include "sdk/service/event_server_thread.h"
#include "soapH.h"

namespace onvif_device_fuzz {

using namespace ns_RirIRE;

// ---- a device that answers from the input --------------------------------------

// The replies of one run in the order the requests go out: a request sent
// after the current reply was read from moves on to the next one; past the
// last, the connection has ended.
struct ReplySequence {
  std::vector<std::string> replies;
  size_t index = 0;
  size_t at = 0;
  bool read = false;
  size_t piece = 0;
  std::vector<int> peers;  // the far ends of the connections made
};

inline ReplySequence &sequence() {
  static ReplySequence s;
  return s;
}

// The runtime's connect hook stands in for its whole connect: the context
// takes one end of a socket pair as its connection, so that the call after
// a kept-alive reply finds it open and reuses it, as it would a camera's.
// The runtime asks again on every call and, unlike its own connect, the
// hook must close the connection the context still holds.
inline int ConnectPair(struct soap *soap, const char *, const char *, int) {
  if (soap_valid_socket(soap->socket)) {
    close(soap->socket);
    soap->socket = SOAP_INVALID_SOCKET;
  }
  int pair[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return SOAP_TCP_ERROR;
  soap->socket = pair[0];
  soap->keep_alive = -((soap->omode & SOAP_IO_KEEPALIVE) != 0);
  sequence().peers.push_back(pair[1]);
  return SOAP_OK;
}
inline int NextRequest(struct soap *, const char *, size_t) {
  ReplySequence &s = sequence();
  if (s.read) {
    ++s.index;
    s.at = 0;
    s.read = false;
  }
  return SOAP_OK;
}
inline size_t ServeNext(struct soap *, char *buf, size_t len) {
  ReplySequence &s = sequence();
  s.read = true;
  if (s.index >= s.replies.size()) return 0;
  const std::string &reply = s.replies[s.index];
  const size_t n = std::min({len, reply.size() - s.at, s.piece});
  memcpy(buf, reply.data() + s.at, n);
  s.at += n;
  return n;
}

// Nothing is ever listening there: a call that opens a connection of its
// own is refused at once.
inline CLoginInfo LoopbackLogin() {
  CLoginInfo login;
  login.m_strServerIP = "127.0.0.1";
  login.m_dwPort = 9;
  login.m_strUserName = "admin";
  login.m_strPassword = "secret";
  return login;
}

// As many idle contexts as the link keeps, so that a call whose reply
// ended its connection leaves the next one a context that answers too.
inline void GiveAnsweringContexts(COnvifLink &link) {
  for (size_t i = 0; i < COnvifLink::kMaxIdle; ++i) {
    struct soap *soap = soap_new();
    if (soap == nullptr) return;
    if (SoapInit(onvifNamespaces(OnvifNamespaceSet::kDevice), soap) != 0) {
      soap_free(soap);
      return;
    }
    soap_set_omode(soap, SOAP_IO_KEEPALIVE);
    soap->fconnect = &ConnectPair;
    soap->fsend = &NextRequest;
    soap->frecv = &ServeNext;
    link.giveBack(soap);
  }
}

// The login's part that touches nothing: the fixed service addresses of the
// maker's cameras on the login address. Calls go one after another, so
// that the replies are taken in a known order.
// With `fromCapabilities` the addresses are those the first reply (the
// device's capabilities) names, moved onto the login address as a login
// moves them.
inline bool LogIn(CNetOnvif &device, bool fromCapabilities) {
  const CLoginInfo login = LoopbackLogin();
  device.setLoginInfo(login);
  device.m_onvifManager.probeDeviceUrl(login);
  device.m_onvifManager.link().setNear(true);
  GiveAnsweringContexts(device.m_onvifManager.link());
  return device.m_onvifManager.login(login, fromCapabilities ? 0 : 1, 1) == 0;
}

// Room for a record the operation fills, whatever its size.
struct Scratch {
  alignas(16) unsigned char bytes[64 * 1024];
};

inline void *scratch() {
  static auto *s = new Scratch;
  memset(s->bytes, 0, sizeof(s->bytes));
  return s->bytes;
}

template <typename Record>
std::unique_ptr<Record> Fresh() {
  return std::make_unique<Record>();
}

// What the replies before the operation's own do.
enum class Before {
  kNothing,       // the fixed addresses; the operation's replies come first
  kChannels,      // three replies build the channel table
  kCapabilities,  // the first reply gives the addresses
};

struct DevicePath {
  const char *name;  // the seeds' file names start with it
  Before before;
  void (*run)(CNetOnvif &);
};

inline const std::vector<DevicePath> &devicePaths() {
  static const std::vector<DevicePath> all = {
      {"channels", Before::kNothing,
       [](CNetOnvif &d) {
         d.getVideoChnNum();
         int32_t count = 4;
         auto list = std::make_unique<tagTALVEXVideoChlDetailInfo[]>(4);
         d.queryVideoChlList(&count, list.get());
         count = 4;
         auto listEx = std::make_unique<tagTALVEXVideoChlDetailInfoEx[]>(4);
         d.queryVideoChlListEx(&count, listEx.get());
         d.updateVideoChlInfo(1, 0);
       }},
      {"media2channels", Before::kNothing,
       [](CNetOnvif &d) {
         const CLoginInfo login = LoopbackLogin();
         d.m_onvifManager.getMedia2Services(login.m_strServerIP, 0,
                                            static_cast<int32_t>(login.m_dwPort));
         d.getMedia2OnlyChnInfo();
       }},
      {"scopes", Before::kNothing,
       [](CNetOnvif &d) {
         d.readLoginScopes(true, true, true, *Fresh<CNetOnvif::ScopesRead>());
         d.parseScopes();
         d.getVideoSourceNum();
         std::string name;
         d.getDevName(name);
       }},
      {"deviceinfo", Before::kNothing,
       [](CNetOnvif &d) {
         d.getDeviceInfo(Fresh<tagTALVEXDeviceCfg>().get());
         d.getDeviceBaseInfo(Fresh<tagTALVEXDeviceBaseInfo>().get());
       }},
      {"ntp", Before::kNothing, [](CNetOnvif &d) { d.getNTPCfg(scratch()); }},
      {"stream", Before::kChannels,
       [](CNetOnvif &d) {
         tagTALVEXPreviewInfo preview{};
         preview.dwChannelID = 1;
         std::string url, user, password;
         d.getLivingStreamUrl(&preview, url, user, password);
         preview.dwStreamType = 1;
         d.getLivingStreamUrl(&preview, url, user, password);
         d.getSnapShotUrl(1, 0, url);
         d.getAudioComUrl(1, url);
         d.makeKeyFrame(1, 0);
       }},
      {"replay", Before::kChannels,
       [](CNetOnvif &d) {
         std::string url;
         d.getReplayUrlByToken("Rec_A", url);
         d.getReplayUrl(1, url);
       }},
      {"ptzpresets", Before::kChannels,
       [](CNetOnvif &d) { d.getPTZPresetList(1, Fresh<tagTALVEXPTZPresetList>().get()); }},
      {"ptzcruises", Before::kChannels,
       [](CNetOnvif &d) { d.getPTZCruiseList(1, Fresh<tagTALVEXPTZCruiseList>().get()); }},
      {"ptzstatus", Before::kChannels, [](CNetOnvif &d) { d.getPTZStatus(1, scratch()); }},
      {"ptzmove", Before::kChannels,
       [](CNetOnvif &d) {
         d.ctrlPTZMove(1, 1, 4);
         d.ctrlPTZMove(1, 0, 4);
       }},
      {"ptztracks", Before::kChannels, [](CNetOnvif &d) { d.getPTZTrackCruiseList(1, scratch()); }},
      {"image", Before::kChannels,
       [](CNetOnvif &d) { d.getImageCfg(1, Fresh<tagTALVEXImageCfg>().get()); }},
      {"focus", Before::kChannels,
       [](CNetOnvif &d) {
         d.getFocusInfo(1, Fresh<tagTALVEXFocusInfo>().get());
         d.getIrCutFilterInfo(1, Fresh<tagTALVEXIrCutFilterInfo>().get());
         d.getDefoggingInfo(1, Fresh<tagTALVEXDefoggingInfo>().get());
       }},
      {"osd", Before::kChannels, [](CNetOnvif &d) { d.getOSDCfg(1, scratch()); }},
      {"osdex", Before::kChannels, [](CNetOnvif &d) { d.getOSDCfgEx(1, scratch()); }},
      {"encodecap", Before::kChannels, [](CNetOnvif &d) { d.getVideoEncodeCap(1, scratch()); }},
      {"streaminfo", Before::kChannels, [](CNetOnvif &d) { d.getVideoStreamInfo(1, scratch()); }},
      {"masks", Before::kChannels,
       [](CNetOnvif &d) { d.getPrivacyMaskCfg(1, Fresh<tagTALVEXPrivacyMaskCfg>().get()); }},
      {"motion", Before::kChannels,
       [](CNetOnvif &d) { d.getMotionAlarmCfg(1, Fresh<tagTALVEXMotionAlarmCfg>().get()); }},
      {"tamper", Before::kChannels,
       [](CNetOnvif &d) { d.getTamperAlarmCfg(1, Fresh<tagTALVEXTamperAlarmCfg>().get()); }},
      {"crossline", Before::kChannels,
       [](CNetOnvif &d) { d.getCrossLineAlarmCfg(1, Fresh<tagTALVEXCrossLineAlarmInfo>().get()); }},
      {"intrusion", Before::kChannels,
       [](CNetOnvif &d) { d.getIntrusionAlarmCfg(1, Fresh<tagTALVEXIntrusionAlarmInfo>().get()); }},
      {"network", Before::kNothing,
       [](CNetOnvif &d) { d.getNetworkCfg(Fresh<tagTALVEXNetworkCfg>().get()); }},
      {"ports", Before::kNothing,
       [](CNetOnvif &d) { d.getUpnpNatState(Fresh<tagTALVEXUpnpNatState>().get()); }},
      {"time", Before::kNothing,
       [](CNetOnvif &d) { d.getSystemTimeCfg(Fresh<tagTALVEXSystemTimeInfo>().get()); }},
      {"alarmoutputs", Before::kChannels,
       [](CNetOnvif &d) { d.getAlarmOutputCfg(1, Fresh<tagstTALVEXAlarmOutputList>().get()); }},
      {"alarminputs", Before::kChannels,
       [](CNetOnvif &d) { d.getAlarmInputCfg(1, Fresh<tagTALVEXAlarmInputCfgList>().get()); }},
      {"disks", Before::kNothing,
       [](CNetOnvif &d) { d.getDiskInfoList(Fresh<tagTALVEXDiskInfoList>().get()); }},
      {"records", Before::kChannels,
       [](CNetOnvif &d) {
         tagTALVEXFindCond cond{};
         cond.dwChannelID = 1;
         cond.tBeginTime = 100;
         cond.tEndTime = 200;
         CRecordQryList query;
         d.getRecordFileList(&cond, &query);
       }},
      {"eventrecords", Before::kChannels,
       [](CNetOnvif &d) {
         tagTALVEXFindCond cond{};
         cond.dwChannelID = 1;
         cond.dwFileType = 1;
         cond.tBeginTime = 100;
         cond.tEndTime = 200;
         CRecordQryList query;
         d.getRecordFileList(&cond, &query);
       }},
      {"pullalarms", Before::kNothing,
       [](CNetOnvif &d) {
         int32_t count = 8;
         auto alarms = std::make_unique<tagTALVEXAlarmInfo[]>(8);
         d.pullAlarm(1, &count, alarms.get());
         if (count < 0 || count > 8) __builtin_trap();
         d.releasePullPoint();
       }},
      {"videooutputs", Before::kCapabilities,
       [](CNetOnvif &d) {
         d.getXWCapability(Fresh<tagTALVEXXWCapability>().get());
         d.getVideoOutProfiles(scratch());
       }},
      {"wallpanes", Before::kCapabilities,
       [](CNetOnvif &d) {
         d.buildVideoOutputs({"VideoOutput_1"});
         int32_t panes = 0, format = 0;
         d.getTVWallChlPaneNum(1, &panes);
         d.getChlVideoFormat(1, &format);
         d.getReceiverInfoList(1, Fresh<tagTALVEXXWReceiverInfoList>().get());
       }},
  };
  return all;
}

// Byte 0 picks the operation (modulo their number). Byte 1 shapes every
// reply's head: bits 0-1 the status (200, 500, 400, 200), bit 2 no
// Content-Length (the body runs to the end of the connection), bit 3 no
// "Connection: keep-alive" (the connection ends with the reply), bits 4-5
// the size of the pieces the connection hands over (13, 512, 4096 or 65536
// bytes). The rest is the bodies of the replies, in order, each ended by a
// line "%%" (at most 24 replies).
constexpr const char kReplyEnd[] = "\n%%\n";
constexpr size_t kMaxReplies = 24;

inline void FuzzOnvifDevice(const uint8_t *data, size_t size) {
  if (size < 2) return;
  const std::vector<DevicePath> &paths = devicePaths();
  const DevicePath &path = paths[data[0] % paths.size()];
  const uint8_t shape = data[1];
  static constexpr int kStatus[] = {200, 500, 400, 200};
  static constexpr size_t kPiece[] = {13, 512, 4096, 65536};
  const std::string head = "HTTP/1.1 " + std::to_string(kStatus[shape & 3]) +
                           (kStatus[shape & 3] == 200 ? " OK" : " Error") +
                           "\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
                           ((shape & 8) == 0 ? "Connection: keep-alive\r\n" : "");
  const std::string input(reinterpret_cast<const char *>(data + 2), size - 2);
  ReplySequence &s = sequence();
  s = ReplySequence{};
  s.piece = kPiece[(shape >> 4) & 3];
  for (size_t from = 0; from <= input.size() && s.replies.size() < kMaxReplies;) {
    size_t end = input.find(kReplyEnd, from);
    if (end == std::string::npos) end = input.size();
    const std::string body = input.substr(from, end - from);
    std::string reply = head;
    if ((shape & 4) == 0) reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    reply += "\r\n" + body;
    s.replies.push_back(std::move(reply));
    from = end + sizeof(kReplyEnd) - 1;
  }
  // A search polls its results at once; no wait between two polls. The
  // limits are the process's: the replay test's neighbours get theirs back.
  const OnvifSearchLimits kept = onvifSearchLimits();
  onvifSearchLimits().pauseMs = 0;
  onvifSearchLimits().waitTimeMs = 0;
  {
    CNetOnvif device;
    if (LogIn(device, path.before == Before::kCapabilities) &&
        (path.before != Before::kChannels || device.getSourceChnInfo() == 0)) {
      path.run(device);
    }
  }
  for (int fd : s.peers) close(fd);
  s = ReplySequence{};
  onvifSearchLimits() = kept;
}

// ---- the notification server's receive ------------------------------------------

// What the server's own callback does with a Notify, short of finding a
// logged-in device: each message parsed into a fresh record, the source
// text and token into buffers of exactly their size.
inline void ReadNotify(std::string &peer, struct _wsnt__Notify *notify) {
  NormalisePeerAddress(peer);
  if (notify == nullptr) return;
  for (int i = 0; i < notify->__sizeNotificationMessage; ++i) {
    wsnt__NotificationMessageHolderType *message = &notify->NotificationMessage[i];
    std::vector<char> token(kOnvifEventTextSize, 0), source(kOnvifEventTextSize, 0);
    tagTALVEXAlarmInfo alarm{};
    alarm.pszName = token.data();
    parseAlarmEvent(message, &alarm, source.data());
    if (token.back() != 0 || source.back() != 0) __builtin_trap();
  }
}

// What the connection gives: the request, in pieces of at most `piece`
// bytes.
struct RequestFeed {
  std::string data;
  size_t at = 0;
  size_t piece = 0;
};

inline RequestFeed &request() {
  static RequestFeed r;
  return r;
}

inline size_t ServeRequest(struct soap *, char *buf, size_t len) {
  RequestFeed &r = request();
  const size_t n = std::min({len, r.data.size() - r.at, r.piece});
  memcpy(buf, r.data.data() + r.at, n);
  r.at += n;
  return n;
}

// Byte 0: bits 0-1 the size of the pieces the connection hands over (1, 64,
// 1460 or 65536 bytes). The rest is the bytes the sender pushes: an HTTP
// request, read on a context made as the server makes the one of an
// accepted connection; the connection is one end of a socket pair, so that
// an answer to "Expect: 100-continue" is written somewhere real.
inline void FuzzEventServer(const uint8_t *data, size_t size) {
  if (size < 1) return;
  static constexpr size_t kPiece[] = {1, 64, 1460, 65536};
  RequestFeed &r = request();
  r = RequestFeed{std::string(reinterpret_cast<const char *>(data + 1), size - 1), 0,
                  kPiece[data[0] & 3]};
  int pair[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  struct soap *soap = soap_new();
  if (soap == nullptr) {
    close(pair[0]);
    close(pair[1]);
    return;
  }
  constexpr int kModes = SOAP_IO_KEEPALIVE | SOAP_IO_STORE | SOAP_XML_INDENT;
  soap_set_imode(soap, kModes);
  soap_set_omode(soap, kModes);
  soap->socket = pair[0];
  soap->keep_alive = -((soap->omode & SOAP_IO_KEEPALIVE) != 0);
  soap->recv_maxlength = kEventServerMaxRequest;
  snprintf(soap->host, sizeof(soap->host), "::ffff:192.0.2.5");
  soap->frecv = &ServeRequest;
  const fEventNotifyCallBack kept = CEventServerThread::getNotifyCallBack();
  CEventServerThread::setNotifyCallBack(&ReadNotify);
  CEventServerTaskInfo task{nullptr, soap, CEventNotifyOrder::Instance().admit()};
  // The worker owns the context from here: it closes the connection's end
  // and frees it.
  CEventServerThread::alarmProcess(nullptr, &task);
  CEventServerThread::setNotifyCallBack(kept);
  close(pair[1]);
  r = RequestFeed{};
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/sdk/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"onvifdevice", FuzzOnvifDevice},
      {"eventserver", FuzzEventServer},
  };
  return all;
}

}  // namespace onvif_device_fuzz
