/*
 * Checks the popover backgrounds' picture, geometry and insets for several screen sizes and system
 * versions, the fixed arrow answers, and the picture's life outside its view. KitPromptHost
 * supplies the screen, and the system version is set through a static call, so it has to be set
 * before the view is built.
 */
#include "app/kit/screens/zq_popover_custom_views.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "app/kit/screens/zq_kit_alert_test_support.h"
#include "platform/foundation/device_identity.h"

// On the 375 wide screen, going from 12.4 to 13.0 moves the picture from x 246 to 237 and the side
// insets from -20 to -30. On the 768 wide one the picture fills the whole view and the insets are
// 0.
TEST(ZQPopoverBackgrounds, PictureAndInsetsFollowScreenAndSystem) {
  struct Case {
    QSize screen;
    const char *version;
    const char *picture;
    QRect frame;
    double inset;
  } cases[] = {
      {{375, 812}, "12.4", "pic3", {246, 120, 15, 8}, -20},
      {{375, 812}, "13.0", "pic3", {237, 120, 15, 8}, -30},
      {{768, 1024}, "13.0", "clarity_popup_bg", {0, 0, 80, 120}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    KitPromptHost host(c.screen);
    platform::DeviceIdentity::setSystemVersion(c.version);
    // The view has no parent and is not shown, so the label keeps the frame the constructor gave
    // it, even where that lies below the view.
    ZQPopverCustomView view(QRect(10, 10, 80, 120));
    EXPECT_EQ(view.pictureView()->objectName(), c.picture);
    EXPECT_EQ(view.pictureView()->geometry(), c.frame);
    EXPECT_EQ(ZQPopverCustomView::contentViewInsets(), (ZQLayoutInsets{0, c.inset, 0, c.inset}));
    EXPECT_FALSE(view.pictureView()->pixmap().isNull());
  }
  platform::DeviceIdentity::setSystemVersion("");
}

// The direction and offset setters ignore their values: after setArrowDirection(1) the answer is
// still 2.
TEST(ZQPopoverBackgrounds, NoPlatformArrowAndItAlwaysPointsDown) {
  KitPromptHost host;
  ZQScreenPopverCustomView screen(QRect(0, 0, 80, 160));
  ZQHelpPopverCustomView help(QRect(0, 0, 150, 132));
  ZQRecordingPopverCustomView recording(QRect(0, 0, 150, 132));
  for (ZQPopoverBackgroundView *v :
       std::initializer_list<ZQPopoverBackgroundView *>{&screen, &help, &recording}) {
    v->setArrowDirection(1);
    v->setArrowOffset(12);
    EXPECT_EQ(v->arrowDirection(), 2);
  }
  EXPECT_EQ(ZQPopoverBackgroundView::arrowHeight(), 0);
  EXPECT_EQ(ZQPopoverBackgroundView::arrowBase(), 0);
  EXPECT_TRUE(screen.backgroundLayout().blackBackground);
  EXPECT_EQ(help.pictureView()->objectName(), "more_bounced_bg");
  EXPECT_EQ(help.pictureView()->geometry(), QRect(0, 0, 150, 132));
  EXPECT_EQ(recording.pictureView()->objectName(), "playback_pane_popup_bg");
  EXPECT_EQ(ZQHelpPopverCustomView::contentViewInsets(), ZQLayoutInsets{});
}

// The view is 2 high, so a picture at y 2 hangs below it and becomes the window's child at 600 + 2
// = 602. Moving the view to y 500 has to bring it to 502.
TEST(ZQPopoverBackgrounds, AnArrowBelowTheViewIsDrawnBesideIt) {
  KitPromptHost host({375, 812});
  platform::DeviceIdentity::setSystemVersion("12.0");
  auto *view = new ZQPopverCustomView(QRect(0, 600, 375, 2), host.window.get());
  view->show();
  QLabel *arrow = view->pictureView();
  EXPECT_EQ(arrow->parentWidget(), host.window.get());
  EXPECT_EQ(arrow->geometry(), QRect(246, 602, 15, 8));
  view->move(0, 500);
  EXPECT_EQ(arrow->geometry().top(), 502);
  delete view;
  // Only the view's destructor can have removed the label here, since the window that was its
  // parent is still alive.
  EXPECT_TRUE(host.window->findChildren<QLabel *>().isEmpty());
  platform::DeviceIdentity::setSystemVersion("");
}
