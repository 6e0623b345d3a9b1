// The tool-bar set's buttons, made on first use, their pictures for
// portrait and landscape and their states for the selected pane, and the
// speed selector.
#include "app/playback/screens/zq_record_button.h"

#include <initializer_list>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace {

using State = ZQControlState;

// Normal and disabled pictures from the bundle, selected and highlighted
// ones from the theme; "" leaves the state as it was.
struct RecordButtonLook {
  // The brace lists below fill these by position, so the order normal, selected, highlighted,
  // disabled must stay; names left off the end keep their defaults.
  const char *normal = "", *selected = "", *highlighted = "", *disabled = "";
};

// Only the first character of each name is looked at, so no pointer may be null. A skipped state
// keeps the picture of the previous look, so two looks that replace each other on one button have
// to name the same states, or a picture of the old look lingers.
void recordButtonApply(QPushButton *button, const RecordButtonLook &look) {
  if (*look.normal) zqRecordSetButtonImage(button, State::Normal, look.normal);
  if (*look.selected) zqRecordSetButtonImage(button, State::Selected, look.selected, true);
  if (*look.highlighted) zqRecordSetButtonImage(button, State::Highlighted, look.highlighted, true);
  if (*look.disabled) zqRecordSetButtonImage(button, State::Disabled, look.disabled);
}

// A function-local static is built on the first call, and handing it out by reference lets
// setAnalyticsHookForTesting replace it in place. One hook serves all sets in the process.
ZQrecordButton::AnalyticsHook &recordButtonAnalyticsHook() {
  static ZQrecordButton::AnalyticsHook hook;
  return hook;
}

// A hook that is set replaces the app's upload, it does not run beside it. The hook takes a
// std::string built from `eventId`, which therefore must not be null; button_ checks that before
// calling.
void recordButtonUpload(const char *eventId) {
  if (const ZQrecordButton::AnalyticsHook &hook = recordButtonAnalyticsHook())
    hook(eventId);
  else
    ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), eventId);
}

// Chooses between picture and title for the stream button. It asks for the language on each call,
// so a change of language shows at the next updateStreamStyleWithStreamType, not before.
bool recordButtonShowsStreamPicture() {
  return ZQPublicUtil::isEnglishLanguage() || ZQPublicUtil::isJantiLanguage();
}

}  // namespace

// The holder has no parent widget, so holder_ alone owns it and whatever still sits in it.
ZQrecordButton::ZQrecordButton(QObject *parent)
    : QObject(parent), holder_(std::make_unique<QWidget>()) {
  setObjectName("ZQrecordButton");
  holder_->setObjectName("ZQrecordButton.holder");
  // A child of a hidden parent stays invisible even after its own show(), and having a parent
  // keeps it from opening as a window of its own.
  holder_->hide();
}

// The buttons and labels no bar took go with the holder.
ZQrecordButton::~ZQrecordButton() = default;

// To be called while the bar still holds its controls. Once the bar has deleted them the slots
// read null, and the next getter makes a new button with its first look.
void ZQrecordButton::takeBackFrom(QWidget *bar) {
  if (!bar) return;
  // Reads the slots and not the getters, so a control nobody has asked for yet is not made here.
  // Only direct children of `bar` come back; one placed in a widget inside the bar has another
  // parent and is left there.
  for (QWidget *control : std::initializer_list<QWidget *>{
           streamButton_, screenButton_, cameraButton_, videoButton_, soundButton_, liveButton_,
           rememberButton_, sectionRecordButton_, speedSelectButton_, pauseButton_, searchButton_,
           alarmEventButton_, timeLabel_, dateLabel_})
    if (control && control->parentWidget() == bar) zq_live_layout::placeIn(control, holder_.get());
}

// Holds for all sets, those already made included, since the hook is looked up at each tap.
void ZQrecordButton::setAnalyticsHookForTesting(AnalyticsHook hook) {
  recordButtonAnalyticsHook() = std::move(hook);
}

