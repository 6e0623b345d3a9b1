// The tools' actions and panels that come with their own features: each is
// declared once here and does nothing until that feature is built.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::onCameraButtonClick() {}
void ZQLiveViewController::onVideoButtonClickWithButton(QPushButton *) {}
void ZQLiveViewController::onSoundButtonClickWithButton(QPushButton *) {}
void ZQLiveViewController::onPTZButtonClick() {}
void ZQLiveViewController::onCollectButtonClick() {}
void ZQLiveViewController::onAlarmOutButtonClick() {}
void ZQLiveViewController::onIntercomButtonClickWithSelected(bool) {}
void ZQLiveViewController::onIntercomButtonLongPressed() {}
void ZQLiveViewController::onRememberButtonClick() {}
void ZQLiveViewController::onPlayBackButtonClick() {}
void ZQLiveViewController::onImageSettingButtonClick() {}
void ZQLiveViewController::onRemoteConfigButtonClick() {}
void ZQLiveViewController::onstreamButton4Click() {}
void ZQLiveViewController::onLeftBarButtonClick() {}
void ZQLiveViewController::onLeftBarBackButtonClick() {}
void ZQLiveViewController::onRightBarButtonClick() {}
void ZQLiveViewController::showRemindView() {}
void ZQLiveViewController::hideRemindView() {}
void ZQLiveViewController::updateRemindViewFrameWithOriginY(double) {}
void ZQLiveViewController::setRemindViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::updateLocationOfToastView() {}
void ZQLiveViewController::showToastViewWithIsPicture(bool) {}
void ZQLiveViewController::closeSoundApplicationWillEnterForeground() {}
void ZQLiveViewController::closeSoundApplicationCallPhone() {}
void ZQLiveViewController::openSoundApplicationCallPhone() {}
void ZQLiveViewController::updateVoiceIntercomIconWithCellBean(const Cell &) {}
void ZQLiveViewController::reloadRotationAlarmOutView() {}
void ZQLiveViewController::reloadRotationPtzPresetView() {}
void ZQLiveViewController::reloadRotationVoiceIntercomView() {}
void ZQLiveViewController::reloadRotationImageSettingView() {}
void ZQLiveViewController::setFavoriteViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setPreSetViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setPTZViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::onPTZControlErrorNotification(const platform::Notification &) {}
void ZQLiveViewController::jumpToFileManager() {}
void ZQLiveViewController::setCloseVoiceDelegate() {}
void ZQLiveViewController::showAlertView(QWidget *) {}
