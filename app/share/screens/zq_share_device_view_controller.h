#pragma once
// "ZQShareDeviceViewController": the screen with which the owner of a cloud
// device shares it (or one channel) with other cloud accounts by role or by
// rights until a chosen date, changes or withdraws a share, or makes a share
// QR code. Every decision is ZQShareDeviceModel's (app/share). Each concern
// of the screen is a panel of its own (zq_share_*_panel.h: the targets, the
// recent users, the rights, the expiry, the share bar and the QR tab), each
// reading its part of the model and handing its taps to it; the screen
// keeps the header, the tabs, the back and record buttons and the dimmed
// background, builds and lays out its panels from the model's layout values
// on every pass and shows the model on all of them (refresh). Opened with
// ZQOpen(ZQShareDeviceInput), or made and given setShareVCModle (and
// setRecord in change mode) before it loads. Main thread.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/share/screens/zq_share_expiry_panel.h"
#include "app/share/screens/zq_share_qr_code_panel.h"
#include "app/share/screens/zq_share_recent_users_panel.h"
#include "app/share/screens/zq_share_rights_panel.h"
#include "app/share/screens/zq_share_send_panel.h"
#include "app/share/screens/zq_share_targets_panel.h"
#include "app/share/zq_share_device_model.h"

class ZQShareDeviceViewController : public ZQBaseViewController,
                                    public ZQOpensWith<ZQShareDeviceInput> {
  Q_OBJECT

 public:
  explicit ZQShareDeviceViewController(QWidget *parent = nullptr);
  ~ZQShareDeviceViewController() override;

  // Stored until the screen loads; the model is made then.
  void setShareVCModle(ZQShareMode modle, ZQShareTarget type,
                       std::shared_ptr<ZQDeviceInfoBean> device,
                       std::shared_ptr<ZQChannelInfoBean> channel);
  void setRecord(const ZQShareDeviceModel::RecordInfo &record) { record_ = record; }
  // Kept until the screen loads, unless setShareVCModle came first.
  void openWith(const ZQShareDeviceInput &input) override;
  // Tests and shots replace the cloud calls, the store and the clock.
  static std::optional<ZQShareDeviceModel::Services> &testServices();
  ZQShareDeviceModel *model() const { return model_.get(); }
  ZQShareTargetsPanel &targetsPanel() const { return *targetsPanel_; }
  ZQShareRecentUsersPanel &recentUsersPanel() const { return *recentUsersPanel_; }
  ZQShareRightsPanel &rightsPanel() const { return *rightsPanel_; }
  ZQShareExpiryPanel &expiryPanel() const { return *expiryPanel_; }
  ZQShareSendPanel &sendPanel() const { return *sendPanel_; }
  ZQShareQRCodePanel &qrCodePanel() const { return *qrCodePanel_; }

  // ---- views, as the share screen's parts name them
  QLabel *deviceNameLabel = nullptr;
  QWidget *topChooseTypeBgView = nullptr;
  QPushButton *topShareViewButton = nullptr, *topQRCodeButton = nullptr;
  QWidget *shareLine = nullptr, *QRCodeLine = nullptr;
  QWidget *shareTypeBgView = nullptr;  // scrolls shareContent
  QWidget *shareContent = nullptr;
  // The bar's way to the shares made so far (not while one is changed:
  // that came from there).
  QPushButton *shareRecordButton = nullptr;
  // The QR panel's password field, which the shots fill.
  QLineEdit *QRCodeConfirmPwdTextField = nullptr;
  // The dimmed background under the recent users panel and the date picker.
  QWidget *datePickerBgView = nullptr;

  // ---- actions
  void onNavBackBtnClicked();
  void onShareRecordButtonClick();
  // The targets panel's, for the shots.
  void onAddSharedUsersButtonClick() { targetsPanel_->onAddSharedUsersButtonClick(); }
  void onSelectSharedUsersButtonClick() { targetsPanel_->onSelectSharedUsersButtonClick(); }
  // The expiry panel's, for the shots and the QR tab's row.
  void onChangeExpirationTimeButtonClick() { expiryPanel_->onChangeExpirationTimeButtonClick(); }
  void showShareTypeBgView();
  void showQRCodeBgView();
  // Shows the model's state on every widget.
  void refresh();
  void updateSubviewsFrame();

 protected:
  void initData() override;
  void initViews() override;
  void loadTheme() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void buildShareTab();
  void buildPopups();
  ZQShareDeviceModel::Presenter presenter();
  void takeOpenerInput();
  void closeScreen();

  ZQShareMode modle_ = ZQShareMode::New;
  ZQShareTarget type_ = ZQShareTarget::Device;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
  ZQShareDeviceModel::RecordInfo record_;
  std::optional<ZQShareDeviceInput> opened_;
  std::unique_ptr<ZQShareDeviceModel> model_;
  std::unique_ptr<ZQShareTargetsPanel> targetsPanel_;
  std::unique_ptr<ZQShareRecentUsersPanel> recentUsersPanel_;
  std::unique_ptr<ZQShareRightsPanel> rightsPanel_;
  std::unique_ptr<ZQShareExpiryPanel> expiryPanel_;
  std::unique_ptr<ZQShareSendPanel> sendPanel_;
  std::unique_ptr<ZQShareQRCodePanel> qrCodePanel_;
};

void registerShareDeviceViewController();
