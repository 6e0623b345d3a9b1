#pragma once
// One channel of a device (`ZQChannelInfoBean`) and its description
// (`ZQChannelDetailInfoBean`). Both are shared between the main queue, the
// login and reload queues, the live and playback queues and SDK callbacks:
// numbers and flags are atomics, texts and companion records sit behind each
// record's own mutex and their getters copy.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_record_props.h"
#include "app/foundation/zq_upgrade_info_bean.h"

// Encode format of one stream of a channel (filled by the facades' stream
// configuration queries; the decoding-memory budget keeps its reservation
// here while the stream is open).
struct ZQEncodeFormatBean {
  int32_t streamType = 0;  // 1 main, 2 sub, 3 third
  int32_t encodeType = 0;  // 1 H.265, 0 any other coding
  int32_t width = 0;
  int32_t height = 0;
  int64_t hasUesdMemmory = 0;  // MB reserved by an open live stream, 0 none

  // The stream's decoding memory in MB: only H.265 streams cost any.
  int64_t needMemmory() const;
  std::string description() const;
};

// Live and playback state of a channel's panes. The live and playback
// queues, the handle-switch thread and the players' callbacks share it, so
// every field is an atomic; a copy is the copy of each field. Handles by
// path: "SDK2" numbers (-1 none; 0 none for `recordStreamHandleSDK2`),
// "SDK3" and platform pointers (null none).
#define ZQ_PREVIEW_FIELDS(X)                                               \
  X(int32_t, streamHandle, setStreamHandle, -1)                            \
  X(void *, streamHandle1, setStreamHandle1, nullptr)                      \
  X(void *, streamHandle2, setStreamHandle2, nullptr)                      \
  X(int32_t, copyStreamHandle1, setCopyStreamHandle1, -1)                  \
  X(void *, copyStreamHandle2, setCopyStreamHandle2, nullptr)              \
  X(int32_t, recordStreamHandleSDK2, setRecordStreamHandleSDK2, 0)         \
  X(void *, recordStreamHandleSDK3, setRecordStreamHandleSDK3, nullptr)    \
  X(void *, recordStreamHandleVMS, setRecordStreamHandleVMS, nullptr)      \
  X(int32_t, lastErrorCode, setLastErrorCode, 0)                           \
  X(int32_t, lastRecordErrorCode, setLastRecordErrorCode, 0)               \
  X(int32_t, lastSectionErrorCode, setLastSectionErrorCode, 0)             \
  X(int32_t, lastPtzErrorCode, setLastPtzErrorCode, 0)                     \
  X(int32_t, loadingTimeOutCnt, setLoadingTimeOutCnt, 0)                   \
  X(int32_t, liveStreamType, setLiveStreamType, 4)                         \
  X(int32_t, liveStreamTypePlaying, setLiveStreamTypePlaying, 0)           \
  X(int32_t, switchLiveStreamType, setSwitchLiveStreamType, 0)             \
  X(int32_t, recordingStreamType, setRecordingStreamType, 3)               \
  X(int32_t, recordingStreamTypePlaying, setRecordingStreamTypePlaying, 0) \
  X(int32_t, recordLocationType, setRecordLocationType, 0)                 \
  X(int32_t, Mp4StreamType, setMp4StreamType, 0)                           \
  X(int32_t, linkMode, setLinkMode, 1)                                     \
  X(int64_t, channelThumbTimeCnt, setChannelThumbTimeCnt, 0)               \
  X(int64_t, channelLiveTimeOut, setChannelLiveTimeOut, 0)                 \
  X(int32_t, liveCurrentPercentage, setLiveCurrentPercentage, 0)           \
  X(int32_t, recordCurrentPercentage, setRecordCurrentPercentage, 0)       \
  X(int32_t, isSupportScrambling, setIsSupportScrambling, 0)

class ZQPreviewInfoBean {
 public:
  ZQPreviewInfoBean() = default;
  ZQPreviewInfoBean(const ZQPreviewInfoBean &o) { copyFrom(o); }
  ZQPreviewInfoBean &operator=(const ZQPreviewInfoBean &o) {
    if (this != &o) copyFrom(o);
    return *this;
  }

#define ZQ_PREVIEW_PROP(type, name, setter, init) ZQ_ATOMIC_PROP(type, name, setter, init)
  ZQ_PREVIEW_FIELDS(ZQ_PREVIEW_PROP)
#undef ZQ_PREVIEW_PROP

