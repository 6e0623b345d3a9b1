// The snapshot burst and the local recording of the selected pane, offscreen,
// with real files: the JPEGs read back with ImageMagick's identify, the MP4
// with ffprobe; the recording's length runs on a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "app/files/zq_files_manager_model.h"
#include "app/files/zq_media_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_capture.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

namespace fs = std::filesystem;
using live_view_test::Cell;
using media_test::savedFiles;
using media_test::saveFolder;

// Presses the snapshot and recording buttons for the selected pane, then checks the save folder,
// the toasts and the flags left behind. No device is needed: tests put decoded pictures or encoded
// frames straight into the pane that screenShowing selects. Snapshots run on the global dispatch
// queue and report through the main queue, so most tests wait in burstEnds before they look.
// Recordings run on a manual clock, so their length is what the test advances and not the time it
// takes.
std::string text(const char *key) { return platform::Localizer::localizedString(key); }

// Milliseconds of the day in a picture's name "yyyy-MM-dd-HH-mm-ss-SSS.jpg".
int64_t nameMilliseconds(const std::string &path) {
  std::smatch m;
  const std::string name = fs::path(path).filename().string();
  if (!std::regex_match(name, m,
                        std::regex(R"(\d{4}-\d{2}-\d{2}-(\d{2})-(\d{2})-(\d{2})-(\d{3})\.jpg)")))
    return -1;
  // 10-00-00-500 gives 36000500. The date is matched but not counted, so two names compare only
  // within one day; a name of another form gives -1.
  return ((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 1000 +
         std::stoll(m[4]);
}

class LiveCaptureScreen : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    fs::create_directories(saveFolder());
    // A recorder kept from an earlier round would still hold its toasts, and the exact lists
    // compared below would not match.
    setQMTKPresenter(nullptr);
  }
  void TearDown() override {
    // Background work ends first, then the main-queue blocks it posted run, and only then do the
    // clock, the capture calls and the screen go. In another order a late block could run against
    // a fixture that is already torn down.
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
    zq_live::setLiveCaptureCallsForTests(std::nullopt);
    LiveViewTest::TearDown();
  }

  // Two channels, the first pane selected and showing its picture.
  ZQLiveViewController &screenShowing() {
    ZQLiveViewController &s = makeScreen();
    s.liveModel->addLiveCellListWithChannelInfoList(lanChannels(2), false);
    s.liveModel->selectLiveCellWithIndex(0);
    // Comes after the channels and the selection, because selectCell() is used unchecked below and
    // needs the selected pane's view.
    s.reloadAllView();
    s.gridPanel().selectCell()->coverView->hide();
    s.gridPanel().selectCell()->coverView3->hide();
    return s;
  }
  Cell selected() { return screen_->liveModel->getSelectLiveCell(); }
  ZQToastView *toast() { return static_cast<ZQToastView *>(screen_->capturePanel().toastView); }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    // Without a recording presenter the list is empty, so a test that expects a toast fails on the
    // comparison and doesn't crash.
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    for (const auto &call :
         recorder ? recorder->calls() : std::vector<QMTKRecordingPresenter::Call>{})
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  std::vector<int> hudStates() {
    std::vector<int> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    if (recorder)
      for (const auto &call : recorder->calls())
        if (call.what == "hud") out.push_back(call.kind);
    return out;
  }
  // Until the burst has shown its result.
  bool burstEnds() {
    // Runs the main queue while it waits, since the burst reports there. Both signs are needed: no
    // shots left to take, and the black view hidden again. It returns false when the limit runs
    // out.
    return platform::mainQueue()->runUntil(
        [&] {
          return screen_->liveModel->captureNum.load() == 0 &&
                 screen_->layoutPanel().blackView->isHidden();
        },
        30);
  }

  codec_test::TempDir dir_;
};

