#pragma once
// The web page screen: one page under the app's navigation bar with a thin
// progress bar. It shows the theme's help pages (files), remote pages of the
// maker's web hosts and PDF documents; a PDF linked from the device manual
// opens in a second screen of its kind. Opened by the routing identifier
// "ZQBaseWebViewController" (storyboard "Help"); callers set its inputs as
// properties, then push it without animation.

#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QString>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/shell/screens/zq_web_view.h"

// The progress bar: a line in the palette's kWebProgress over white, 1 point
// high and drawn twice as high (the bar's vertical scale).
class ZQWebProgressView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQWebProgressView(QWidget *parent);
  double progress() const { return progress_; }
  void setProgress(double progress, bool animated);
  // The 1-point frame the bar is given; it is drawn `verticalScale` times
  // as high, moved down by half a point.
  void setFrame(const ZQLayoutRect &frame);
  const ZQLayoutRect &frame() const { return frame_; }
  void resetTransform() { verticalScale_ = 2.0; }
  double verticalScale() const { return verticalScale_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double progress_ = 0;
  double verticalScale_ = 2.0;
  ZQLayoutRect frame_;
};

class ZQBaseWebViewController : public ZQBaseViewController, public ZQOpensWith<ZQWebPageInput> {
  Q_OBJECT

 public:
  explicit ZQBaseWebViewController(QWidget *parent = nullptr);
  ~ZQBaseWebViewController() override;
  // The title, the address and where it points, before the view loads.
  void openWith(const ZQWebPageInput &input) override;

  // Made on first use; dropped and made anew by every layout pass.
  ZQWebProgressView *progressView();
  // The bar's height and the insets of its buttons (left), content (right)
  // and close button.
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;
  int rightSpace = 0;
  int closeButtonLeft = 0;
  QPushButton *closeButton = nullptr;
  QPushButton *backButton = nullptr;
  // Made on first use.
  ZQWebView *wkWebView();
  // Replace the computed web view frame in their orientation when their
  // height is not 0.
  QRectF webViewFrameLand;
  QRectF webViewFramePortrait;
  QString navigationTitle;
  // The page in portrait: a remote address, or a help page's
  // percent-escaped file path.
  QString urlString;
  // The page in landscape; the portrait one when empty.
  QString landUrlString;
  // 0 pushed (back button), 1 presented (close button), else both.
  qulonglong mode = 0;
  // A help page of the theme.
  bool isLocalUrl = false;

  void loadHtmlWithURL(const QString &text);
  // The page scripts' effects on the document, after every load: UTF-8,
  // no body padding, pictures at most 320 wide; the top of the page 150 ms
  // later. (The phone's viewport meta, which pins the page to the phone's
  // width and forbids zooming, means nothing to a desktop text view: the
  // page always lays out to the view's width.)
  static void setHTMLWith(ZQWebView *webView);
  static constexpr int kMaxPictureWidth = 320;
  static constexpr double kScrollTopDelaySeconds = 0.15;

  void onCloseVCButtonClick();
  // Over the page when it could not be loaded (no network, the host not
  // answering): what happened and a button that loads it again. Made on
  // the first failure; hidden while a load is under way.
  QWidget *failedView = nullptr;
  QLabel *failedLabel = nullptr;
  QPushButton *retryButton = nullptr;
  void retryLoading();

  // Told by the window before the status bar turns to `orientation`.
  void willRotateToInterfaceOrientation(int orientation);

  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void observeEstimatedProgress(double estimate);
  bool decidePolicyForNavigation(const QUrl &url);
  void didStartProvisionalNavigation();
  void didFinishNavigation();
  void didFailProvisionalNavigation();
  bool notched() const;
  int orientation() const;

  ZQWebProgressView *progressView_ = nullptr;
  ZQWebView *wkWebView_ = nullptr;
  // The orientation the screen was last laid out in, to tell a rotation.
  int laidOutOrientation_ = 0;
};
