/*
 * Drives the tool-bar set and the speed selector without a screen: a delegate writes down the
 * messages, an analytics hook collects the event ids, and panes built by hand supply the states.
 * Most tests walk a table and build a new set or selector for each row, so nothing set by one row
 * reaches the next. Pictures are checked by the name a button carries and by the pixels it shows.
 * The language and the two screen modes live outside the buttons, so a test sets them before it
 * makes or skins any.
 */
#include "app/playback/screens/zq_record_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/panes/screens/zq_live_button_images.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_recording_view_data_bean.h"

namespace {

using RecordButtonPane = ZQrecordButton::Pane;
using RecordButtonDevice = live_model_test::Device;

// Writes down every message it gets, by name.
struct RecordButtonTaps : ZQRecordBtnDelegate, ZQGraduationViewDelegate {
  // Kept in order of arrival, so a comparison with the whole vector also catches a message that is
  // doubled or out of order.
  std::vector<std::string> got;
  void onStreamButtonClick() override { got.push_back("onStreamButtonClick"); }
  void onScreenButtonClick() override { got.push_back("onScreenButtonClick"); }
  void onSoundButtonClick() override { got.push_back("onSoundButtonClick"); }
  void onVideoButtonClick() override { got.push_back("onVideoButtonClick"); }
  void onCameraButtonClick() override { got.push_back("onCameraButtonClick"); }
  void onRememberButtonClick() override { got.push_back("onRememberButtonClick"); }
  void onSpeedSelectButtonClick() override { got.push_back("onSpeedSelectButtonClick"); }
  void onPauseButtonClick() override { got.push_back("onPauseButtonClick"); }
  void onSectionRecordButtonClick() override { got.push_back("onSectionRecordButtonClick"); }
  void onLiveButtonClick() override { got.push_back("onLiveButtonClick"); }
  void onSearchButtonClick() override { got.push_back("onSearchButtonClick"); }
  void onAlarmEventButtonClick() override { got.push_back("onAlarmEventButtonClick"); }
  // The code becomes part of the entry, so a tap on the 1/4X button reads "onClickSpeed 7".
  void onClickSpeed(int32_t speed) override {
    got.push_back("onClickSpeed " + std::to_string(speed));
  }
};

// The screen's answer to whether a pane plays.
struct RecordButtonPlaying : ZQRecordDataBeanDelegate {
  bool playing = false;
  // Gives one answer for whichever pane asks, so a test sets `playing` before it calls the code
  // that asks.
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *) override { return playing; }
};

using RecordButtonGetter = QPushButton *(ZQrecordButton::*)();

// Adds to the base fixture a portrait start, an analytics hook that writes into events_, and
// builders for panes and the language.
class RecordButtonTest : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    // The base goes first, because the steps and helpers here build on what it sets up.
    live_model_test::LiveModelTest::SetUp();
    // Both modes are global, so each test starts from portrait whatever ran before it.
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    // The hook captures the fixture, so it must not outlast it; TearDown takes it away.
    ZQrecordButton::setAnalyticsHookForTesting(
        [this](const std::string &eventId) { events_.push_back(eventId); });
  }
  void TearDown() override {
    // A null pointer makes an empty function, which puts the app's own upload back.
    ZQrecordButton::setAnalyticsHookForTesting(nullptr);
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    // The base goes last, in the reverse order of SetUp.
    live_model_test::LiveModelTest::TearDown();
  }

  // A pane bound to a channel of `device` (none: a pane without channel).
  RecordButtonPane pane(const RecordButtonDevice &device, int32_t speed = 9) {
    auto p = std::make_shared<ZQRecordingViewDataBean>();
    // Without a device channelInfo stays null, which is what the set and the selector take for an
    // unbound pane.
    if (device) {
      p->channelInfo = channel(device->deviceId(), 1);
      p->cellStatus = 1;
    }
    // Set for an unbound pane too, so tests can show that its speed is ignored. The default 9 is
    // 1X.
    p->currentSpeed = speed;
    // The fixture holds the same object, so it lives through the test and its answer can be
    // changed after the pane is made.
    p->delegate = playing_;
    return p;
  }

  void setLanguage(const std::string &language) {
    // Stored as a list with one language. The stream button reads the language when it is made and
    // when its style is updated, so this has to come before either.
    store_.saveObject("AppleLanguages", platform::Value(platform::Value::Array{language}));
  }

  // Filled by the hook from SetUp; tests clear it between taps so that each tap is judged alone.
  std::vector<std::string> events_;
  std::shared_ptr<RecordButtonPlaying> playing_ = std::make_shared<RecordButtonPlaying>();
};

