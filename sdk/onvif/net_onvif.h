// CNetOnvif: the device object of a device logged in over ONVIF. Its own
// ONVIF work goes through the embedded ONVIF manager; the maker's functions
// go to its ZEZE manager (in CZezeDeviceObject, with the bodies the ZEZE
// object shares), so that they keep working on a device logged in over
// ONVIF. Operations whose body is not written yet answer 203.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/device/event_subscription_info.h"
#include "sdk/onvif/onvif_manage.h"
#include "sdk/onvif/onvif_zeze_memo.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/zeze/zeze_device_object.h"

namespace ns_RirIRE {

// One stream of a channel, built from one media profile.
class CVideoInParam {
 public:
  std::string profileToken;
  std::string profileName;
  // 0 main, 1 sub, 2 third: the channel's stream count when it was added.
  int32_t streamType = 0;
  COnvifVideoEncodeCfg videoEncoder;
  COnvifAudioEncoderCfg audioEncoder;
  COnvifVideoAnalyticsCfg videoAnalytics;
  COnvifPTZCfg ptz;
  // The video source configuration the profile names.
  std::string videoSourceCfgToken;
  // The PTZ node of the main stream, read once on the first auxiliary
  // command (nodeRead set) and reused after that.
  COnvifPTZNode ptzNode;
  // Encoder options as last read for this stream (valid 0 until read).
  COnvifVideoEncoderOptions encoderOptions;
  bool plusOptionsFetched = false;
  COnvifPlusEncodeOptions plusOptions;
  // The device OSDs behind the channel's OSD record (main stream only).
  COnvifOSDTokenInfo osdTokens;
  // The picture settings' ranges (main stream only), read once.
  bool imageOptionsLoaded = false;
  COnvifImageOptions imageOptions;
};

// One channel of the device, keyed by its number (from 1).
class CVideoIn {
 public:
  std::vector<CVideoInParam> streams;
  std::string videoSourceToken;
  std::string audioSourceToken;
  int32_t status = 0;
  int32_t channelID = 0;
  bool ptzSupported = false;
  std::string recordingToken;
  int32_t privacyMaskCapacity = 0;
  // Track cruises the device offers on this channel; -1 until asked.
  int32_t trackCruiseCap = -1;
};

// The recording a channel's replay address is asked for: the recording
// token of the last search of that channel that found a record.
class CRecordingToken {
 public:
  std::string token;
  int32_t number = 0;
};

// One video output of a decoder or recorder, keyed by its number (from 1).
class CVideoOut {
 public:
  std::string token;
};

class CNetOnvif : public CZezeDeviceObject {
 public:
  CNetOnvif();
  ~CNetOnvif() override;

#include "gen/sdk/zeze/catalogue/net_onvif_ops.inc"

  // Device type codes from the scopes.
  static constexpr int32_t kTypeMakerIPC = 1;
  static constexpr int32_t kTypeFishEye = 2;
  static constexpr int32_t kTypeEconomicFishEye = 3;
  static constexpr int32_t kTypeIPCAccess = 4;
  static constexpr int32_t kTypeRecorder = 101;
  static constexpr int32_t kTypeRecorder2 = 103;
  static constexpr int32_t kTypeDecoder = 201;
  static constexpr int32_t kTypeMediaController = 202;
  static constexpr int32_t kTypeEncoder = 301;
  static constexpr int32_t kTypeVms = 501;
  static constexpr int32_t kTypeMediaSend = 801;
  // Login result of a video-management platform.
  static constexpr int32_t kLoginVms = 20;
  // A "VideoSourceNumber/" scope above this is not believed.
  static constexpr int32_t kMaxVideoSourceNumber = 1024;
  // The version and mapping pages are small JSON texts.
  static constexpr size_t kMaxPageBytes = 64 * 1024;
  // A page quoted in a log line is cut to this many escaped bytes.
  static constexpr size_t kMaxLoggedPageBytes = 200;

