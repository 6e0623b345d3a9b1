// One entry per ONVIF reader of what a camera sends: the SOAP replies as the
// service objects take them (the generated deserialiser, then the service's
// own reading of the reply structs into the SDK's records, and what the
// device object then reads of those records), the Mini-XML reader with every
// entry point it offers, the video-output capability fragment, the rule
// shapes (lines and areas) and the unicast WS-Discovery answer. The
// libFuzzer harnesses beside this file call these, and so does the corpus
// replay test of the main build (sdk/zeze/sdk_fuzz_corpus_test.cpp), so the
// seeds kept here run on every test run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sdk/base/login_info.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/base/url.h"
#include "sdk/onvif/analysis_onvif.h"
#include "sdk/onvif/device_onvif.h"
#include "sdk/onvif/discovery_onvif.h"
#include "sdk/onvif/imaging_onvif.h"
#include "sdk/onvif/media_onvif.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_wall_xml.h"
#include "sdk/onvif/onvif_xml.h"
#include "sdk/onvif/ptz_onvif.h"
#include "sdk/onvif/wall_onvif.h"
#include "soapH.h"

namespace onvif_fuzz {

using namespace ns_RirIRE;

// ---- SOAP replies ------------------------------------------------------------

// What the context's connection gives: the reply, in pieces of at most
// `piece` bytes, as a socket hands them over.
struct ReplyFeed {
  const char *data = nullptr;
  size_t size = 0;
  size_t at = 0;
  size_t piece = 0;
};

inline ReplyFeed &feed() {
  static ReplyFeed f;
  return f;
}

inline int NoConnect(struct soap *, const char *, const char *, int) { return SOAP_OK; }
inline int DropRequest(struct soap *, const char *, size_t) { return SOAP_OK; }
inline size_t ServeReply(struct soap *, char *buf, size_t len) {
  ReplyFeed &f = feed();
  const size_t n = std::min({len, f.size - f.at, f.piece});
  memcpy(buf, f.data + f.at, n);
  f.at += n;
  return n;
}

// Addresses the services are given; nothing is ever sent to them.
constexpr const char *kServiceUrl = "http://127.0.0.1:9/onvif/service";

inline CLoginInfo FuzzLogin() {
  CLoginInfo login;
  login.m_strServerIP = "192.0.2.7";
  login.m_dwPort = 8080;
  login.m_strUserName = "admin";
  login.m_strPassword = "secret";
  return login;
}

// Puts a context among the service link's idle ones, as a call leaves a kept
// connection; the service's next call takes it and reads the feed.
inline void GiveReplyContext(COnvifServiceBase &service) {
  service.setLoginInfo(FuzzLogin());
  struct soap *soap = soap_new();
  if (soap == nullptr) return;
  if (SoapInit(onvifNamespaces(OnvifNamespaceSet::kDevice), soap) != 0) {
    soap_free(soap);
    return;
  }
  soap_set_omode(soap, SOAP_IO_KEEPALIVE);
  soap->fconnect = &NoConnect;
  soap->fsend = &DropRequest;
  soap->frecv = &ServeReply;
  service.link().giveBack(soap);
}

// What the device object does with an address a device names.
inline void UseAddress(const std::string &url) {
  onvifLoginAddress(url, FuzzLogin());
  UrlForLog(url);
  UrlParts parts;
  SplitUrl(url, parts);
}

inline void ReadCapabilities() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  if (device.getCapabilities() != 0) return;
  for (const std::string &url :
       {device.getMediaUrl(), device.getPTZUrl(), device.getEventsUrl(), device.getImagingUrl(),
        device.getSearchUrl(), device.getReplayUrl(), device.getTalvexPlusUrl(),
        device.getDisplayUrl(), device.getReceiverUrl(), device.getAnalysisUrl(),
        device.getDeviceIOUrl()}) {
    UseAddress(url);
  }
}

inline void ReadServices() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  std::string media2;
  if (device.getMedia2Service(media2) == 0) UseAddress(media2);
}

inline void ReadDeviceInformation() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  COnvifDeviceInfo info;
  device.getDeviceInfo(info);
}

inline void ReadScopes() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  std::vector<std::string> scopes;
  device.getScopes(scopes);
}

inline void ReadSystemTime() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  COnvifSystemTimeInfo info;
  device.getSystemTime(info);
}

inline void ReadNetworkInterfaces() {
  CDeviceOnvif device;
  device.setDevUrl(kServiceUrl);
  GiveReplyContext(device);
  COnvifNetworkInfo info;
  device.getNetworkWithoutGateWay(info);
}

