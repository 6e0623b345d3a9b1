// The face crop screen read back from its widgets: its windows by screen
// class and orientation, gestures and their corrections, the confirmed
// picture and leaving.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using Screen = ZQFaceScreenTailoringViewController;

void expectRect(const ZQCropRect &r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 0.01);
  EXPECT_NEAR(r.y, y, 0.01);
  EXPECT_NEAR(r.width, w, 0.01);
  EXPECT_NEAR(r.height, h, 0.01);
}

class FaceCropScreen : public ::testing::Test {
 protected:
  void TearDown() override { ScreenMetrics::clearModePixelSize(); }

  Screen *open(QImage photo, QSize size, QSize mode, ZQFacePhotoHandler handler = {}) {
    ScreenMetrics::setModePixelSize(mode);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(size);
    root = new platform::ui::ViewController;
    nav->pushViewController(root, false);
    form = new platform::ui::ViewController;
    form->setIdentifier("ZQFaceImportDetailViewController");
    nav->pushViewController(form, false);
    camera = new platform::ui::ViewController;
    nav->pushViewController(camera, false);
    auto *screen = static_cast<Screen *>(zqMakeFaceCropScreen(photo, std::move(handler)));
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
    return screen;
  }

  static QImage photo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor("#8899aa"));
    return image;
  }

  std::unique_ptr<ZQBaseNavigationController> nav;
  platform::ui::ViewController *root = nullptr, *form = nullptr, *camera = nullptr;
};

TEST_F(FaceCropScreen, WindowsByScreenClassAndOrientation) {
  Screen *s = open(photo(4000, 3000), {375, 667}, {750, 1334});
  expectRect(s->layout().cropFrame, 20, 81.27, 335, 446.67);
  EXPECT_EQ(s->screenshots->geometry(), QRect(20, 81, 335, 447));
  EXPECT_EQ(s->shadowView->geometry(), QRect(0, 0, 375, 547));
  EXPECT_NEAR(s->layout().shadowView.height, 546.5, 1e-9);
  EXPECT_NEAR(s->layout().navigationItemView.height, 62.7, 1e-9);
  EXPECT_NEAR(s->layout().bottomToolBars.height, 120.5, 1e-9);
  // The wide photo fills the window's height and overhangs both sides.
  expectRect(s->geometry().oldFrame(), 20 - 130.28, 81.27, 595.56, 446.67);
  EXPECT_NEAR(s->geometry().largeFrame().width, 2977.78, 0.01);
  EXPECT_TRUE(s->statusBarHidden());
  // Dimmed everywhere but inside the window.
  EXPECT_FALSE(s->overlayPath().contains(QPointF(187, 300)));
  EXPECT_TRUE(s->overlayPath().contains(QPointF(10, 300)));
  EXPECT_TRUE(s->overlayPath().contains(QPointF(187, 60)));
  // Stacking, back to front.
  const QObjectList kids = s->children();
  EXPECT_LT(kids.indexOf(s->showImgView), kids.indexOf(s->shadowView));
  EXPECT_LT(kids.indexOf(s->shadowView), kids.indexOf(s->screenshots));
  EXPECT_LT(kids.indexOf(s->screenshots), kids.indexOf(s->navigationItemView));
  EXPECT_LT(kids.indexOf(s->navigationItemView), kids.indexOf(s->bottomToolBars));

  // A rotation lays out anew: a new window, a new fit, the zoom dropped.
  s->pinchView(ZQGestureState::kBegan, 2);
  s->pinchView(ZQGestureState::kEnded, 1);
  nav->resize(667, 375);
  expectRect(s->layout().cropFrame, 178.97, 20, 251.25, 335);
  EXPECT_NEAR(s->layout().shadowView.width, 546.5, 1e-9);
  EXPECT_EQ(s->geometry().latestFrame(), s->geometry().oldFrame());
  EXPECT_LT(s->sureButton->geometry().y(), s->cancelButton->geometry().y());

  Screen *notched = open(photo(4000, 3000), {375, 812}, {1125, 2436});
  expectRect(notched->layout().cropFrame, 20, 153.77, 335, 446.67);
  EXPECT_NEAR(notched->layout().navigationItemView.height, 96.7, 1e-9);
  EXPECT_NEAR(notched->layout().bottomToolBars.height, 154.5, 1e-9);
  nav->resize(812, 375);
  expectRect(notched->layout().cropFrame, 262.97, 20, 251.25, 335);
  EXPECT_NEAR(notched->layout().navigationItemView.width, 106.7, 1e-9);
  EXPECT_NEAR(notched->layout().bottomToolBars.width, 141.5, 1e-9);

  Screen *small = open(photo(4000, 3000), {320, 480}, {640, 960});
  expectRect(small->layout().cropFrame, 63.7, 82.7, 192.6, 256.8);
}