  // Login steps, callable on their own for tests and the channel queries.
  int32_t parseScopes();
  int32_t getSourceChnInfo();
  int32_t getMedia2OnlyChnInfo();
  int32_t parseVersionHtml(const std::string &url, std::string &mappingPath);
  int32_t parseMappingHtml(int32_t inputPort, const std::string &url, int32_t &rtspPort,
                           int32_t &onvifPort);
  // The version page (asked once per address and port) and the mapping
  // page it names: the login's ports and connection kind. 0 with
  // `portsKnown` set, or the version page's code. `versionRead`, when
  // given, hears the version page's code before the mapping page is asked.
  int32_t readPortPages(bool &portsKnown,
                        const std::function<void(int32_t)> &versionRead = nullptr);
  int32_t readPortPagesNow(bool &portsKnown, const std::function<void(int32_t)> &versionRead);
  // The ZEZE integration page asked once, without credentials, when the
  // version page is missing: a 404 (kCodeNoZeze) says the address and port
  // serve no ZEZE, and the key, the NAT address and the ZEZE channel list
  // are not asked there.
  static constexpr int32_t kCodeNoZeze = 404;
  void askZezePage(const CLoginInfo &info);
  bool servesNoZeze(const std::string &address, uint32_t port) const;
  // What the login reads beside a far device's scopes: its capabilities and
  // services list, and its port list when the pages gave no ports.
  struct ScopesRead {
    COnvifManager::AddressReads reads;
    bool readAhead = false;
    bool portsAhead = false;
    int32_t portsRet = 0;
  };
  // The login's scopes into m_vecScopes, with what goes beside them and the
  // connections the later calls want: 0 or the scopes' code.
  int32_t readLoginScopes(bool near, bool portsKnown, bool clockRead, ScopesRead &read);
  int32_t updateNetworkPort();
  // The device's network protocol ports, at most 16, in device order.
  int32_t readNetworkPorts(tagTALVEXUpnpNatState &state);
  void buildVideoOutputs(const std::list<std::string> &tokens);
  int32_t getVideoOutNum();
  int32_t getChnIDByToken(const std::string &token);
  int32_t findChannelByAudioToken(const std::string &token);
  // Lookups for callers that hold m_videoInLock: null (and a log line) when
  // there is no such channel or stream.
  CVideoIn *getChnVideoIn(int32_t channel);
  CVideoInParam *getVideoInParam(CVideoIn *videoIn, uint32_t streamType);
  int32_t getProfileToken(int32_t channel, uint32_t streamType, std::string &token);
  // For callers that hold m_recordingLock: null (and a log line) when no
  // search of the channel has found a record yet.
  CRecordingToken *getChnRecordingToken(int32_t channel);
  // Under m_recordingLock (write): the channel's recording token.
  void storeRecordingToken(int32_t channel, const std::string &token);
  // The caller holds m_videoInLock for writing.
  int32_t deleteChnVideoInfo(int32_t channel);

  int32_t getManufacturer() const { return m_dwManufacturer; }
  int32_t getDeviceType() const { return m_dwDeviceType; }
  int32_t getHttpPort() const { return m_dwHttpPort; }
  int32_t getRtspPort() const { return m_dwRtspPort; }
  int32_t getNetWorkModeClient() const { return m_dwNetWorkModeClient; }
  int32_t cloudDevSNType() const { return m_dwCloudDevSNType; }
  int32_t getWanSubscribeState() const { return m_dwWanSubscribeState; }
  // The ZEZE alarm subscriptions held, by ID.
  std::map<uint32_t, CEventSubscriptionInfo> getEventSubscriptions();
  // Sends the pull point's cancellation when one is held; 0 when none.
  int32_t releasePullPoint();
  std::vector<std::string> getScopesCopy();
  // Runs `fn(const std::map<int32_t, CVideoIn> &)` under the channel table's
  // read lock.
  template <typename Fn>
  void withVideoIn(Fn fn) {
    CReadLockGuard guard(m_videoInLock);
    fn(static_cast<const std::map<int32_t, CVideoIn> &>(m_mapVideoIn));
  }

  // A stream address of a device a cloud login reached directly (not
  // through a relay) at another address than its own: the address the
  // login used, on the login's RTSP port. Others stay as they are.
  std::string forwardedStreamUrl(const std::string &url);