 public:
  // "{ streamHandle=>…, lastErrorCode=>…, liveStreamType=>…,
  // recordingStreamType=>…, linkMode=>… }"
  std::string description() const;
  // A live stream is open on one of the three paths.
  bool hasLiveStream() const {
    return streamHandle() != -1 || streamHandle1() != nullptr || streamHandle2() != nullptr;
  }

 private:
  void copyFrom(const ZQPreviewInfoBean &o) {
#define ZQ_PREVIEW_COPY(type, name, setter, init) setter(o.name());
    ZQ_PREVIEW_FIELDS(ZQ_PREVIEW_COPY)
#undef ZQ_PREVIEW_COPY
  }
};

struct ZQFavoritesBean;
struct ZQDeviceZoneAndDstTimeBean;

class ZQChannelDetailInfoBean {
  mutable std::mutex m_;

 public:
  ZQChannelDetailInfoBean() = default;
  ZQChannelDetailInfoBean(const ZQChannelDetailInfoBean &) = delete;
  ZQChannelDetailInfoBean &operator=(const ZQChannelDetailInfoBean &) = delete;

  ZQ_ATOMIC_PROP(int32_t, channelIndex, setChannelIndex, 0)
  ZQ_LOCKED_PROP(std::string, channelName, setChannelName)
  ZQ_ATOMIC_PROP(bool, isIPC, setIsIPC, true)
  ZQ_ATOMIC_PROP(int32_t, DVRType, setDVRType, 0)
  ZQ_ATOMIC_PROP(bool, isSupportPTZ, setIsSupportPTZ, false)
  ZQ_LOCKED_PROP(std::string, cameraThumFile, setCameraThumFile)
  ZQ_ATOMIC_PROP(int32_t, statusCode, setStatusCode, 0)
  ZQ_ATOMIC_PROP(int32_t, statusCode1, setStatusCode1, 0)
  ZQ_ATOMIC_PROP(int64_t, statusCodeCloud, setStatusCodeCloud, 0)
  ZQ_ATOMIC_PROP(int32_t, streamNum, setStreamNum, 0)
  ZQ_ATOMIC_PROP(int32_t, cameraTypeCode, setCameraTypeCode, 0)
  ZQ_LOCKED_PROP(std::string, ipAddress, setIpAddress)
  ZQ_LOCKED_PROP(std::vector<ZQEncodeFormatBean>, encodeFormatInfoArray, setEncodeFormatInfoArray)
  ZQ_ATOMIC_PROP(bool, haveEncodeFormat, setHaveEncodeFormat, false)
  ZQ_LOCKED_PROP(std::string, parentDeviceId, setParentDeviceId)
  ZQ_ATOMIC_PROP(bool, isCacheInfo, setIsCacheInfo, false)
  ZQ_ATOMIC_PROP(bool, allowDistribution, setAllowDistribution, false)
  ZQ_ATOMIC_PROP(int32_t, vmsDevId, setVmsDevId, 0)
  ZQ_ATOMIC_PROP(bool, isDemo, setIsDemo, false)
  ZQ_LOCKED_PROP(std::string, demoChannelurl, setDemoChannelurl)
  ZQ_ATOMIC_PROP(bool, isHasDemoPlayingLiveing, setIsHasDemoPlayingLiveing, false)
  ZQ_ATOMIC_PROP(bool, isHasDemoPlayingRecord, setIsHasDemoPlayingRecord, false)

 public:
  // Created empty on the first read.
  std::shared_ptr<ZQUpgradeInfoBean> upgradeInfo();
  void setUpgradeInfo(std::shared_ptr<ZQUpgradeInfoBean> u);
  void addEncodeFormat(const ZQEncodeFormatBean &f);
  // Runs `edit` on the formats in place, under the record's lock.
  template <class Edit>
  auto editEncodeFormats(Edit &&edit) {
    std::lock_guard<std::mutex> g(m_);
    return edit(encodeFormatInfoArray_);
  }
  // A deep copy: every field, a new lock, the firmware state copied.
  std::shared_ptr<ZQChannelDetailInfoBean> copyCurrentObj() const;

