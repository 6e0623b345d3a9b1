// The recordings screen's tool-bar buttons without a screen: each tap
// reaches what its host does for it, the stream button refuses a pane it
// cannot change and a tap while a change runs, pause asks only of a playing
// pane, and remember empties the held panes or brings the remembered ones
// back, and with no model does nothing.
#include "app/playback/recordings/zq_recordings_tool_buttons_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/playback/screens/zq_recordings_model_fake.h"

namespace recordings_tool_buttons_panel_test {

using Model = recordings_view_test::RecordingModel;

// Writes down what the panel asks it, the one-screen switch, the pause, the
// page's play and the other panels' taps to do, in order.
struct Host : ZQRecordingsToolButtonsHost,
              ZQRecordingsOnePaneSwitch,
              ZQRecordingsPanePause,
              ZQRecordingsPlayingGate,
              ZQRecordingsPagePlay,
              ZQRecordingsNoticesStop,
              ZQRecordingsSpeedSelectorTap,
              ZQRecordingsSoundTap,
              ZQRecordingsSegmentsTap,
              ZQRecordingsPictureTaps,
              ZQRecordingsCalendarTap,
              ZQRecordingsRecordTypesTap {
  // Left null, it plays the part of a screen with no model.
  std::shared_ptr<Model> playback;
  Pane selected;
  bool changing = false;
  bool plays = false;
  // The order of entries matters as much as their presence, since the tests compare the whole
  // list.
  std::vector<std::string> did;

  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return playback; }
  Pane selectedPane() override { return selected; }
  // The live jump is the screen tests'.
  platform::ui::ViewController &screen() override { std::abort(); }
  bool streamChanging() override { return changing; }
  // Keeps the value as well as noting it, so streamChanging() then answers as a real host would
  // after the panel sets the flag.
  void setStreamChanging(bool c) override {
    changing = c;
    did.push_back(c ? "changing" : "changed");
  }
  void actionStreamButtonWithStreamType(int32_t type) override {
    did.push_back("stream " + std::to_string(type));
  }
  void switchOnePane(int64_t item) override { did.push_back("onePane " + std::to_string(item)); }
  // True only when the panel passes true, so a playing pane would still be refused if
  // onPauseButtonClick began to ask with false.
  bool selectRecordCellIsPlaying(bool allowPaused) override { return plays && allowPaused; }
  void deviceCommand(std::function<void()>, std::function<void()>) override {}
  // A pane other than the selected one is written as "pause?", which makes a wrong argument fail
  // the list comparison.
  void pausePlayingRecordCell(const Pane &pane) override {
    did.push_back(pane == selected ? "pause" : "pause?");
  }
  void closeSpeedSelector() override { did.push_back("closeSpeed"); }
  void stopObserving() override { did.push_back("stopObserving"); }
  void panesEmptied() override { did.push_back("emptied"); }
  void recordCurrentPageCell() override { did.push_back("startPage"); }
  void recordViewLeave() override {}
  void refresh() override { did.push_back("refresh"); }
  void onSpeedSelectButtonClick() override { did.push_back("speed"); }
  void onSoundButtonClick() override { did.push_back("sound"); }
  void onSectionRecordButtonClick() override { did.push_back("segments"); }
  void onCameraButtonClick() override { did.push_back("snapshot"); }
  void onVideoButtonClick() override { did.push_back("recording"); }
  void onSearchButtonClick() override { did.push_back("calendar"); }
  void onAlarmEventButtonClick() override { did.push_back("recordTypes"); }
};

class RecordingsToolButtonsPanel : public ::testing::Test {
 protected:
  // The presenter is set outside the fixture, so TearDown takes it away again and a later test
  // does not write into this one's record.
  void SetUp() override { setQMTKPresenter(toasts_); }
  void TearDown() override { setQMTKPresenter(nullptr); }

  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    // Keeps the text of warning toasts alone. Loading indicators and toasts of other kinds are
    // passed over, so the tests can compare the list exactly.
    for (const auto &call : toasts_->calls())
      if (call.what == "toast" && call.kind == static_cast<int>(QMTKToastKind::Warning))
        out.push_back(call.text);
    return out;
  }
  // A fresh panel over a fresh host, the model's pane 1 selected.
  Host &fresh() {
    auto owned = std::make_unique<Host>();
    // The reference is taken before the panel gets ownership. It stays good until the next
    // fresh(), which replaces panel_ and destroys the old host with it.
    Host &host = *owned;
    host.playback = std::make_shared<Model>();
    // Pane 1 rather than 0, so a tap that uses the selected index can be told from one that falls
    // back to 0.
    host.playback->selectRecordCellWithIndex(1);
    panel_ = std::make_unique<ZQRecordingsToolButtonsPanel>(std::move(owned));
    // Host implements the interfaces of both two-argument overloads, so an uncast call would be
    // ambiguous. Casting the first argument settles which one is meant.
    panel_->wire(static_cast<ZQRecordingsOnePaneSwitch &>(host), host);
    panel_->wire(host, host, host, host, host, host);
    panel_->wire(static_cast<ZQRecordingsPlayingGate &>(host), host);
    panel_->wire(static_cast<ZQRecordingsNoticesStop &>(host));
    return host;
  }

  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::unique_ptr<ZQRecordingsToolButtonsPanel> panel_;
};

