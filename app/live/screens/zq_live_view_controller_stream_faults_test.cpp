// A pane's stream that ends by itself shows its cause (the connection lost,
// nothing within the time-out, the device's stop), never a code that reads
// as a refused login; a pane whose recording meets a full disk stops
// recording and the window says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/foundation/qmtk_presenter.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/screens/zq_live_view_test_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_capture.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/small_disk.h"

namespace zq_live_stream_faults_test {

using live_view_test::Cell;
using live_view_test::Device;

class LiveStreamFaults : public live_view_test::LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    platform::Clock::install(clock_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    channels_.setChannelInfoList({});
    ZQChannelInfoManger::setShareInstance(&channels_);
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    zq_live::ZQLiveCaptureCalls calls;
    calls.closeMp4SDK3 = [this](void *h) {
      closed.push_back(h);
      return true;
    };
    zq_live::setLiveCaptureCallsForTests(calls);
  }
  void TearDown() override {
    zq_live::setLiveCaptureCallsForTests(std::nullopt);
    LiveViewTest::TearDown();
    ZQChannelInfoManger::setShareInstance(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Clock::install(nullptr);
  }
  // A playing page of a camera on "SDK3" with two online channels; the
  // second pane's stream is under `marker`.
  Cell playing() {
    Device device = addLanDevice(1);
    device->setSdkType("SDK3");
    device->setUserId(5);
    live_view_test::Channels list;
    for (int i = 0; i < 2; ++i) {
      auto c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setStatusCode(1);
      list.push_back(c);
    }
    channels_.addChannelInfoList(list);
    ZQLiveViewController &screen = makeScreen({600, 800});
    screen.liveModel = zq_live::ZQLiveModel::initWithScreenModel(4);
    screen.liveModel->addLiveCellListWithChannelInfoList(list, false);
    screen.screenState().setPaneCount(4);
    screen.screenState().setPreviousPaneCount(screen.screenState().paneCount());
    screen.reloadAllView();
    screen.renderPanel().streamDiagnosisForTests = [](const Cell &) { return std::string(); };
    screen.pagePanel().playCurrentPage();
    platform::mainQueue()->drain();
    Cell pane;
    int bound = 0;
    for (const Cell &p : screen.liveModel->getCurrentPageCellList())
      if (p->cellStatus.load() != 0 && ++bound == 2) pane = p;
    if (pane) pane->channelInfo->previewInfoBean()->setStreamHandle1(&marker);
    return pane;
  }
  // The notice as the SDK's thread posts it.
  void notice(int32_t type, const char *state = nullptr) {
    platform::Notification n;
    n.userInfo.set("handle", platform::Value(std::to_string(reinterpret_cast<intptr_t>(&marker))));
    n.userInfo.set("alarmType", platform::Value(std::to_string(type)));
    if (state) n.userInfo.set("state", platform::Value(std::string(state)));
    std::thread sdk([&] { screen_->pagePanel().playerAlarmMessageNotification(n); });
    sdk.join();
    platform::mainQueue()->drain();
  }
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  ZQChannelInfoManger channels_;
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  int marker = 0;
  std::vector<void *> closed;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
};

TEST_F(LiveStreamFaults, AnEndedStreamShowsItsCause) {
  const struct {
    int32_t type;
    const char *state;
    int32_t shown;
  } cases[] = {
      {401, nullptr, 1902}, {402, nullptr, 1905}, {405, nullptr, 1539},
      {1539, "0", 1902},    {1539, "1", 1905},    {1539, "4", 1539},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.state ? std::string("/") + c.state : ""));
    const Cell pane = playing();
    ASSERT_TRUE(pane);
    notice(c.type, c.state);
    EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastErrorCode(), c.shown);
  }
}

// The retry icon on a pane's message is that pane's: with the first pane
// selected, the second pane's icon starts the second pane's stream.
TEST_F(LiveStreamFaults, APanesRetryIconRestartsThatPaneNotTheSelectedOne) {
  const Cell second = playing();
  ASSERT_TRUE(second);
  zq_live::ZQLiveModel &model = *screen_->liveModel;
  ASSERT_TRUE(model.selectLiveCellWithIndex(0));
  const Cell first = model.getSelectLiveCell();
  ASSERT_TRUE(first && first != second);
  notice(401);
  ASSERT_TRUE(model.waitUntilIdle(10));
  const auto panes = model.getLiveCellList();
  const auto at = std::find(panes.begin(), panes.end(), second) - panes.begin();
  ZQLiveCollectionViewCell *view = screen_->layoutPanel().collectionView->cellForItem(at);
  ASSERT_NE(view, nullptr);
  view->coverView3->show();  // the message the render tick puts up
  const int starts = paths_.count("start");
  view->refreshButton->click();
  ASSERT_TRUE(model.waitUntilIdle(10));
  EXPECT_EQ(paths_.count("start"), starts + 1);
  EXPECT_EQ(second->channelInfo->streamState(), 3);
  EXPECT_NE(first->channelInfo->streamState(), 3);
  EXPECT_EQ(second->channelInfo->previewInfoBean()->lastErrorCode(), 0);
}