// Makes the button if the slot is empty and returns it. The slot is a QPointer, so it empties by
// itself when a bar deletes the button; the next call then makes another, without the pictures,
// selection and enabled state of the old one.
QPushButton *ZQrecordButton::button_(QPointer<QPushButton> &slot, const char *name,
                                     void (ZQRecordBtnDelegate::*message)(), const char *eventId) {
  if (!slot) {
    slot = new zq_live_layout::ZQLiveStateButton(holder_.get());
    slot->setObjectName(name);
    // With `this` as the context the connection ends with the set, so a button that lives on in a
    // bar does not call a set that is gone. The lambda keeps the bare `eventId` pointer, so
    // callers must pass text that lasts, such as a literal.
    connect(slot.data(), &QPushButton::clicked, this, [this, message, eventId] {
      // The event goes out before the delegate acts, and also when there is no delegate.
      if (eventId) recordButtonUpload(eventId);
      // `delegate` is read at the tap, so it may be set, changed or cleared after the button was
      // made.
      if (delegate) (delegate->*message)();
    });
  }
  return slot;
}

QPushButton *ZQrecordButton::streamButton() {
  // Must be read before button_ fills the slot. Read afterwards it would be true on every call and
  // the first look would never be set.
  const bool made = streamButton_;
  QPushButton *b =
      button_(streamButton_, "streamButton", &ZQRecordBtnDelegate::onStreamButtonClick, nullptr);
  // Only a new button gets this look; setting it on each call would undo what
  // updateStreamStyleWithStreamType had put on.
  if (!made) {
    b->setFont(systemFontOfSize(14));
    // Black holds until updateStreamStyleWithStreamType sets colours for the orientation.
    zq_live_layout::setTitleColors(b, Qt::black, Qt::black, Qt::black);
    // Either a picture or a title, the same choice updateStreamStyleWithStreamType makes for a
    // portrait stream whose type is neither 1 nor 2.
    if (recordButtonShowsStreamPicture())
      zqRecordSetButtonImage(b, State::Normal, "image_quality_fluency_normal1");
    else
      b->setText(localizedText("流畅"));
  }
  return b;
}
// Starts without a picture; setImageForScreenBtnWithIsLandScreen gives it one. The null event id
// means a tap reaches the delegate only.
QPushButton *ZQrecordButton::screenButton() {
  return button_(screenButton_, "screenButton", &ZQRecordBtnDelegate::onScreenButtonClick, nullptr);
}
QPushButton *ZQrecordButton::cameraButton() {
  return button_(cameraButton_, "cameraButton", &ZQRecordBtnDelegate::onCameraButtonClick,
                 "um_jqview_palyback_capture");
}
QPushButton *ZQrecordButton::videoButton() {
  return button_(videoButton_, "videoButton", &ZQRecordBtnDelegate::onVideoButtonClick,
                 "um_jqview_palyback_video");
}
QPushButton *ZQrecordButton::soundButton() {
  return button_(soundButton_, "soundButton", &ZQRecordBtnDelegate::onSoundButtonClick,
                 "um_jqview_palyback_speaker");
}
QPushButton *ZQrecordButton::liveButton() {
  return button_(liveButton_, "liveButton", &ZQRecordBtnDelegate::onLiveButtonClick,
                 "um_jqview_palyback_jumpLive");
}
// One button with two faces, resume and close all. The event id is bound when the button is made,
// so a tap records the same event whichever face is showing.
QPushButton *ZQrecordButton::rememberButton() {
  return button_(rememberButton_, "rememberButton", &ZQRecordBtnDelegate::onRememberButtonClick,
                 "um_jqview_palyback_closeAll");
}
QPushButton *ZQrecordButton::sectionRecordButton() {
  return button_(sectionRecordButton_, "sectionRecordButton",
                 &ZQRecordBtnDelegate::onSectionRecordButtonClick, nullptr);
}
QPushButton *ZQrecordButton::speedSelectButton() {
  const bool made = speedSelectButton_;
  QPushButton *b =
      button_(speedSelectButton_, "speedSelectButton",
              &ZQRecordBtnDelegate::onSpeedSelectButtonClick, "um_jqview_palyback_playRate");
  // The landscape 1X picture, for the Normal state only; setImageForSpeedButtonWithCurrentSpeed
  // later replaces it and fills the other states.
  if (!made) zqRecordSetButtonImage(b, State::Normal, "multiple1_normal_land");
  return b;
}
QPushButton *ZQrecordButton::pauseButton() {
  return button_(pauseButton_, "pauseButton", &ZQRecordBtnDelegate::onPauseButtonClick,
                 "um_jqview_palyback_pause");
}
QPushButton *ZQrecordButton::searchButton() {
  const bool made = searchButton_;
  QPushButton *b = button_(searchButton_, "searchButton", &ZQRecordBtnDelegate::onSearchButtonClick,
                           "um_jqview_palyback_lookUpVideo");
  // Holds until setImageForSpeedButtonWith runs, which takes the picture away in portrait and
  // chooses between two in landscape.
  if (!made) zqRecordSetButtonImage(b, State::Normal, "time_select_normal1");
  return b;
}
QPushButton *ZQrecordButton::alarmEventButton() {
  const bool made = alarmEventButton_;
  QPushButton *b = button_(alarmEventButton_, "alarmEventButton",
                           &ZQRecordBtnDelegate::onAlarmEventButtonClick, nullptr);
  if (!made) {
    zqRecordSetButtonImage(b, State::Normal, "alarm_normal1");
    // Hidden in its own right, not just through the holder, so it stays hidden when a bar that
    // took it is shown. Nothing in this class shows it again; whoever wants it must call show().
    b->hide();
  }
  return b;
}

