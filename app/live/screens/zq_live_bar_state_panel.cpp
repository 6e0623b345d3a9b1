// Keeps the tools in step with the panes: which are enabled and selected,
// and which icon set the sound and talk buttons wear. The rules are
// app/live's (zq_live_screen_bar_state.h); this file reads the panes and
// puts the answers on the buttons.
#include "app/live/screens/zq_live_bar_state_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QGraphicsOpacityEffect>

#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bar_state.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live::ZQBarPicture;

// A null view is skipped, so callers pass buttons on without checking them.
void barStateEnable(QWidget *view, bool enabled) {
  if (view) view->setEnabled(enabled);
}

// A button shows its selected pictures while it is checked.
void barStateSelect(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

// Sets one picture per entry, each for its own control state and theme. States that are not in the
// list keep the picture they had.
void barStatePictures(QPushButton *button, const std::vector<ZQBarPicture> &pictures) {
  for (const ZQBarPicture &p : pictures) zqLiveSetButtonImage(button, p.state, p.name, p.theme);
}

// The effect is made on the first call and reused after that. If the view carries an effect of
// another kind, the cast gives null and setGraphicsEffect replaces it, deleting the old one.
void barStateAlpha(QWidget *view, double alpha) {
  if (!view) return;
  auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view);
    view->setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha);
}

// Compares channels and not cells, so two panes showing the same channel both match. A null cell
// or channel matches nothing, which makes every pane differ when none is selected.
bool barStateSameChannel(const ZQLiveBarStatePanel::Cell &a, const ZQLiveBarStatePanel::Cell &b) {
  return a && b && a->channelInfo && b->channelInfo && a->channelInfo->isSame(*b->channelInfo);
}

bool barStateImageLanguage() {
  return ZQPublicUtil::isEnglishLanguage() || ZQPublicUtil::isJantiLanguage();
}

// Portrait full screen counts as well as landscape. The stream and talk buttons use this joined
// answer, while the sound pictures take the two flags separately.
bool barStateTallIcons(const zq_live::ZQLiveScreenState &state) {
  return state.landscape() || state.fullScreen();
}

}  // namespace