TEST_F(LiveCaptureScreen, ABurstOfThreeWritesThreeFullQualityPicturesHalfASecondApart) {
  store_.writeCaptureNum(3);
  ZQLiveViewController &s = screenShowing();
  const auto picture = media_test::testPicture(dir_, 640, 360);
  ASSERT_FALSE(picture.empty());
  zq_pane_pictures::fill(*selected(), picture, 640, 360);

  s.capturePanel().onCameraButtonClick();
  EXPECT_FALSE(s.layoutPanel().blackView->isHidden());
  s.capturePanel().onCameraButtonClick();  // during the burst: nothing
  ASSERT_TRUE(burstEnds());

  const auto files = savedFiles(".jpg");
  ASSERT_EQ(files.size(), 3u);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(codec_test::Run("identify -format '%w %h %Q' '" + files[i] + "'"), "640 360 100");
    const auto decoded = media_test::decodeJpeg(files[i]);
    // Compared by likeness, not byte for byte, because JPEG loses a little even at quality 100.
    EXPECT_GT(media_test::psnr(decoded.i420.data(), picture.data(), picture.size()), 35.0);
    if (i > 0) {
      // The names carry the time of each shot, so the spacing is checked without timing the test
      // itself.
      EXPECT_GE(nameMilliseconds(files[i]) - nameMilliseconds(files[i - 1]), 500);
    }
  }
  // One sound for the whole burst, not one for each picture, and none for the ignored second
  // press.
  EXPECT_EQ(s.capturePanel().shutterSoundsPlayed_, 1);
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->alpha(), 1);
  EXPECT_EQ(toast()->toastLabel->text().toStdString(), text("图片已保存"));
  EXPECT_TRUE(toast()->videoImage->isHidden());
  EXPECT_EQ(toast()->shownFile().path, files.back());
  // A success shows on the screen's own toast view, so the presenter gets nothing; a failed burst
  // goes the other way round.
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(LiveCaptureScreen, ABurstWithoutAPictureTheBufferHoldsFails) {
  struct Case {
    const char *what;
    int32_t width, height;
  };
  // The last: its planes (4096 x 4608 x 3/2 bytes) are more than the
  // snapshot buffer holds.
  const Case cases[] = {{"no picture yet", 0, 0}, {"larger than the buffer", 4096, 4608}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    store_.writeCaptureNum(1);
    ZQLiveViewController &s = screenShowing();
    {
      // The size is written under the pane's lock, as the shot reads the pane from another thread.
      // Only the size changes; no planes are filled in.
      std::lock_guard<std::mutex> hold(selected()->lock);
      selected()->picWith = c.width;
      selected()->picHeight = c.height;
    }
    s.capturePanel().onCameraButtonClick();
    ASSERT_TRUE(burstEnds());
    EXPECT_TRUE(savedFiles(".jpg").empty());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{text("截屏失败")});
    EXPECT_EQ(s.capturePanel().shutterSoundsPlayed_, 0);
    EXPECT_EQ(toast()->alpha(), 0);
    // Each case gets a fresh fixture: the screen behind `s` is gone after this, and the number of
    // shots has to be stored again at the top of the loop.
    TearDown();
    SetUp();
  }
}