namespace {

// Callers give the horizontal alignment only, the vertical centring is added here. The text they
// give is a sample that stands until the label's user sets a real one.
QLabel *recordButtonLabel(QWidget *holder, const char *name, const char *text,
                          Qt::Alignment alignment) {
  auto *label = new QLabel(QString::fromUtf8(text), holder);
  label->setObjectName(name);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setFont(systemFontOfSize(14));
  zqSetRole(label, "listTextClear");
  return label;
}

}  // namespace

QLabel *ZQrecordButton::timeLabel() {
  // As with the buttons, a label deleted with its bar empties the slot, and the next call makes a
  // new one that shows the sample text again.
  if (!timeLabel_)
    timeLabel_ = recordButtonLabel(holder_.get(), "timeLabel", "10:15:13", Qt::AlignLeft);
  return timeLabel_;
}

QLabel *ZQrecordButton::dateLabel() {
  if (!dateLabel_)
    dateLabel_ = recordButtonLabel(holder_.get(), "dateLabel", "2044-04-04", Qt::AlignRight);
  return dateLabel_;
}

// Goes through the getters, so the three buttons are made if they are missing. Each test starts
// with `pane`, so a null pane unselects all three.
void ZQrecordButton::setButtonStatesWithSelectRecordCell(const Pane &pane) {
  videoButton()->setChecked(pane && pane->isRecording.load());
  // Sound shows as on only at a speed that keeps it: with isPlayAudio true, code 9 selects the
  // button, while 7 and 11 do not. The pane's own flag is left alone, so the selection returns
  // with the next call at 1X.
  soundButton()->setChecked(pane && pane->isPlayAudio.load() &&
                            zq_playback::zqPlaybackSpeedKeepsSound(pane->currentSpeed.load()));
  pauseButton()->setChecked(pane && pane->isPlaying());
}