  // An xsd:duration as seconds ("PT5M" is 300); -1 when it is none.
  static int32_t durationSeconds(const std::string &text);

  // A page's text as a log line may show it: escaped, at most
  // kMaxLoggedPageBytes bytes.
  static std::string pageForLog(const std::string &page);
  // A channel's device context with the line's own fields between the
  // channel and the object: "IP : <address>, chl : <channel><fields>, userID
  // : <object>", where `fields` (", stream type : %d") is formatted first.
  std::string channelLogContext(int32_t channel, const char *fields, ...)
      __attribute__((format(printf, 3, 4)));

  // ---- camera settings, time, analytics rules, upgrade and video wall ----
  // The daylight zone's POSIX text for a zone and its shift ("CDT-9:0").
  static std::string formatDSTZoneText(int32_t zoneMinutes, int32_t dstOffset);
  // The TZ text a record asks for and its zone's minutes west of UTC;
  // false (empty text, 0) for a code the table lacks.
  static bool buildTimeZoneText(const tagTALVEXSystemTimeInfo &info, std::string &text,
                                int32_t &zoneMinutes);
  // Whether a wall-clock time lies inside a daylight-saving rule.
  static bool insideDstRule(const tagTALVEXTime &t, const tagTALVEXSystemTimeDST &begin,
                            const tagTALVEXSystemTimeDST &end);
  // The UTC fields of `out` for the record's local time in that zone.
  static void localTimeToUtc(const tagTALVEXSystemTimeInfo &info, int32_t zoneMinutes,
                             COnvifSystemTimeInfo &out);
  // A device's TZ text into zone code and daylight fields; 0 or -1.
  int32_t readTimeZoneText(const std::string &tz, bool dst, tagTALVEXSystemTimeInfo &info);
  // Line and area texts of the analytics rules. Reads take the tt:Point
  // elements in document order: a polyline gives its first and last point,
  // a polygon at most TALVEX_MAX_AREA_POINTS points (-1 when the text does
  // not load; false when a polyline has no point).
  static std::string polylineText(const tagTALVEXPoint &start, const tagTALVEXPoint &end);
  static bool readPolyline(const std::string &xml, tagTALVEXPoint &start, tagTALVEXPoint &end);
  static std::string polygonText(const tagTALVEXPoint *points, int32_t count);
  static int32_t readPolygon(const std::string &xml, tagTALVEXPoint *points);
  struct RuleSet {
    int32_t ruleIndex = -1;
    int32_t moduleIndex = -1;
    std::string token;
    std::vector<COnvifAnalysisInfo> rules;
    std::vector<COnvifAnalysisInfo> modules;
  };
  int32_t loadRuleSet(int32_t dwChannel, int32_t type, const char *operation, RuleSet &set);
  int32_t sendRuleSet(int32_t dwChannel, const char *operation, const RuleSet &set);
  // A device's address moved onto the login address and port.
  std::string mappedUrl(const std::string &url);
  // The ONVIF token of a video output (channel from 1); false and a log
  // line when there is none.
  bool getChnVideoOut(int32_t channel, std::string &token);
  // The receivers last bound to panes, keyed by (channel << 16) | pane.
  static uint32_t convertToDCServiceKey(uint16_t channel, uint16_t pane);
  void saveDCServiceToken(uint16_t channel, uint16_t pane, const std::string &token);
  // The current configuration of the receiver behind a pane.
  int32_t playToTVWall(uint16_t channel, uint16_t pane, COnvifReceiverCfg &receiver);
  // Audio channel index <-> ZEZE ID (the ONVIF audio output token as a
  // number); false when the table has no such entry.
  bool audioIndexOfZezeId(uint32_t id, uint32_t &index);
  bool zezeIdOfAudioIndex(uint32_t index, uint32_t &id);
  size_t audioMapSize();
  int32_t toZezeAudioId(tagTALVEXXWAudioOutputInfo *info, const char *operation);
  template <typename List>
  int32_t toZezeAudioIds(List *list, const char *operation);

