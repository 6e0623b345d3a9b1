#include "app/playback/zq_record_player.h"

namespace zq_playback {

bool ZQRecordPlayer::startRecordVideo(const Pane &) { return false; }
void ZQRecordPlayer::stopRecordVideo(const Pane &) {}
int32_t ZQRecordPlayer::snapPictureWithWidth(int32_t, int32_t, const uint8_t *, bool,
                                             const void *) {
  return 0;
}
void ZQRecordPlayer::captureSectionPictureData(ZQPlayDataBean &, bool) {}
void ZQRecordPlayer::capturePictureData1ForSection(const tagVEXTALPictureData &, ZQPlayDataBean &) {
}
void ZQRecordPlayer::framedVideoSDK2(int32_t, const VexTalFramedVideo &) {}
void ZQRecordPlayer::framedAudioSDK2(int32_t, const VexTalFramedAudio &) {}
void ZQRecordPlayer::sectionPictureStep(const Pane &, const tagVEXTALPictureData &,
                                        const tagTALVEXPictureDataV30 *) {}

}  // namespace zq_playback