void ZQrecordButton::setImageForSpeedButtonWith(const Pane &pane, bool isLandScreen) {
  // A pane without a channel shows 1X whatever it keeps.
  const bool bound = pane && pane->channelInfo;
  setImageForSpeedButtonWithCurrentSpeed(
      bound ? pane->currentSpeed.load() : zq_playback::kZQPlaybackSpeedNormal, isLandScreen);
  // The empty name goes straight to the setter and takes the picture away in portrait;
  // recordButtonApply would have skipped it. A bound pane at code 11 in landscape gets the 4X
  // picture and time_select_normal2, an unbound one the 1X picture and time_select_normal1.
  zqRecordSetButtonImage(searchButton(), State::Normal,
                         !isLandScreen ? ""
                         : bound       ? "time_select_normal2"
                                       : "time_select_normal1");
}

void ZQrecordButton::setImageForSpeedButtonWithCurrentSpeed(int32_t speed, bool isLandScreen) {
  QPushButton *b = speedSelectButton();
  // Null for a code the speed table does not hold, for instance 6 or 12, as the known codes run
  // from 7 to 11.
  const zq_playback::ZQPlaybackSpeed *known = zq_playback::zqPlaybackSpeedOf(speed);
  if (!known) {
    // The states are cleared one by one because recordButtonApply skips empty names and would
    // leave the pictures of the previous speed on the button.
    for (State s : {State::Normal, State::Selected, State::Highlighted, State::Disabled})
      zqRecordSetButtonImage(b, s, "");
    return;
  }
  // Named strings, since the look below holds bare pointers into them and uses `selected` twice,
  // for Selected and for Highlighted.
  const std::string normal = zq_playback::zqPlaybackSpeedPicture(*known, "normal", isLandScreen);
  const std::string selected =
      zq_playback::zqPlaybackSpeedPicture(*known, "selected", isLandScreen);
  const std::string disabled = zq_playback::zqPlaybackSpeedPicture(*known, "disable", isLandScreen);
  recordButtonApply(b, {normal.c_str(), selected.c_str(), selected.c_str(), disabled.c_str()});
}

// Sets pictures only; selection and enabled state come from the other calls. Both orientations of
// a button name the same states, so turning the screen replaces every picture that was set here.
void ZQrecordButton::setImageForButtonWithIsLandScreen(bool land) {
  recordButtonApply(
      videoButton(),
      land ? RecordButtonLook{"videotape_normal_land", "videotape_selected_land",
                              "videotape_selected_land"}
           : RecordButtonLook{"portrait_videotape_normal", "portrait_videotape_selected",
                              "portrait_videotape_selected"});
  // No disabled picture is named for the camera or video button, so this call leaves their
  // Disabled state alone.
  recordButtonApply(cameraButton(),
                    land
                        ? RecordButtonLook{"snapshot_normal_land", "snapshot_selected_land",
                                           "snapshot_selected_land"}
                        : RecordButtonLook{"portrait_snapshot_normal", "portrait_snapshot_selected",
                                           "portrait_snapshot_selected"});
  // Go by the branch and not by the prefix: portrait_volume_selected_land belongs to landscape.
  // The disabled picture is shared by both orientations.
  recordButtonApply(
      soundButton(),
      land ? RecordButtonLook{"volume_close_normal_land", "portrait_volume_selected_land",
                              "portrait_volume_selected_land", "portrait_speaker_close_disable"}
           : RecordButtonLook{"portrait_volume_close_normal", "portrait_volume_selected",
                              "portrait_volume_selected", "portrait_speaker_close_disable"});
  // The live button has no selected look, so its Selected state is passed over and only the
  // pressed picture differs from the normal one.
  recordButtonApply(liveButton(),
                    land ? RecordButtonLook{"live_view1_normal_land", "",
                                            "live_view1_selected_land", "live_view1_disable"}
                         : RecordButtonLook{"live_view1_normal", "", "live_view1_selected",
                                            "live_view1_disable"});
  recordButtonApply(
      sectionRecordButton(),
      land ? RecordButtonLook{"split_recording_normal_land", "split_recording_selected_land",
                              "split_recording_selected_land", "split_recording_disable_land"}
           : RecordButtonLook{"split_recording_normal", "split_recording_selected",
                              "split_recording_selected", "split_recording_disable"});
  // Changes the picture but not the visibility, so a hidden alarm button stays hidden.
  zqRecordSetButtonImage(alarmEventButton(), State::Normal,
                         land ? "alarm_normal2" : "alarm_normal1");
  // The same size in both orientations; the stream button's picture, title and colours come from
  // updateStreamStyleWithStreamType.
  streamButton()->setFont(systemFontOfSize(14));
}

