#pragma once
// One share QR code as a card (device name, role, expiry and the symbol of
// its share payload): the card's picture goes to the share sheet, to the
// album after the add-only photo permission, and the code can be deleted.
// Opened from the share screen right after a create, back leads straight to
// the device management list. Identifier "ZQDeviceQRCodeDetailViewController".

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <memory>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/share/zq_qr_code_layout.h"
#include "app/share/zq_qr_code_model.h"

class ZQDeviceQRCodeDetailViewControllerDelegate {
 public:
  virtual ~ZQDeviceQRCodeDetailViewControllerDelegate() = default;
  // After the service deleted the code: the record itself.
  virtual void deleteQRCodeWithIndexPath(const ZQQRCodeInfoBean &record) = 0;
};

// The desktop's stand-ins the detail screen talks to: the system share
// sheet, the album permission and the composers' hooks. Tests replace them.
struct ZQQRDetailPlatform {
  // In place of the desktop's share sheet over the card pictures (tests);
  // unset: the sheet.
  std::function<void(const std::vector<std::shared_ptr<const platform::Bitmap>> &pictures)>
      sharePictures;
  // Add-only album access; the answer may come on any thread.
  std::function<void(std::function<void(bool granted)>)> requestPhotoAccess;
  // The model's hooks (album folder, mail dialog, message composer).
  std::function<zqshare::ZQQRCodeModelHooks(QWidget *screen)> modelHooks;
  static ZQQRDetailPlatform &current();
  static void install(ZQQRDetailPlatform platform);
};

class ZQDeviceQRCodeDetailViewController : public ZQBaseViewController,
                                           public ZQOpensWith<ZQDeviceQRCodeDetailInput> {
  Q_OBJECT
 public:
  static constexpr int kBottomBar = 49;
  explicit ZQDeviceQRCodeDetailViewController(QWidget *parent = nullptr);

  std::shared_ptr<ZQQRCodeInfoBean> qrCodeBean;
  ZQDeviceQRCodeDetailViewControllerDelegate *delegate = nullptr;  // not owned
  // Set by the opener: the list when it is this screen's delegate.
  QPointer<QObject> delegateObject;
  bool calledByShareDevice = false;
  void openWith(const ZQDeviceQRCodeDetailInput &input) override {
    qrCodeBean = input.record;
    calledByShareDevice = input.calledByShareDevice;
  }

  // The card rendered at scale 1: 280×360, or 420×540 with tablet proportions.
  QImage getImageFromView(QWidget *view) const;
  void onLeftBarButtonClick();
  void onShareButtonClick();
  void onExportButton();
  void onDeleteButton();
  void showExportAlert();
  void showDeletetAlert();
  void exportQRCodeWithQRCodeBean();
  void deleteCode();
  void showShareSheet();
  void shareSheetChosen(int index);
  void updateFrame();
  bool takesEverySwipe() const override { return calledByShareDevice; }

  zqshare::ZQQRCodeModel *qrCodeModel() const { return qrCodeModel_.get(); }
  const zqshare::ZQQRCardLayout &cardLayout() const { return card_; }
  double scrollerViewTop() const { return cardTop_; }
  zqshare::ZQQRBars bars;

  QScrollArea *scrollView = nullptr;
  QWidget *qrBgCardView = nullptr;
  QLabel *nameLabel = nullptr;
  QLabel *permissionTitleLabel = nullptr;
  QLabel *permissionLabel = nullptr;
  QLabel *expirationTimeTitleLabel = nullptr;
  QLabel *expirationTimeLabel = nullptr;
  QLabel *qrCodeImageView = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *shareButton = nullptr;
  QPushButton *exportButton = nullptr;
  QPushButton *deleteButton = nullptr;
  QPointer<QMessageBox> exportAlert;
  QPointer<QMessageBox> deleteAlert;
  QPointer<QMessageBox> shareSheet;

 protected:
  void initData() override;
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  void placeCard();
  std::unique_ptr<zqshare::ZQQRCodeModel> qrCodeModel_;
  zqshare::ZQQRCardLayout card_;
  double cardTop_ = 0;
};

void registerQRCodeDetailScreens();