TEST_F(FaceCropScreen, GesturesAreCorrectedWhenTheyEnd) {
  Screen *s = open(photo(4000, 3000), {375, 667}, {750, 1334});
  const ZQCropRect fitted = s->geometry().oldFrame();
  // Smaller than fitted springs back to the fitted size, against the window.
  EXPECT_EQ(s->pinchView(ZQGestureState::kBegan, 0.5), 1);
  EXPECT_NEAR(s->showImgView->width(), 298, 1);
  s->pinchView(ZQGestureState::kEnded, 1);
  EXPECT_NEAR(s->geometry().latestFrame().width, fitted.width, 1e-9);
  EXPECT_EQ(s->showImgView->geometry(),
            QRectF(fitted.x, fitted.y, fitted.width, fitted.height).toAlignedRect());

  // A mouse drag is a pan: dragged right, the photo's left edge comes back
  // onto the window's; its height stays level with the window.
  const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &e);
  };
  mouse(QEvent::MouseButtonPress, {100, 300}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {400, 340}, Qt::LeftButton);
  EXPECT_GT(s->geometry().displayedFrame().x, s->layout().cropFrame.x);
  mouse(QEvent::MouseButtonRelease, {400, 340}, Qt::NoButton);
  EXPECT_NEAR(s->geometry().latestFrame().x, s->layout().cropFrame.x, 1e-9);
  EXPECT_NEAR(s->geometry().latestFrame().y, s->layout().cropFrame.y, 1e-9);

  // The wheel zooms by steps of a tenth, up to five times the fitted width.
  for (int i = 0; i < 30; ++i) {
    QWheelEvent wheel({187, 300}, {187, 300}, {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s, &wheel);
  }
  EXPECT_NEAR(s->geometry().latestFrame().width, fitted.width * 5, 1e-6);
  EXPECT_EQ(s->geometry().displayedFrame(), s->geometry().latestFrame());
}

TEST_F(FaceCropScreen, ConfirmHandsTheReducedJpegAndStays) {
  std::vector<std::vector<uint8_t>> sent;
  Screen *s = open(photo(1200, 1600), {375, 667}, {750, 1334},
                   [&](const std::vector<uint8_t> &jpeg) { sent.push_back(jpeg); });
  EXPECT_EQ(s->getSubImage().size(), QSize(1200, 1600));
  s->sureButton->click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_LE(sent[0].size(), 51200u);
  const QImage out = QImage::fromData(sent[0].data(), static_cast<int>(sent[0].size()), "JPEG");
  EXPECT_EQ(out.size(), QSize(810, 1080));
  EXPECT_EQ(nav->topViewController(), s);

  // A cancelled pinch: the cut is of the last corrected frame.
  s->pinchView(ZQGestureState::kBegan, 3);
  s->pinchView(ZQGestureState::kCancelled, 1);
  EXPECT_EQ(s->getSubImage().size(), QSize(1200, 1600));
}

TEST_F(FaceCropScreen, WithoutHandlerConfirmDoesNothingAndTheButtonsLeave) {
  Screen *s = open(photo(800, 600), {375, 667}, {750, 1334});
  s->sureButton->click();
  EXPECT_EQ(nav->topViewController(), s);
  s->cancelButton->click();
  EXPECT_EQ(nav->topViewController(), camera);

  s = open(photo(800, 600), {375, 667}, {750, 1334});
  s->backButton->click();
  EXPECT_EQ(nav->topViewController(), form);

  // No person form on the stack: close stays.
  ScreenMetrics::setModePixelSize(QSize(750, 1334));
  nav = std::make_unique<ZQBaseNavigationController>();
  nav->resize(375, 667);
  nav->pushViewController(new platform::ui::ViewController, false);
  auto *alone = static_cast<Screen *>(zqMakeFaceCropScreen(photo(800, 600), {}));
  nav->pushViewController(alone, false);
  alone->loadViewIfNeeded();
  alone->backButton->click();
  EXPECT_EQ(nav->topViewController(), alone);
}

}  // namespace