TEST_F(LiveCaptureScreen, AShotOfAPaneWhoseLatestPictureWasKeptOnlyScaledTakesTheNextWhole) {
  // The pane's planes hold an older picture than the one it kept scaled
  // for its view: the shot asks for whole pictures and takes the next one,
  // or fails when none comes.
  for (const bool comes : {true, false}) {
    SCOPED_TRACE(comes ? "a picture comes" : "none comes");
    store_.writeCaptureNum(1);
    ZQLiveViewController &s = screenShowing();
    // Counted beforehand, so that a picture left from an earlier round isn't taken for a new one.
    const size_t saved = savedFiles(".jpg").size();
    // A flat picture with every byte 16: a shot that used these old planes would not come near the
    // 35 dB asked for below.
    const std::vector<uint8_t> older(640 * 360 * 3 / 2, 16);
    zq_pane_pictures::fill(*selected(), older, 640, 360);
    const auto picture = media_test::testPicture(dir_, 640, 360);
    ASSERT_FALSE(picture.empty());
    {
      std::lock_guard<std::mutex> hold(selected()->lock);
      selected()->askScaledSize(320, 180);
      ZQStridedPicture decoded;
      decoded.width = 640;
      decoded.height = 360;
      // Planar 4:2:0 in one block: luma takes 640 x 360 = 230400 bytes, the first chroma plane
      // starts there and the second 57600 bytes later, at 288000. A chroma line is 320 bytes, half
      // a luma line.
      decoded.plane[0] = picture.data();
      decoded.plane[1] = picture.data() + 640 * 360;
      decoded.plane[2] = picture.data() + 640 * 360 * 5 / 4;
      decoded.lineSize[0] = 640;
      decoded.lineSize[1] = decoded.lineSize[2] = 320;
      ASSERT_TRUE(selected()->storeScaled(decoded));
    }
    s.capturePanel().onCameraButtonClick();
    // The shot asks for the planes, then waits.
    for (int i = 0; i < 3000; ++i) {
      {
        std::lock_guard<std::mutex> hold(selected()->lock);
        // The dropped request is the sign that the shot now waits for a whole picture. Filling the
        // pane before that would put a fresh picture in the planes, and the wait would go
        // untested.
        if (!selected()->scaledSizeAsked()) break;
      }
      // Sleeps outside the locked block, so the shot can take the pane's lock in between.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (comes) zq_pane_pictures::fill(*selected(), picture, 640, 360);
    ASSERT_TRUE(burstEnds());
    const auto files = savedFiles(".jpg");
    if (comes) {
      ASSERT_EQ(files.size(), saved + 1);
      const auto decoded = media_test::decodeJpeg(files.back());
      EXPECT_GT(media_test::psnr(decoded.i420.data(), picture.data(), picture.size()), 35.0);
    } else {
      // The older picture was there to take, so no new file means that the shot failed and didn't
      // save a stale one.
      EXPECT_EQ(files.size(), saved);
      EXPECT_EQ(toastTexts(), std::vector<std::string>{text("截屏失败")});
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LiveCaptureScreen, ABurstOutlivesItsScreen) {
  store_.writeCaptureNum(3);
  screenShowing();
  zq_pane_pictures::fill(*selected(), media_test::testPicture(dir_, 320, 240), 320, 240);
  screen_->capturePanel().onCameraButtonClick();
  // The screen goes while shots are still owed, so the burst itself has to keep alive what it
  // needs from the pane.
  screen_.reset();
  // burstEnds can't be used here because it reads screen_. The wait is for the global queue to
  // empty instead.
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [] { return platform::DispatchQueue::global()->count() == 0; }, 30));
  EXPECT_EQ(savedFiles(".jpg").size(), 3u);
}

// Recording on the pane's own writer ("SDK2"), 25 frames a second of
// H.264 fed as the stream callbacks feed it.
class LiveRecordingScreen : public LiveCaptureScreen {
 protected:
  void SetUp() override {
    LiveCaptureScreen::SetUp();
    // The base TearDown takes the clock out again, so this class needs none of its own.
    platform::Clock::install(clock_);
    zq_live::ZQLiveCaptureCalls calls = zq_live::ZQLiveCaptureCalls::facades();
    // No device is there to answer a key-frame request, so that one call reports success at once;
    // the others stay as facades() gives them.
    calls.forceIFrameSDK2 = [](const auto &, const auto &) { return true; };
    zq_live::setLiveCaptureCallsForTests(calls);
  }
  void feed(double seconds) {
    // Encoded once and shared by all later calls, since the frames are the same each time.
    static std::vector<std::vector<uint8_t>> video;
    if (video.empty()) video = media_test::testVideo(dir_, 6);
    const Cell pane = selected();
    // feed(5) takes 125 frames and feed(3) takes 75; asking for more than the test video holds
    // fails the check below.
    const auto frames = static_cast<size_t>(seconds * 25);
    ASSERT_LE(frames, video.size());
    media_test::writeTestVideo(*pane->mp4Util, video, 0, frames);
    // The frames are written in one go, so only this advance makes the recording last that long.
    // It has to match the number of frames.
    clock_->advance(seconds);
  }
  ZQLiveViewController &recordingScreen() {
    ZQLiveViewController &s = screenShowing();
    // The pane gets a picture size but no picture. The lock is released on return, before a test
    // presses the button.
    std::lock_guard<std::mutex> hold(selected()->lock);
    selected()->picWith = 320;
    selected()->picHeight = 240;
    return s;
  }
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
};

TEST_F(LiveRecordingScreen, FiveSecondsMakeAnH264FileAndTheRecordingToast) {
  ZQLiveViewController &s = recordingScreen();
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{text("开始录像")});
  // The start waits for the device's key frame under the HUD.
  EXPECT_EQ(hudStates(), (std::vector<int>{static_cast<int>(QMTKHudState::Loading),
                                           static_cast<int>(QMTKHudState::Hidden)}));
  EXPECT_TRUE(selected()->isRecording.load());
  EXPECT_TRUE(s.gridPanel().selectCell()->videoButton->isChecked());
  feed(5);
  // The same call starts and stops: the second press ends the recording that the first began.
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  EXPECT_FALSE(selected()->isRecording.load());
  EXPECT_FALSE(selected()->startRecordingTime);
  EXPECT_FALSE(s.gridPanel().selectCell()->videoButton->isChecked());

  const auto files = savedFiles(".mp4");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(codec_test::Probe(files[0], "codec_name"), "h264");
  // The leading 0 turns an empty answer from the probe into 0, which fails the check, where stod
  // would throw on an empty string. The limit of 4 leaves room for a file a little shorter than
  // the five seconds fed.
  EXPECT_GE(std::stod("0" + codec_test::Probe(files[0], "duration")), 4.0);
  // Still only the start toast: the saved message appears on the screen's own toast view.
  EXPECT_EQ(toastTexts().size(), 1u);
  EXPECT_EQ(toast()->alpha(), 1);
  EXPECT_EQ(toast()->toastLabel->text().toStdString(), text("录像已保存"));
  EXPECT_FALSE(toast()->videoImage->isHidden());
  EXPECT_EQ(toast()->shownFile().path, files[0]);
}