void ZQrecordButton::updateStreamStyleWithStreamType(int32_t streamType, bool islandScreen) {
  QPushButton *b = streamButton();
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  // The colours are set even where a picture stands in for the title, so they are right once the
  // language calls for a title.
  zq_live_layout::setTitleColors(
      b, islandScreen ? QColor(Qt::white) : ZQKitStyle::colour(ZQKitPalette::kListText), theme,
      ZQKitStyle::colour(ZQKitPalette::kFaint));
  // Types 1 and 2 read as clear; any other value, 0 and 3 among them, reads as fluent.
  const bool clear = streamType == 1 || streamType == 2;
  if (recordButtonShowsStreamPicture()) {
    // Each branch clears what the other one sets, so after a change of language the button does
    // not carry a title and a picture together.
    b->setText({});
    const char *picture =
        clear ? (islandScreen ? "_high_definition_playback1" : "_high_definition_normal_playback1")
              : (islandScreen ? "image_quality_fluency1" : "image_quality_fluency_normal1");
    zqRecordSetButtonImage(b, State::Normal, picture);
  } else {
    zqRecordSetButtonImage(b, State::Normal, "");
    b->setText(localizedText(clear ? "清晰" : "流畅"));
  }
}

// Knows the states 4 and 1 only. Any other number, such as 2, leaves the pictures of the last
// known state in place.
void ZQrecordButton::setImageForScreenBtnWithIsLandScreen(bool isLandScreen,
                                                          uint64_t screenNumberState) {
  QPushButton *b = screenButton();
  if (screenNumberState == 4) {
    if (isLandScreen) {
      zqRecordSetButtonImage(b, State::Normal, "picture4_portrait_normal");
      zqRecordSetButtonImage(b, State::Selected, "picture4_portrait_selected", true);
    } else {
      zqRecordSetButtonImage(b, State::Normal, "portrait_picture4_normal");
      // In portrait the selected picture is the normal one, so selecting the button does not
      // change how it looks.
      zqRecordSetButtonImage(b, State::Selected, "portrait_picture4_normal");
    }
  } else if (screenNumberState == 1) {
    // Kept in a variable because portrait uses it for the Selected state as well.
    const char *normal = isLandScreen ? "picture1_portrait_normal" : "portrait_picture1_normal";
    zqRecordSetButtonImage(b, State::Normal, normal);
    zqRecordSetButtonImage(b, State::Selected,
                           isLandScreen ? "picture1_portrait_selected" : normal);
  }
}

void ZQrecordButton::setImageForRememberButtonIsLandScreen(bool isLandScreen, bool isRusume,
                                                           bool isEnable) {
  QPushButton *b = rememberButton();
  // Both faces name Normal and Highlighted and nothing else, so going from one to the other leaves
  // no picture of the old face behind.
  if (isRusume)
    recordButtonApply(b, isLandScreen ? RecordButtonLook{"resume_normal_1", "", "resume_selected_1"}
                                      : RecordButtonLook{"resume_normal", "", "resume_selected"});
  else
    recordButtonApply(b, isLandScreen
                             ? RecordButtonLook{"off_all_normal_land", "", "off_all_selected_1"}
                             : RecordButtonLook{"off_all_normal", "", "off_all_selected"});
  // The caller alone decides this; setEnableForButtonWithEnable does not touch the remember
  // button.
  b->setEnabled(isEnable);
}

