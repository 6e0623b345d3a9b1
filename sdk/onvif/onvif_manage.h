// The one object through which the ONVIF device object reaches every ONVIF
// service of one logged-in device: it is the device-service object, owns
// every other service object, finds the device-service address, gives every
// service its address on the login host and port, and passes each device
// operation on to the service object that serves it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/onvif/analysis_onvif.h"
#include "sdk/onvif/device_onvif.h"
#include "sdk/onvif/discovery_onvif.h"
#include "sdk/onvif/events_onvif.h"
#include "sdk/onvif/imaging_onvif.h"
#include "sdk/onvif/media_onvif.h"
#include "sdk/onvif/plus_onvif.h"
#include "sdk/onvif/ptz_onvif.h"
#include "sdk/onvif/search_onvif.h"
#include "sdk/onvif/wall_onvif.h"

namespace ns_RirIRE {

// The operations passed through unchanged: (member, operation). The device
// service's own operations need no entry, the manager inherits them.
#define TALVEX_ONVIF_FORWARDERS(X)         \
  X(m_deviceIO, getAlarmInputInfo)         \
  X(m_deviceIO, getVideoOutput)            \
  X(m_deviceIO, getVideoOutputCfg)         \
  X(m_deviceIO, setVideoOutputCfg)         \
  X(m_deviceIO, getSerialInfoList)         \
  X(m_deviceIO, getSerialCfgInfo)          \
  X(m_imaging, getImagingSettings)         \
  X(m_imaging, setImagingSettings)         \
  X(m_imaging, getImagingOptions)          \
  X(m_imaging, moveImagingFocus)           \
  X(m_imaging, stopImagingFocus)           \
  X(m_ptz, getPTZNode)                     \
  X(m_ptz, getPTZConfigOptions)            \
  X(m_ptz, absoluteMovePTZ)                \
  X(m_ptz, continuousMovePTZ)              \
  X(m_ptz, stopPTZ)                        \
  X(m_ptz, getPTZStatus)                   \
  X(m_ptz, setPTZPreset)                   \
  X(m_ptz, getPTZPresets)                  \
  X(m_ptz, gotoPTZPreset)                  \
  X(m_ptz, removePTZPreset)                \
  X(m_ptz, gotoPTZHomePosition)            \
  X(m_ptz, setPTZHomePosition)             \
  X(m_ptz, sendPTZAuxiliaryCommond)        \
  X(m_ptz, createPTZPresetTour)            \
  X(m_ptz, getPTZPresetTours)              \
  X(m_ptz, modifyPTZTour)                  \
  X(m_ptz, startPTZPresetTour)             \
  X(m_ptz, stopPTZPresetTour)              \
  X(m_ptz, removePTZPresetTour)            \
  X(m_media, getProfiles)                  \
  X(m_media, getMedia2Profiles)            \
  X(m_media, getStreamUrl)                 \
  X(m_media, getMedia2StreamUrl)           \
  X(m_media, setSynchronizationPoint)      \
  X(m_media, getSnapshotUrl)               \
  X(m_media, getAudioSources)              \
  X(m_media, getVideoSources)              \
  X(m_media, getVideoSourceConfigurations) \
  X(m_media, getVideoEncoderCfgTr2)        \
  X(m_media, getOSDCfg)                    \
  X(m_media, setOSDCfgs)                   \
  X(m_media, getOsdCfgEx)                  \
  X(m_media, setOsdCfgEx)                  \
  X(m_media, getAudioList)                 \
  X(m_events, subscribe)                   \
  X(m_events, unSubscribe)                 \
  X(m_events, subscribePassengerFlow)      \
  X(m_events, unSubscribePassengerFlow)    \
  X(m_events, reNew)                       \
  X(m_events, reNewPassengerFlow)          \
  X(m_events, createPullPointSub)          \
  X(m_events, pullMessages)                \
  X(m_events, pullEvents)                  \
  X(m_events, pullPointLife)               \
  X(m_events, renewPullPoint)              \
  X(m_events, unSubscribePullPoint)        \
  X(m_search, findRecordings)              \
  X(m_search, getRecordingsResult)         \
  X(m_search, getEventSearchResult)        \
  X(m_search, endSearch)                   \
  X(m_plus, operatePTZArea)                \
  X(m_plus, startRecordingSearch)          \
  X(m_plus, endRecordingSearch)            \
  X(m_plus, startSmartSearch)              \
  X(m_plus, GetRecordingSearchResults)     \
  X(m_plus, getPrivacyMaskCap)             \
  X(m_plus, getPrivacyMasksInfo)           \
  X(m_plus, setPrivacyMasksInfo)           \
  X(m_plus, deletePrivacyMasksInfo)        \
  X(m_plus, createPrivacyMasksInfo)        \
  X(m_plus, getTrackOptions)               \
  X(m_plus, getTracks)                     \
  X(m_plus, createTrack)                   \
  X(m_plus, deleteTrack)                   \
  X(m_plus, recordTrack)                   \
  X(m_plus, operateTrack)                  \
  X(m_plus, getDisksInfo)                  \
  X(m_plus, getChlAlarmInputInfo)          \
  X(m_plus, getChlAlarmOutputCfgs)         \
  X(m_plus, ctrlManualRecord)              \
  X(m_receiver, getReceiver)               \
  X(m_receiver, deleteReceiver)            \
  X(m_receiver, setReceiverCfg)            \
  X(m_display, getPaneCfg)                 \
  X(m_display, getLayout)                  \
  X(m_display, setLayout)                  \
  X(m_analysis, getAnalyticsModules)       \
  X(m_analysis, modifyAnalyticsModules)    \
  X(m_analysis, getRules)                  \
  X(m_analysis, modifyRules)

class COnvifManager : public CDeviceOnvif {
 public:
  // Every service object talks to the device through the device service's
  // link, which reads the device's clock through this object.
  COnvifManager();