TEST_F(LiveRecordingScreen, ThreeSecondsOrLessIsTooShortAndLeavesNoFile) {
  ZQLiveViewController &s = recordingScreen();
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  // Exactly the limit, so this fixes the edge: three seconds itself still counts as too short,
  // even though frames were written.
  feed(3);
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  EXPECT_TRUE(savedFiles(".mp4").empty());
  EXPECT_EQ(toastTexts(),
            (std::vector<std::string>{text("开始录像"), text("录像时间小于3s，请重新录像")}));
  EXPECT_EQ(toast()->alpha(), 0);
}

TEST_F(LiveRecordingScreen, AWriterThatDoesNotOpenIsNoRecording) {
  ZQLiveViewController &s = recordingScreen();
  // "Save" is a file: the writer cannot open one in it.
  fs::remove_all(saveFolder());
  std::ofstream(saveFolder()) << "x";
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{text("录像失败")});
  EXPECT_FALSE(selected()->isRecording.load());
  // The press may have checked the buttons, so both the bar's and the pane's must be unchecked
  // after the failure.
  EXPECT_FALSE(s.layoutPanel().videoButton->isChecked());
  EXPECT_FALSE(s.gridPanel().selectCell()->videoButton->isChecked());
}

TEST_F(LiveRecordingScreen, ARecordingThatWroteNothingGetsNoSavedToast) {
  ZQLiveViewController &s = recordingScreen();
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  // The clock alone gets past the three-second limit, so the failure below comes from the missing
  // frames and not from the length.
  clock_->advance(5);  // no frame came
  s.capturePanel().onVideoButtonClickWithButton(s.layoutPanel().videoButton);
  EXPECT_TRUE(savedFiles(".mp4").empty());
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{text("开始录像"), text("录像失败")}));
  EXPECT_EQ(toast()->alpha(), 0);
}

