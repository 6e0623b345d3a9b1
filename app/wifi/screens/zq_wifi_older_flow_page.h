#pragma once
// What the older set-up flow's pages share on Qt: the page's own bar (back
// and close buttons, whose insets the page sets by orientation), the flow's
// filled buttons, the stand-ins of their pictures, and the walks down
// the navigation stack that back and close make.

#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/panes/zq_live_screen_layout.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"
#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

class ZQWiFiOlderFlowPage : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQWiFiOlderFlowPage(QWidget *parent = nullptr);

  // The close button at the bar's right; null until the bar is installed.
  QPushButton *closeButton = nullptr;

  // Pops to the first screen of the identifier found from the bottom of
  // the stack; false when there is none.
  bool popToFirst(const char *identifier);
  // The same for the last one, counting from the bottom.
  bool popToLast(const char *identifier);
  // A new screen by identifier (a stand-in while it is not built), pushed
  // animated; dropped when the page is in no stack.
  void pushScreen(platform::ui::ViewController *screen);

 protected:
  // The bar with the title, the back button (when asked) and the close
  // button (when asked); taps go to onBack() and onClose().
  void installPageBar(const char *titleKey, bool back, bool close);
  // The bar's height and the insets of its buttons.
  void setBarMetrics(double height, double leftInset, double rightInset);
  virtual void onBack() {}
  virtual void onClose() {}
};

// A new filled button of the flow (the palette's accent, 15-point title) named `name`.
QPushButton *zqWiFiPagesFilledButton(QWidget *parent, const char *name, const QString &title,
                                     int radius);

// The stand-in drawn for the pages' own pictures ("addTypeImg",
// "wifi_help", "marquee_Select", "checked_selected", "wifi_security_hide",
// "wifi_security_show").
QPixmap zqWiFiPagesStandIn(const QString &name, QSize size);
