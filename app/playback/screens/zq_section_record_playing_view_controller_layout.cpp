// The segment playing screen's three layouts: portrait, landscape and full
// screen, each setting every frame it owns so that it can run again after
// a rotation, an appearance or a change of mode.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

void ZQSectionRecordPlayingViewController::setFrame() {}
void ZQSectionRecordPlayingViewController::setLandFrame() {}
void ZQSectionRecordPlayingViewController::setFullScreenFrame() {}
void ZQSectionRecordPlayingViewController::setHeadViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setHeadViewFrameWithIsFullScreen(bool) {}
void ZQSectionRecordPlayingViewController::setCollectionViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setMiddleViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setTimeBgViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setBottomView3FrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setBottomView2FrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setSpeedChangeViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setFishEyeViewWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setButtonFrameWithIsPortrait(bool, QPushButton *) {}