TEST_F(LiveStreamFaults, AFullDiskStopsThePanesRecordingAndSaysSo) {
  const Cell pane = playing();
  ASSERT_TRUE(pane);
  notice(1264);
  EXPECT_TRUE(closed.empty()) << "a pane that does not record has nothing to stop";
  EXPECT_TRUE(toasts().empty());
  pane->isRecording = true;
  pane->startRecordingTime = 1.0;
  notice(1264);
  EXPECT_EQ(closed, std::vector<void *>{&marker});
  EXPECT_FALSE(pane->isRecording.load());
  EXPECT_FALSE(pane->startRecordingTime);
  // The stream plays on: a full disk is no fault of the picture.
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastErrorCode(), 0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"磁盘空间不足，录像已停止"});
}

// A recording whose sound its file cannot take goes on with the pictures
// and says so once the player tells it; the stream plays on.
TEST_F(LiveStreamFaults, ARecordingWithoutItsSoundSaysItHoldsVideoOnly) {
  const Cell pane = playing();
  ASSERT_TRUE(pane);
  notice(1271);
  EXPECT_TRUE(toasts().empty()) << "a pane that does not record has nothing to say";
  pane->isRecording = true;
  notice(1271);
  EXPECT_TRUE(pane->isRecording.load());
  EXPECT_TRUE(closed.empty());
  EXPECT_EQ(pane->channelInfo->previewInfoBean()->lastErrorCode(), 0);
  EXPECT_EQ(toasts(), std::vector<std::string>{"录像仅含视频"});
}

// A pane's own writer (the older SDK's path) has no stream handle: its
// full disk names the pane.
TEST_F(LiveStreamFaults, AFullDiskOfAPanesOwnWriterStopsThatPaneAndSaysSo) {
  const Cell pane = playing();
  ASSERT_TRUE(pane);
  pane->isRecording = true;
  platform::Notification n;
  n.userInfo.set("liveCellId", platform::Value(std::to_string(pane->liveCellId)));
  n.userInfo.set("handle", platform::Value(std::string("0")));
  n.userInfo.set("alarmType", platform::Value(std::string("1264")));
  std::thread writer([&] { screen_->pagePanel().playerAlarmMessageNotification(n); });
  writer.join();
  platform::mainQueue()->drain();
  EXPECT_FALSE(pane->isRecording.load());
  EXPECT_EQ(toasts(), std::vector<std::string>{"磁盘空间不足，录像已停止"});
}

// A snapshot that finds no room says the disk is full, not only that it
// failed; no torn picture is left.
TEST_F(LiveStreamFaults, ASnapshotOnAFullDiskSaysTheDiskIsFull) {
  if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("512k");
  // The snapshots' folder is the small disk.
  const std::string save = QMTKFileUtil::documentsPath() + "/Save";
  std::filesystem::create_directories(save);
  int status = -1;
  foundation_test::ScratchFolder::run(
      "mount --bind '" + testsupport::smallDisk() + "' '" + save + "' 2>&1", &status);
  ASSERT_EQ(status, 0);
  store_.writeCaptureNum(1);
  const Cell pane = playing();
  ASSERT_TRUE(pane);
  screen_->liveModel->selectLiveCellWithIndex(0);
  static const std::vector<uint8_t> noise = [] {
    std::vector<uint8_t> v(640 * 360 * 3 / 2);
    uint32_t x = 1;
    for (auto &b : v) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return v;
  }();
  zq_pane_pictures::fill(*screen_->liveModel->getSelectLiveCell(), noise, 640, 360);
  screen_->gridPanel().selectCell()->coverView->hide();
  screen_->gridPanel().selectCell()->coverView3->hide();
  // Another file takes every block left.
  foundation_test::ScratchFolder::run("dd if=/dev/zero of='" + save + "/filler' bs=4k 2>/dev/null");
  screen_->capturePanel().onCameraButtonClick();
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        return screen_->liveModel->captureNum.load() == 0 &&
               screen_->layoutPanel().blackView->isHidden();
      },
      30));
  EXPECT_EQ(toasts(), std::vector<std::string>{"磁盘空间不足，截屏失败"});
  EXPECT_EQ(foundation_test::ScratchFolder::run("ls '" + save + "'"), "filler\n");
}

}  // namespace zq_live_stream_faults_test