inline void ReadProfiles() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  std::list<COnvifMediaProfile> profiles;
  media.getProfiles(profiles);
}

inline void ReadMedia2Profiles() {
  CMediaOnvif media;
  media.setMedia2Url(kServiceUrl);
  GiveReplyContext(media);
  std::list<COnvifMediaProfile> profiles;
  media.getMedia2Profiles(profiles);
}

inline void ReadStreamUri() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  std::string uri;
  if (media.getStreamUrl("Profile_1", 0, 1, uri) == 0) UseAddress(uri);
}

inline void ReadMedia2StreamUri() {
  CMediaOnvif media;
  media.setMedia2Url(kServiceUrl);
  GiveReplyContext(media);
  std::string uri;
  if (media.getMedia2StreamUrl("Profile_1", "RtspUnicast", uri) == 0) UseAddress(uri);
}

inline void ReadVideoSources() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  std::list<std::string> tokens;
  media.getVideoSources(tokens);
}

inline void ReadVideoSourceConfigurations() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  std::list<tagTALVEXFishEyeInfo> configurations;
  media.getVideoSourceConfigurations(configurations);
}

inline void ReadEncoderOptions() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  COnvifVideoEncoderOptions options;
  media.getVideoEncoderCfgOptions("VEC_1", options);
}

inline void ReadEncoderConfiguration() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  COnvifVideoEncodeCfg cfg;
  media.getVideoEncoderCfg("VEC_1", cfg);
}

inline void ReadOsds() {
  CMediaOnvif media;
  media.setMediaUrl(kServiceUrl);
  GiveReplyContext(media);
  std::vector<COnvifOSDTextCfg> list;
  media.getOsdCfgEx("VideoSource_1", list);
}

inline void ReadPtzOptions() {
  CPTZOnvif ptz;
  ptz.setPTZTwoUrl(kServiceUrl);
  GiveReplyContext(ptz);
  COnvifPTZOptions options;
  ptz.getPTZConfigOptions("PTZ_1", options);
}

inline void ReadPtzPresets() {
  CPTZOnvif ptz;
  ptz.setPTZTwoUrl(kServiceUrl);
  GiveReplyContext(ptz);
  COnvifPTZPresetList list;
  ptz.getPTZPresets("Profile_1", list);
}

inline void ReadPtzNode() {
  CPTZOnvif ptz;
  ptz.setPTZTwoUrl(kServiceUrl);
  GiveReplyContext(ptz);
  COnvifPTZNode node;
  ptz.getPTZNode("PTZNode_1", node);
}

inline void ReadPtzStatus() {
  CPTZOnvif ptz;
  ptz.setPTZTwoUrl(kServiceUrl);
  GiveReplyContext(ptz);
  COnvifPTZStatus status;
  ptz.getPTZStatus("Profile_1", status);
}

inline void ReadImagingSettings() {
  CImagingOnvif imaging;
  imaging.setImagingUrl(kServiceUrl);
  GiveReplyContext(imaging);
  COnvifImagingSettings settings;
  imaging.getImagingSettings("VideoSource_1", settings);
}

inline void ReadImagingOptions() {
  CImagingOnvif imaging;
  imaging.setImagingUrl(kServiceUrl);
  GiveReplyContext(imaging);
  COnvifImageOptions options;
  imaging.getImagingOptions("VideoSource_1", options);
}

inline void ReadAnalyticsModules() {
  CAnalysisOnvif analysis;
  analysis.setAnalyticsUrl(kServiceUrl);
  GiveReplyContext(analysis);
  std::vector<COnvifAnalysisInfo> modules;
  analysis.getAnalyticsModules("VideoAnalyticsToken", modules);
}

// The rules, with every element item read as the line and area readers of
// the cross-line and intrusion settings read them.
inline void ReadRules() {
  CAnalysisOnvif analysis;
  analysis.setAnalyticsUrl(kServiceUrl);
  GiveReplyContext(analysis);
  std::vector<COnvifAnalysisInfo> rules;
  if (analysis.getRules("VideoAnalyticsToken", rules) != 0) return;
  for (const COnvifAnalysisInfo &rule : rules) {
    for (const COnvifElementItem &item : rule.elementItems) {
      tagTALVEXPoint start{}, end{};
      CNetOnvif::readPolyline(item.content, start, end);
      tagTALVEXPoint area[TALVEX_MAX_AREA_POINTS] = {};
      CNetOnvif::readPolygon(item.content, area);
    }
  }
}

