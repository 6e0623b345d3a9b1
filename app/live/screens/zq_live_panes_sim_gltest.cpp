// Grids of 1, 4, 9 and 16 pane views over a live model whose panes play
// the streams of tools/zeze_sim.py (mounts of tools/rtsp_server.py) through
// the real facades, drawn by the owner's tick under Xvfb: each pane shows
// its stream's picture (the moving ball of the server's test source).
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_live_pane_rules.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "sdk/api/talvex_sdk_api.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using zq_live::ZQLiveModel;

// Used both for the size the server is told to send and for reading the decoded luma, so the two
// cannot drift apart.
constexpr int kSimPictureWidth = 640;
constexpr int kSimPictureHeight = 360;

// Where the bright pixels (the ball) lie, as fractions of the picture; and
// how many there are.
struct PaneBrightSpot {
  // The centre is a fraction from 0 to 1, not pixels, so a 640 wide stream picture can be compared
  // with a much smaller pane.
  double x = 0, y = 0;
  int64_t count = 0;
};

// Averages the positions of the pixels brighter than 160 (160 itself does not count). Bright
// pixels at columns 320 and 330 of a 640 wide picture average 325, so x is about 0.508. The buffer
// must hold width * height bytes, with no padding between rows.
PaneBrightSpot brightSpotOfLuma(const uint8_t *y, int width, int height) {
  PaneBrightSpot s;
  double sx = 0, sy = 0;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (y[int64_t{row} * width + col] > 160) {
        sx += col;
        sy += row;
        ++s.count;
      }
  // With no bright pixel the division would be by zero; x and y then stay 0, so check count before
  // trusting the position.
  if (s.count > 0) {
    s.x = sx / s.count / width;
    s.y = sy / s.count / height;
  }
  return s;
}

// Turns the image into grey rows packed without padding, the layout brightSpotOfLuma() reads, so
// both pictures are measured by the same rule.
PaneBrightSpot brightSpotOfImage(const QImage &image) {
  std::vector<uint8_t> luma(static_cast<size_t>(image.width()) * image.height());
  for (int row = 0; row < image.height(); ++row)
    for (int col = 0; col < image.width(); ++col)
      luma[static_cast<size_t>(row) * image.width() + col] =
          static_cast<uint8_t>(qGray(image.pixel(col, row)));
  return brightSpotOfLuma(luma.data(), image.width(), image.height());
}

// The parameter is the number of panes, and also of channels on the simulated device. SetUp()
// redirects process-wide state to scratch objects, and TearDown() has to undo that before those
// members are destroyed.
class LivePanesSim : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    ZQPublicUtil::useStorage(&store_);
    platform::Paths::setAppHome(scratch_.folder.path());
    // Copied before setenv() replaces it. An empty optional means the variable was not set, so
    // TearDown() removes it instead of leaving it blank.
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", scratch_.folder.path().c_str(), 1);
    ZQLiveModel::resetForTests();
    // Runs the work at once on the calling thread; the hook stays in place until after the logout
    // in TearDown().
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(
        rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                     "--password", "admin123", "--shared", "--size",
                     std::to_string(kSimPictureWidth) + "x" + std::to_string(kSimPictureHeight)}));
    // The port is needed before the routes are built, as it goes into each stream address.
    const int rtspPort = rtsp_.waitPort();
    ASSERT_GT(rtspPort, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    const int channels = GetParam();
    nlohmann::json routes;
    // Channels count from 1 and streams from 0. All streams of all channels lead to the same
    // server address, so 16 panes need 48 routes but show one picture source.
    for (int channel = 1; channel <= channels; ++channel)
      for (int stream = 0; stream < 3; ++stream)
        routes["GET /ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Media/Video/Streams/" +
               std::to_string(stream) + "/LiveStreamURL"] = {
            {"json", zeze_app_test::envelope(
                         0, {{"URL", "rtsp://127.0.0.1:" + std::to_string(rtspPort) + "/h264"},
                             {"LoginName", "admin"},
                             {"PIN", "admin123"}})}};
    sim_.config(nlohmann::json{
        {"live_rsa", "refuse"},
        {"family_state",
         {{"system", {{"device_info", {{"DeviceType", 0}}}, {"channels", channels}}}}},
        {"routes",
         routes}}.dump());
    device_ = zeze_app_test::sdk3LoginOn(sim_, "sim camera");
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
  }
  void TearDown() override {
    // TearDown() runs even when an assertion stopped SetUp() early, hence the null checks here and
    // on device_. The streams are stopped and waited for while the servers and the views still
    // exist.
    if (model_) {
      model_->stopCurrentPageCell();
      EXPECT_TRUE(model_->waitUntilIdle(30));
    }
    // Deletes the cells with it, as the layout made them its children, while the model and its
    // records are still there.
    page_.reset();
    model_.reset();
    ZQLiveModel::resetForTests();
    platform::mainQueue()->drain();
    if (device_) ZQTalvexSDK::logoutSDK3(device_);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    // store_ is a member of this fixture, so its address must not stay registered after the test.
    ZQPublicUtil::useStorage(nullptr);
  }

  // Must stay ahead of store_, which is built on its defaults and destroyed before it.
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::optional<std::string> appHome_;
  testsupport::PeerProcess rtsp_;
  SimDevice sim_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQLiveModel> model_;
  std::unique_ptr<QWidget> page_;
};