 private:
  void buildOrdinaryChannels(const std::list<std::string> &audio,
                             const std::list<std::string> &video,
                             const std::list<COnvifMediaProfile> &profiles);
  void buildFishEyeChannels(const std::list<std::string> &audio,
                            const std::list<tagTALVEXFishEyeInfo> &fishEye,
                            const std::list<COnvifMediaProfile> &profiles);
  void attachAudioAndProfiles(const std::list<std::string> &audio,
                              const std::list<COnvifMediaProfile> &profiles);
  template <typename Record>
  int32_t fillChannelList(int32_t *count, Record *list);
  void setChannelPtz(int32_t channelID, bool ptz);
  // Stream and snapshot addresses as the phone reaches the device.
  void streamRewrite(const CLoginInfo &info, std::string &url);
  void snapshotRewrite(const CLoginInfo &info, std::string &url);
  // Record search steps. A channel's video source token; 102 (and a log
  // line starting with `what`) when the channel is unknown or has none.
  int32_t videoSourceToken(int32_t channel, const char *what, std::string &token);
  void endAnySearch(const std::string &searchToken);
  int32_t getEventRecordAndResult(int32_t channel, tagTALVEXFindCond *cond, CRecordQryList *query,
                                  std::string &searchToken);
  int32_t getRecordAndResult(int32_t channel, tagTALVEXFindCond *cond, CRecordQryList *query);
  int32_t getRecordByEventType(int32_t channel, tagTALVEXFindCond *cond, std::string &searchToken);
  // PTZ steps.
  int32_t ptzContinusMove(int32_t channel, int32_t command, int32_t speed);
  int32_t stopPTZ(int32_t channel, int32_t command);
  int32_t ptzFocusIn(int32_t channel, int32_t command, int32_t speed);
  int32_t stopFocus(int32_t channel);
  int32_t ctrlPTZAuxCmd(int32_t channel, int32_t command);
  // The text the device announces for `command`; empty when refused.
  std::string checkPTZAux(int32_t channel, int32_t command);
  int32_t areaByCentre(int32_t channel, const tagTALVEXPTZAreaInfo *area, bool zoomOut);
  // The main profile's token; a failure is logged as `line` under `function`.
  int32_t ptzProfileToken(int32_t channel, const char *line, const char *function,
                          std::string &token);
  // The channel's video source token; 102 without one.
  int32_t focusSource(int32_t channel, const char *what, const char *function, std::string &source);
  // What the two track cruise operations' lines say of themselves.
  struct TrackCruiseLines {
    const char *what;
    const char *options;
    const char *none;
  };
  int32_t trackCruiseToken(int32_t channel, const TrackCruiseLines &lines, const char *function,
                           std::string &token);
  // The analytics configuration token of a channel's main stream; 102
  // when the channel or its stream is unknown.
  int32_t analyticsToken(int32_t dwChannel, std::string &token);
  void storeCallBack(int index, void *fn, void *user);
  void *callBackAt(int index);
  void *callBackUserAt(int index);
  void insertEventSubscription(const CEventSubscriptionInfo &info);
  int32_t replaceWanSubscription(CEventSubscriptionInfo &entry);