TEST_F(LiveCaptureScreen, TheToastStaysThreeSecondsFromItsFirstShowAndOpensTheFiles) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  ZQLiveViewController &s = screenShowing();
  // The newest file is the one made last: here by the modification time,
  // which the test can set (two files made at once share their birth time).
  ZQFilesManagerModel::setDefaultCreationTime([](const std::string &path) -> std::optional<double> {
    std::error_code e;
    const auto t = fs::last_write_time(path, e);
    // A file that can't be read gives no time and not a made-up one.
    if (e) return std::nullopt;
    return std::chrono::duration<double>(t.time_since_epoch()).count();
  });
  const std::string picture = saveFolder() + "/2026-12-29-10-00-00-000.jpg";
  std::ofstream(picture) << "x";
  // Moves the picture five seconds back, so the recording written later is clearly the newer file
  // even if both are made within one clock tick.
  fs::last_write_time(picture, fs::last_write_time(picture) - std::chrono::seconds(5));
  s.capturePanel().showToastViewWithIsPicture(true);
  EXPECT_EQ(toast()->geometry().bottom() + 1,
            s.layoutPanel().collectionView->geometry().bottom() + 1);
  platform::mainQueue()->advanceClock(*clock, 2);
  std::ofstream(saveFolder() + "/2026-12-29 10-00-05-000.mp4") << "x";
  // The second show changes the toast's text and file but doesn't restart its three seconds.
  s.capturePanel().showToastViewWithIsPicture(false);
  EXPECT_EQ(toast()->toastLabel->text().toStdString(), text("录像已保存"));
  EXPECT_EQ(fs::path(toast()->shownFile().path).filename(), "2026-12-29 10-00-05-000.mp4");
  // The time source is shared by all users of the model, so it is put back as soon as the toast
  // has picked its file.
  ZQFilesManagerModel::setDefaultCreationTime(nullptr);
  // 2 + 1.1 seconds is 3.1 since the first show but only 1.1 since the second, so a hidden toast
  // proves that the count runs from the first.
  platform::mainQueue()->advanceClock(*clock, 1.1);
  EXPECT_EQ(toast()->alpha(), 0);
  EXPECT_FALSE(toast()->hideTimerRunning());
  EXPECT_TRUE(toast()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the panes take taps";

  // The view label: the local files open, the sound goes off.
  selected()->isPlayAudio = true;
  auto *navigation = new platform::ui::NavigationController(window_.get());
  // The screen needs a navigation controller above it, or jumpToFileManager deletes the files
  // screen without showing it.
  s.setParent(navigation);
  toast()->checkButton->click();
  // Lets whatever the click posted to the main queue run before the top screen is read.
  platform::mainQueue()->drain();
  auto *files = dynamic_cast<ZQStubViewController *>(navigation->topViewController());
  ASSERT_TRUE(files);
  EXPECT_EQ(files->identifier(), "ZQFilesManagerViewController");
  const ZQFilesManagerInput *opened = zqInputOf<ZQFilesManagerInput>(files);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->opening, ZQFilesManagerOpening::Pushed);
  EXPECT_FALSE(selected()->isPlayAudio.load());
  // Qt deletes a widget's children with it, so the screen goes back to its window first; otherwise
  // the fixture would be left holding a destroyed screen.
  s.setParent(window_.get());
  delete navigation;
}

}  // namespace