// The outputs, with the first capability fragment read as the decoder
// capability query reads it.
inline void ReadVideoOutputs() {
  CDeviceIOOnvif deviceIO;
  deviceIO.setDeviceIOUrl(kServiceUrl);
  GiveReplyContext(deviceIO);
  std::list<std::string> tokens, texts;
  if (deviceIO.getVideoOutput(tokens, texts) != 0) return;
  for (const std::string &text : texts) {
    int32_t caps[kVideoOutCapWords] = {};
    parseVideoOutCapabilities(text.c_str(), caps);
  }
}

inline void ReadVideoOutputConfiguration() {
  CDeviceIOOnvif deviceIO;
  deviceIO.setDeviceIOUrl(kServiceUrl);
  GiveReplyContext(deviceIO);
  std::string extension;
  deviceIO.getVideoOutputCfg("VideoOutput_1", extension);
}

inline void ReadReceiver() {
  CReceiverOnvif receiver;
  receiver.setReceiverUrl(kServiceUrl);
  GiveReplyContext(receiver);
  COnvifReceiverCfg cfg;
  receiver.getReceiver(cfg);
}

inline void ReadLayout() {
  CDisplayOnvif display;
  display.setDisplayUrl(kServiceUrl);
  GiveReplyContext(display);
  std::list<COnvifPaneLayoutInfo> panes;
  display.getLayout("VideoOutput_1", panes);
}

struct ReplyKind {
  const char *name;  // the seeds' file names start with it
  void (*read)();
};

inline const std::vector<ReplyKind> &replyKinds() {
  static const std::vector<ReplyKind> all = {
      {"capabilities", ReadCapabilities},
      {"services", ReadServices},
      {"deviceinfo", ReadDeviceInformation},
      {"scopes", ReadScopes},
      {"systemtime", ReadSystemTime},
      {"network", ReadNetworkInterfaces},
      {"profiles", ReadProfiles},
      {"profiles2", ReadMedia2Profiles},
      {"streamuri", ReadStreamUri},
      {"streamuri2", ReadMedia2StreamUri},
      {"videosources", ReadVideoSources},
      {"videosourcecfgs", ReadVideoSourceConfigurations},
      {"encoderoptions", ReadEncoderOptions},
      {"encodercfg", ReadEncoderConfiguration},
      {"osds", ReadOsds},
      {"ptzoptions", ReadPtzOptions},
      {"ptzpresets", ReadPtzPresets},
      {"ptznode", ReadPtzNode},
      {"ptzstatus", ReadPtzStatus},
      {"imaging", ReadImagingSettings},
      {"imagingoptions", ReadImagingOptions},
      {"analyticsmodules", ReadAnalyticsModules},
      {"rules", ReadRules},
      {"videooutputs", ReadVideoOutputs},
      {"videooutputcfg", ReadVideoOutputConfiguration},
      {"receiver", ReadReceiver},
      {"layout", ReadLayout},
  };
  return all;
}