  // The sixteen callback pairs the flat interface registers.
  static constexpr int kCallBackPairs = 16;
  struct CallBackPair {
    void *fn = nullptr;
    void *user = nullptr;
  };
  // What a login through the cloud leaves: the cloud connection, the
  // device's cloud name and address (the dynamic password's inputs are
  // the base's).
  std::atomic<void *> m_pCloudHandle{nullptr};
  std::atomic<bool> m_bCloudDevice{false};
  JRWLock m_cloudLock;
  std::string m_strCloudDevName;
  std::string m_strCloudSrvUrl;
  std::atomic<int32_t> m_dwConnectMode{0};
  std::atomic<int32_t> m_dwWanKeepAliveFailNum{0};
  JRWLock m_callBackLock;
  CallBackPair m_aCallBacks[kCallBackPairs];
  JRWLock m_eventSubscriptionLock;
  std::map<uint32_t, CEventSubscriptionInfo> m_mapEventSubscriptions;
  // 0 none, 1 the permanent WAN subscription, 2 a timed one.
  std::atomic<int32_t> m_dwWanSubscribeState{0};
  // One pull point per device, made on the first pull and kept while the
  // device answers pulls on it.
  std::mutex m_pullPointLock;
  bool m_bPullPointHeld = false;
  // A device that takes no pushed subscription (Subscribe refused or not
  // served) has its events pulled: while an alarm callback is set, a thread
  // of the device's own pulls them at the kept pull point, renews it before
  // the life the device gave it runs out, and hands each message to the
  // callbacks as a pushed one.
  std::thread m_pullEventThread;
  std::mutex m_pullEventLock;
  std::condition_variable m_pullEventWake;
  bool m_bPullEventStop = false;
  int64_t m_pullPointMarkUs = 0;  // steady clock at the device's last word on the pull point
  // 0 when the thread runs (started now or before), else the pull point's
  // code.
  int32_t startPullEvents();
  // Stops the thread and waits for it; the pull point stays held.
  void stopPullEvents();
  void pullEventLoop();
  // Under m_pullPointLock: a pull point held (made or renewed as due), one
  // pull, its alarms handed on. 0 or the failed call's code.
  int32_t pullEventsOnce();

  JRWLock m_natIPLock;
  std::string m_strNatIP;
  std::atomic<int32_t> m_dwNetWorkModeClient{0};
  // 0 logged in on the device's own HTTP port, 1 on the port the mapping
  // page names as its NAT-mapped one.
  std::atomic<int32_t> m_dwMappingNetworkMode{0};
  // The device's answers to the maker's own requests, asked once.
  COnvifZezeMemo m_zezeMemo;
  // Stored for the cloud login; nothing reads it back.
  std::atomic<int32_t> m_dwCloudDevSNType{0};
  JRWLock m_findQueryLock;
  std::map<void *, CBaseQuery *> m_mapFindQuery;
  JRWLock m_subscribeLock;
  std::string m_strRelayEventIP;
  uint16_t m_usRelayEventPort = 0;
  std::string m_strDevSN;
  int32_t m_dwHttpPort = 80;
  int32_t m_dwRtspPort = 554;
  int32_t m_dwFurtherPort = 50554;
  int32_t m_dwCloudStreamValue = 1;
  int32_t m_dwDevValue = 0;
  std::atomic<int32_t> m_dwKeepAliveFailCount{0};
  int32_t m_dwManufacturer = -1;
  int32_t m_dwDeviceType = 0;
  JRWLock m_scopesLock;
  std::vector<std::string> m_vecScopes;
  std::atomic<int32_t> m_dwVideoSourceNum{0};
  JRWLock m_videoInLock;
  std::map<int32_t, CVideoIn> m_mapVideoIn;
  JRWLock m_recordingLock;
  std::map<int32_t, CRecordingToken> m_mapRecordingToken;
  JRWLock m_videoOutLock;
  std::map<int32_t, CVideoOut> m_mapVideoOut;
  JRWLock m_dcServiceLock;
  std::map<uint32_t, std::string> m_mapDCService;
  JRWLock m_comTokenLock;
  std::map<int32_t, std::string> m_mapComToken;
  JRWLock m_audioMapLock;
  std::map<int32_t, std::string> m_oAudioMap;
  JRWLock m_keepAliveDataLock;
  std::string m_strDeviceStatusCode;
  std::atomic<bool> m_bPassengerFlowSubscribed{false};
  std::atomic<bool> m_bZezeAlarmSubscribed{false};
  std::string m_strSubscribeReference;
  std::atomic<bool> m_bZezeAlarmV40Subscribed{false};
  std::atomic<int32_t> m_dwRenewFailCount{0};
  std::atomic<bool> m_bWanSubscribed{false};
  std::atomic<bool> m_bSubscribed{false};
  std::atomic<int32_t> m_dwWanSubscribeID{0};
  std::atomic<int32_t> m_dwWanSubscribeKind{0};
  std::atomic<int32_t> m_dwWanSubscribeType{0};

