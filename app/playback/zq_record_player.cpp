#include "app/playback/zq_record_player.h"

#include "app/files/pcm_data_player.h"

namespace zq_playback {

ZQRecordPlayer::ZQRecordPlayer() = default;
ZQRecordPlayer::~ZQRecordPlayer() = default;

std::shared_ptr<ZQRecordPlayer> ZQRecordPlayer::init() {
  return std::make_shared<ZQRecordPlayer>();
}

PCMDataPlayer *ZQRecordPlayer::audioPlayer() {
  std::lock_guard<std::mutex> hold(audioPlayerLock_);
  if (!audioPlayer_) audioPlayer_ = std::make_unique<PCMDataPlayer>();
  return audioPlayer_.get();
}

void ZQRecordPlayer::startPlayBackWithRecordCellBean(const Pane &, const tagVEXTALTime &,
                                                     const Device &) {}
void ZQRecordPlayer::startPlaybackWithPlaybackCell(const Pane &, const tagVEXTALTime &,
                                                   const tagVEXTALTime &, const Device &) {}
void ZQRecordPlayer::stopPlayback(const Pane &) {}
void ZQRecordPlayer::openAudio(const Pane &) {}
void ZQRecordPlayer::stopAudio() {}
void ZQRecordPlayer::callbackVideoDataData(const tagVEXTALPictureData &, int32_t, void *, void *,
                                           const tagTALVEXPictureDataV30 *) {}
void ZQRecordPlayer::callbackAudioData(const tagVEXTALWaveData &, int32_t, void *, void *) {}
std::vector<ZQRecordPlayer::Pane> ZQRecordPlayer::getPlayingCellList() { return {}; }
std::vector<ZQRecordPlayer::Pane> ZQRecordPlayer::getCurrentCellList() { return {}; }

}  // namespace zq_playback