  bool isChannelOnline() const {
    return statusCode() == 1 || statusCode1() == 1 || statusCodeCloud() == 1;
  }
  std::string description() const;

  // Held while another record compares its index with this one.
  std::mutex lock;

 private:
  std::shared_ptr<ZQUpgradeInfoBean> upgradeInfo_;
};

class ZQChannelInfoBean {
  mutable std::mutex m_;

 public:
  ZQChannelInfoBean() { previewInfoBean_ = std::make_shared<ZQPreviewInfoBean>(); }
  ZQChannelInfoBean(const ZQChannelInfoBean &) = delete;
  ZQChannelInfoBean &operator=(const ZQChannelInfoBean &) = delete;
  // A store removes a record by identity, never a look-alike.
  bool operator==(const ZQChannelInfoBean &o) const { return this == &o; }

  ZQ_LOCKED_PROP(std::string, deviceId, setDeviceId)
  ZQ_LOCKED_PROP(std::shared_ptr<ZQPreviewInfoBean>, previewInfoBean, setPreviewInfoBean)
  ZQ_LOCKED_PROP(std::shared_ptr<ZQDeviceZoneAndDstTimeBean>, previewDstTimeBean,
                 setPreviewDstTimeBean)
  ZQ_LOCKED_PROP(std::shared_ptr<ZQFavoritesBean>, favorites, setFavorites)
  ZQ_LOCKED_PROP(std::string, mp4FileName, setMp4FileName)
  ZQ_LOCKED_PROP(std::string, H265ThumbStartTime, setH265ThumbStartTime)

  ZQ_ATOMIC_PROP(int32_t, permission, setPermission, 0)
  ZQ_ATOMIC_PROP(bool, isFuncShareChlInfo, setIsFuncShareChlInfo, false)
  ZQ_LOCKED_PROP(std::string, funcSharePermission, setFuncSharePermission)

  ZQ_ATOMIC_PROP(int64_t, streamState, setStreamState, 0)
  ZQ_ATOMIC_PROP(bool, cancelStartLive, setCancelStartLive, false)
  ZQ_ATOMIC_PROP(bool, cancelStopLive, setCancelStopLive, false)
  // A start asked while one runs: once it is done, the stream opens again if
  // the wanted stream type is not the one it opened.
  ZQ_ATOMIC_PROP(bool, reopenLive, setReopenLive, false)
  ZQ_ATOMIC_PROP(int64_t, recordStreamState, setRecordStreamState, 0)
  ZQ_ATOMIC_PROP(bool, cancelStartPlayBack, setCancelStartPlayBack, false)
  ZQ_ATOMIC_PROP(bool, cancelStopPlayBack, setCancelStopPlayBack, false)
  ZQ_ATOMIC_PROP(int64_t, recordStreamInquiryVideoState, setRecordStreamInquiryVideoState, 0)
  ZQ_ATOMIC_PROP(int32_t, currentRecordListTpye, setCurrentRecordListTpye, 1)
  ZQ_ATOMIC_PROP(bool, isChannelLiving, setIsChannelLiving, false)
  ZQ_ATOMIC_PROP(bool, isChannelRecording, setIsChannelRecording, false)
  ZQ_ATOMIC_PROP(bool, isPlayingLiveTimeOut, setIsPlayingLiveTimeOut, false)
  ZQ_ATOMIC_PROP(bool, isSetProgressSucceed, setIsSetProgressSucceed, false)
  ZQ_ATOMIC_PROP(int32_t, soundType, setSoundType, 0)
  ZQ_ATOMIC_PROP(bool, isStartCameraThumCap, setIsStartCameraThumCap, false)
  ZQ_ATOMIC_PROP(bool, isStartCameraThumCaping, setIsStartCameraThumCaping, false)
  ZQ_ATOMIC_PROP(bool, isNeedCapPicture, setIsNeedCapPicture, false)
  ZQ_ATOMIC_PROP(bool, isStartAudio, setIsStartAudio, false)