void ZQrecordButton::setImageForPauseButtonWithIsLandScreen(bool isLandScreen, const Pane &pane) {
  QPushButton *b = pauseButton();
  // With no pane, a pane that is not enabled or a paused one, the button offers play. This branch
  // leaves the selection as it was.
  if (!pane || !pane->isEnable.load() || pane->isPause.load()) {
    recordButtonApply(
        b, isLandScreen
               ? RecordButtonLook{"play_normal_section_Land", "", "play_selected_section_Land",
                                  "play_disable_section_Land"}
               : RecordButtonLook{"play_normal", "", "play_selected", "play_disable"});
    return;
  }
  // setButtonStatesWithSelectRecordCell selects this button for a playing pane, but the pause look
  // names no Selected picture. Unselecting brings the normal pause picture up, so this call has to
  // come after that one.
  b->setChecked(false);
  recordButtonApply(
      b, isLandScreen
             ? RecordButtonLook{"pause_normal_section_Land", "", "pause_selected_section_Land",
                                "pause_disable_section_Land"}
             : RecordButtonLook{"pause_normal", "", "pause_selected", "pause_disable"});
}

void ZQrecordButton::setEnableForButtonWithEnable(const Pane &pane) {
  const bool enabled = pane && pane->isEnable.load();
  // Running implies enabled. A paused pane keeps snapshot and pause usable, so that it can be
  // resumed, while the five buttons in the loop go off.
  const bool running = enabled && !pane->isPause.load();
  cameraButton()->setEnabled(enabled);
  pauseButton()->setEnabled(enabled);
  // The screen, live, remember, search and alarm buttons are not in the list and keep the state
  // they have.
  for (QPushButton *b :
       {videoButton(), streamButton(), soundButton(), sectionRecordButton(), speedSelectButton()})
    b->setEnabled(running);
}

void ZQrecordButton::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  button->setProperty("borderWidth", 0);
  // Portrait writes a clear colour, and below a zero radius, instead of returning early, so a
  // button that comes back from landscape loses its disc.
  ZQButtonCategory::setBackgroundColor(
      button,
      portrait ? QColor(Qt::transparent)
               : ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha),
      ZQControlState::Normal);
  // A disc at the bars' 44-point size.
  zq_live_layout::setCornerRadius(button, portrait ? 0 : 22);
}

// ------------------------------------------------------------ speed selector

ZQCustomButton::ZQCustomButton(QWidget *parent) : zq_live_layout::ZQLiveStateButton(parent) {}

// Has no buttons until initData1 is called; updateButtonInfo and updateBtnStatusWithRecordingBean
// return at once before that.
ZQGraduationView::ZQGraduationView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQGraduationView");
}

// Addresses of the members, so initData1 can fill them through the array. Index i here must stand
// for row i of the speed table: the name, pictures and code of each button are taken by that
// index.
std::array<ZQCustomButton **, 5> ZQGraduationView::buttons_() {
  return {&speedQuarterBtn, &speedHalfBtn, &speedOneBtn, &speedTwoBtn, &speedFourBtn};
}

void ZQGraduationView::initData1() {
  // The five are made together, so one of them tells for all, and a second call changes nothing.
  if (speedOneBtn) return;
  // Made fastest first, as they stack.
  const auto &speeds = zq_playback::zqPlaybackSpeeds();
  const auto buttons = buttons_();
  // The test comes before the decrement, so with five speeds i runs 4, 3, 2, 1, 0 and the unsigned
  // index does not wrap. The table may not outgrow the five slots.
  for (size_t i = speeds.size(); i-- > 0;) {
    *buttons[i] = createButton();
    (*buttons[i])->setObjectName(speeds[i].button);
  }
  // Only after the loop, because the layout goes through all five buttons.
  updateButtonInfo();
}

ZQCustomButton *ZQGraduationView::createButton() {
  auto *button = new ZQCustomButton(this);
  // The code is read from the button at the tap and not captured here, since updateButton sets it
  // later.
  connect(button, &QPushButton::clicked, this, [this, button] { onClickSpeed(button); });
  return button;
}

