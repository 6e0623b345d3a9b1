#pragma once
// The simple web page screen: one page under a head bar of its own (back
// button and centred title), with no progress display and no handling of the
// page's events. The alarm-event and live screens open links with it: they
// make it, set the address and the title, and push it without animation.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_shell.h"
#include "app/shell/screens/zq_web_view.h"

class ZQWebViewController : public ZQBaseViewController, public ZQOpensWith<ZQWebViewInput> {
  Q_OBJECT

 public:
  explicit ZQWebViewController(QWidget *parent = nullptr);
  // The address, then the title, as setUrlStr and setTitleStr take them.
  void openWith(const ZQWebViewInput &input) override;

  // Keeps the address and loads it at once (taken as a URL unchanged),
  // making the web view, and with it the screen's view, when need be.
  void setUrlStr(const QString &urlStr);
  const QString &urlStr() const { return urlStr_; }
  void setTitleStr(const QString &titleStr);
  const QString &titleStr() const { return titleStr_; }

  // Each made on first use.
  ZQWebView *webView();
  QWidget *headView();
  QPushButton *backButton();
  QLabel *titleLabel();

  void onBackButtonClicked();
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

 protected:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  void initMainView();
  void place(const ZQSimpleWebLayout &layout);
  bool notched() const;

  QString urlStr_;
  QString titleStr_;
  ZQWebView *webView_ = nullptr;
  QWidget *headView_ = nullptr;
  QPushButton *backButton_ = nullptr;
  QLabel *titleLabel_ = nullptr;
};