  ZQ_ATOMIC_PROP(bool, isH265, setIsH265, false)
  ZQ_ATOMIC_PROP(bool, isThirdStreamSupport, setIsThirdStreamSupport, false)
  ZQ_ATOMIC_PROP(bool, isNvrStreamCapSupport, setIsNvrStreamCapSupport, false)
  ZQ_ATOMIC_PROP(bool, isIpcStreamCapSupport, setIsIpcStreamCapSupport, false)
  ZQ_ATOMIC_PROP(int64_t, totalStreamCap, setTotalStreamCap, 0)
  ZQ_ATOMIC_PROP(int64_t, mainStreamCap, setMainStreamCap, 0)
  ZQ_ATOMIC_PROP(int64_t, secondStreamCap, setSecondStreamCap, 0)
  ZQ_ATOMIC_PROP(int64_t, remainStreamCap, setRemainStreamCap, 0)
  ZQ_ATOMIC_PROP(bool, hasGotimageCapality, setHasGotimageCapality, false)
  ZQ_ATOMIC_PROP(bool, isSupportImageCfg, setIsSupportImageCfg, false)
  ZQ_ATOMIC_PROP(bool, isSupportFishEye, setIsSupportFishEye, false)
  ZQ_ATOMIC_PROP(bool, isNotFishEyeStream, setIsNotFishEyeStream, false)

  ZQ_ATOMIC_PROP(bool, isVmsUnderIPC, setIsVmsUnderIPC, false)
  ZQ_ATOMIC_PROP(int32_t, vmsUnderDevid, setVmsUnderDevid, 0)
  ZQ_ATOMIC_PROP(bool, isHNVRChannel, setIsHNVRChannel, false)
  ZQ_ATOMIC_PROP(bool, isHasAlarmInfo, setIsHasAlarmInfo, false)
  ZQ_ATOMIC_PROP(bool, isSelected, setIsSelected, false)
  ZQ_ATOMIC_PROP(bool, isSelectedInFavorites, setIsSelectedInFavorites, false)

 public:
  std::shared_ptr<ZQChannelDetailInfoBean> channelDetailInfo() const {
    std::lock_guard<std::mutex> g(m_);
    return channelDetailInfo_;
  }
  void setChannelDetailInfo(std::shared_ptr<ZQChannelDetailInfoBean> d) {
    if (!d) return;
    std::lock_guard<std::mutex> g(m_);
    channelDetailInfo_ = std::move(d);
  }

  // The stored cloud-distribution flag; `allowDistribution` is the answer.
  bool storedAllowDistribution() const { return allowDistribution_.load(); }
  void setAllowDistribution(bool v) { allowDistribution_.store(v); }
  bool allowDistribution() const;

  // Network status of the reachability utility: 0 none, -1 not yet known.
  bool isOnline(int64_t networkStatus) const;
  bool isSame(const ZQChannelInfoBean &o) const;
  void updateWithNewChannelInfo(const ZQChannelInfoBean &o) {
    setChannelDetailInfo(o.channelDetailInfo());
  }
  static std::shared_ptr<ZQChannelInfoBean> channelInfoWithChannelInfo(const ZQChannelInfoBean &c);
  // A deep copy of every field: new locks, companion records copied too.
  std::shared_ptr<ZQChannelInfoBean> copyCurrentObj() const;

  // Operation types: 1 live, 2 playback, 3 two-way talk, 4 PTZ, 5 alarm.
  bool hasPermissonType(int32_t type) const;
  bool vmsChannelHasPermissonType(int32_t type) const;
  bool nvrChannelHasPermissonType(int32_t type) const;
  bool funcShareChannelHasPermissonType(int32_t type) const;

  std::string description() const;

  // Taken with non-blocking attempts by live and playback starts and stops.
  std::mutex streamLock;
  // Held (briefly, never across a device call) while a live start or stop
  // decides `streamState`, the two cancel flags and `reopenLive` together.
  std::mutex liveStateLock;
  std::mutex recordStreamLock;
  // Held by a playback start across its device call.
  std::mutex lock;

 private:
  std::shared_ptr<ZQChannelDetailInfoBean> channelDetailInfo_ =
      std::make_shared<ZQChannelDetailInfoBean>();
  std::atomic<bool> allowDistribution_{false};
};
