// Placeholders while the model is built in parts: each part removes the
// definitions it implements. This file goes once it is empty.
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model.h"

namespace zq_live {

// ---- panes (15.102)
ZQLiveFavoritesDevices &appLiveFavoritesDevices() {
  struct None : ZQLiveFavoritesDevices {
    std::shared_ptr<ZQDeviceInfoBean> deviceInfoByDeviceId(const std::string &) override {
      return nullptr;
    }
    std::shared_ptr<ZQChannelInfoBean> channelInfoWithDeviceId(const std::string &,
                                                               int32_t) override {
      return nullptr;
    }
    std::shared_ptr<ZQInVmsChannelInfoBean> inVmsChannelInfoBeanByVmsDeviceId(const std::string &,
                                                                              int32_t) override {
      return nullptr;
    }
  };
  static None none;
  return none;
}
ZQLiveModel::Cells ZQLiveModel::getCachePageCellList() { return {}; }
void ZQLiveModel::clearCachePageCellList() {}
void ZQLiveModel::setSelectLiveCellWithPageNum(int64_t) {}
bool ZQLiveModel::jumpNextPage(int64_t) { return false; }
bool ZQLiveModel::selectLiveCellIsDemo() { return false; }
int32_t ZQLiveModel::getSelectLiveCellDVRType() { return 0; }
bool ZQLiveModel::saveSelectLiveCellLiveStream(int32_t) { return false; }
void ZQLiveModel::bindLiveCellWithChannelInfo(const Channel &, int64_t) {}
void ZQLiveModel::bindChannelInfo(const Channel &, int64_t) {}
void ZQLiveModel::addLiveCellListWithChannelInfoList(const Channels &, bool) {}
void ZQLiveModel::exchangeLiveCellAtIndex(int64_t, int64_t) {}
void ZQLiveModel::deleteVideoCellWithIndex(int64_t) {}
int64_t ZQLiveModel::getStuffCellNum() const { return 0; }
ZQLiveModel::Cells ZQLiveModel::getAllStuffCell() const { return {}; }
ZQLiveModel::Channels ZQLiveModel::channelListFromCellList(const Cells &) { return {}; }
ZQLiveModel::Channels ZQLiveModel::channelFlagListFromLiveCellList() const { return {}; }
ZQLiveModel::Cells ZQLiveModel::firstArray(const Cells &, const Cells &) { return {}; }
ZQLiveModel::Cells ZQLiveModel::updateScreenWithNewModel(int32_t, bool) { return {}; }
ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithModel(const Cells &, int32_t) { return {}; }
ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithNewModel(const Cells &, int32_t) { return {}; }
ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithlandModel(const Cells &, int32_t) { return {}; }
ZQFavoritesDao::Group ZQLiveModel::currentFavorites() const { return {}; }
bool ZQLiveModel::cancelCurrentFavorites() { return true; }
void ZQLiveModel::updateScreenWithLandScreen(bool, int32_t) {}
void ZQLiveModel::clearAutoFavorites() {}
void ZQLiveModel::clearTempFavorites() {}
void ZQLiveModel::favoritesCurrentCellList2AutoFavorites() {}

// ---- capture, recording, sound, alarm output (15.104)
int32_t ZQLiveModel::snapPictureWithWidth(int32_t, int32_t, const uint8_t *, bool,
                                          const std::vector<uint8_t> *) {
  return 0;
}
void ZQLiveModel::cameraThumPictureDataWithLiveCell(ZQLiveCellBean &) {}
std::string ZQLiveModel::timeLocal() { return {}; }
void ZQLiveModel::startRecording() {}
void ZQLiveModel::stopRecording() {}
void ZQLiveModel::stopRecordWithArray(const Cells &) {}
void ZQLiveModel::stopSoundAndRecordWithArray(const Cells &) {}
void ZQLiveModel::startAudio() {}
void ZQLiveModel::startAudioCallPhone() {}
void ZQLiveModel::stopAudio() {}
ZQLiveModel::Channel ZQLiveModel::stopOrNoVoiceIntercomWithArray(const std::vector<Cell> &,
                                                                 const std::vector<Channel> &) {
  return nullptr;
}
void ZQLiveModel::setAlarmOutWithAlarmBean(const ZQAlarmOutBean &) {}

// ---- streams (15.103)
void ZQLiveModel::startLiveWithArray(const Cells &) {}
void ZQLiveModel::stopLiveWithArray(const Cells &) {}
void ZQLiveModel::startCurrentPageCell() {}
void ZQLiveModel::stopCurrentPageCell() {}
void ZQLiveModel::startLivePlayManage() {}
void ZQLiveModel::markChannelLivingState(bool, const Cells &) {}
void ZQLiveModel::restartLiveWithSuccess(std::function<void()>) {}
void ZQLiveModel::restartOfflineChannelWithDevice(const Device &) {}
void ZQLiveModel::updatePreviewErrorWithDevice(const Device &) {}
void ZQLiveModel::stopCellListWithDevice(const Device &) {}
void ZQLiveModel::liveCellLongTimeNoTouch(bool) {}
int32_t ZQLiveModel::autoChangeLiveStreamWithScreenNum(int32_t, const Channel &) { return 0; }
void ZQLiveModel::addStartOperationToAsyncLiveQueueWithLiveCell(const Cell &) {}
void ZQLiveModel::addStopOperationToAsyncLiveQueueWithLiveCell(const Cell &) {}
void ZQLiveModel::doStartLiveWithCell(const Cell &) {}
void ZQLiveModel::doStopLiveWithCell(const Cell &) {}
void ZQLiveModel::startLiveWithChannel(const Channel &, const Device &) {}
void ZQLiveModel::stopLiveWithChannel(const Channel &, const Device &, const Cell &) {}
void ZQLiveModel::startLiveChooseSDKWithChannel(const Channel &, const Device &) {}
void ZQLiveModel::stopLiveChooseSDKWithChannel(const Channel &, const Device &) {}
bool ZQLiveModel::switchStartLiveChooseSDKWithChannel(const Channel &, const Device &) {
  return false;
}
void ZQLiveModel::switchStopLiveChooseSDKWithChannel(const Channel &, const Device &, int32_t,
                                                     void *) {}
bool ZQLiveModel::waitUntilIdle(double) { return true; }
void ZQLiveModel::liveStartThreadBody() {}
void ZQLiveModel::liveStopThreadBody() {}
platform::OperationQueue &ZQLiveModel::asyncLiveQueue() {
  std::lock_guard<std::mutex> g(queueLock_);
  if (!asyncLiveQueue_) asyncLiveQueue_ = std::make_unique<platform::OperationQueue>(16);
  return *asyncLiveQueue_;
}

}  // namespace zq_live
