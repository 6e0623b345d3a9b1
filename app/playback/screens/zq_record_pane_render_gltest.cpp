// A playback pane's tick under Xvfb with a real renderer: a picture the
// pane view already shows is not copied or uploaded again, and whatever
// takes the picture from the view (a new picture from any writer, a cleared
// view, a new model) brings the copy back; a wide picture is letterboxed.
#include <gtest/gtest.h>

#include <QTest>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/video_surface.h"

namespace {

using zq_playback_screens::Pane;
using zq_playback_screens::RecordPaneDraw;
using zq_playback_screens::RecordPaneTick;

class RecordPaneRenderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = std::make_unique<ZQLiveCollectionViewCell>();
    view_->resize(320, 180);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), 30000));
    renderer_ = view_->playerView->renderer();
    ASSERT_NE(renderer_, nullptr);
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return renderer_->isValid(); }, 30.0));

    pane_ = std::make_shared<ZQRecordingViewDataBean>();
    pane_->cellStatus = 1;
    writePicture(40);
    buffer_.assign(ZQPlayDataBean::kPictureBytes, 0);
    tick_.panesPerPage = 1;
    tick_.displayData = buffer_.data();
    tick_.displayBytes = buffer_.size();
  }

  // A 64 x 36 picture of one luma, as a decoder writes it.
  void writePicture(uint8_t luma) {
    std::lock_guard<std::mutex> hold(pane_->lock);
    pane_->picWith = 64;
    pane_->picHeight = 36;
    std::memset(pane_->pucDataY(), luma, 64 * 36);
    std::memset(pane_->pucDataU(), 128, 16 * 18);
    std::memset(pane_->pucDataV(), 128, 16 * 18);
    pane_->pictureChanged();
    pane_->hasVideoData = true;
  }

  // The tick's result, with the buffer's first byte marked beforehand so a
  // copy shows.
  RecordPaneDraw tick() {
    buffer_[0] = 7;
    return zq_playback_screens::renderRecordPane(pane_, view_.get(), tick_);
  }

  std::unique_ptr<ZQLiveCollectionViewCell> view_;
  OpenGLView20 *renderer_ = nullptr;
  Pane pane_;
  std::vector<uint8_t> buffer_;
  RecordPaneTick tick_;
};

TEST_F(RecordPaneRenderGl, TheSamePictureIsCopiedOnceAndANewOneAgain) {
  ASSERT_EQ(tick(), RecordPaneDraw::Drawn);
  EXPECT_EQ(buffer_[0], 40);
  const int uploads = renderer_->uploadCount();
  EXPECT_EQ(uploads, 1);

  // Ticks without a new picture (a paused stream) touch neither the buffer
  // nor the textures.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tick(), RecordPaneDraw::Unchanged);
    EXPECT_EQ(buffer_[0], 7);
  }
  EXPECT_EQ(renderer_->uploadCount(), uploads);

  writePicture(90);
  EXPECT_EQ(tick(), RecordPaneDraw::Drawn);
  EXPECT_EQ(buffer_[0], 90);
  EXPECT_EQ(renderer_->uploadCount(), uploads + 1);
  EXPECT_EQ(tick(), RecordPaneDraw::Unchanged);
}

TEST_F(RecordPaneRenderGl, WhatTakesThePictureFromTheViewBringsTheCopyBack) {
  struct Case {
    const char *what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a cleared view", [this] { renderer_->clearFrame(); }},
      {"a rebuilt model", [this] { renderer_->doInitWithIsBowl(false); }},
      {"planes filled black", [this] { pane_->setYUVDataBackground(); }},
      {"planes freed and made again",
       [this] {
         pane_->freeYUVBuff();
         writePicture(40);
       }},
  };
  for (const Case &c : cases) {
    ASSERT_NE(tick(), RecordPaneDraw::Busy) << c.what;
    ASSERT_EQ(tick(), RecordPaneDraw::Unchanged) << c.what;
    c.change();
    EXPECT_EQ(tick(), RecordPaneDraw::Drawn) << c.what;
    EXPECT_NE(buffer_[0], 7) << c.what;
  }
}

// Two panes of the same serial never meet: a view that moves to another
// pane draws that pane's picture.
TEST_F(RecordPaneRenderGl, AViewTakenOverByAnotherPaneDrawsIt) {
  ASSERT_EQ(tick(), RecordPaneDraw::Drawn);
  const Pane first = pane_;
  pane_ = std::make_shared<ZQRecordingViewDataBean>();
  pane_->cellStatus = 1;
  writePicture(200);
  EXPECT_EQ(tick(), RecordPaneDraw::Drawn);
  EXPECT_EQ(buffer_[0], 200);
  pane_ = first;
  EXPECT_EQ(tick(), RecordPaneDraw::Drawn);
  EXPECT_EQ(buffer_[0], 40);
}

// A playback or segment pane draws through the live pane's view: a 16:9
// picture in a 4:3 pane keeps its shape between bars of the pane's colour.
TEST_F(RecordPaneRenderGl, AWidePictureInAFourByThreePaneIsLetterboxed) {
  view_->resize(242, 182);
  ASSERT_EQ(tick(), RecordPaneDraw::Drawn);
  // The placement leaves the player view 240 x 180; inside its margin the
  // picture is 238 x 134, 22 rows down.
  ASSERT_EQ(view_->playerView->geometry().size(), QSize(240, 180));
  const QImage shown = renderer_->grabFramebuffer();
  const QColor pane = view_->playerView->palette().color(QPalette::Window);
  EXPECT_EQ(pane, QColor("#44474b"));
  for (QPoint bar : {QPoint(120, 5), QPoint(1, 22), QPoint(120, 157), QPoint(238, 175)}) {
    const QRgb got = shown.pixel(bar);
    EXPECT_NEAR(qRed(got), pane.red(), 1) << bar.x() << "," << bar.y();
    EXPECT_NEAR(qGreen(got), pane.green(), 1) << bar.x() << "," << bar.y();
    EXPECT_NEAR(qBlue(got), pane.blue(), 1) << bar.x() << "," << bar.y();
  }
  // (The fixture's picture sets the chroma of its upper half only.)
  for (QPoint picture : {QPoint(120, 23), QPoint(1, 60), QPoint(238, 60)})
    EXPECT_NEAR(qGreen(shown.pixel(picture)), qGreen(platform::ui::i420PixelToRgb(40, 128, 128)), 3)
        << picture.x() << "," << picture.y();
}

}  // namespace