 public:
  COnvifManager m_onvifManager;

 private:
  // ---- encoder, device information and on-screen display ----
 public:
  // Device quality q over [min, max] as a quality code (0 best .. 31 worst),
  // -1 for a zero-width range or a step outside the table.
  static int32_t qualityCodeFromDevice(float q, float min, float max);
  // The same, with a log line for a zero-width range.
  int32_t convertImageQuality(float q, float min, float max);
  // A quality code as a device quality over [min, max]; a code outside the
  // table is sent as it is.
  static float deviceQualityFromCode(int32_t code, float min, float max);
  // The device name from the first name scope, verbatim; -1 without scopes.
  int32_t getDevName(std::string &name);
  // The ID of an extended OSD entry from its device token; 0 for a token that
  // names none (one character: its digit + 1; five: the fifth digit + 1).
  static uint32_t osdIdFromToken(const std::string &token);
  // The device token of extended OSD entry `id` (1..8) on channel `channel`.
  static std::string osdTokenFromId(int32_t deviceType, int32_t channel, uint32_t id);
  // A device picture value over the announced range as 0..255; false when
  // the device announces no range for it.
  static bool imageFieldFromDevice(float value, const COnvifFloatRange &range, int32_t &field);
  // A 0..255 field as a device value over the announced range.
  static float deviceValueFromImageField(int32_t field, const COnvifFloatRange &range);
  // The motion cell grid (18 rows of 22, 1 active) in the cell-motion text:
  // one bit per cell, PackBits, Base64.
  static std::string encodeMotionCells(const uint16_t (&cells)[18][22]);
  // Sets the cells the text carries; cells past its last bit stay as they
  // were. False when the text does not decode.
  static bool decodeMotionCells(const std::string &text, uint16_t (&cells)[18][22]);
  // The channel of a recorder's relay output token ("AlarmOutput_D<n>_<m>"):
  // 0 with `channel` set for such a token; 0 and `channel` unchanged for an
  // output of the recorder itself ("AlarmOutput_<m>"); 102 otherwise.
  static int32_t outPutToken2ChannelID(const char *token, int32_t &channel);
  // Prefix length 1..32 <-> dotted subnet mask: 0, or -1 for a length
  // without a mask; 102 for a text that is not exactly one of the masks.
  static int32_t getSubnetMaskByLength(int32_t length, std::string &mask);
  static int32_t getPrefixLengthByMask(const char *mask, int32_t &length);
  // A channel's analytics rules and modules and the positions of the first
  // of each whose name holds the alarm type's word; 0, 102 for an unknown
  // channel, the device's code, or -1 when either is missing.
  int32_t getAnalysisBasicInfo(int32_t channel, int32_t alarmType, int32_t &ruleIndex,
                               int32_t &moduleIndex, std::string &token,
                               std::vector<COnvifAnalysisInfo> &rules,
                               std::vector<COnvifAnalysisInfo> &modules);

 private:
  int32_t readEncoderOptions(const std::string &token, COnvifVideoEncoderOptions &options);
  // The channel's video source token and picture ranges, read once per
  // channel; `writing` picks the log wording.
  int32_t imageOptionsFor(int32_t channel, bool writing, std::string &token,
                          COnvifImageOptions &options);
  // How many masks the channel takes: 0, or 203 when it takes none.
  int32_t getPrivacyMaskCap(int32_t channel, int32_t *capacity);
  // The main stream's video source configuration token and the channel's
  // cached mask capacity; 102 without them.
  int32_t maskChannel(int32_t channel, std::string &token, int32_t *capacity);
  // Mask number from the last read -> the device's mask token.
  JRWLock m_privacyMaskLock;
  std::map<int32_t, std::string> m_mapPrivacyMask;
  // The object's quality range, filled by the first stream read.
  std::atomic<int32_t> m_dwQualityMin{0};
  std::atomic<int32_t> m_dwQualityMax{0};
  std::atomic<bool> m_bEncoderOptionsRead{false};
};

}  // namespace ns_RirIRE
