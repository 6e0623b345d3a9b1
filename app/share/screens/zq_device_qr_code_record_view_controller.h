#pragma once
// The share QR code list: every code of the signed-in account, grouped by
// device under a search field; a tap opens the code's detail, a pull-down
// refreshes, and edit mode selects codes and deletes them in one request.
// The state is ZQQRCodeListState's (app/share/zq_qr_code_list_state.h).
// Storyboard identifier "ZQDeviceQRCodeRecordViewController".

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_qr_code_list_views.h"
#include "app/share/zq_qr_code_list_state.h"
#include "platform/ui/table_view.h"

// The cloud calls and the network status the QR screens use; tests install
// fakes, empty members fall back to the cloud client.
struct ZQQRCodeScreenServices {
  using Handler = zqcloud::ZQHttpApi::Handler;
  std::function<void(Handler errorHandler, Handler successHandler)> getQRCode;
  std::function<void(const std::string &qrids, Handler errorHandler, Handler successHandler)>
      deleteQRCode;
  std::function<int()> networkStatus;
  static ZQQRCodeScreenServices &current();
  static void install(ZQQRCodeScreenServices services);
};

class ZQDeviceQRCodeRecordViewController : public ZQBaseViewController,
                                           public platform::ui::TableViewDataSource,
                                           public platform::ui::TableViewDelegate,
                                           public ZQQRCodeTableVIewHeaderFooterViewDelegate,
                                           public ZQSearchUtilDelegate,
                                           public ZQDeviceQRCodeDetailViewControllerDelegate {
  Q_OBJECT
 public:
  static constexpr int kSearchBarHeight = 46;  // 46.5 points, rounded down
  static constexpr int kSectionGap = 10;
  explicit ZQDeviceQRCodeRecordViewController(QWidget *parent = nullptr);
  // What the share screen does right after a code was created: this list,
  // pushed without animation, then the new code's detail over it (the list
  // its delegate), whose back leads to the device management list.
  static ZQDeviceQRCodeDetailViewController *openCreatedCode(
      platform::ui::NavigationController *nav, std::shared_ptr<ZQQRCodeInfoBean> record);

  zqshare::ZQQRCodeListState &state() { return state_; }
  bool isEdit() const { return state_.isEdit(); }
  bool hasRefreshHeader() const { return hasRefreshHeader_; }
  bool isRefreshing() const { return refreshing_; }

  void loadQRCodes(bool isRefresh);
  void headerRereshingWithTimer();
  void onLeftBarButtonClick();
  void onRightBarButtonClick();
  void endEditClick();
  void onSelectedAllButtonClick();
  void onDeleteButton();
  void removeFileList();

  void deleteQRCodeWithIndexPath(const ZQQRCodeInfoBean &record) override;
  void searchResultWithTextChange(const std::string &text) override;
  void didSelectHeaderWithSection(size_t section) override;

  int numberOfSectionsInTableView(platform::ui::TableView *) override;
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int section) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int section) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

  QWidget *containerView = nullptr;
  platform::ui::TableView *QRCodeTableView = nullptr;
  QWidget *searchUtilBgView = nullptr;
  ZQSearchUtilView *searchUtilView = nullptr;
  QLabel *noDataLabel = nullptr;
  QLabel *refreshHeader = nullptr;
  QPushButton *backButton = nullptr;
  QPushButton *rightBarButton = nullptr;
  QPushButton *endEditButton = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *bottomSelectedAllButton = nullptr;
  QPushButton *bottomDeleteButton = nullptr;
  QPointer<QMessageBox> deleteAlert;
  zqshare::ZQQRBars bars;

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void apply(const zqshare::ZQQRListOutcome &outcome);
  void reloadViews();
  void endRefreshing();
  zqshare::ZQQRCodeListState state_;
  bool hasRefreshHeader_ = true;
  bool refreshing_ = false;
};

void registerQRCodeRecordScreens();
