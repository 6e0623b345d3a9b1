// The tools' actions and panels that come with their own features: each is
// declared once here and does nothing until that feature is built.
#include "app/live/screens/zq_live_view_controller.h"

// --- snapshot, recording, saved-file toast, sound
void ZQLiveViewController::onCameraButtonClick() {}
void ZQLiveViewController::onVideoButtonClickWithButton(QPushButton *) {}
void ZQLiveViewController::onSoundButtonClickWithButton(QPushButton *) {}
void ZQLiveViewController::updateLocationOfToastView() {}
void ZQLiveViewController::showToastViewWithIsPicture(bool) {}
void ZQLiveViewController::closeSoundApplicationWillEnterForeground() {}
void ZQLiveViewController::closeSoundApplicationCallPhone() {}
void ZQLiveViewController::openSoundApplicationCallPhone() {}
void ZQLiveViewController::jumpToFileManager() {}

// --- remember, favourites, image settings, remote config, playback
void ZQLiveViewController::onCollectButtonClick() {}
void ZQLiveViewController::onRememberButtonClick() {}
void ZQLiveViewController::onPlayBackButtonClick() {}
void ZQLiveViewController::onImageSettingButtonClick() {}
void ZQLiveViewController::onRemoteConfigButtonClick() {}
void ZQLiveViewController::onLeftBarButtonClick() {}
void ZQLiveViewController::onLeftBarBackButtonClick() {}
void ZQLiveViewController::onRightBarButtonClick() {}
void ZQLiveViewController::reloadRotationImageSettingView() {}
void ZQLiveViewController::setFavoriteViewFrameWithIsPortrait(bool) {}

// --- remind bar and held-back alerts
void ZQLiveViewController::showRemindView() {}
void ZQLiveViewController::hideRemindView() {}
void ZQLiveViewController::updateRemindViewFrameWithOriginY(double) {}
void ZQLiveViewController::setRemindViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::showAlertView(QWidget *) {}

// --- PTZ control panel and presets
void ZQLiveViewController::onPTZButtonClick() {}
void ZQLiveViewController::reloadRotationPtzPresetView() {}
void ZQLiveViewController::setPreSetViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setPTZViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::onPTZControlErrorNotification(const platform::Notification &) {}
int ZQLiveViewController::ptzPresetTableRows_() { return 0; }
platform::ui::TableViewCell *ZQLiveViewController::ptzPresetTableCell_(platform::ui::TableView *,
                                                                       int) {
  return nullptr;
}
void ZQLiveViewController::ptzPresetTableSelected_(int) {}

// --- voice intercom and the talk bar

// --- user-defined stream, alarm outputs
void ZQLiveViewController::onstreamButton4Click() {}
void ZQLiveViewController::onAlarmOutButtonClick() {}
void ZQLiveViewController::reloadRotationAlarmOutView() {}
int ZQLiveViewController::defineTableRows_(int) { return 0; }
platform::ui::TableViewCell *ZQLiveViewController::defineTableCell_(platform::ui::TableView *,
                                                                    platform::ui::IndexPath) {
  return nullptr;
}
QWidget *ZQLiveViewController::defineTableHeader_(int) { return nullptr; }
int ZQLiveViewController::alarmOutTableRows_() { return 0; }
platform::ui::TableViewCell *ZQLiveViewController::alarmOutTableCell_(platform::ui::TableView *,
                                                                      int) {
  return nullptr;
}