ZQLiveBarStatePanel::ZQLiveBarStatePanel(std::unique_ptr<Host> host,
                                         zq_live::ZQLiveScreenState &state,
                                         const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {
  // Each kind of change runs the smallest refresh that covers it. PaneFocus includes all that
  // PaneTools does, because updateStreamAndBottomBarStatus calls updateBarStatus. PaneOrder
  // touches the remember button alone.
  observing_ = state_.observe([this](zq_live::ZQLiveStateChange change) {
    switch (change) {
      case zq_live::ZQLiveStateChange::PaneTools: updateBarStatus(); break;
      case zq_live::ZQLiveStateChange::PaneFocus: updateStreamAndBottomBarStatus(); break;
      case zq_live::ZQLiveStateChange::PaneOrder: updateRemberButtonStatus(); break;
      default: break;
    }
  });
}

// The observer captured this panel, so it has to be withdrawn before the panel goes.
ZQLiveBarStatePanel::~ZQLiveBarStatePanel() { state_.unobserve(observing_); }

// Worked out anew on every call, so the rules see the panes as they are now. Without a model or a
// selected pane the cell is passed on as null.
zq_live::ZQBarSelection ZQLiveBarStatePanel::selection_() {
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  return zq_live::zqBarSelectionOf(cell, links_.page->checkHasLiveCell(),
                                   static_cast<int32_t>(state_.playStyle()), state_.fishEye());
}

// The full refresh after the focus moves to another pane: tools first, then the shared status,
// then the stream choices. The stream button's look comes last because it is read from the choices
// checked just before.
void ZQLiveBarStatePanel::updateStreamAndBottomBarStatus() {
  const ZQLiveScreenViews &v = *links_.views;
  const zq_live::ZQBarSelection selection = selection_();
  const zq_live::ZQPaneToolsState tools = zq_live::zqPaneToolsState(selection);
  barStateEnable(v.cameraButton, tools.cameraEnabled);
  barStateEnable(v.videoButton, tools.videoEnabled);
  barStateEnable(v.ptzButton, tools.ptzEnabled);
  barStateEnable(v.collectionButton, tools.collectionEnabled);
  checkSoundButtonState();
  // Must stay ahead of updateBarStatus, which may force this button off; set afterwards, it would
  // be enabled again. updateBarStatus also has the last word on the PTZ button set above.
  barStateEnable(v.alarmOutButton, tools.alarmOutEnabled);
  updateBarStatus();

  const zq_live::ZQStreamBarState stream = zq_live::zqStreamBarState(selection);
  // The order is tied to the values of ZQStreamChoice: a choice of value n checks entry n - 1, so
  // value 2 checks streamButton2, which updateStreamButtonStyle reads as Standard.
  QPushButton *const streamOptions[] = {v.streamButton1, v.streamButton2, v.streamButton3,
                                        v.streamButton4};
  // All four are cleared first, so the single selection below leaves no earlier choice checked.
  for (int i = 0; i < 4; ++i) {
    barStateSelect(streamOptions[i], false);
    barStateEnable(streamOptions[i], stream.choiceEnabled[i]);
  }
  barStateEnable(v.streamButton, stream.streamButtonEnabled);
  barStateAlpha(v.streamButton, stream.streamButtonAlpha);
  // Returns early with no choice checked, since updateStreamButtonStyle would replace this fixed
  // look with the one for Fluent.
  if (stream.fixedDemoLook) {
    const zq_live::ZQStreamButtonLook look =
        zq_live::zqDemoCdnStreamButtonLook(barStateImageLanguage());
    zqLiveSetButtonImage(v.streamButton, ZQControlState::Normal, look.image);
    if (v.streamButton && !look.titleKey.empty())
      v.streamButton->setText(
          QString::fromStdString(platform::Localizer::localizedString(look.titleKey)));
    return;
  }
  // None has no button and must not reach the index, which is the value minus one. The choices
  // then stay unchecked.
  if (stream.selected != zq_live::ZQStreamChoice::None)
    barStateSelect(streamOptions[static_cast<int>(stream.selected) - 1], true);
  updateStreamButtonStyle();
}

// The part of the refresh that follows a pane's state and not only the focus. It gathers the
// selection itself, so it can run alone on PaneTools.
void ZQLiveBarStatePanel::updateBarStatus() {
  const ZQLiveScreenViews &v = *links_.views;
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const zq_live::ZQBarStatus status = zq_live::zqBarStatus(selection_());
  barStateEnable(v.imageSettingButton, status.imageSettingEnabled);
  barStateEnable(v.remoteConfigButton, status.remoteConfigEnabled);
  barStateSelect(v.videoButton, status.videoSelected);
  barStateSelect(v.soundButton, status.soundSelected);
  // Works one way only: when nothing is forced, the button keeps the state the last focus refresh
  // gave it.
  if (status.alarmOutForcedOff) barStateEnable(v.alarmOutButton, false);
  // Sets the sound button's checked state again from all panes, so this answer stands over
  // soundSelected above.
  checkSoundButtonState();
  // The first refresh of the process clears the talk the last run left
  // stored, and leaves the talk button as it is this once.
  if (gVoiceStateFirstOpenDone.load())
    checkVoiceIntercomButtonState();
  else
    setVoiceStateWithFirstOpenView();
  // The talk manager's cell and the model's selected cell may be different panes, so the icon is
  // refreshed for both, the selected one last.
  links_.grid->updateVoiceIntercomIconWithCellBean(zqLiveTalkManager().selectLiveCell());
  links_.grid->updateVoiceIntercomIconWithCellBean(model ? model->getSelectLiveCell() : nullptr);
  barStateEnable(v.ptzButton, status.ptzEnabled);
  barStateSelect(v.ptzButton, status.ptzSelected);
  if (v.collectionView) v.collectionView->setScrollEnabled(status.scrollEnabled);
  // Every refresh ends by starting the hide timer, whichever change caused it.
  links_.bars->startHideBottomTabBarTimer();
}

// Takes the choice from the checked buttons and not from the model, so it must run after they are
// set. Only the first two are tested: button 3, button 4 or none checked all give Fluent.
void ZQLiveBarStatePanel::updateStreamButtonStyle() {
  const ZQLiveScreenViews &v = *links_.views;
  if (!v.streamButton) return;
  const auto checked = [](QPushButton *button) { return button && button->isChecked(); };
  const zq_live::ZQStreamChoice choice = checked(v.streamButton1) ? zq_live::ZQStreamChoice::High
                                         : checked(v.streamButton2)
                                             ? zq_live::ZQStreamChoice::Standard
                                             : zq_live::ZQStreamChoice::Fluent;
  const zq_live::ZQStreamButtonLook look =
      zq_live::zqStreamButtonLook(choice, barStateTallIcons(state_), barStateImageLanguage());
  zqLiveSetButtonImage(v.streamButton, ZQControlState::Normal, look.image);
  // The title is set only when the look has no picture to show.
  if (look.image.empty())
    v.streamButton->setText(
        QString::fromStdString(platform::Localizer::localizedString(look.titleKey)));
}

// Puts the no-sound pictures on first and replaces them only if the rule answers Focus or Overall,
// so any other answer needs no branch of its own.
void ZQLiveBarStatePanel::checkSoundButtonState() {
  noSoundStateSoundImage();
  QPushButton *sound = links_.views->soundButton;
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const Cell selected = model ? model->getSelectLiveCell() : nullptr;
  // One entry per filled pane: whether it plays sound and whether it shows the selected channel.
  // With three panes, the second selected and playing, the list is {false, false}, {true, true},
  // {false, false}. Without a model it stays empty.
  std::vector<zq_live::ZQPaneSound> panes;
  if (model)
    for (const Cell &cell : model->getAllStuffCell())
      panes.push_back({cell->isPlayAudio.load(), barStateSameChannel(cell, selected)});
  const zq_live::ZQSoundButtonState state =
      zq_live::zqSoundButtonState(panes, selected && selected->channelInfo);
  barStateSelect(sound, state.selected);
  // When the rule does not decide on enabling, the button keeps its present state.
  if (state.setsEnabled) barStateEnable(sound, state.enabled);
  if (state.icons == zq_live::ZQSoundIcons::Focus) focusStateSoundImage();
  if (state.icons == zq_live::ZQSoundIcons::Overall) overallSituationSoundImage();
}

// The pictures are chosen for the orientation at the time of the call, so a turned screen shows
// the old ones until the next refresh.
void ZQLiveBarStatePanel::noSoundStateSoundImage() {
  barStatePictures(links_.views->soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::NoSound, state_.landscape(),
                                            state_.fullScreen()));
}

