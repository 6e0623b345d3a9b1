#pragma once
// The finish step's body: the state picture, title and subtitle, and the
// button ("重试" after a failure, "直接跳转" on success), over the finish
// step's state (app/wifi's ZQWiFiAddDevFinished), which the view makes and
// starts as it is made. The success countdown runs on a one-second timer;
// the three hand-overs go to a weakly held delegate.

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "app/wifi/zq_wifi_add_dev_finished.h"

namespace platform {
class Timer;
}

class ZQWiFiAddDevFinishedViewDelegate {
 public:
  virtual ~ZQWiFiAddDevFinishedViewDelegate() = default;
  virtual void onWiFiFinishedViewAddDevAdding() = 0;
  virtual void onWiFiFinishedViewAddDevSucceed() = 0;
  virtual void onWiFiFinishedViewAddDevRetry() = 0;
  // The success page shows (the countdown runs): its header says so.
  virtual void onWiFiFinishedViewAddDevShowsSuccess() {}
};

class ZQWiFiAddDevFinishedView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevFinishedView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  ~ZQWiFiAddDevFinishedView() override;
  // Made, given its delegate, and started (the step's work begins here).
  static ZQWiFiAddDevFinishedView *wifiFinishedViewWithDelegate(
      ZQWiFiAddDevFinishedViewDelegate *delegate, ZQWiFiAddDevModelRef model);
  // updateControlsWhenFirstAppear; the factory calls it.
  void start() { state_->start(); }
  // Whether the interface is not Simplified Chinese (ZQPublicUtil's by
  // default; tests and shots choose).
  static std::function<bool()> &englishSource();

  uint64_t addDevStatus() const { return state_->addDevStatus(); }
  int timerCurrentCount() const { return state_->timerCurrentCount(); }
  // The countdown ticks on the main loop's clock, which tests move.
  bool countdownRunning() const { return timer_ != nullptr; }
  void stopCountdown();
  QLabel *addDevResultImg() const { return image_; }
  QLabel *addDevResultTitle() const { return title_; }
  QLabel *addDevResultSubTitle() const { return subTitle_; }
  QPushButton *addDevResultFinishBtn() const { return button_; }
  const std::shared_ptr<ZQWiFiAddDevFinished> &state() const { return state_; }
  void setWifiFinishedViewDelegate(ZQWiFiAddDevFinishedViewDelegate *d) { delegate_.set(d); }

  void onFinishBtnClicked();
  void countdownTimerMethodPerform();

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  void showPicture(const QString &name);
  void showAdding();
  void showSucceeded(const QString &countLine);
  void showFailed(const QString &title, const QString &subTitle);
  ZQWiFiAddDevFinishedLayout layoutNow() const;

  std::shared_ptr<ZQWiFiAddDevFinished> state_;
  QLabel *image_;
  QLabel *title_;
  QLabel *subTitle_;
  QPushButton *button_;
  std::shared_ptr<platform::Timer> timer_;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevFinishedViewDelegate> delegate_;
};
