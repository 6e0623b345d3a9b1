// The segment playing screen's loading, record search and replay, and what
// it does when it appears, leaves, goes to the background, comes back and
// rotates.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

void ZQSectionRecordPlayingViewController::loadData() { ZQBaseHomeViewController::loadData(); }
void ZQSectionRecordPlayingViewController::initTimeWithDate(std::optional<Date>) {}
double ZQSectionRecordPlayingViewController::xOffsetFromAbsDate(Date) { return 0; }
ZQSectionRecordPlayingViewController::Date ZQSectionRecordPlayingViewController::absDateFromXoffset(
    double) {
  return zeroClock;
}
void ZQSectionRecordPlayingViewController::getRecordListWithTime(const std::string &) {}
void ZQSectionRecordPlayingViewController::startReplaybackWithTime(const std::string &) {}
void ZQSectionRecordPlayingViewController::queryVideoRecordWithChannelInfoBean(
    const Channel &, const Device &, const tagVEXTALTime &, const tagVEXTALTime &,
    const tagVEXTALTime &, ListBlock) {}
void ZQSectionRecordPlayingViewController::getVideoRecordListWithNewList(Records) {}
ZQSectionRecordPlayingViewController::Record
ZQSectionRecordPlayingViewController::getFindDataWithSelectTime(const tagVEXTALTime &) {
  return nullptr;
}
void ZQSectionRecordPlayingViewController::startReplayWithSpeed(int32_t) {}
void ZQSectionRecordPlayingViewController::saveRecordingChannelBean(const Pane &) {}
void ZQSectionRecordPlayingViewController::timeToSpaceWithNewList(const std::optional<Records> &) {}
std::optional<ZQSectionRecordPlayingViewController::Date>
ZQSectionRecordPlayingViewController::getDateWithFindData(const Record &) {
  return std::nullopt;
}
void ZQSectionRecordPlayingViewController::locationTimeLineViewWithTime(const tagVEXTALTime &) {}
tagVEXTALTime ZQSectionRecordPlayingViewController::getTimeWithDate(Date) { return {}; }
std::string ZQSectionRecordPlayingViewController::getTimeString(const tagVEXTALTime &) {
  return {};
}
std::optional<ZQSectionRecordPlayingViewController::Date>
ZQSectionRecordPlayingViewController::getDateWithTime(const tagVEXTALTime &) {
  return std::nullopt;
}
void ZQSectionRecordPlayingViewController::startProofread() {}
void ZQSectionRecordPlayingViewController::startPlay() {}
void ZQSectionRecordPlayingViewController::enterBackgroundForRecord(
    const platform::Notification &) {}
void ZQSectionRecordPlayingViewController::enterForegroundForRecord(
    const platform::Notification &) {}
unsigned ZQSectionRecordPlayingViewController::supportedInterfaceOrientations() const {
  return platform::ui::kMaskAllButUpsideDown;
}
void ZQSectionRecordPlayingViewController::willRotateToInterfaceOrientation(
    platform::ui::Orientation, double) {}
void ZQSectionRecordPlayingViewController::willAnimateRotationToInterfaceOrientation(
    platform::ui::Orientation, double) {}
void ZQSectionRecordPlayingViewController::didRotateFromInterfaceOrientation(
    platform::ui::Orientation) {}
bool ZQSectionRecordPlayingViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *) {
  return false;
}
void ZQSectionRecordPlayingViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
}
void ZQSectionRecordPlayingViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
}
void ZQSectionRecordPlayingViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
}