// Byte 0 picks the reply kind (modulo their number). Byte 1 shapes the
// reply's head: bits 0-1 the status (200, 500, 400, 200), bit 2 no
// Content-Length (the body runs to the end of the connection), bits 4-5 the
// size of the pieces the connection hands over (13, 512, 4096 or 65536
// bytes). The rest is the body.
inline void FuzzSoapReply(const uint8_t *data, size_t size) {
  if (size < 2) return;
  const std::vector<ReplyKind> &kinds = replyKinds();
  const ReplyKind &kind = kinds[data[0] % kinds.size()];
  const uint8_t shape = data[1];
  static constexpr int kStatus[] = {200, 500, 400, 200};
  static constexpr size_t kPiece[] = {13, 512, 4096, 65536};
  const char *body = reinterpret_cast<const char *>(data + 2);
  const size_t bodySize = size - 2;
  std::string reply = "HTTP/1.1 " + std::to_string(kStatus[shape & 3]) +
                      (kStatus[shape & 3] == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: application/soap+xml; charset=utf-8\r\n";
  if ((shape & 4) == 0) reply += "Content-Length: " + std::to_string(bodySize) + "\r\n";
  reply += "\r\n";
  reply.append(body, bodySize);
  ReplyFeed &f = feed();
  f = ReplyFeed{reply.data(), reply.size(), 0, kPiece[(shape >> 4) & 3]};
  kind.read();
  f = ReplyFeed{};
}

// ---- Mini-XML reader ------------------------------------------------------------

// Walks what a reader loaded through every query it offers, as the readers
// of fragments use them.
inline void WalkXml(const COnvifXmlReader &reader) {
  static constexpr const char *kNames[] = {"Point",   "SimpleItem", "ElementItem", "Data", "Source",
                                           "Message", "x"};
  for (mxml_node_t *top : reader.topElements()) {
    COnvifXmlReader::localName(top);
    COnvifXmlReader::firstWord(top);
    COnvifXmlReader::attribute(top, "Name");
    onvifXmlSave(top);
    for (const char *name : kNames) {
      int steps = 64;
      for (mxml_node_t *n = reader.firstAfter(top, name, top); steps-- > 0 && n != nullptr;
           n = reader.firstAfter(n, name, top)) {
        const char *local = COnvifXmlReader::localName(n);
        if (local == nullptr || strcmp(local, name) != 0) __builtin_trap();
        COnvifXmlReader::attribute(n, "x");
        COnvifXmlReader::attribute(n, "Value");
        COnvifXmlReader::firstWord(n);
        COnvifXmlReader::nextSibling(n, name);
      }
    }
  }
  COnvifXmlReader::localName(reader.top());
  COnvifXmlReader::nextSibling(nullptr, "a");
  reader.firstAfter(nullptr, "a");
}

// Byte 0 picks the load limit (the default, or a small one so that the
// limit's edge is met); the rest is the text, loaded as it comes, checked
// as one element, and loaded a second time by the same reader.
inline void FuzzOnvifXml(const uint8_t *data, size_t size) {
  if (size < 1) return;
  const size_t limit = (data[0] & 1) != 0 ? 64 : COnvifXmlReader::kDefaultMaxBytes;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  COnvifXmlReader reader;
  const OnvifXmlStatus status = reader.load(text.c_str(), limit);
  if ((status == OnvifXmlStatus::kOk) != reader.loaded()) __builtin_trap();
  if (status == OnvifXmlStatus::kOk) WalkXml(reader);
  onvifXmlIsOneElement(text, {"tt", "tan"}, limit);
  onvifXmlIsOneElement(text, {});
  if (reader.load(text.c_str()) == OnvifXmlStatus::kOk) WalkXml(reader);
  reader.load(nullptr);
  if (reader.loaded()) __builtin_trap();
}

// ---- video-output capabilities ---------------------------------------------------

// The input is a tt:VideoOutCapabilities fragment, read into a record of
// exactly its size.
inline void FuzzVideoOut(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<int32_t> caps(kVideoOutCapWords, -7);
  if (parseVideoOutCapabilities(text.c_str(), caps.data()) == 0 &&
      (caps[kVideoOutStandardCount] < 0 || caps[kVideoOutStandardCount] > kVideoOutMaxValues)) {
    __builtin_trap();
  }
}

// ---- rule shapes -------------------------------------------------------------------

// The input is an element item's content, read as a line and as an area
// (into exactly the room the area record has).
inline void FuzzRuleShape(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  tagTALVEXPoint start{}, end{};
  CNetOnvif::readPolyline(text, start, end);
  std::vector<tagTALVEXPoint> area(TALVEX_MAX_AREA_POINTS);
  const int32_t n = CNetOnvif::readPolygon(text, area.data());
  if (n > TALVEX_MAX_AREA_POINTS) __builtin_trap();
}

// ---- WS-Discovery answer -----------------------------------------------------------

constexpr const char *kProbeMessageId = "urn:uuid:6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f";

// The input is one datagram, read as the answer to the probe of that
// MessageID; its first address is put on the probed host as the login
// does (IPv4 and IPv6).
inline void FuzzProbe(const uint8_t *data, size_t size) {
  std::string xaddrs;
  if (onvifReadProbeAnswer(reinterpret_cast<const char *>(data), size, kProbeMessageId, xaddrs) !=
      1) {
    return;
  }
  const size_t begin = xaddrs.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return;
  const std::string first = xaddrs.substr(begin, xaddrs.find_first_of(" \t\r\n", begin) - begin);
  UseAddress(onvifUrlWithHost(first, "192.0.2.9", false));
  UseAddress(onvifUrlWithHost(first, "2001:db8::9", true));
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/sdk/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"soapreply", FuzzSoapReply}, {"onvifxml", FuzzOnvifXml}, {"videoout", FuzzVideoOut},
      {"ruleshape", FuzzRuleShape}, {"probe", FuzzProbe},
  };
  return all;
}

}  // namespace onvif_fuzz