  void setLoginInfo(const CLoginInfo &info);
  CLoginInfo getLoginInfo() const;
  // The device-service address: from the login address and port, or, for
  // port 0, from a unicast probe. 0 or the probe's code.
  int probeDeviceUrl(const CLoginInfo &info);
  // Reads the device's clock (GetSystemDateAndTime needs no credentials)
  // and dates every later token on it; false when the device did not tell
  // its time (the offset is then 0). Before the first signed request, so
  // that a device whose clock is far off takes right credentials.
  bool alignClock();
  // The capabilities and the services list as read before the maker and
  // type were known (beside the scopes), each with its code.
  struct AddressReads {
    int capabilitiesRc = kOnvifFail;
    CapabilityUrls capabilities;
    int servicesRc = kOnvifFail;
    std::optional<std::string> media2;
  };
  // The two reads that fill `reads`, to run beside other calls; nothing of
  // the manager changes until login() takes them.
  std::vector<std::function<void()>> readAddresses(AddressReads &reads);
  // Every service address on the login address and port. The first argument
  // is not read: the manager's own login copy is. 0 or the address step's
  // code; a device whose capabilities name no Media is asked for its
  // services, and with no Media2 either the result is kOnvifNotSupported.
  // `withServices` reads the services list (for getMedia2Services) beside
  // the capabilities, whatever they name. With `ahead`, what would be
  // asked of those two is taken from it instead, and whatever is not
  // wanted is left unused.
  int login(const CLoginInfo &info, int32_t vendorClass, int32_t deviceType,
            bool withServices = false, const AddressReads *ahead = nullptr);
  int getMedia2Services(const std::string &address, int32_t addressType, int32_t port);
  std::string getDeviceUrl() const { return m_deviceUrl; }
  void setEventLocalIP(const std::string &ip) { m_events.setLocalIP(ip); }
  void setEventRenewPort(int32_t port) { m_events.setRenewPort(port); }
  void setLoginMode(int32_t mode) { m_loginMode = mode; }
  void setIsMedia2Login(bool media2) { m_media2Login = media2; }
  bool getIsMedia2Login() const { return m_media2Login; }
  bool isSupportRecording() const;

  // The base's own getters stay reachable beside the forwarders' overloads.
  using CDeviceOnvif::getLoginInfo;
  using CDeviceOnvif::getReplayUrl;

#define TALVEX_ONVIF_FORWARD(member, op)           \
  template <typename... Args>                      \
  decltype(auto) op(Args &&...args) {              \
    return member.op(std::forward<Args>(args)...); \
  }
  TALVEX_ONVIF_FORWARDERS(TALVEX_ONVIF_FORWARD)
#undef TALVEX_ONVIF_FORWARD

  // The forwarders that do more than pass through.
  int findEvents(const std::string &sourceToken, const int64_t &begin, const int64_t &end,
                 std::string &searchToken) {
    return m_search.findEvents(sourceToken, begin, end, searchToken);
  }
  // The caller's first integer is the service's second (the transport).
  int getReplayUrl(const std::string &recordingToken, int32_t first, int32_t second,
                   std::string &replayUri) {
    return m_replay.getReplayUrl(recordingToken, second, first, replayUri);
  }
  int getVideoEncoderCfg(const std::string &token, COnvifVideoEncodeCfg &cfg) {
    return m_media.getVideoEncoderCfg(token, cfg);
  }
  int getVideoEncoderCfg(const std::string &token, COnvifPlusEncodeCfg &cfg) {
    return m_plus.getVideoEncoderCfg(token, cfg);
  }
  int setVideoEncoderCfg(const std::string &token, const COnvifVideoEncodeCfg &cfg) {
    return m_media.setVideoEncoderCfg(token, cfg);
  }
  int setVideoEncoderCfg(const std::string &token, const COnvifPlusEncodeCfg &cfg) {
    return m_plus.setVideoEncoderCfg(token, cfg);
  }
  int getVideoEncoderCfgOptions(const std::string &token, COnvifVideoEncoderOptions &options) {
    return m_media.getVideoEncoderCfgOptions(token, options);
  }
  int getVideoEncoderCfgOptions(COnvifPlusEncodeOptions &options) {
    return m_plus.getVideoEncoderCfgOptions(options);
  }

 private:
  // Clock differences up to this many seconds are left alone.
  static constexpr int64_t kClockSlackSeconds = 5;

  CEventsOnvif m_events;
  CImagingOnvif m_imaging;
  CMediaOnvif m_media;
  CPTZOnvif m_ptz;
  CSearchOnvif m_search;
  CReplayOnvif m_replay;
  CDiscoveryOnvif m_discovery;
  CPlusOnvif m_plus;
  CReceiverOnvif m_receiver;
  CDisplayOnvif m_display;
  CAnalysisOnvif m_analysis;
  CDeviceIOOnvif m_deviceIO;
  mutable JRWLock m_lock;
  CLoginInfo m_loginInfo;
  std::string m_deviceUrl;
  int32_t m_loginMode = 1;
  bool m_media2Login = false;
  // The last login read the services list already.
  bool m_media2Asked = false;
};

}  // namespace ns_RirIRE
