// The recording player's picture panel over a picture model with no file:
// a stored picture is copied and drawn, its view fitted to the picture's
// shape ("_hnvr" ones twice as wide) and centred on the mask, while a
// picture the buffer cannot hold, a busy record or no stored picture draws
// nothing; back at the start the first picture stands until the decoder
// stores another.
#include "app/files/screens/zq_video_picture_panel.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/files/zq_video_player_rules.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_mp4_model.h"
#include "player/core/player_sdk_func.h"

namespace zq_video_picture_panel_test {

class Host : public ZQVideoPicturePanel::Host {
 public:
  ZQMp4Model *mp4Model() override { return model; }
  std::string fileName() override { return name; }
  QSize screenSize() override { return {375, 812}; }
  ZQMp4Model *model = nullptr;
  std::string name = "2024-03-10 10-20-30-000.mp4";
};

class VideoPicturePanel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TQPlayer_Init()); }
  static void TearDownTestSuite() { TQPlayer_Cleanup(); }
  void SetUp() override {
    model_ = std::make_unique<ZQMp4Model>();
    host_.model = model_.get();
    screen_.resize(375, 812);
    panel_ = std::make_unique<ZQVideoPicturePanel>(host_, &screen_, nullptr);
    panel_->mask->setGeometry(0, 0, 375, 812);
  }
  // A picture of w×h in the record, its luma all `y`.
  void store(int w, int h, uint8_t y, bool stored = true) {
    ZQPlayDataBean &record = *model_->PlayData();
    std::lock_guard<std::mutex> hold(record.lock);
    record.picWith = w;
    record.picHeight = h;
    if (ZQVideoPlayerRules::fitsDisplayBuffer(w, h)) std::memset(record.pucDataY(), y, w * h);
    record.hasVideoData = stored;
  }

  Host host_;
  std::unique_ptr<ZQMp4Model> model_;
  QWidget screen_;
  std::unique_ptr<ZQVideoPicturePanel> panel_;
};

TEST_F(VideoPicturePanel, AStoredPictureIsDrawnInAViewOfItsShapeCentredOnTheMask) {
  struct Case {
    int w, h;
    const char *name;
    QSize view;
  } cases[] = {{640, 360, "a.mp4", {375, 210}},
               {360, 640, "a.mp4", {375, 666}},
               {360, 640, "a_hnvr.mp4", {375, 333}}};
  int draws = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.name);
    host_.name = c.name;
    store(c.w, c.h, 200);
    ASSERT_TRUE(panel_->draw(false));
    EXPECT_EQ(panel_->drawCount(), ++draws);
    EXPECT_EQ(panel_->displayedWidth(), c.w);
    EXPECT_EQ(panel_->displayedHeight(), c.h);
    EXPECT_EQ(panel_->displayData()[c.w * c.h - 1], 200);
    EXPECT_EQ(panel_->playerView->size(), c.view);
    EXPECT_EQ(panel_->playerView->geometry().center(), panel_->mask->geometry().center());
  }
}

TEST_F(VideoPicturePanel, ATooLargePictureABusyRecordOrNoStoredPictureDrawsNothing) {
  struct Case {
    int w, h;
    bool stored, allPlanes, drawn;
  } cases[] = {{4097, 3072, true, false, false},
               {4096, 3073, true, true, false},
               {640, 360, false, false, false},
               {640, 360, false, true, true},
               {4096, 3072, true, false, true}};
  int draws = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    store(c.w, c.h, 9, c.stored);
    EXPECT_EQ(panel_->draw(c.allPlanes), c.drawn);
    if (c.drawn) ++draws;
    EXPECT_EQ(panel_->drawCount(), draws);
  }
  EXPECT_EQ(panel_->displayedWidth(), 4096);

  // The decoding thread holds the record: nothing is drawn, and nothing
  // waits for it.
  store(640, 360, 7);
  std::atomic<bool> held{false}, release{false};
  std::thread decoder([&] {
    std::lock_guard<std::mutex> hold(model_->PlayData()->lock);
    held = true;
    while (!release) std::this_thread::yield();
  });
  while (!held) std::this_thread::yield();
  EXPECT_FALSE(panel_->draw(true));
  release = true;
  decoder.join();
  EXPECT_EQ(panel_->drawCount(), draws);
  EXPECT_EQ(panel_->displayedWidth(), 4096);

  // No model yet: nothing to draw from.
  host_.model = nullptr;
  EXPECT_FALSE(panel_->draw(true));
}

TEST_F(VideoPicturePanel, AtRestAtTheStartTheFirstPictureStandsUntilTheDecoderStoresAnother) {
  EXPECT_FALSE(panel_->restAtStart()) << "nothing drawn yet";
  auto decoded = [&](uint8_t y) {
    store(640, 360, y);
    model_->PlayData()->pictureChanged();
  };
  auto shown = [&] { return int(panel_->displayData()[640 * 360 - 1]); };
  decoded(16);
  ASSERT_TRUE(panel_->draw(false));
  decoded(235);
  ASSERT_TRUE(panel_->draw(false));
  EXPECT_EQ(shown(), 235) << "the last picture played";

  // The end of play: the first picture again, for the ticks and for the
  // redraws a zoom or a turn asks for, while the record still holds the
  // last one.
  ASSERT_TRUE(panel_->restAtStart());
  EXPECT_TRUE(panel_->restingAtStart());
  EXPECT_EQ(shown(), 16);
  for (bool onDemand : {true, false}) {
    EXPECT_TRUE(panel_->draw(onDemand));
    EXPECT_EQ(shown(), 16) << onDemand;
  }
  EXPECT_EQ(panel_->displayedWidth(), 640);

  // Played again: the decoder's next picture ends the rest.
  decoded(120);
  ASSERT_TRUE(panel_->draw(false));
  EXPECT_EQ(shown(), 120);
  EXPECT_FALSE(panel_->restingAtStart());
  decoded(121);
  ASSERT_TRUE(panel_->draw(false));
  EXPECT_EQ(shown(), 121);
}

}  // namespace zq_video_picture_panel_test
