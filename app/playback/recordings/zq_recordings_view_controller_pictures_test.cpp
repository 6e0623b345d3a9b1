// The recordings screen's snapshot burst, local recording and remember
// button, offscreen: the burst over the test model (its completion driven by
// hand) and over the real model with the real engine (JPEGs read back
// by ffprobe, the gaps on the test clock); recordings written by the
// engine's own MP4 writer and read back by ffprobe; the remembered panes
// through the model's saved set, in scratch favourites tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/files/zq_media_test_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "app/playback/zq_record_manager.h"
#include "app/playback/zq_record_manager_saved_test_support.h"
#include "app/playback/zq_record_manager_search_test_support.h"
#include "app/playback/zq_record_player_capture.h"
#include "app/playback/zq_record_player_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/side_menu_container.h"

namespace {

namespace fs = std::filesystem;
using recordings_view_test::Channel;
using recordings_view_test::Channels;
using recordings_view_test::Model;
using recordings_view_test::RecordingsViewTest;
using zq_playback::ZQRecordManager;
using Pane = ZQRecordingsViewController::Pane;
using Panes = ZQRecordingsViewController::Panes;
using media_test::savedFiles;
using media_test::saveFolder;

std::string picText(const char *key) { return platform::Localizer::localizedString(key); }

// Returns bare comma-separated values. entries is placed in the command as it stands, so a caller
// can add further ffprobe options after the entry names, as the frame count below does.
std::string picProbe(const std::string &path, const std::string &entries) {
  std::string out =
      codec_test::Run("ffprobe -v error -show_entries " + entries + " -of csv=p=0 '" + path + "'");
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Runs a test over one of two models: the test model, which records captures for the test to
// finish by hand, or a real ZQRecordManager with faked searches when useStandIn_ is set.
class RecordingsPicturesTest : public RecordingsViewTest {
 protected:
  void SetUp() override {
    RecordingsViewTest::SetUp();
    toasts_->clear();
    // The temporary favourites are static and outlive a screen, so they are cleared before and
    // after each test.
    ZQRecordManager::clearRecordTempFavorites();
    // The key-frame request of an "SDK2" recording reaches no device.
    zq_playback::ZQRecordCaptureCalls calls = zq_playback::ZQRecordCaptureCalls::facades();
    // The other capture calls stay the real ones. Answering true here lets a recording go on as if
    // the key frame had been asked for.
    calls.forceIFrameSDK2 = [](const auto &, const auto &) { return true; };
    zq_playback::setRecordCaptureCallsForTests(calls);
  }
  void TearDown() override {
    // Background work may still post results to the main queue, so the main queue is run until the
    // global one is empty, for at most 30 seconds, before the screen goes.
    platform::mainQueue()->runUntil([] { return platform::DispatchQueue::global()->count() == 0; },
                                    30);
    if (standIn_) standIn_->waitUntilQueuesAreIdle();
    // A test may have put a file in the folder's place.
    if (!fs::is_directory(saveFolder())) fs::remove(saveFolder());
    RecordingsViewTest::TearDown();
    // Let go after the base has torn the screen down, and after the wait above for the manager's
    // own queues.
    standIn_.reset();
    zq_playback::setRecordCaptureCallsForTests(std::nullopt);
    ZQChannelInfoManger::sharedInstance().channelInfoList().removeAllObjects();
    ZQRecordManager::clearRecordTempFavorites();
  }
  // Read when a screen is made, so useStandIn_ must be set before showing() or makeScreen(). A new
  // manager is created each time, and standIn_ then points to the latest.
  Model makeModel() override {
    if (!useStandIn_) return RecordingsViewTest::makeModel();
    standIn_ = ZQRecordManager::create();
    standIn_->setChecker(query_);
    return standIn_;
  }

  // The screen with pane 0 of the model holding a channel, selected and
  // showing its picture (both covers down).
  ZQRecordingsViewController &showing(QSize size = {390, 844}) {
    ZQRecordingsViewController &s = makeScreen(size);
    const Channel c = lanChannels(1).front();
    pane0()->channelInfo = c;
    pane0()->cellStatus = 1;
    s.playbackModel->selectRecordCellWithIndex(0);
    // The cells are rebuilt after the pane gets its channel and the selection; uncover() then
    // works on the selected cell, so this order must be kept.
    s.views.collectionView()->reloadData();
    uncover();
    return s;
  }
  Pane pane0() { return screen_->playbackModel->getRecordCellList().front(); }
  // A shown cover makes the buttons treat the pane as still loading, so both are taken down by
  // hand here, as no real picture arrives to do it.
  void uncover() {
    screen_->selectedCell_()->coverView->hide();
    screen_->selectedCell_()->coverView3->hide();
  }
  ZQToastView *toast() { return screen_->views.toastView(); }
  // The screen's view inside a side menu, whose swipe a burst switches off.
  platform::ui::SideMenuContainer *inSideMenu() {
    auto *menu = new platform::ui::SideMenuContainer(window_.get());
    screen_->setParent(menu);
    return menu;
  }
  // The black cover stands just above the toast among the screen's views.
  bool coverAboveToast() {
    // Qt keeps sibling widgets in children() from bottom to top, so a following index means
    // directly above.
    const QObjectList &views = screen_->children();
    const auto at = [&](QObject *o) { return views.indexOf(o); };
    return at(screen_->views.blackView()) == at(toast()) + 1;
  }
  // The kinds of the HUD calls in the order they were made; text toasts are left out.
  std::vector<int> hudStates() const {
    std::vector<int> out;
    for (const auto &call : toasts_->calls())
      if (call.what == "hud") out.push_back(call.kind);
    return out;
  }

  bool useStandIn_ = false;
  std::shared_ptr<ZQRecordManager> standIn_;
  codec_test::TempDir dir_;
  // The model's saved pane set in scratch tables, its searches answered
  // by a fake.
  record_manager_saved_test::ScratchFavorites favorites_;
  std::shared_ptr<record_manager_search_test::FakeRecordQuery> query_ =
      std::make_shared<record_manager_search_test::FakeRecordQuery>();
};

// ---------------------------------------------------------------- snapshot

TEST_F(RecordingsPicturesTest, TheCameraAsksForABurstOfTheSelectedPaneAndShowsItsResult) {
  // Five pictures are asked for in the settings, yet the model is called once: the screen hands
  // over one burst and leaves the counting to the model.
  store_.writeCaptureNum(5);
  struct Case {
    int32_t result;
    const std::vector<std::string> toasts;
    int shutters;
    double toastAlpha;
  };
  // Result 1 gives a shutter sound and the picture toast, with no text toast. Result 0 gives the
  // failure text, no sound and a picture toast that stays invisible.
  const Case cases[] = {{1, {}, 1, 1}, {0, {picText("截屏失败")}, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.result);
    ZQRecordingsViewController &s = showing();
    platform::ui::SideMenuContainer *menu = inSideMenu();
    pane0()->isPause = true;  // a paused pane may be taken
    s.toolButtons.onCameraButtonClick();
    ASSERT_EQ(model_->captures.size(), 1u);
    const auto &asked = model_->captures.front();
    EXPECT_EQ(asked.pane, pane0());
    // The model is given the screen's own snapshot buffer and its size, not a copy.
    EXPECT_EQ(asked.buffer, s.pictures.snapDisplayData);
    EXPECT_EQ(asked.bytes, ZQAppStorage::kSnapBufferBytes);
    EXPECT_TRUE(asked.bowl().empty());  // no bowl on the pane's view
    // Until the completion is called the black cover stays up and the side menu's swipe is off.
    // Both must be undone for success and failure alike.
    EXPECT_FALSE(s.views.blackView()->isHidden());
    EXPECT_TRUE(coverAboveToast());
    EXPECT_FALSE(menu->panGestureEnabled());
    // The test model does not finish by itself, so the test can look at the state during the burst
    // before it ends it here.
    asked.done(c.result);
    EXPECT_TRUE(menu->panGestureEnabled());
    EXPECT_TRUE(s.views.blackView()->isHidden());
    EXPECT_EQ(s.pictures.shutterSoundsPlayed_, c.shutters);
    EXPECT_EQ(toastTexts(), c.toasts);
    EXPECT_EQ(toast()->alpha(), c.toastAlpha);
    if (c.result == 1) {
      EXPECT_TRUE(toast()->isPicture);
      EXPECT_EQ(toast()->toastLabel->text().toStdString(), picText("图片已保存"));
    }
    // Restarts the fixture so the next case gets clean counters, toasts and files. s and menu
    // refer to the screen that is torn down here and must not be used after it.
    TearDown();
    SetUp();
  }
}

// The two buttons share the refusals for an empty and a loading pane and differ on a paused one:
// the camera takes its standing picture, while recording is refused with the loading text.
TEST_F(RecordingsPicturesTest, TheCameraAndTheRecordButtonRefuseAPaneThatDoesNotPlay) {
  struct Case {
    const char *what;
    bool bound, covered, paused;
    std::vector<std::string> camera, record;  // the toasts of each
    size_t bursts;
  };
  const std::string none = picText("请添加设备！"), loading = picText("正在加载中，请稍后");
  const Case cases[] = {
      {"an empty pane", false, false, false, {none}, {none}, 0},
      {"a loading pane", true, true, false, {loading}, {loading}, 0},
      {"a paused pane", true, false, true, {}, {loading}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQRecordingsViewController &s = showing();
    // showing() has bound pane 0 already, so the empty case takes the channel and status away
    // again.
    if (!c.bound) {
      pane0()->channelInfo = nullptr;
      pane0()->cellStatus = 0;
    }
    if (c.covered) s.selectedCell_()->coverView->show();
    pane0()->isPause = c.paused;
    s.toolButtons.onCameraButtonClick();
    EXPECT_EQ(toastTexts(), c.camera);
    EXPECT_EQ(model_->captures.size(), c.bursts);
    // Cleared between the two clicks, so each list of toasts belongs to one button.
    toasts_->clear();
    s.toolButtons.onVideoButtonClick();
    EXPECT_EQ(toastTexts(), c.record);
    EXPECT_FALSE(pane0()->isRecording.load());
    TearDown();
    SetUp();
  }
}

TEST_F(RecordingsPicturesTest, ABurstOfThreeOverTheEngineIgnoresASecondClick) {
  // Must come before showing(), which makes the model.
  useStandIn_ = true;
  store_.writeCaptureNum(3);
  ZQRecordingsViewController &s = showing();
  const auto picture = media_test::testPicture(dir_, 480, 270);
  ASSERT_FALSE(picture.empty());
  {
    // The planes and the size are written together under the pane's lock. The block ends before
    // the camera click, so the lock is free again when the burst starts.
    std::lock_guard<std::mutex> hold(pane0()->lock);
    // The picture lies in one buffer: 129600 bytes of Y, then U and V of 32400 bytes each, so U
    // starts at 129600 and V at 162000.
    std::memcpy(pane0()->pucDataY(), picture.data(), 480 * 270);
    std::memcpy(pane0()->pucDataU(), picture.data() + 480 * 270, 480 * 270 / 4);
    std::memcpy(pane0()->pucDataV(), picture.data() + 480 * 270 * 5 / 4, 480 * 270 / 4);
    pane0()->picWith = 480;
    pane0()->picHeight = 270;
  }
  s.toolButtons.onCameraButtonClick();
  // After file k the manager still has 3 - k pictures to take: 2, then 1. The clicks in between
  // must not set the count back to 3.
  for (size_t k = 1; k <= 3; ++k) {
    ASSERT_TRUE(
        platform::mainQueue()->runUntil([&] { return savedFiles(".jpg").size() >= k; }, 30));
    // Leaves before another click, because with no pictures remaining it would no longer fall
    // inside this burst.
    if (k == 3) break;
    s.toolButtons.onCameraButtonClick();  // while pictures remain: nothing
    EXPECT_EQ(standIn_->captureNum(), static_cast<int32_t>(3 - k));
    // The gap between pictures runs on the test clock, so the next file comes after this step and
    // not after real waiting.
    clock_->advance(ZQRecordManager::kCaptureGapSeconds);
  }
  // The last file can exist before the main queue has ended the burst, so the cover going away is
  // what is waited for.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return s.views.blackView()->isHidden(); }, 30));
  EXPECT_EQ(standIn_->captureNum(), 0);
  const auto files = savedFiles(".jpg");
  ASSERT_EQ(files.size(), 3u);
  for (const std::string &f : files)
    EXPECT_EQ(picProbe(f, "stream=codec_name,width,height"), "mjpeg,480,270") << f;
  // One sound for the whole burst, not one for each picture.
  EXPECT_EQ(s.pictures.shutterSoundsPlayed_, 1);
  EXPECT_EQ(toast()->alpha(), 1);
  EXPECT_EQ(toast()->shownFile().path, files.back());
  EXPECT_TRUE(toastTexts().empty());
}

// ---------------------------------------------------------------- recording

class RecordingsRecordingTest : public RecordingsPicturesTest {
 protected:
  // Pane 0 playing its "SDK2" stream at 320 x 240.
  ZQRecordingsViewController &recording() {
    ZQRecordingsViewController &s = showing();
    // Held until the function returns, so the width and height change together for other threads
    // that take the lock.
    std::lock_guard<std::mutex> hold(pane0()->lock);
    pane0()->picWith = 320;
    pane0()->picHeight = 240;
    return s;
  }
  // `seconds` of 25 frames a second of H.264 into the pane's writer, as
  // the engine's framed-unit step writes them, and the clock as far on.
  void feed(double seconds) {
    // Made once and shared by the tests of this class, as the same encoded frames serve for each
    // recording.
    static std::vector<std::vector<uint8_t>> video;
    if (video.empty()) video = media_test::testVideo(dir_, 4);
    // The fraction is cut off: 3.1 seconds is 77.5 frames and gives 77, which is the frame count
    // read back later.
    const auto frames = static_cast<size_t>(seconds * 25);
    ASSERT_LE(frames, video.size());
    media_test::writeTestVideo(*pane0()->mp4Util, video, 0, frames);
    // The start of a recording is stamped from this clock, so it moves by the same length as the
    // frames just written.
    clock_->advance(seconds);
  }
  // True if one of the four marks is left: the cell's button, the tool bar's button, the pane's
  // flag or the clip on the time line. Expecting false therefore checks that the four are down.
  bool marked() {
    return screen_->selectedCell_()->videoButton->isChecked() ||
           screen_->tools()->videoButton()->isChecked() || pane0()->isRecording.load() ||
           screen_->views.timeBgView()->timeLineView->isClipRecord();
  }
};

TEST_F(RecordingsRecordingTest, ARecordingOfMoreThanThreeSecondsIsKeptAndPlays) {
  struct Case {
    double seconds;
    bool kept;
  };
  // The limit itself is too short: 3.0 seconds is thrown away and 3.1 is kept.
  for (const Case &c : {Case{3.0, false}, Case{3.1, true}}) {
    SCOPED_TRACE(c.seconds);
    ZQRecordingsViewController &s = recording();
    ZQTimeLineView *line = s.views.timeBgView()->timeLineView;
    // A recognisable offset, so that the clip's start can be seen to come from the time line's
    // position at the click.
    line->setXOffset(123);
    s.toolButtons.onVideoButtonClick();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{picText("开始录像")});
    EXPECT_TRUE(s.selectedCell_()->videoButton->isChecked());
    EXPECT_TRUE(screen_->tools()->videoButton()->isChecked());
    EXPECT_TRUE(pane0()->isRecording.load());
    EXPECT_EQ(pane0()->startRecordingTime, clock_->wallNow());
    EXPECT_TRUE(line->isClipRecord());
    EXPECT_EQ(line->clipRecordStart(), 123);
    // Taken while recording, so that the same path can be checked after the stop, whether the file
    // is kept or deleted.
    const std::string file = pane0()->channelInfo->mp4FileName();
    ASSERT_EQ(fs::path(file).parent_path(), fs::path(saveFolder()));
    feed(c.seconds);
    toasts_->clear();
    s.toolButtons.onVideoButtonClick();  // the same button stops
    EXPECT_FALSE(marked());
    EXPECT_FALSE(pane0()->startRecordingTime);
    EXPECT_EQ(fs::exists(file), c.kept);
    if (c.kept) {
      EXPECT_TRUE(toastTexts().empty());
      EXPECT_EQ(toast()->alpha(), 1);
      EXPECT_FALSE(toast()->isPicture);
      EXPECT_EQ(toast()->toastLabel->text().toStdString(), picText("录像已保存"));
      EXPECT_EQ(picProbe(file, "stream=codec_name,width,height"), "h264,320,240");
      // The extra option makes ffprobe count the frames by decoding them. 77 matches what
      // feed(3.1) wrote.
      EXPECT_EQ(picProbe(file, "stream=nb_read_frames -count_frames"), "77");
      // Decodes the whole file and throws the pictures away. Errors are sent to the output that is
      // compared, so an empty string means it decoded without one.
      EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + file + "' -f null - 2>&1"), "");
    } else {
      EXPECT_EQ(toastTexts(), std::vector<std::string>{picText("录像时间小于3s，请重新录像")});
      EXPECT_EQ(toast()->alpha(), 0);
    }
    TearDown();
    SetUp();
  }
}

