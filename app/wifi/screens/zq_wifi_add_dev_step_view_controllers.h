#pragma once
// The newer flow's thin step screens around the main steps, each one body
// under the flow's header: the QR step (the camera reads the network from
// the code; it can drop the connect step below it from the stack), the
// factory reset help and the registration-code help (both shown over the
// flow, their right header button hidden, their left one closing them),
// and the troubleshooting page (close button only).

#include "app/kit/screens/zq_open.h"
#include "app/wifi/screens/zq_wifi_add_dev_base_view_controller.h"
#include "app/wifi/screens/zq_wifi_add_dev_find_actcode_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_qr_code_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_question_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_recover_view.h"

class ZQWiFiAddDevQRCodeViewController : public ZQWiFiAddDevBaseViewController,
                                         public ZQWiFiAddDevQRCodeViewDelegate,
                                         public ZQOpensWith<ZQWiFiAddDevPageInput> {
  Q_OBJECT
 public:
  static constexpr const char *kConnectAPIdentifier = "ZQWiFiAddDevConnectAPViewController";

  // initWiFiQRCodeViewControllerWithModel:
  explicit ZQWiFiAddDevQRCodeViewController(ZQWiFiAddDevModelRef model = nullptr,
                                            QWidget *parent = nullptr);

  ZQWiFiAddDevQRCodeView *qrCodeView();
  // Takes removeConnectSteps.
  void openWith(const ZQWiFiAddDevPageInput &input) override {
    removeApConnectVC = input.removeConnectSteps;
  }
  // Set by the connect step that opens this one: on appearing, every
  // connect step goes from the stack, so back skips it.
  bool removeApConnectVC = false;

  // Marks the QR way in the model and pushes the finish step.
  void onWiFiQRCodeViewNextButtonClicked(QPushButton *button) override;
  // The troubleshooting page over the flow.
  void onWiFiQRCodeViewExceptionButtonClicked(QPushButton *button) override;

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;
  void viewDidAppear(bool animated) override;

 private:
  ZQWiFiAddDevQRCodeView *qrCodeView_ = nullptr;
};

// A step shown over the flow: no end-of-set-up button (there is no stack
// to unwind), the left button dismisses it.
class ZQWiFiAddDevPresentedStep : public ZQWiFiAddDevBaseViewController {
  Q_OBJECT
 public:
  using ZQWiFiAddDevBaseViewController::ZQWiFiAddDevBaseViewController;
  void onWiFiNavHeaderLeftBtnClicked(QPushButton *button) override;

 protected:
  // The title; the right button hidden; the left one the "close" cross
  // when `closeCross`.
  void setUpPresentedHeader(const char *title, bool closeCross);
};

class ZQWiFiAddDevRecoverViewController : public ZQWiFiAddDevPresentedStep,
                                          public ZQWiFiAddDevRecoverViewDelegate {
  Q_OBJECT
 public:
  // initWiFiRecoverViewControllerWithModel:
  explicit ZQWiFiAddDevRecoverViewController(ZQWiFiAddDevModelRef model = nullptr,
                                             QWidget *parent = nullptr);
  ZQWiFiAddDevRecoverView *recoverView();
  void onWiFiRecoverViewRecoveredButtonClicked(QPushButton *button) override;

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;

 private:
  ZQWiFiAddDevRecoverView *recoverView_ = nullptr;
};

class ZQWiFiAddDevFindActcodeViewController : public ZQWiFiAddDevPresentedStep {
  Q_OBJECT
 public:
  // Needs no model.
  explicit ZQWiFiAddDevFindActcodeViewController(QWidget *parent = nullptr);
  ZQWiFiAddDevFindActcodeView *findActcodeView();

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;

 private:
  ZQWiFiAddDevFindActcodeView *findActcodeView_ = nullptr;
};

class ZQWiFiAddDevQuestionViewController : public ZQWiFiAddDevPresentedStep {
  Q_OBJECT
 public:
  // Needs no model.
  explicit ZQWiFiAddDevQuestionViewController(QWidget *parent = nullptr);
  ZQWiFiAddDevQuestionView *questionView();

 protected:
  void addSubviews() override;
  void updateNavHeaderView() override;
  void updateSubviewsFrame() override;

 private:
  ZQWiFiAddDevQuestionView *questionView_ = nullptr;
};