// The picture the button shows in `state`.
QImage recordButtonShown(QPushButton *b, ZQControlState state) {
  // Puts the button into exactly one of the states: for Normal it is enabled, unselected and not
  // pressed, and each other state changes one of these three.
  b->setEnabled(state != ZQControlState::Disabled);
  b->setChecked(state == ZQControlState::Selected);
  b->setDown(state == ZQControlState::Highlighted);
  const QImage shown = ZQButtonCategory::currentImage(b).toImage();
  // Leaves the button enabled, unselected and released, not as it was before, so a test should
  // read its own states before it calls this.
  b->setDown(false);
  b->setChecked(false);
  b->setEnabled(true);
  return shown;
}

// Each name a button carries is one the generator draws, and the button
// shows that drawing in that state.
void recordButtonExpectCarries(QPushButton *b, ZQControlState state, const std::string &name) {
  // The name is compared first, so a wrong picture is reported by name before any drawing is
  // compared.
  EXPECT_EQ(zqLiveButtonImage(b, state), name);
  // An empty name stands for no picture, so there is no drawing to look up.
  if (name.empty()) return;
  const auto &names = zqRecordBarPictureNames();
  // Guards against a misspelt name: the button would carry it, but the generator has no drawing
  // for it.
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " not drawn";
  const QPixmap drawn = zqRecordBarPicture(name, {44, 44});
  // A failed ASSERT leaves this helper only; the test that called it goes on with its next row.
  ASSERT_FALSE(drawn.isNull()) << name;
  // Measured in device-independent units, so the check also holds on a screen with a higher pixel
  // ratio.
  EXPECT_EQ(drawn.deviceIndependentSize().toSize(), QSize(44, 44)) << name;
  // Compares pixels at the generator's default size, which shows that the picture set for the
  // state is the one the button really displays in it.
  EXPECT_EQ(recordButtonShown(b, state), zqRecordBarPicture(name).toImage()) << name;
}

// ------------------------------------------------------------ taps

