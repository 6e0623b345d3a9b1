// The one deep copy of the channel records: every field the record declares,
// texts and arrays copied, numbers as they are, locks new, and companion
// records (detail, preview state, zone and daylight saving, favourites
// group, firmware state) copied the same way, so the copy shares no record
// or lock with its source. A companion that is not set keeps the new
// record's own.

#include <memory>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_favorites_bean.h"

namespace {

std::shared_ptr<ZQPreviewInfoBean> copyOfPreview(const std::shared_ptr<ZQPreviewInfoBean> &p) {
  return p ? std::make_shared<ZQPreviewInfoBean>(*p) : nullptr;
}

std::shared_ptr<ZQDeviceZoneAndDstTimeBean> copyOfZone(
    const std::shared_ptr<ZQDeviceZoneAndDstTimeBean> &z) {
  return z ? z->copyCurrentObj() : nullptr;
}

std::shared_ptr<ZQFavoritesBean> copyOfFavorites(const std::shared_ptr<ZQFavoritesBean> &f) {
  return f ? std::make_shared<ZQFavoritesBean>(*f) : nullptr;
}

}  // namespace

std::shared_ptr<ZQChannelDetailInfoBean> ZQChannelDetailInfoBean::copyCurrentObj() const {
  auto k = std::make_shared<ZQChannelDetailInfoBean>();
  k->setChannelIndex(channelIndex());
  k->setChannelName(channelName());
  k->setIsIPC(isIPC());
  k->setDVRType(DVRType());
  k->setIsSupportPTZ(isSupportPTZ());
  k->setCameraThumFile(cameraThumFile());
  k->setStatusCode(statusCode());
  k->setStatusCode1(statusCode1());
  k->setStatusCodeCloud(statusCodeCloud());
  k->setStreamNum(streamNum());
  k->setCameraTypeCode(cameraTypeCode());
  k->setIpAddress(ipAddress());
  k->setEncodeFormatInfoArray(encodeFormatInfoArray());
  k->setHaveEncodeFormat(haveEncodeFormat());
  k->setParentDeviceId(parentDeviceId());
  k->setIsCacheInfo(isCacheInfo());
  k->setAllowDistribution(allowDistribution());
  k->setVmsDevId(vmsDevId());
  k->setIsDemo(isDemo());
  k->setDemoChannelurl(demoChannelurl());
  k->setIsHasDemoPlayingLiveing(isHasDemoPlayingLiveing());
  k->setIsHasDemoPlayingRecord(isHasDemoPlayingRecord());
  std::shared_ptr<ZQUpgradeInfoBean> upgrade;
  {
    std::lock_guard<std::mutex> g(m_);
    upgrade = upgradeInfo_;
  }
  if (upgrade) k->setUpgradeInfo(std::make_shared<ZQUpgradeInfoBean>(*upgrade));
  return k;
}

std::shared_ptr<ZQChannelInfoBean> ZQChannelInfoBean::copyCurrentObj() const {
  auto k = std::make_shared<ZQChannelInfoBean>();
  k->setDeviceId(deviceId());
  if (auto v = copyOfPreview(previewInfoBean())) k->setPreviewInfoBean(std::move(v));
  if (auto v = copyOfZone(previewDstTimeBean())) k->setPreviewDstTimeBean(std::move(v));
  if (auto v = copyOfFavorites(favorites())) k->setFavorites(std::move(v));
  k->setMp4FileName(mp4FileName());
  k->setH265ThumbStartTime(H265ThumbStartTime());
  k->setPermission(permission());
  k->setIsFuncShareChlInfo(isFuncShareChlInfo());
  k->setFuncSharePermission(funcSharePermission());
  k->setStreamState(streamState());
  k->setCancelStartLive(cancelStartLive());
  k->setCancelStopLive(cancelStopLive());
  k->setReopenLive(reopenLive());
  k->setRecordStreamState(recordStreamState());
  k->setCancelStartPlayBack(cancelStartPlayBack());
  k->setCancelStopPlayBack(cancelStopPlayBack());
  k->setRecordStreamInquiryVideoState(recordStreamInquiryVideoState());
  k->setCurrentRecordListTpye(currentRecordListTpye());
  k->setIsChannelLiving(isChannelLiving());
  k->setIsChannelRecording(isChannelRecording());
  k->setIsPlayingLiveTimeOut(isPlayingLiveTimeOut());
  k->setIsSetProgressSucceed(isSetProgressSucceed());
  k->setSoundType(soundType());
  k->setIsStartCameraThumCap(isStartCameraThumCap());
  k->setIsStartCameraThumCaping(isStartCameraThumCaping());
  k->setIsNeedCapPicture(isNeedCapPicture());
  k->setIsStartAudio(isStartAudio());
  k->setIsH265(isH265());
  k->setIsThirdStreamSupport(isThirdStreamSupport());
  k->setIsNvrStreamCapSupport(isNvrStreamCapSupport());
  k->setIsIpcStreamCapSupport(isIpcStreamCapSupport());
  k->setTotalStreamCap(totalStreamCap());
  k->setMainStreamCap(mainStreamCap());
  k->setSecondStreamCap(secondStreamCap());
  k->setRemainStreamCap(remainStreamCap());
  k->setHasGotimageCapality(hasGotimageCapality());
  k->setIsSupportImageCfg(isSupportImageCfg());
  k->setIsSupportFishEye(isSupportFishEye());
  k->setIsNotFishEyeStream(isNotFishEyeStream());
  k->setIsVmsUnderIPC(isVmsUnderIPC());
  k->setVmsUnderDevid(vmsUnderDevid());
  k->setIsHNVRChannel(isHNVRChannel());
  k->setIsHasAlarmInfo(isHasAlarmInfo());
  k->setIsSelected(isSelected());
  k->setIsSelectedInFavorites(isSelectedInFavorites());
  k->setAllowDistribution(storedAllowDistribution());
  k->setChannelDetailInfo(channelDetailInfo()->copyCurrentObj());
  return k;
}