void ZQGraduationView::updateButton(ZQCustomButton *button, const QRect &frame,
                                    const std::string &image, const std::string &selectImage,
                                    const QString & /*title*/, int32_t gradution, int32_t speed) {
  if (!button) return;
  // Stored on the button itself: onClickSpeed reads currentSpeed back from it when it is tapped.
  button->gradutionState = gradution;
  button->currentSpeed = speed;
  button->setGeometry(frame);
  zqRecordSetButtonImage(button, State::Normal, image);
  zqRecordSetButtonImage(button, State::Selected, selectImage, true);
}

// Works from the size and the screen modes of this moment, and the class does not call it on a
// resize, so the owner has to call it again when either changes.
void ZQGraduationView::updateButtonInfo() {
  if (!speedOneBtn) return;
  // Full screen takes the landscape layout even when the landscape flag is off.
  const bool land = zqVideoLandScreen() || zqVideoFullScreen();
  const double w = width(), h = height();
  zq_live_layout::setViewColor(
      this, land ? ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kLandBarAlpha)
                 : ZQKitStyle::colour(ZQKitPalette::kWhite));
  // A column of squares, 50 wide, smaller when five do not fit.
  double side = 50, top = (h - 250) / 2;
  if (top < 0) {
    side = h / 5;
    top = 0;
  }
  const auto &speeds = zq_playback::zqPlaybackSpeeds();
  const auto buttons = buttons_();
  for (size_t i = 0; i < speeds.size(); ++i) {
    const zq_playback::ZQPlaybackSpeed &speed = speeds[i];
    // Portrait gives each button a fifth of the width and the full height: at 390 by 50 the third
    // one starts at 156 and is 78 wide.
    const zq_live::ZQLiveRect frame =
        land ? zq_live::ZQLiveRect{(w - 50) / 2, top + i * side, side, side}
             : zq_live::ZQLiveRect{w * i / 5, 0, w / 5, h};
    // Landscape shares the speed button's own landscape pictures; portrait uses the separate pair
    // kept in the speed table.
    updateButton(
        *buttons[i], zq_live_layout::toRect(frame),
        land ? zq_playback::zqPlaybackSpeedPicture(speed, "normal", true) : speed.selectorNormal,
        land ? zq_playback::zqPlaybackSpeedPicture(speed, "selected", true)
             : speed.selectorSelected,
        {}, 0, speed.code);
  }
}

void ZQGraduationView::updateBtnStatusWithRecordingBean(const Pane &pane) {
  if (!speedOneBtn) return;
  const bool bound = pane && pane->channelInfo;
  // The type comes from the device list and not from the pane, so a device that is not listed
  // gives null here and counts as type 0 below.
  const auto device = bound ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                  pane->channelInfo->deviceId())
                            : nullptr;
  const int32_t dvrType = device ? device->DVRType() : 0;
  // The 0 only fills the gap; it is the test of `bound` below that keeps all buttons unselected
  // without a channel.
  const int32_t current = bound ? pane->currentSpeed.load() : 0;
  const auto &speeds = zq_playback::zqPlaybackSpeeds();
  const auto buttons = buttons_();
  for (size_t i = 0; i < speeds.size(); ++i) {
    ZQCustomButton *button = *buttons[i];
    // Enabled follows the device and selected follows the pane, each on its own, so a button can
    // be selected and disabled at once, as at code 8 for a device that is not in the list.
    button->setEnabled(zq_playback::zqPlaybackSpeedOffered(speeds[i], dvrType));
    button->setChecked(bound && speeds[i].code == current);
  }
}

// Does not select the tapped button; the selection changes when the owner calls
// updateBtnStatusWithRecordingBean.
void ZQGraduationView::onClickSpeed(ZQCustomButton *sender) {
  if (delegate && sender) delegate->onClickSpeed(sender->currentSpeed);
}