TEST_F(RecordButtonTest, EachTapRecordsItsEventAndReachesTheDelegateOnce) {
  // One row for each of the twelve buttons. A null event id means that the tap reaches the
  // delegate but records nothing.
  const struct {
    RecordButtonGetter button;
    const char *message, *eventId;
  } cases[] = {
      {&ZQrecordButton::streamButton, "onStreamButtonClick", nullptr},
      {&ZQrecordButton::screenButton, "onScreenButtonClick", nullptr},
      {&ZQrecordButton::soundButton, "onSoundButtonClick", "um_jqview_palyback_speaker"},
      {&ZQrecordButton::videoButton, "onVideoButtonClick", "um_jqview_palyback_video"},
      {&ZQrecordButton::cameraButton, "onCameraButtonClick", "um_jqview_palyback_capture"},
      {&ZQrecordButton::rememberButton, "onRememberButtonClick", "um_jqview_palyback_closeAll"},
      {&ZQrecordButton::speedSelectButton, "onSpeedSelectButtonClick",
       "um_jqview_palyback_playRate"},
      {&ZQrecordButton::pauseButton, "onPauseButtonClick", "um_jqview_palyback_pause"},
      {&ZQrecordButton::sectionRecordButton, "onSectionRecordButtonClick", nullptr},
      {&ZQrecordButton::liveButton, "onLiveButtonClick", "um_jqview_palyback_jumpLive"},
      {&ZQrecordButton::searchButton, "onSearchButtonClick", "um_jqview_palyback_lookUpVideo"},
      {&ZQrecordButton::alarmEventButton, "onAlarmEventButtonClick", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    // Built as a list, so one comparison covers both "this event exactly once" and "no event at
    // all".
    const std::vector<std::string> event =
        c.eventId ? std::vector<std::string>{c.eventId} : std::vector<std::string>{};
    events_.clear();
    ZQrecordButton set;
    RecordButtonTaps taps;
    set.delegate = &taps;
    QPushButton *b = (set.*c.button)();
    // click() emits the signal before it returns, so the results can be checked straight away.
    b->click();
    EXPECT_EQ(taps.got, std::vector<std::string>{c.message});
    EXPECT_EQ(events_, event);
    // Without a delegate only the event.
    set.delegate = nullptr;
    // The same button is tapped again after the delegate was cleared, which shows that the
    // delegate is read at the tap and not when the button is made.
    events_.clear();
    b->click();
    EXPECT_EQ(taps.got.size(), 1u);
    EXPECT_EQ(events_, event);
    // A disabled button sends nothing at all.
    set.delegate = &taps;
    events_.clear();
    // click() does nothing on a disabled button, so neither the hook nor the delegate may hear of
    // it.
    b->setEnabled(false);
    b->click();
    EXPECT_EQ(taps.got.size(), 1u);
    EXPECT_TRUE(events_.empty());
    // A tap leaves the selected state to the screen.
    b->setEnabled(true);
    // The third tap that goes through; the button would have been left selected by now if it
    // toggled itself.
    b->click();
    EXPECT_FALSE(b->isChecked());
  }
}

// The set is no widget; the buttons no bar took go with it, the ones a
// bar took stay with the bar.
TEST_F(RecordButtonTest, TheBarsKeepWhatTheyTook) {
  // Declared outside the inner block, so it outlives the set and can show what happens to a button
  // it took.
  QWidget bar;
  // These pointers turn null when their object is deleted, which is how the checks after the block
  // tell what went with the set.
  QPointer<QPushButton> taken, left;
  QPointer<QLabel> label;
  {
    ZQrecordButton set;
    taken = set.pauseButton();
    // Takes the button as a bar does, by becoming its parent.
    taken->setParent(&bar);
    left = set.liveButton();
    label = set.timeLabel();
    // Shown before a bar takes it, a button stays out of sight.
    left->show();
    // The hidden holder is its parent, so show() neither opens a window nor makes it visible.
    EXPECT_FALSE(left->isWindow());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(label->text(), "10:15:13");
    EXPECT_EQ(set.dateLabel()->text(), "2044-04-04");
    // isHidden() asks for the button's own hidden flag, so this holds because the button was
    // hidden itself and not because the holder is.
    EXPECT_TRUE(set.alarmEventButton()->isHidden());
  }
  // The taken button belongs to the bar now, while the other button and the label were still in
  // the holder and went with it.
  EXPECT_TRUE(taken);
  EXPECT_FALSE(left);
  EXPECT_FALSE(label);
  // A tap on a button whose set is gone goes nowhere.
  taken->click();
  EXPECT_TRUE(events_.empty());
}

// ------------------------------------------------------------ states

TEST_F(RecordButtonTest, SelectionFollowsThePane) {
  const RecordButtonDevice nvr = addDevice("nvr", 1);
  // The last three columns are the expected selections of video, sound and pause. The two sound
  // rows at codes 7 and 11 have sound on and still expect the sound button unselected, as only 1X
  // keeps it here.
  const struct {
    const char *name;
    bool bound, recording, sound;
    int32_t speed;
    bool playing;
    bool video, soundSelected, pause;
  } cases[] = {
      {"nothing on", true, false, false, 9, false, false, false, false},
      {"recording", true, true, false, 9, false, true, false, false},
      {"sound at 1X", true, false, true, 9, false, false, true, false},
      {"sound at 1/4X", true, false, true, 7, false, false, false, false},
      {"sound at 4X", true, false, true, 11, true, false, false, true},
      {"playing", true, false, false, 9, true, false, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ZQrecordButton set;
    const RecordButtonPane p = pane(nvr, c.speed);
    p->isRecording = c.recording;
    p->isPlayAudio = c.sound;
    // Set before the call below, because the pane asks for the answer while that call runs.
    playing_->playing = c.playing;
    set.setButtonStatesWithSelectRecordCell(p);
    EXPECT_EQ(set.videoButton()->isChecked(), c.video);
    EXPECT_EQ(set.soundButton()->isChecked(), c.soundSelected);
    EXPECT_EQ(set.pauseButton()->isChecked(), c.pause);
  }
  // No pane: nothing selected.
  ZQrecordButton set;
  // Selected beforehand, so finding them unselected shows the null pane did it and not the state
  // of a new button.
  for (RecordButtonGetter g :
       {&ZQrecordButton::videoButton, &ZQrecordButton::soundButton, &ZQrecordButton::pauseButton})
    (set.*g)()->setChecked(true);
  set.setButtonStatesWithSelectRecordCell(nullptr);
  for (RecordButtonGetter g :
       {&ZQrecordButton::videoButton, &ZQrecordButton::soundButton, &ZQrecordButton::pauseButton})
    EXPECT_FALSE((set.*g)()->isChecked());
}

TEST_F(RecordButtonTest, EnableFollowsThePane) {
  const RecordButtonDevice nvr = addDevice("nvr", 1);
  // Enabled whenever the pane is enabled, paused or not; despite the name they go off for a
  // missing pane or one that is not enabled.
  const RecordButtonGetter alwaysEnabled[] = {&ZQrecordButton::cameraButton,
                                              &ZQrecordButton::pauseButton};
  // These five need a pane that is enabled and not paused.
  const RecordButtonGetter running[] = {
      &ZQrecordButton::videoButton, &ZQrecordButton::streamButton, &ZQrecordButton::soundButton,
      &ZQrecordButton::sectionRecordButton, &ZQrecordButton::speedSelectButton};
  // The buttons setEnableForButtonWithEnable must leave alone.
  const RecordButtonGetter untouched[] = {
      &ZQrecordButton::screenButton, &ZQrecordButton::liveButton, &ZQrecordButton::rememberButton,
      &ZQrecordButton::searchButton, &ZQrecordButton::alarmEventButton};
  // `first` is the expected state of the snapshot and pause buttons, `rest` that of the five
  // running ones. Only the paused row sets them apart.
  const struct {
    const char *name;
    bool hasPane, enabled, paused;
    bool first, rest;
  } cases[] = {
      {"no pane", false, false, false, false, false},
      {"not enabled", true, false, false, false, false},
      {"not enabled, paused", true, false, true, false, false},
      {"paused", true, true, true, true, false},
      {"running", true, true, false, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Run from both starting values, because a button that was wrongly switched on or off would go
    // unseen if it happened to start that way.
    for (bool before : {false, true}) {
      ZQrecordButton set;
      for (RecordButtonGetter g : untouched) (set.*g)()->setEnabled(before);
      // Stays null for the row without a pane.
      RecordButtonPane p;
      if (c.hasPane) {
        p = pane(nvr);
        p->isEnable = c.enabled;
        p->isPause = c.paused;
      }
      set.setEnableForButtonWithEnable(p);
      for (RecordButtonGetter g : alwaysEnabled) EXPECT_EQ((set.*g)()->isEnabled(), c.first);
      for (RecordButtonGetter g : running) EXPECT_EQ((set.*g)()->isEnabled(), c.rest);
      for (RecordButtonGetter g : untouched) EXPECT_EQ((set.*g)()->isEnabled(), before);
    }
  }
}

// ------------------------------------------------------------ pictures

struct RecordButtonLookCase {
  // A row covers one button in one state: `skin` puts the look on for the given orientation, and
  // the two names are what the button must then carry.
  const char *name;
  // A std::function, because the skins are lambdas with different captures kept in one table.
  std::function<void(ZQrecordButton &, bool land)> skin;
  RecordButtonGetter button;
  ZQControlState state;
  const char *land, *portrait;
};

TEST_F(RecordButtonTest, PicturesPerStateAndOrientation) {
  // English makes the stream button carry pictures; in a language with titles the stream rows
  // would find an empty name.
  setLanguage("en");
  const RecordButtonDevice nvr = addDevice("nvr", 1);
  const auto looks = [](ZQrecordButton &set, bool land) {
    set.setImageForButtonWithIsLandScreen(land);
  };
  // Returns a skin bound to a number of panes. The capture is by value because the returned lambda
  // outlives this call; the builders below do the same.
  const auto screen = [](uint64_t panes) {
    return [panes](ZQrecordButton &set, bool land) {
      set.setImageForScreenBtnWithIsLandScreen(land, panes);
    };
  };
  const auto remember = [](bool resume) {
    return [resume](ZQrecordButton &set, bool land) {
      set.setImageForRememberButtonIsLandScreen(land, resume, true);
    };
  };
  // The pane is made when the skin runs, so each orientation gets a new one; `this` is captured
  // for the fixture's pane().
  const auto pause = [this, nvr](bool enabled, bool paused) {
    return [this, nvr, enabled, paused](ZQrecordButton &set, bool land) {
      const RecordButtonPane p = pane(nvr);
      p->isEnable = enabled;
      p->isPause = paused;
      set.setImageForPauseButtonWithIsLandScreen(land, p);
    };
  };
  const auto speed = [](int32_t code) {
    return [code](ZQrecordButton &set, bool land) {
      set.setImageForSpeedButtonWithCurrentSpeed(code, land);
    };
  };
  const auto stream = [](int32_t type) {
    return
        [type](ZQrecordButton &set, bool land) { set.updateStreamStyleWithStreamType(type, land); };
  };
  using B = ZQrecordButton;
  // Where a look names no picture for a state there is no row, for example Selected on the live
  // button. The stream rows for types 1 and 2 expect the same picture, as both count as clear.
  const RecordButtonLookCase cases[] = {
      {"video", looks, &B::videoButton, ZQControlState::Normal, "videotape_normal_land",
       "portrait_videotape_normal"},
      {"video", looks, &B::videoButton, ZQControlState::Selected, "videotape_selected_land",
       "portrait_videotape_selected"},
      {"video", looks, &B::videoButton, ZQControlState::Highlighted, "videotape_selected_land",
       "portrait_videotape_selected"},
      {"camera", looks, &B::cameraButton, ZQControlState::Normal, "snapshot_normal_land",
       "portrait_snapshot_normal"},
      {"camera", looks, &B::cameraButton, ZQControlState::Selected, "snapshot_selected_land",
       "portrait_snapshot_selected"},
      {"camera", looks, &B::cameraButton, ZQControlState::Highlighted, "snapshot_selected_land",
       "portrait_snapshot_selected"},
      {"sound", looks, &B::soundButton, ZQControlState::Normal, "volume_close_normal_land",
       "portrait_volume_close_normal"},
      {"sound", looks, &B::soundButton, ZQControlState::Selected, "portrait_volume_selected_land",
       "portrait_volume_selected"},
      {"sound", looks, &B::soundButton, ZQControlState::Highlighted,
       "portrait_volume_selected_land", "portrait_volume_selected"},
      {"sound", looks, &B::soundButton, ZQControlState::Disabled, "portrait_speaker_close_disable",
       "portrait_speaker_close_disable"},
      {"live", looks, &B::liveButton, ZQControlState::Normal, "live_view1_normal_land",
       "live_view1_normal"},
      {"live", looks, &B::liveButton, ZQControlState::Highlighted, "live_view1_selected_land",
       "live_view1_selected"},
      {"live", looks, &B::liveButton, ZQControlState::Disabled, "live_view1_disable",
       "live_view1_disable"},
      {"segment", looks, &B::sectionRecordButton, ZQControlState::Normal,
       "split_recording_normal_land", "split_recording_normal"},
      {"segment", looks, &B::sectionRecordButton, ZQControlState::Selected,
       "split_recording_selected_land", "split_recording_selected"},
      {"segment", looks, &B::sectionRecordButton, ZQControlState::Highlighted,
       "split_recording_selected_land", "split_recording_selected"},
      {"segment", looks, &B::sectionRecordButton, ZQControlState::Disabled,
       "split_recording_disable_land", "split_recording_disable"},
      {"alarm event", looks, &B::alarmEventButton, ZQControlState::Normal, "alarm_normal2",
       "alarm_normal1"},
      {"four panes", screen(4), &B::screenButton, ZQControlState::Normal,
       "picture4_portrait_normal", "portrait_picture4_normal"},
      {"four panes", screen(4), &B::screenButton, ZQControlState::Selected,
       "picture4_portrait_selected", "portrait_picture4_normal"},
      {"one pane", screen(1), &B::screenButton, ZQControlState::Normal, "picture1_portrait_normal",
       "portrait_picture1_normal"},
      {"one pane", screen(1), &B::screenButton, ZQControlState::Selected,
       "picture1_portrait_selected", "portrait_picture1_normal"},
      {"resume", remember(true), &B::rememberButton, ZQControlState::Normal, "resume_normal_1",
       "resume_normal"},
      {"resume", remember(true), &B::rememberButton, ZQControlState::Highlighted,
       "resume_selected_1", "resume_selected"},
      {"close all", remember(false), &B::rememberButton, ZQControlState::Normal,
       "off_all_normal_land", "off_all_normal"},
      {"close all", remember(false), &B::rememberButton, ZQControlState::Highlighted,
       "off_all_selected_1", "off_all_selected"},
      {"paused", pause(true, true), &B::pauseButton, ZQControlState::Normal,
       "play_normal_section_Land", "play_normal"},
      {"paused", pause(true, true), &B::pauseButton, ZQControlState::Highlighted,
       "play_selected_section_Land", "play_selected"},
      {"paused", pause(true, true), &B::pauseButton, ZQControlState::Disabled,
       "play_disable_section_Land", "play_disable"},
      {"not enabled", pause(false, false), &B::pauseButton, ZQControlState::Normal,
       "play_normal_section_Land", "play_normal"},
      {"running", pause(true, false), &B::pauseButton, ZQControlState::Normal,
       "pause_normal_section_Land", "pause_normal"},
      {"running", pause(true, false), &B::pauseButton, ZQControlState::Highlighted,
       "pause_selected_section_Land", "pause_selected"},
      {"running", pause(true, false), &B::pauseButton, ZQControlState::Disabled,
       "pause_disable_section_Land", "pause_disable"},
      {"1/4X", speed(7), &B::speedSelectButton, ZQControlState::Normal, "multiple_4_normal_land",
       "multiple_4_normal"},
      {"1/4X", speed(7), &B::speedSelectButton, ZQControlState::Selected,
       "multiple_4_selected_land", "multiple_4_selected"},
      {"1/4X", speed(7), &B::speedSelectButton, ZQControlState::Disabled, "multiple_4_disable_land",
       "multiple_4_disable"},
      {"1/2X", speed(8), &B::speedSelectButton, ZQControlState::Normal, "multiple_2_normal_land",
       "multiple_2_normal"},
      {"1/2X", speed(8), &B::speedSelectButton, ZQControlState::Highlighted,
       "multiple_2_selected_land", "multiple_2_selected"},
      {"1X", speed(9), &B::speedSelectButton, ZQControlState::Normal, "multiple1_normal_land",
       "multiple1_normal"},
      {"1X", speed(9), &B::speedSelectButton, ZQControlState::Disabled, "multiple1_disable_land",
       "multiple1_disable"},
      {"2X", speed(10), &B::speedSelectButton, ZQControlState::Normal, "multiple2_normal_land",
       "multiple2_normal"},
      {"2X", speed(10), &B::speedSelectButton, ZQControlState::Selected, "multiple2_selected_land",
       "multiple2_selected"},
      {"4X", speed(11), &B::speedSelectButton, ZQControlState::Normal, "multiple4_normal_land",
       "multiple4_normal"},
      {"4X", speed(11), &B::speedSelectButton, ZQControlState::Disabled, "multiple4_disable_land",
       "multiple4_disable"},
      {"clear stream", stream(1), &B::streamButton, ZQControlState::Normal,
       "_high_definition_playback1", "_high_definition_normal_playback1"},
      {"clear stream", stream(2), &B::streamButton, ZQControlState::Normal,
       "_high_definition_playback1", "_high_definition_normal_playback1"},
      {"fluent stream", stream(3), &B::streamButton, ZQControlState::Normal,
       "image_quality_fluency1", "image_quality_fluency_normal1"},
  };
  for (const RecordButtonLookCase &c : cases) {
    for (bool land : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (land ? " landscape" : " portrait"));
      // A new set for each orientation, so the picture must come from this one skin call and
      // cannot be left over from the other orientation.
      ZQrecordButton set;
      c.skin(set, land);
      recordButtonExpectCarries((set.*c.button)(), c.state, land ? c.land : c.portrait);
    }
  }
}

// What the set shows before it is skinned.
TEST_F(RecordButtonTest, FirstLooks) {
  // The stream button shows its picture in both of these languages and carries no title.
  for (const char *language : {"en", "zh-Hans-CN"}) {
    setLanguage(language);
    ZQrecordButton set;
    // The landscape 1X picture, even though the fixture starts in portrait: the first look does
    // not ask for the orientation.
    recordButtonExpectCarries(set.speedSelectButton(), ZQControlState::Normal,
                              "multiple1_normal_land");
    recordButtonExpectCarries(set.searchButton(), ZQControlState::Normal, "time_select_normal1");
    recordButtonExpectCarries(set.alarmEventButton(), ZQControlState::Normal, "alarm_normal1");
    recordButtonExpectCarries(set.streamButton(), ZQControlState::Normal,
                              "image_quality_fluency_normal1");
    EXPECT_TRUE(set.streamButton()->text().isEmpty());
    // These eight carry no picture until one of the set's image calls gives them one.
    for (RecordButtonGetter g :
         {&ZQrecordButton::screenButton, &ZQrecordButton::cameraButton,
          &ZQrecordButton::videoButton, &ZQrecordButton::soundButton, &ZQrecordButton::liveButton,
          &ZQrecordButton::rememberButton, &ZQrecordButton::sectionRecordButton,
          &ZQrecordButton::pauseButton})
      EXPECT_EQ(zqLiveButtonImage((set.*g)(), ZQControlState::Normal), "")
          << (set.*g)()->objectName().toStdString();
  }
  // Other languages read the stream's title.
  setLanguage("ja");
  // Made after the language was changed, since the stream button decides on picture or title when
  // it is first asked for.
  ZQrecordButton set;
  EXPECT_EQ(zqLiveButtonImage(set.streamButton(), ZQControlState::Normal), "");
  EXPECT_EQ(set.streamButton()->text(), QString::fromUtf8("流畅"));
}

TEST_F(RecordButtonTest, StreamTitlesInOtherLanguages) {
  setLanguage("ja");
  // Types 1 and 2 are the clear ones; 3 and 0 show that anything else falls back to the fluent
  // title.
  const std::pair<int32_t, const char *> titles[] = {
      {1, "清晰"}, {2, "清晰"}, {3, "流畅"}, {0, "流畅"}};
  for (const auto &[type, title] : titles) {
    ZQrecordButton set;
    // Landscape here, but the title depends on the type alone; the orientation changes only its
    // colour.
    set.updateStreamStyleWithStreamType(type, true);
    EXPECT_EQ(set.streamButton()->text(), QString::fromUtf8(title)) << type;
    // A title rules out a picture, so the Normal state must carry none.
    EXPECT_EQ(zqLiveButtonImage(set.streamButton(), ZQControlState::Normal), "") << type;
  }
}

// A code outside the speed table clears all four of the speed button's
// pictures; a pane-count state other than 1 and 4 changes nothing.
TEST_F(RecordButtonTest, CodesTheLooksDoNotKnow) {
  // The two codes just outside the table, whose codes run from 7 to 11.
  for (int32_t code : {6, 12}) {
    ZQrecordButton set;
    // A known speed first, so there are pictures for the unknown code to clear; on a new button
    // part of the check would pass by itself.
    set.setImageForSpeedButtonWithCurrentSpeed(9, false);
    set.setImageForSpeedButtonWithCurrentSpeed(code, false);
    for (ZQControlState s : {ZQControlState::Normal, ZQControlState::Selected,
                             ZQControlState::Highlighted, ZQControlState::Disabled})
      EXPECT_EQ(zqLiveButtonImage(set.speedSelectButton(), s), "") << code;
    // Beyond the names, the button must have nothing left to show.
    EXPECT_TRUE(ZQButtonCategory::currentImage(set.speedSelectButton()).isNull());
  }
  ZQrecordButton set;
  // State 4 first and then 2, which the set does not know, so the four-pane pictures must still be
  // there.
  set.setImageForScreenBtnWithIsLandScreen(true, 4);
  set.setImageForScreenBtnWithIsLandScreen(true, 2);
  EXPECT_EQ(zqLiveButtonImage(set.screenButton(), ZQControlState::Normal),
            "picture4_portrait_normal");
  EXPECT_EQ(zqLiveButtonImage(set.screenButton(), ZQControlState::Selected),
            "picture4_portrait_selected");
}

// A pane without a channel shows 1X whatever it keeps; the search button
// shows whether a channel is there in landscape only.
TEST_F(RecordButtonTest, SpeedButtonFollowsThePane) {
  const RecordButtonDevice nvr = addDevice("nvr", 1);
  // Every pane keeps code 11, so the bound rows show 4X and the unbound ones 1X. An empty search
  // name is expected in portrait whether or not there is a channel.
  const struct {
    bool bound, land;
    const char *speed, *search;
  } cases[] = {
      {true, false, "multiple4_normal", ""},
      {true, true, "multiple4_normal_land", "time_select_normal2"},
      {false, false, "multiple1_normal", ""},
      {false, true, "multiple1_normal_land", "time_select_normal1"},
  };
  for (const auto &c : cases) {
    ZQrecordButton set;
    set.setImageForSpeedButtonWith(pane(c.bound ? nvr : nullptr, 11), c.land);
    EXPECT_EQ(zqLiveButtonImage(set.speedSelectButton(), ZQControlState::Normal), c.speed);
    EXPECT_EQ(zqLiveButtonImage(set.searchButton(), ZQControlState::Normal), c.search);
  }
}

TEST_F(RecordButtonTest, RememberButtonEnable) {
  // Both values are tried because a new button is enabled anyway, so `true` alone would prove
  // nothing.
  for (bool enable : {false, true}) {
    ZQrecordButton set;
    set.setImageForRememberButtonIsLandScreen(false, true, enable);
    EXPECT_EQ(set.rememberButton()->isEnabled(), enable);
  }
}

// ------------------------------------------------------------ speed selector

std::vector<ZQCustomButton *> recordSelectorButtons(ZQGraduationView &v) {
  // Slowest first, so index i stands for code 7 + i, which the tests below count on. The pointers
  // are null until initData1 has run.
  return {v.speedQuarterBtn, v.speedHalfBtn, v.speedOneBtn, v.speedTwoBtn, v.speedFourBtn};
}

// Portrait: a white strip of five across the frame. Landscape and full
// screen: a dark column of 50-point squares, smaller when five do not fit.
TEST_F(RecordButtonTest, SelectorLayoutAndPictures) {
  // Pairs of normal and selected names, in the order of the buttons from 1/4X to 4X.
  const char *portrait[][2] = {{"-4multiple_normal", "-4multiple_selected"},
                               {"-2multiple_normal", "-2multiple_selected"},
                               {"1multiple_normal_1", "1multiple_selected_1"},
                               {"2multiple_normal", "2multiple_selected"},
                               {"4multiple_normal", "4multiple_selected"}};
  const char *land[][2] = {{"multiple_4_normal_land", "multiple_4_selected_land"},
                           {"multiple_2_normal_land", "multiple_2_selected_land"},
                           {"multiple1_normal_land", "multiple1_selected_land"},
                           {"multiple2_normal_land", "multiple2_selected_land"},
                           {"multiple4_normal_land", "multiple4_selected_land"}};
  // Button i is expected at `first` moved by i times `step`. Height 200 gives squares of 200 / 5 =
  // 40 from the top; 300 leaves (300 - 250) / 2 = 25 above squares of 50; 250 fits exactly. The
  // last row sets only the full-screen flag and still expects the column.
  const struct {
    const char *name;
    bool landFlag, fullFlag;
    QSize size;
    QRect first;
    QPoint step;
  } cases[] = {
      {"portrait", false, false, {390, 50}, {0, 0, 78, 50}, {78, 0}},
      {"landscape 200 high", true, false, {120, 200}, {35, 0, 40, 40}, {0, 40}},
      {"landscape 300 high", true, false, {120, 300}, {35, 25, 50, 50}, {0, 50}},
      {"full screen 250 high", false, true, {60, 250}, {5, 0, 50, 50}, {0, 50}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The modes and the size come before initData1, which lays the buttons out at once from both.
    zqSetVideoLandScreen(c.landFlag);
    zqSetVideoFullScreen(c.fullFlag);
    ZQGraduationView v;
    v.resize(c.size);
    v.initData1();
    const bool dark = c.landFlag || c.fullFlag;
    // An alpha of 230 out of 255 leaves the dark column about nine tenths opaque.
    EXPECT_EQ(zq_live_layout::viewColor(&v), dark ? QColor(0, 0, 0, 230) : QColor("#FFFFFF"));
    const auto buttons = recordSelectorButtons(v);
    for (int i = 0; i < 5; ++i) {
      ZQCustomButton *b = buttons[i];
      EXPECT_EQ(b->parentWidget(), &v);
      EXPECT_EQ(b->currentSpeed, 7 + i);
      // Reads the same member through its Qt property, so the property declaration is checked too.
      EXPECT_EQ(b->property("currentSpeed").toInt(), 7 + i);
      EXPECT_EQ(b->gradutionState, 0);
      EXPECT_TRUE(b->text().isEmpty());
      // In portrait, for example, the third button sits at 2 * 78 = 156.
      EXPECT_EQ(b->geometry(), c.first.translated(c.step * i)) << i;
      recordButtonExpectCarries(b, ZQControlState::Normal, (dark ? land : portrait)[i][0]);
      recordButtonExpectCarries(b, ZQControlState::Selected, (dark ? land : portrait)[i][1]);
    }
  }
}

TEST_F(RecordButtonTest, SelectorShowsThePanesSpeed) {
  const RecordButtonDevice ipc = addDevice("ipc", 0), nvr = addDevice("nvr", 1),
                           vms = addDevice("vms", 2);
  // Given type 1, the same value the listed recorder gets, so its disabled slow speeds show that
  // the type is looked up in the list and not taken from this object.
  auto stranger = std::make_shared<ZQDeviceInfoBean>();  // in no device list
  stranger->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  stranger->cloudDeviceInfo()->serialNumber = "stranger";
  stranger->setDVRType(1);
  // `slowEnabled` is about the 1/4X and 1/2X buttons. The row for the unlisted device expects 1/2X
  // to be selected although it is disabled, because the two states are worked out separately.
  const struct {
    const char *name;
    RecordButtonDevice device;
    bool bound;
    int32_t speed;
    bool slowEnabled;
    int selected;  // index of the selected button, -1 none
  } cases[] = {
      {"recorder at 1X", nvr, true, 9, true, 2},
      {"recorder at 1/4X", nvr, true, 7, true, 0},
      {"platform at 4X", vms, true, 11, true, 4},
      {"camera at 2X", ipc, true, 10, false, 3},
      {"device not in the list", stranger, true, 8, false, 1},
      {"code 12", nvr, true, 12, true, -1},
      {"no channel", nullptr, false, 9, false, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ZQGraduationView v;
    v.resize(390, 50);
    v.initData1();
    // All are selected first, so the update has to clear the others as well as set the right one.
    for (ZQCustomButton *b : recordSelectorButtons(v)) b->setChecked(true);
    v.updateBtnStatusWithRecordingBean(pane(c.device, c.speed));
    const auto buttons = recordSelectorButtons(v);
    for (int i = 0; i < 5; ++i) {
      // Indexes 2 to 4 are 1X, 2X and 4X, which are offered on every device here; only the two
      // slow ones depend on its type.
      EXPECT_EQ(buttons[i]->isEnabled(), i >= 2 || c.slowEnabled) << i;
      // An expected index of -1 matches no button, so that row demands that none is selected.
      EXPECT_EQ(buttons[i]->isChecked(), i == c.selected) << i;
    }
  }
  // No pane at all: as a pane without a channel.
  ZQGraduationView v;
  // No size is given because only the states are read; the frames do not matter here.
  v.initData1();
  v.updateBtnStatusWithRecordingBean(nullptr);
  for (ZQCustomButton *b : recordSelectorButtons(v)) {
    EXPECT_FALSE(b->isChecked());
    // Codes from 9 up are 1X and faster. Without a pane the type counts as 0, so the slow speeds
    // are off.
    EXPECT_EQ(b->isEnabled(), b->currentSpeed >= 9);
  }
}

TEST_F(RecordButtonTest, SelectorTapsReportTheirCode) {
  ZQGraduationView v;
  v.resize(390, 50);
  v.initData1();
  RecordButtonTaps taps;
  // The delegate is set after this round, so the list compared below must hold the taps of the
  // second round only.
  for (ZQCustomButton *b : recordSelectorButtons(v)) b->click();  // no delegate: nothing
  v.delegate = &taps;
  for (ZQCustomButton *b : recordSelectorButtons(v)) b->click();
  EXPECT_EQ(taps.got,
            (std::vector<std::string>{"onClickSpeed 7", "onClickSpeed 8", "onClickSpeed 9",
                                      "onClickSpeed 10", "onClickSpeed 11"}));
  // The selector leaves its selection to the owner; a disabled speed sends
  // nothing.
  for (ZQCustomButton *b : recordSelectorButtons(v)) EXPECT_FALSE(b->isChecked());
  taps.got.clear();
  // The slowest button stands for any of them, since a disabled button does not emit its click.
  v.speedQuarterBtn->setEnabled(false);
  v.speedQuarterBtn->click();
  EXPECT_TRUE(taps.got.empty());
  // The hook from SetUp was in place for every tap, so this shows that the selector records no
  // analytics event itself.
  EXPECT_TRUE(events_.empty());
}

}  // namespace