TEST_P(LivePanesSim, EveryPaneOfTheGridDrawsItsStream) {
  const int panes = GetParam();
  model_ = ZQLiveModel::initWithScreenModel(panes);
  const auto records = model_->getLiveCellList();
  ASSERT_GE(static_cast<int>(records.size()), panes);

  page_ = std::make_unique<QWidget>();
  auto *grid = new QGridLayout(page_.get());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // Side of the square grid: 9 panes give 3, so pane 5 goes to row 1, column 2.
  const int side = static_cast<int>(std::lround(std::sqrt(panes)));
  std::vector<ZQLiveCollectionViewCell *> cells;
  for (int i = 0; i < panes; ++i) {
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(device_->deviceId());
    // One more than the pane's index, to match the routes of SetUp(): pane 0 plays channel 1.
    channel->channelDetailInfo()->setChannelIndex(i + 1);
    channel->channelDetailInfo()->setChannelName("CH" + std::to_string(i + 1));
    records[i]->channelInfo = channel;
    records[i]->setDeviceInfo(device_);
    records[i]->liveIndex = i;
    records[i]->cellStatus = 1;
    auto *cell = new ZQLiveCollectionViewCell;
    cell->cellSetDelegate(nullptr, panes, {0, i}, records[i], false, panes);
    grid->addWidget(cell, i / side, i % side);
    cells.push_back(cell);
  }
  // The same shape as the stream's picture, and a square grid without gaps keeps that shape: 16
  // panes share it as 160 by 90 each.
  page_->resize(640, 360);
  page_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
  // A renderer becomes valid only once its window has shown it, so this wait comes before the
  // streams start.
  for (auto *cell : cells) {
    ASSERT_NE(cell->playerView->renderer(), nullptr);
    ASSERT_TRUE(
        platform::ui::pumpUntil([&] { return cell->playerView->renderer()->isValid(); }, 10));
  }

  model_->startCurrentPageCell();
  ASSERT_TRUE(model_->waitUntilIdle(30));
  // The owner's tick: draw whatever each pane holds until all have drawn.
  std::vector<bool> drawn(panes, false);
  const bool all = platform::ui::pumpUntil(
      [&] {
        // A pane that has shown the ball is not drawn again by this loop, so its last picture and
        // its framebuffer stay on the same frame for the comparison below. The loop does not stop
        // at a pane still waiting, so the others get their tick too.
        bool done = true;
        for (int i = 0; i < panes; ++i) {
          // A client joining the shared encoder between key frames first
          // decodes grey concealment: tick on until the ball is there.
          if (!drawn[i] && cells[i]->drawCurrentPicture())
            drawn[i] = brightSpotOfLuma(cells[i]->playerView->lastPicture().data(),
                                        kSimPictureWidth, kSimPictureHeight)
                           .count > 0;
          done = done && drawn[i];
        }
        return done;
      },
      30);
  // Reported pane by pane before the assertion on `all` ends the test, so a failure names the
  // panes and their error codes.
  for (int i = 0; i < panes; ++i)
    EXPECT_TRUE(drawn[i]) << "pane " << i << " error "
                          << records[i]->channelInfo->previewInfoBean()->lastErrorCode();
  ASSERT_TRUE(all);

  for (int i = 0; i < panes; ++i) {
    SCOPED_TRACE(::testing::Message() << "pane " << i);
    ZQPanePlayerView *player = cells[i]->playerView;
    EXPECT_EQ(records[i]->picWith, kSimPictureWidth);
    EXPECT_EQ(records[i]->picHeight, kSimPictureHeight);
    const QImage shown = player->renderer()->grabFramebuffer();
    ASSERT_FALSE(shown.isNull());
    const std::vector<uint8_t> &picture = player->lastPicture();
    const PaneBrightSpot want =
        brightSpotOfLuma(picture.data(), kSimPictureWidth, kSimPictureHeight);
    const PaneBrightSpot got = brightSpotOfImage(shown);
    // Fatal, because without a ball in the stream's picture the comparisons below would mean
    // nothing.
    ASSERT_GT(want.count, 0);  // the stream's ball
    EXPECT_GT(got.count, 0);   // drawn, not black
    // The tolerance is a share of the side: 0.05 is 32 columns of the 640 wide stream, or 8 of a
    // 160 wide pane.
    EXPECT_NEAR(got.x, want.x, 0.05);
    EXPECT_NEAR(got.y, want.y, 0.05);
    // About as much of the picture is bright as in the stream.
    const double wantShare = double(want.count) / (kSimPictureWidth * kSimPictureHeight);
    const double gotShare = double(got.count) / (shown.width() * shown.height());
    // Half the wanted share plus a small fixed part, which leaves room for scaling when the ball
    // is tiny: a share of 0.010 accepts 0.003 to 0.017.
    EXPECT_NEAR(gotShare, wantShare, wantShare * 0.5 + 2e-3);
  }
}

// Perfect squares, so that rows and columns are equal; 6 would give a side of 2 and three rows,
// and panes of another shape than the picture.
INSTANTIATE_TEST_SUITE_P(Layouts, LivePanesSim, ::testing::Values(1, 4, 9, 16));

}  // namespace