TEST_F(RecordingsToolButtonsPanel, EachTapReachesWhatItsHostDoesForIt) {
  using Tap = void (ZQRecordingsToolButtonsPanel::*)();
  // These taps leave exactly one entry each. Stream, pause and remember depend on state and have
  // their own tests below, and the live tap is left out because screen() aborts.
  const struct {
    Tap tap;
    std::vector<std::string> did;
  } cases[] = {
      {&ZQRecordingsToolButtonsPanel::onScreenButtonClick, {"onePane 1"}},
      {&ZQRecordingsToolButtonsPanel::onSpeedSelectButtonClick, {"speed"}},
      {&ZQRecordingsToolButtonsPanel::onSoundButtonClick, {"sound"}},
      {&ZQRecordingsToolButtonsPanel::onSectionRecordButtonClick, {"segments"}},
      {&ZQRecordingsToolButtonsPanel::onCameraButtonClick, {"snapshot"}},
      {&ZQRecordingsToolButtonsPanel::onVideoButtonClick, {"recording"}},
      {&ZQRecordingsToolButtonsPanel::onSearchButtonClick, {"calendar"}},
      {&ZQRecordingsToolButtonsPanel::onAlarmEventButtonClick, {"recordTypes"}},
  };
  // A new host for each case, so its list holds what that one tap did and nothing from the case
  // before.
  for (const auto &c : cases) {
    Host &host = fresh();
    (panel_.get()->*c.tap)();
    EXPECT_EQ(host.did, c.did) << c.did.front();
  }
  // The date pill's search button is the same tap.
  Host &host = fresh();
  // Called through the base reference to show that the pill's delegate reaches the same override
  // as the tool bar's.
  static_cast<ZQChoseDateViewDelegate &>(*panel_).onSearchButtonClick();
  EXPECT_EQ(host.did, std::vector<std::string>{"calendar"});
}

TEST_F(RecordingsToolButtonsPanel, TheStreamButtonChangesOnlyAReadyPaneAndOneChangeAtATime) {
  // Each row gives the pane's state, then the warnings and calls expected. In the last row the
  // channel starts on type 3, so the next type is 1, and the flag is set before the page is asked:
  // "changing", then "stream 1".
  const struct {
    const char *name;
    bool bound, paused, changing;
    std::vector<std::string> warnings, did;
  } cases[] = {
      {"empty", false, false, false, {"请添加设备！"}, {}},
      {"paused", true, true, false, {"正在加载中，请稍后"}, {}},
      {"a change runs", true, false, true, {}, {}},
      {"ready", true, false, false, {}, {"changing", "stream 1"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The presenter is shared by the cases of one test, unlike the host, so its earlier toasts
    // have to be cleared by hand.
    toasts_->clear();
    Host &host = fresh();
    host.changing = c.changing;
    // The pane is fetched before bind(1, ...) fills it. The channelInfo read below relies on the
    // model filling this same pane object instead of putting a new one in its place.
    host.selected = host.playback->getSelectRecordCell();
    if (c.bound) {
      host.playback->bind(1, std::make_shared<ZQChannelInfoBean>());
      host.selected->channelInfo->previewInfoBean()->setRecordingStreamType(3);
    }
    host.selected->isPause = c.paused;
    panel_->onStreamButtonClick();
    EXPECT_EQ(warnings(), c.warnings);
    EXPECT_EQ(host.did, c.did);
  }
}

TEST_F(RecordingsToolButtonsPanel, PauseAsksOnlyOfAPlayingPaneAndClosesTheSpeedSelectorFirst) {
  // With the gate shut the list must be empty, which also proves that the speed selector is not
  // closed for a refused tap.
  for (const bool plays : {false, true}) {
    Host &host = fresh();
    host.plays = plays;
    host.selected = host.playback->getSelectRecordCell();
    panel_->onPauseButtonClick();
    const std::vector<std::string> expected =
        plays ? std::vector<std::string>{"closeSpeed", "pause"} : std::vector<std::string>{};
    EXPECT_EQ(host.did, expected) << plays;
  }
}

TEST_F(RecordingsToolButtonsPanel, RememberEmptiesHeldPanesOrBringsTheRememberedOnesBack) {
  {
    SCOPED_TRACE("held panes");
    Host &host = fresh();
    // Pane 2 is filled while pane 1 is selected, so the test shows that the choice to empty rests
    // on the filled count and not on the selected pane.
    host.playback->bind(2, std::make_shared<ZQChannelInfoBean>());
    panel_->onRememberButtonClick();
    EXPECT_EQ(host.playback->calls(), std::vector<std::string>{"clearCells"});
    EXPECT_EQ(host.playback->getStuffCellNum(), 0);
    // The selector closes first, then the host hears that the panes are empty, and the redraw
    // comes last.
    EXPECT_EQ(host.did, (std::vector<std::string>{"closeSpeed", "emptied", "refresh"}));
  }
  {
    SCOPED_TRACE("none held");
    Host &host = fresh();
    panel_->onRememberButtonClick();
    // The model's own record shows the history reloaded before the screen number is asked. The
    // selection is not in that list, so it is checked by its result: the index moves from 1 to 0.
    EXPECT_EQ(host.playback->calls(),
              (std::vector<std::string>{"reloadHistory", "favoritesScreenNumber"}));
    EXPECT_EQ(host.playback->getSelectIndex(), 0);
    EXPECT_EQ(host.did, (std::vector<std::string>{"closeSpeed", "startPage", "refresh"}));
  }
  {
    SCOPED_TRACE("no model");
    Host &host = fresh();
    host.playback.reset();
    panel_->onRememberButtonClick();
    // Neither "emptied" nor "refresh" follows: the tap ends at the missing model.
    EXPECT_EQ(host.did, std::vector<std::string>{"closeSpeed"});
  }
}

}  // namespace recordings_tool_buttons_panel_test
