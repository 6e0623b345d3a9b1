#pragma once
// The connect step's body: a loading panel while a step of the chain runs,
// a failure panel when it stops (the model's failure text, for a join by
// hand a numbered guide with the go-settings and QR buttons, and one main
// button whose title and effect follow the code). The view holds the
// current code and reports every code it is given to its delegate, which
// runs the step the code calls for; its buttons set codes or tell the
// delegate. Looks and frames come from zq_wifi_connect_ap_looks.h.

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <cstdint>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "app/wifi/zq_wifi_connect_ap_looks.h"

class QMovie;
class ZQWiFiAddDevConnectAPView;

class ZQWiFiAddDevConnectAPViewDelegate {
 public:
  virtual ~ZQWiFiAddDevConnectAPViewDelegate() = default;
  // A code was set, also when it equals the previous one.
  virtual void connectApViewExecuteFuncWithConnectResult(ZQWiFiAddDevConnectAPView *view,
                                                         int64_t code) = 0;
  virtual void onConnectApViewGoSettingButtonClicked() = 0;
  virtual void onConnectApViewSwitchQRCodeModelButtonClicked() = 0;
  // The main button at code 6.
  virtual void onConnectApViewStopButtonClicked() = 0;
};

class ZQWiFiAddDevConnectAPView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevConnectAPView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  static ZQWiFiAddDevConnectAPView *connectAPViewWithDelegate(
      ZQWiFiAddDevConnectAPViewDelegate *delegate, ZQWiFiAddDevModelRef model);

  // Setting a code shows it and reports it, on the main thread; a code set
  // on another thread is handed to the main queue first.
  void setConnectResult(int64_t code);
  int64_t connectResult() const { return connectResult_; }
  int64_t currentConnectApViewStyle() const;
  int64_t lastConnectApViewStyle() const { return lastStyle_; }
  // The guide for a join by hand; empty for any other code.
  QString connectApFailedDetailReason() const;

  QWidget *connectApLoadingBgView() const { return loadingBg_; }
  QLabel *connectApLoadingImage() const { return loadingImage_; }
  QLabel *connectApLoadingLab() const { return loadingLab_; }
  QWidget *connectApFailedBgView() const { return failedBg_; }
  QLabel *connectApFailedImageView() const { return failedImage_; }
  QLabel *connectApFailedResultLab() const { return failedResultLab_; }
  QTextEdit *connectApFailedMainReasonView() const { return mainReason_; }
  QTextEdit *connectApFailedDetailReasonView() const { return detailReason_; }
  QPushButton *connectApFailedGoSettingBtn() const { return goSettingBtn_; }
  QPushButton *connectApFailedNextBtn() const { return nextBtn_; }
  QTextEdit *connectFailedSwitchQrCodeModelNoticeView() const { return switchNotice_; }
  QPushButton *connectFailedSwitchQrCodeModelBtn() const { return switchBtn_; }

  ZQWiFiAddDevConnectAPViewDelegate *wifiConnectAPViewDelegate() const { return delegate_.get(); }
  void setWifiConnectAPViewDelegate(ZQWiFiAddDevConnectAPViewDelegate *d) { delegate_.set(d); }

  void onConnectApFailedNextBtnClick();
  void onConnectApFailedGoSettingBtnClick();
  void onSwitchQrCodeModelBtnClick();

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  void handleConnectApModelResult();
  void handleConnectApModelErrorResult();
  void updateSubsViewsHidden();
  QTextEdit *makeTextView(const char *name, std::uint32_t colour, double designSize,
                          Qt::Alignment alignment);
  static void setTextViewText(QTextEdit *view, const QString &text);
  ZQWiFiConnectApLayout layoutNow() const;

  QWidget *loadingBg_;
  QLabel *loadingImage_;
  QMovie *loadingMovie_;
  QLabel *loadingLab_;
  QWidget *failedBg_;
  QLabel *failedImage_;
  QLabel *failedResultLab_;
  QTextEdit *mainReason_;
  QTextEdit *detailReason_;
  QPushButton *goSettingBtn_;
  QPushButton *nextBtn_;
  QTextEdit *switchNotice_;
  QPushButton *switchBtn_;
  int64_t lastStyle_ = kZQWiFiConnectApLoading;
  int64_t connectResult_ = 0;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevConnectAPViewDelegate> delegate_;
};
