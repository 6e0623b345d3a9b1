// Keeps the tools in step with the panes: which are enabled and selected,
// and which icon set the sound and talk buttons wear. The rules are
// app/live's (zq_live_screen_bar_state.h); this file reads the panes and
// puts the answers on the buttons.
#include <QGraphicsOpacityEffect>

#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_talk_manager.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bar_state.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live::ZQBarPicture;

zq_live::ZQBarSelection barStateSelection(ZQLiveViewController &screen) {
  const auto cell = screen.liveModel ? screen.liveModel->getSelectLiveCell() : nullptr;
  return zq_live::zqBarSelectionOf(cell, screen.checkHasLiveCell(), screen.playStyle,
                                   gIsFishEyeModel.load());
}

void barStateEnable(QWidget *view, bool enabled) {
  if (view) view->setEnabled(enabled);
}

// A button shows its selected pictures while it is checked.
void barStateSelect(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

void barStatePictures(QPushButton *button, const std::vector<ZQBarPicture> &pictures) {
  for (const ZQBarPicture &p : pictures) zqLiveSetButtonImage(button, p.state, p.name, p.theme);
}

void barStateAlpha(QWidget *view, double alpha) {
  if (!view) return;
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
}

bool barStateSameChannel(const ZQLiveViewController::Cell &a, const ZQLiveViewController::Cell &b) {
  return a && b && a->channelInfo && b->channelInfo && a->channelInfo->isSame(*b->channelInfo);
}

bool barStateImageLanguage() {
  return ZQPublicUtil::isEnglishLanguage() || ZQPublicUtil::isJantiLanguage();
}

}  // namespace

void ZQLiveViewController::updateStreamAndBottomBarStatus() {
  const zq_live::ZQBarSelection selection = barStateSelection(*this);
  const zq_live::ZQPaneToolsState tools = zq_live::zqPaneToolsState(selection);
  barStateEnable(cameraButton, tools.cameraEnabled);
  barStateEnable(videoButton, tools.videoEnabled);
  barStateEnable(ptzButton, tools.ptzEnabled);
  barStateEnable(collectionButton, tools.collectionEnabled);
  checkSoundButtonState();
  barStateEnable(alarmOutButton, tools.alarmOutEnabled);
  updateBarStatus();

  const zq_live::ZQStreamBarState stream = zq_live::zqStreamBarState(selection);
  QPushButton *choices[] = {streamButton1, streamButton2, streamButton3, streamButton4};
  for (int i = 0; i < 4; ++i) {
    barStateSelect(choices[i], false);
    barStateEnable(choices[i], stream.choiceEnabled[i]);
  }
  barStateEnable(streamButton, stream.streamButtonEnabled);
  barStateAlpha(streamButton, stream.streamButtonAlpha);
  if (stream.fixedDemoLook) {
    const zq_live::ZQStreamButtonLook look =
        zq_live::zqDemoCdnStreamButtonLook(barStateImageLanguage());
    zqLiveSetButtonImage(streamButton, ZQControlState::Normal, look.image);
    if (streamButton && !look.titleKey.empty())
      streamButton->setText(
          QString::fromStdString(platform::Localizer::localizedString(look.titleKey)));
    return;
  }
  if (stream.selected != zq_live::ZQStreamChoice::None)
    barStateSelect(choices[static_cast<int>(stream.selected) - 1], true);
  updateStreamButtonStyle();
}

void ZQLiveViewController::updateBarStatus() {
  const zq_live::ZQBarSelection selection = barStateSelection(*this);
  const zq_live::ZQBarStatus status = zq_live::zqBarStatus(selection);
  barStateEnable(imageSettingButton, status.imageSettingEnabled);
  barStateEnable(remoteConfigButton, status.remoteConfigEnabled);
  barStateSelect(videoButton, status.videoSelected);
  barStateSelect(soundButton, status.soundSelected);
  if (status.alarmOutForcedOff) barStateEnable(alarmOutButton, false);
  checkSoundButtonState();
  // The first refresh of the process clears the talk the last run left
  // stored, and leaves the talk button as it is this once.
  if (gVoiceStateFirstOpenDone.load())
    checkVoiceIntercomButtonState();
  else
    setVoiceStateWithFirstOpenView();
  updateVoiceIntercomIconWithCellBean(zqLiveTalkManager().selectLiveCell());
  updateVoiceIntercomIconWithCellBean(liveModel ? liveModel->getSelectLiveCell() : nullptr);
  barStateEnable(ptzButton, status.ptzEnabled);
  barStateSelect(ptzButton, status.ptzSelected);
  if (collectionView) collectionView->setScrollEnabled(status.scrollEnabled);
  startHideBottomTabBarTimer();
}