void ZQLiveBarStatePanel::focusStateSoundImage() {
  barStatePictures(links_.views->soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::Focus, state_.landscape(),
                                            state_.fullScreen()));
}

void ZQLiveBarStatePanel::overallSituationSoundImage() {
  barStatePictures(links_.views->soundButton,
                   zq_live::zqSoundPictures(zq_live::ZQSoundIcons::Overall, state_.landscape(),
                                            state_.fullScreen()));
}

// Weighs the talk manager's open session against the talk flags of the panes. Unlike the sound
// button there is no reset first, so the answer None leaves the pictures as they were.
void ZQLiveBarStatePanel::checkVoiceIntercomButtonState() {
  auto &manager = zqLiveTalkManager();
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const Cell selected = model ? model->getSelectLiveCell() : nullptr;
  std::vector<zq_live::ZQPaneTalk> panes;
  if (model)
    for (const Cell &cell : model->getAllStuffCell())
      panes.push_back({cell->isMicro.load(), barStateSameChannel(cell, selected)});
  const zq_live::ZQTalkButtonState state =
      zq_live::zqTalkButtonState(manager.hasOpenVoiceIntercome(), manager.isChannel(), panes);
  barStateSelect(links_.views->voiceIntercomButton, state.selected);
  switch (state.icons) {
    case zq_live::ZQTalkIcons::None: break;
    case zq_live::ZQTalkIcons::Empty: emptyStateVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Focus: focusStateVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Overall: overallSituationVoiceIntercomImage(); break;
    case zq_live::ZQTalkIcons::Device: startDeviceIntercomImage(); break;
  }
}

void ZQLiveBarStatePanel::emptyStateVoiceIntercomImage() {
  barStatePictures(links_.views->voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Empty, barStateTallIcons(state_)));
}

void ZQLiveBarStatePanel::focusStateVoiceIntercomImage() {
  barStatePictures(links_.views->voiceIntercomButton,
                   zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Focus, barStateTallIcons(state_)));
}

void ZQLiveBarStatePanel::overallSituationVoiceIntercomImage() {
  barStatePictures(
      links_.views->voiceIntercomButton,
      zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Overall, barStateTallIcons(state_)));
}

void ZQLiveBarStatePanel::startDeviceIntercomImage() {
  barStatePictures(
      links_.views->voiceIntercomButton,
      zq_live::zqTalkPictures(zq_live::ZQTalkIcons::Device, barStateTallIcons(state_)));
}

// Clears the talk flags in both stores and then sets the process-wide flag, so later refreshes go
// to checkVoiceIntercomButtonState instead.
void ZQLiveBarStatePanel::setVoiceStateWithFirstOpenView() {
  zq_live::zqClearStoredTalkFlags(ZQFavoritesDao::sharedInstance(),
                                  ZQFavoritesChannelDao::sharedInstance());
  gVoiceStateFirstOpenDone.store(true);
}

// Carries the voice channel that was kept over to the filled panes. Without a kept channel or a
// model nothing changes, and no button is refreshed here.
void ZQLiveBarStatePanel::updateVoiceIntercomStatus() {
  const std::shared_ptr<ZQChannelInfoBean> voiceChannel = links_.entries->keptVoiceChannel();
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  if (!voiceChannel || !model) return;
  zq_live::zqApplyKeptVoice(model->getAllStuffCell(), *voiceChannel);
}

// Compares the number of filled panes with the number of channels in the temporary favourites to
// choose the look. The observer runs it on PaneOrder alone, so the other refreshes leave this
// button as it is.
void ZQLiveBarStatePanel::updateRemberButtonStatus() {
  QPushButton *remember = links_.views->remenberButton;
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  if (!remember || !model) return;
  const zq_live::ZQRememberLook look = zq_live::zqRememberLook(
      model->getStuffCellNum(), model->favorites().tempFavoritesChannelNum(), state_.landscape());
  barStateSelect(remember, look.selected);
  zqLiveSetButtonImage(remember, ZQControlState::Normal, look.normal);
  zqLiveSetButtonImage(remember, ZQControlState::Highlighted, look.highlighted, true);
}