// The first two cases fail on the speed, before a file matters. The third has normal speed, so it
// gets past that check and fails when the file is opened. None may leave a mark or a start time
// behind.
TEST_F(RecordingsRecordingTest, NoRecordingOffNormalSpeedOrWhenTheStartFails) {
  struct Case {
    const char *what;
    int32_t speed;
    bool blockSave;  // the file cannot be made
    std::string toast;
  };
  const Case cases[] = {
      {"at 2X", 10, false, picText("倍速播放时不支持录像")},
      {"at 1/4X", 7, false, picText("倍速播放时不支持录像")},
      {"a file that cannot be made", 9, true, picText("操作失败，原因未知")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZQRecordingsViewController &s = recording();
    pane0()->currentSpeed = c.speed;
    if (c.blockSave) {
      // An ordinary file takes the folder's place, so nothing can be created beneath it. TearDown
      // removes it again.
      fs::remove_all(saveFolder());
      std::ofstream(saveFolder()) << "x";
    }
    s.toolButtons.onVideoButtonClick();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
    EXPECT_FALSE(marked());
    EXPECT_FALSE(pane0()->startRecordingTime);
    TearDown();
    SetUp();
  }
}

// The channel still carries the name of the finished file, so a second save on the idle pane could
// reach it. The pane's state must stop that: the file stays and no toast is shown.
TEST_F(RecordingsRecordingTest, SavingAPaneThatDoesNotRecordKeepsTheLastFile) {
  ZQRecordingsViewController &s = recording();
  s.toolButtons.onVideoButtonClick();
  feed(3.2);
  s.toolButtons.onVideoButtonClick();
  const std::string file = pane0()->channelInfo->mp4FileName();
  ASSERT_TRUE(fs::exists(file));
  toasts_->clear();
  s.pictures.saveRecordingChannelBean(pane0());
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(RecordingsRecordingTest, AnotherPanesRecordingEndsWithItsOwnMark) {
  ZQRecordingsViewController &s = recording();
  s.toolButtons.onVideoButtonClick();
  ASSERT_TRUE(pane0()->isRecording.load());
  // Pane 1 is selected and records too; pane 0 records on unselected.
  const Pane pane1 = model_->bind(1, lanChannels(1, 2).front());
  s.playbackModel->selectRecordCellWithIndex(1);
  // After the selection moves, the cells are reloaded and the new cell is uncovered, or the record
  // button would answer that pane 1 is loading.
  s.views.collectionView()->reloadData();
  uncover();
  clock_->advance(1);  // a file of its own
  s.toolButtons.onVideoButtonClick();
  ASSERT_TRUE(pane1->isRecording.load());
  // Pane 0 has now recorded for 5 seconds and pane 1 for 4, so both are past the 3 second limit.
  clock_->advance(4);
  s.pictures.saveRecordingChannelBean(pane0());
  // The cell's mark belongs to its own pane and goes with it. The tool bar's button follows the
  // selected pane, which is still recording, so it stays checked.
  EXPECT_FALSE(s.views.collectionView()->cellForItem(0)->videoButton->isChecked());
  EXPECT_TRUE(s.views.collectionView()->cellForItem(1)->videoButton->isChecked());
  EXPECT_TRUE(screen_->tools()->videoButton()->isChecked());
  EXPECT_TRUE(pane1->isRecording.load());
}

// ---------------------------------------------------------------- remember

class RecordingsRememberTest : public RecordingsPicturesTest {
 protected:
  void SetUp() override {
    RecordingsPicturesTest::SetUp();
    paths_ = std::make_unique<record_player_test::FakeRecordPaths>();
    useStandIn_ = true;
  }
  void TearDown() override {
    RecordingsPicturesTest::TearDown();
    // The fake paths go last, as the manager may use them until the base has waited for its
    // queues.
    paths_.reset();
  }
  // Panes 0 and 3 play two known channels from two times.
  void playTwo() {
    const Channels channels = lanChannels(2);
    // The shared list outlives the screen; the base TearDown empties it.
    ZQChannelInfoManger::sharedInstance().addChannelInfoList(channels);
    const Panes panes = standIn_->getRecordCellList();
    const std::pair<size_t, const char *> plays[] = {{0, "2024-05-01 08:00:00"},
                                                     {3, "2024-05-02 21:30:00"}};
    for (size_t i = 0; i < 2; ++i) {
      // The pair's number picks the pane and i picks the channel, so the second channel goes to
      // pane 3 and leaves a gap at 1 and 2. The gap shows that channels come back to their own
      // panes.
      const Pane &pane = panes[plays[i].first];
      pane->channelInfo = channels[i];
      pane->cellStatus = 1;
      standIn_->resetRecordCellBean(pane, plays[i].second);
    }
    screen_->views.collectionView()->reloadData();
  }
  // "CH 1 2024-5-1 08:00:00" for each pane with a channel, "-" for others.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    // A pane without a channel or without a date gives "-". The test comes first because the date
    // is an optional value that is read right after it.
    for (const Pane &pane : screen_->playbackModel->getRecordCellList())
      out.push_back(pane->channelInfo && pane->selectDate
                        ? pane->channelInfo->channelDetailInfo()->channelName() + " " +
                              ZQPublicUtil::getDateStringWithTimeStruct(
                                  ZQPublicUtil::getGregorianTimeStructWithDate(*pane->selectDate))
                        : "-");
    return out;
  }
  std::unique_ptr<record_player_test::FakeRecordPaths> paths_;
};

// The same button does both: with panes playing it stores and empties them, and with the panes
// emptied it brings them back with their times.
TEST_F(RecordingsRememberTest, RememberEmptiesThePanesThenBringsTheirChannelsBack) {
  ZQRecordingsViewController &s = makeScreen();
  playTwo();
  const std::vector<std::string> playing = {"CH 1 2024-5-1 08:00:00", "-", "-",
                                            "CH 2 2024-5-2 21:30:00"};
  ASSERT_EQ(shown(), playing);
  // Opened so that the click has a speed selector to close and a button to uncheck.
  s.speedPanel.graduationView()->show();
  screen_->tools()->speedSelectButton()->setChecked(true);
  s.toolButtons.onRememberButtonClick();
  EXPECT_TRUE(s.speedPanel.graduationView()->isHidden());
  EXPECT_FALSE(screen_->tools()->speedSelectButton()->isChecked());
  EXPECT_EQ(shown(), std::vector<std::string>(4, "-"));
  EXPECT_EQ(standIn_->tempFavoritesChannelNum(), 2);
  EXPECT_EQ(hudStates(), (std::vector<int>{static_cast<int>(QMTKHudState::Loading),
                                           static_cast<int>(QMTKHudState::Hidden)}));
  EXPECT_FALSE(s.timers.playerTimer);
  EXPECT_TRUE(s.bars.headView()->fullScreenButton()->isHidden());
  // The earlier searches must be finished before they are counted, or a late one would be taken
  // for a search of the second click.
  standIn_->waitUntilQueuesAreIdle();
  const size_t searched = query_->searches();

  s.toolButtons.onRememberButtonClick();
  EXPECT_EQ(shown(), playing);
  EXPECT_EQ(s.playbackModel->getSelectIndex(), 0);
  // The current page is searched and started again.
  standIn_->waitUntilQueuesAreIdle();
  // Two more searches, one for each of the two channels brought back.
  EXPECT_EQ(query_->searches(), searched + 2);
}

// What counts is the state at leaving. Panes cleared with the button leave isResumeRemember set
// and the next screen empty; panes still playing are saved and fill two cells of the next screen.
TEST_F(RecordingsRememberTest, LeavingEmptyStaysEmptyAndLeavingWithPanesComesBack) {
  struct Case {
    const char *what;
    bool clearFirst;
    bool comesBack;
  };
  for (const Case &c : {Case{"cleared, then left", true, false}, Case{"left", false, true}}) {
    SCOPED_TRACE(c.what);
    makeScreen();
    playTwo();
    if (c.clearFirst) screen_->toolButtons.onRememberButtonClick();
    // The screen appears first so that disappear() is a real leave, which is the step that saves
    // the panes.
    appear();
    disappear();
    standIn_->waitUntilQueuesAreIdle();
    EXPECT_EQ(store_.isResumeRemember, c.clearFirst);
    // A second screen with a new manager, so the cells counted below come from the saved set and
    // not from the first manager's memory.
    makeScreen();
    EXPECT_EQ(standIn_->getStuffCellNum(), c.comesBack ? 2 : 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
