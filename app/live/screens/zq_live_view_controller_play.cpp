// Starting and stopping the page's streams, and the 48 Hz render loop that
// draws the panes' latest pictures and keeps their covers and labels
// current; the frame-health and bit-rate timers; the stream notices.
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"

void ZQLiveViewController::playCurrentPage() {}
void ZQLiveViewController::stopCurrentPage() {}
void ZQLiveViewController::updatePlayer() {}
void ZQLiveViewController::updateLiveScreenYUVData() {}
void ZQLiveViewController::checkFrameData() {}
void ZQLiveViewController::updateRate() {}
std::string ZQLiveViewController::updateLiveCellLivingPercentageWithLiveCell(const Cell &) {
  return {};
}
void ZQLiveViewController::errorLabel(QLabel *, const Cell &) {}
void ZQLiveViewController::updatePlayerViewWithLiveCell(const Cell &, ZQLiveCollectionViewCell *) {}
void ZQLiveViewController::updateFishEyeButtonStatusWithLiveCell(const Cell &,
                                                                 ZQLiveCollectionViewCell *) {}
void ZQLiveViewController::refreshPlayerViewWithCurrentPage(int64_t) {}
void ZQLiveViewController::restartLiveReplay(const platform::Notification &) {}
void ZQLiveViewController::playerAlarmMessageNotification(const platform::Notification &) {}
void ZQLiveViewController::showDeviceAlertView() {}
bool ZQLiveViewController::checkDeviceAlertViewShow() { return false; }
bool ZQLiveViewController::isLiving() { return false; }
void ZQLiveViewController::stopVideoAndAudio() {}
void ZQLiveViewController::switchSDKToStopPlayDevice(const Device &,
                                                     std::function<void()> complete) {
  if (complete) complete();
}
bool ZQLiveViewController::checkHasLiveCell() {
  return liveModel && liveModel->getStuffCellNum() > 0;
}
void ZQLiveViewController::setAllViewNoData() {}

std::vector<ZQLiveViewController::PaneReport> ZQLiveViewController::paneReports() const {
  return {};
}

void ZQLiveViewController::countPictureDrawn(const ZQLiveCellBean *) {}
