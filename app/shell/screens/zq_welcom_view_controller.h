#pragma once
// The welcome screen, root of the section "welcomeLoginNavigationController":
// without consent it shows the consent dialog and, once agreed, pushes the
// cloud login screen; with consent the login screen is pushed at once and
// the paging view stays behind it. The screen never rotates.

#include <QColor>
#include <QWidget>

#include "app/kit/screens/zq_base_view_controller.h"

class QScrollArea;
class QLabel;
class ZQCustomAlertView;
class ZQCustomSecurityAlertView;

// The page indicator under the paging view.
class ZQWelcomePageControl : public QWidget {
 public:
  explicit ZQWelcomePageControl(QWidget *parent = nullptr) : QWidget(parent) {}
  int numberOfPages = 0;
  int currentPage = 0;
  QColor pageIndicatorTintColor = Qt::lightGray;
  QColor currentPageIndicatorTintColor = Qt::white;

 protected:
  void paintEvent(QPaintEvent *event) override;
};

class ZQWelcomViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQWelcomViewController(QWidget *parent = nullptr) : ZQBaseViewController(parent) {}

  int landS = 0;      // the view's height when made: the page width in landscape
  int verticalS = 0;  // the view's width when made: the page width in portrait
  QScrollArea *scrollView = nullptr;
  ZQWelcomePageControl *pageControl = nullptr;
  QLabel *imageView = nullptr;
  int currentPage = 0;  // kept across a rotation
  ZQCustomAlertView *alertView = nullptr;
  ZQCustomSecurityAlertView *securityAlertView = nullptr;

  void createImageView();
  void showSecurityAlertView();
  void go();
  // Keeps the page indicator in step with the horizontal offset.
  void scrollViewDidScroll();
  // Before a rotation: the page is kept; after it the paging view takes the
  // new size and returns to that page.
  void willAnimateRotationToInterfaceOrientation(int orientation);
  void landScreen();

  bool shouldAutorotate() const override { return false; }

 protected:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  // The first screen of the cloud login section, taken out of its stack and
  // pushed onto this one.
  void pushCloudLogin(bool animated, bool recordIdentifier);
  int pageWidth() const;
};
