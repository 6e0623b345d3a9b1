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

}  // namespace zq_live

// ---- callbacks (15.105)
void LIVE_TALVEX_VIDEO_CALLBACK(void *, tagTALVEXPictureDataV30 *, void *) {}
void LIVE_VMS_VIDEO_CALLBACK(void *, tagTALVEXPictureDataV30 *, void *) {}
void LIVE_TALVEX_PARSE_CALLBACK(void *, tagTALVEXParseVideoData *, void *) {}
void LIVE_TALVEX_AUDIO_CALLBACK(void *, tagTALVEXWaveData *, void *) {}
void LIVE_TALVEX_DATA_CALLBACK(void *, uint8_t *, int32_t, int32_t, void *) {}
void LIVE_VEXTAL_VIDEO_CALLBACK(int32_t, void *, void *, int32_t) {}
void LIVE_VEXTAL_PARSE_VIDEO_CALLBACK(int32_t, void *, void *, int32_t) {}
void LIVE_VEXTAL_AUDIO_CALLBACK(int32_t, void *, void *, int32_t) {}
void LIVE_VEXTAL_DATA_CALLBACK(int32_t, const uint8_t *, uint32_t, uint32_t, uint32_t, void *) {}
void VEXTAL_PLAYER_RUN_MSG_CALLBACK(int32_t, VEXTAL_PLAYER_RUN_INFO_S *, void *) {}
void LIVE_VEXTAL_PARSE_AUDIO_CALLBACK(int32_t, void *, void *, int32_t) {}
