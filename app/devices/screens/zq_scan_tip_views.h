#pragma once
// The two overlays of the QR scanner: the full-screen usage guide with its
// "do not show again" box, and the one-time warning card. They only show
// texts and report taps; the scanner decides when they appear and stores
// the user's choices.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ZQReSetDevicePwdTipViewDelegate {
 public:
  virtual ~ZQReSetDevicePwdTipViewDelegate() = default;
  virtual void showProblemHelp() = 0;
  virtual void writePsdGuideFlag(QPushButton *neverPromptButton) = 0;
};

class ZQReSetDevicePwdTipView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQReSetDevicePwdTipView(QWidget *parent = nullptr);
  static ZQReSetDevicePwdTipView *instanceView();

  ZQReSetDevicePwdTipViewDelegate *delegate = nullptr;  // not owned
  QWidget *bgView = nullptr;
  QLabel *psdImage = nullptr;
  QLabel *titleLable = nullptr;
  QPushButton *describeButton = nullptr;
  QPushButton *neverPromptButton = nullptr;
  QLabel *neverPromptLabel = nullptr;
  QPushButton *sureButton = nullptr;

  void sureButtonClick();
  void describeButtonClick();
  void NeverPromptButtonClicked();
  // The card's corner radius (it clips its contents).
  void setCardCornerRadius(int radius);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  int cornerRadius_ = 6;
};

class ZQScanWarnningView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQScanWarnningView(QWidget *parent = nullptr);

  QLabel *tipLable = nullptr;
  QPushButton *okButton = nullptr;
  QWidget *clickView = nullptr;
  std::function<void()> complete;

  void dimissButton();
};
