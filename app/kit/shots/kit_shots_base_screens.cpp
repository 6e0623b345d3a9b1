/*
 * Builds the pictures of the kit's base screens: a selection list inside a navigation controller,
 * an empty screen, the head bar in both orientations and a stub screen. Each shot is registered
 * with a function that makes a new widget when it is run, so the shots share no state. The screens
 * are filled with fixed texts and choices, and the placeholder picture is painted in code, so no
 * device or picture file is needed.
 */
#include <QPainter>
#include <QPushButton>

#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/registry.h"

namespace {

// A screen with nothing to list: the placeholder picture and text.
class NoContentScreen : public ZQBaseViewController {
 protected:
  // The base class sets up its views first; the bar, the placeholder image and its label are then
  // filled in on top of that.
  void initViews() override {
    ZQBaseViewController::initViews();
    installNavigationBar(true)->titleLabel->setText(localizedText("文件管理"));
    QPixmap picture(kNoContentImageSide, kNoContentImageSide);
    // A new pixmap holds undefined pixels, so it is cleared before the outline is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kOutline), 4));
    painter.drawRoundedRect(QRectF(22, 30, 73, 56), 8, 8);
    // The outline starts at x 22 and is 73 wide, so a line from 22 to 95 joins its two sides.
    painter.drawLine(QPointF(22, 52), QPointF(95, 52));
    // Painting ends before the pixmap is handed on, so it is not shared while a painter is still
    // active on it.
    painter.end();
    noContentImage()->setPixmap(picture);
    noContentLabel()->setText(localizedText("暂无数据"));
  }
};

// The head bar over a dark picture area, as the video screens show it.
QWidget *navigationItemShot(bool landscape) {
  auto *window = new QWidget;
  window->setStyleSheet("background: #202428;");
  auto *bar = new ZQBaseNavigationItemView(window);
  zqSetRole(bar, "clear");
  bar->setGeometry(0, 0, landscape ? 844 : 390, landscape ? 44 : 64);
  auto *back = new QPushButton(QStringLiteral("‹"), bar);
  back->setFlat(true);
  back->setStyleSheet("color: white; font-size: 26px; border: none;");
  // The button sits on the bar's lower edge: y is 20 in the 64-pixel portrait bar and 0 in the
  // 44-pixel landscape one.
  back->setGeometry(landscape ? 44 : 0, bar->height() - 44, 44, 44);
  auto *title = new QLabel(localizedText("回放"), bar);
  title->setStyleSheet("color: white; font-size: 17px;");
  title->setAlignment(Qt::AlignCenter);
  // 88 pixels stay free on both sides, which keeps the title centred: it is 214 wide in portrait
  // and 668 in landscape.
  title->setGeometry(88, bar->height() - 44, bar->width() - 176, 44);
  bar->setStyleWithIsLand(landscape);
  return window;
}

}  // namespace

void registerBaseScreenShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"kit.base-select", [] {
                           auto *nav = new ZQBaseNavigationController;
                           auto *select = new ZQBaseSelectViewController;
                           select->navigationTitle = localizedText("抓拍张数");
                           select->stringList = {localizedText("1张"), localizedText("3张"),
                                                 localizedText("5张"), localizedText("10张")};
                           // Counted from 0, so the second entry, "3张", is the chosen one. The
                           // title, list and choice are all set before the screen is pushed.
                           select->selectedIndex = 1;
                           nav->pushViewController(select, false);
                           return nav;
                         }});
  ShotRegistry::add(Shot{"kit.base-screen-no-content", [] { return new NoContentScreen; }});
  ShotRegistry::add(
      Shot{"kit.navigation-item-view-portrait", [] { return navigationItemShot(false); }});
  // The size is given here because navigationItemShot() doesn't size its window; its width matches
  // the 844-pixel bar.
  ShotRegistry::add(Shot{"kit.navigation-item-view-landscape",
                         [] { return navigationItemShot(true); }, QSize(844, 390)});
  ShotRegistry::add(Shot{"kit.stub-screen", [] {
                           // The stand-in an identifier of the table opens while no
                           // library registers its screen (every one is registered
                           // where the app's screens are).
                           auto *screen = new ZQStubViewController("ZQAlarmSettingViewController");
                           // Properties are set by name, so a misspelt one still compiles and
                           // merely adds another property.
                           screen->setProperty("navigationTitle", localizedText("报警设置"));
                           screen->setProperty("deviceId", "10.0.0.7:8000");
                           screen->setProperty("channelIndex", 1);
                           return static_cast<QWidget *>(screen);
                         }});
}
