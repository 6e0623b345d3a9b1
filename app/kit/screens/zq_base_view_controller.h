#pragma once
// The base of every screen of the app: the theme hook re-run on a theme
// change, the custom navigation bar's back and menu actions, the swipe-back
// rules, the no-network alert, the no-content placeholder, the three
// ready-made reporters of failed cloud requests and the rule that nothing is
// dismissed while the launch search's new-device screen is up.

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <vector>

#include "app/kit/screens/qmtk_view_controller.h"
#include "app/kit/zq_base_screen_rules.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"

class ZQAppStorage;

// The custom navigation bar of the base screens: the theme colour behind a
// row of 44 points at its bottom holding the back button, the title and the
// menu button in its place (for the top-level screens).
class ZQBaseNavigationBar : public QWidget {
 public:
  explicit ZQBaseNavigationBar(QWidget *parent);
  QPushButton *backButton;
  QPushButton *menuButton;
  QLabel *titleLabel;
  // The bar's height and the insets of its content from the left and right.
  void setMetrics(int height, int leftInset, int rightInset);
  int barHeight() const { return height_; }
  int leftInset() const { return left_; }
  int rightInset() const { return right_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  int height_ = 64;
  int left_ = 0;
  int right_ = 0;
};

class ZQBaseViewController : public QMTKViewController, public platform::ui::GestureDelegate {
  Q_OBJECT

 public:
  using ErrorHandler = std::function<void(const QMTKHttpResponse &)>;

  explicit ZQBaseViewController(QWidget *parent = nullptr);
  ~ZQBaseViewController() override;

  // The title label of the screen's navigation bar, when it has one.
  QLabel *navigationTitleLabel = nullptr;
  // Set by initListener; screens pass them as the error handlers of their
  // cloud requests.
  ErrorHandler toastErrorHandler;
  ErrorHandler progressHudErrorHandler;
  ErrorHandler getMobileCodeHudErrorHandler;

  // The no-content picture and text, made and placed on first use; screens
  // set the picture and the text and show or hide them.
  QLabel *noContentImage();
  QLabel *noContentLabel();

  void onChangeTheme(const platform::Notification &notification);
  void onNavigationMenuButtonClick();
  void onNavigationBackButtonClick();
  // The "network currently unavailable" alert; while the launch
  // advertisement is up it waits for the advertisement's end and then shows
  // only if the network is still down.
  void showNoNetworkAlertView();

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  // Whether the edge swipe may pop while `top` is the top screen.
  static bool allowsSwipeBackOver(const platform::ui::ViewController *top);
  // A screen whose page takes every horizontal swipe (the HTML5
  // configuration screen, the share QR card opened from the share screen)
  // answers true: the edge swipe never pops it.
  virtual bool takesEverySwipe() const { return false; }

  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }
  void dismissViewControllerAnimated(bool animated,
                                     std::function<void()> completion = nullptr) override;

  // The bar's metrics for the window `widget` is in: the notched-screen test
  // and the status bar's orientation; nothing for an unknown orientation.
  static std::optional<ZQNavigationBarMetrics> currentNavigationBarMetrics(const QWidget *widget);

  ZQBaseNavigationBar *navigationBar() const { return navigationBar_; }

 protected:
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Gives the screen the custom navigation bar (its title label becomes
  // navigationTitleLabel; the buttons run the two actions above).
  ZQBaseNavigationBar *installNavigationBar(bool showMenuButton = false);
  // Where the content starts below the bar (0 without one).
  int contentTop() const;

 private:
  std::vector<platform::ObserverToken> observers_;
  QLabel *noContentImage_ = nullptr;
  QLabel *noContentLabel_ = nullptr;
  ZQBaseNavigationBar *navigationBar_ = nullptr;
};

// Points of the no-content placeholder.
constexpr int kNoContentImageSide = 117;
constexpr int kNoContentLabelHeight = 20;