void ZQLiveViewController::updateStreamButtonStyle() {
  if (!streamButton) return;
  const auto checked = [](QPushButton *b) { return b && b->isChecked(); };
  const zq_live::ZQStreamChoice choice = checked(streamButton1) ? zq_live::ZQStreamChoice::High
                                         : checked(streamButton2)
                                             ? zq_live::ZQStreamChoice::Standard
                                             : zq_live::ZQStreamChoice::Fluent;
  const zq_live::ZQStreamButtonLook look = zq_live::zqStreamButtonLook(
      choice, gIsLandScreen.load() || gIsFullScreen.load(), barStateImageLanguage());
  zqLiveSetButtonImage(streamButton, ZQControlState::Normal, look.image);
  if (look.image.empty())
    streamButton->setText(
        QString::fromStdString(platform::Localizer::localizedString(look.titleKey)));
}

void ZQLiveViewController::checkSoundButtonState() {
  noSoundStateSoundImage();
  const Cell selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  std::vector<zq_live::ZQPaneSound> panes;
  if (liveModel)
    for (const Cell &cell : liveModel->getAllStuffCell())
      panes.push_back({cell->isPlayAudio.load(), barStateSameChannel(cell, selected)});
  const zq_live::ZQSoundButtonState state =
      zq_live::zqSoundButtonState(panes, selected && selected->channelInfo);
  barStateSelect(soundButton, state.selected);
  if (state.setsEnabled) barStateEnable(soundButton, state.enabled);
  if (state.icons == zq_live::ZQSoundIcons::Focus) focusStateSoundImage();
  if (state.icons == zq_live::ZQSoundIcons::Overall) overallSituationSoundImage();
}

void ZQLiveViewController::noSoundStateSoundImage() {
  barStatePictures(soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::NoSound, gIsLandScreen.load(),
                                            gIsFullScreen.load()));
}

void ZQLiveViewController::focusStateSoundImage() {
  barStatePictures(soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::Focus, gIsLandScreen.load(),
                                            gIsFullScreen.load()));
}

void ZQLiveViewController::overallSituationSoundImage() {
  barStatePictures(soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::Overall, gIsLandScreen.load(),
                                            gIsFullScreen.load()));
}

void ZQLiveViewController::checkVoiceIntercomButtonState() {
  auto &manager = zqLiveTalkManager();
  const Cell selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  std::vector<zq_live::ZQPaneTalk> panes;
  if (liveModel)
    for (const Cell &cell : liveModel->getAllStuffCell())
      panes.push_back({cell->isMicro.load(), barStateSameChannel(cell, selected)});
  const zq_live::ZQTalkButtonState state =
      zq_live::zqTalkButtonState(manager.hasOpenVoiceIntercome(), manager.isChannel(), panes);
  barStateSelect(voiceIntercomButton, state.selected);
  switch (state.icons) {
    case zq_live::ZQTalkIcons::None: break;
    case zq_live::ZQTalkIcons::Empty: emptyStateVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Focus: focusStateVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Overall: overallSituationVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Device: startDeviceIntercomImage(); break;
  }
}

void ZQLiveViewController::emptyStateVoiceIntercomImage() {
  barStatePictures(voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Empty,
                                           gIsLandScreen.load() || gIsFullScreen.load()));
}

void ZQLiveViewController::focusStateVoiceIntercomImage() {
  barStatePictures(voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Focus,
                                           gIsLandScreen.load() || gIsFullScreen.load()));
}

void ZQLiveViewController::overallSituationVoiceIntercomImage() {
  barStatePictures(voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Overall,
                                           gIsLandScreen.load() || gIsFullScreen.load()));
}

void ZQLiveViewController::startDeviceIntercomImage() {
  barStatePictures(voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Device,
                                           gIsLandScreen.load() || gIsFullScreen.load()));
}

void ZQLiveViewController::setVoiceStateWithFirstOpenView() {
  zq_live::zqClearStoredTalkFlags(ZQFavoritesDao::sharedInstance(),
                                  ZQFavoritesChannelDao::sharedInstance());
  gVoiceStateFirstOpenDone.store(true);
}

void ZQLiveViewController::updateVoiceIntercomStatus() {
  if (!voiceChannel || !liveModel) return;
  zq_live::zqApplyKeptVoice(liveModel->getAllStuffCell(), *voiceChannel);
}

void ZQLiveViewController::updateRemberButtonStatus() {
  if (!remenberButton || !liveModel) return;
  const zq_live::ZQRememberLook look = zq_live::zqRememberLook(
      liveModel->getStuffCellNum(), liveModel->favorites().tempFavoritesChannelNum(),
      gIsLandScreen.load());
  barStateSelect(remenberButton, look.selected);
  zqLiveSetButtonImage(remenberButton, ZQControlState::Normal, look.normal);
  zqLiveSetButtonImage(remenberButton, ZQControlState::Highlighted, look.highlighted, true);
}
