#pragma once
// The LAN search and add page of the older set-up flow: the camera that has
// just joined the network is found by repeated LAN searches, picked from
// the list and added, bound to the cloud account or as a LAN device; the
// finished page follows. Its state is app/wifi's ZQWiFiAutoSearchDevModel,
// its frames ZQWiFiAutoSearchLayout.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/zq_wifi_auto_search_dev_model.h"
#include "app/wifi/zq_wifi_older_page_layouts.h"
#include "platform/ui/table_view.h"

class QMovie;

class ZQWiFiAutoSearchDevViewController : public ZQBaseViewController,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate,
                                          public ZQOpensWith<ZQWifiSetUpPageInput> {
  Q_OBJECT

 public:
  explicit ZQWiFiAutoSearchDevViewController(QWidget *parent = nullptr);

  // Where the pages of the set-up flow get their services (tests replace
  // it; the app's by default).
  static std::function<ZQWiFiSetupServices()> &servicesSource();

  // The flow's record.
  void setWifiAddInfo(ZQWiFiAddInfo info) { wifiAddInfo_ = std::move(info); }
  void openWith(const ZQWifiSetUpPageInput &input) override { wifiAddInfo_ = input.wifiAddInfo; }
  ZQWiFiAutoSearchDevModel &model() { return *model_; }
  const ZQWiFiAutoSearchLayout &layout() const { return layout_; }
  bool isLandSpace() const { return isLandSpace_; }

  void onBackBtnClicked();
  void onClosedBtnClicked();
  void onSearchResultCellClicked(int row);
  void onAddBtnClicked();
  void onUnfindBtnClicked();
  void onRetryBtnClicked();
  void setFrameWithIsLand(bool land);

  QPushButton *navLeftBarBtn = nullptr;
  QPushButton *navRightBarBtn = nullptr;
  QWidget *wifiDevSearchResultStatusBgView = nullptr;
  QLabel *wifiDevSearchResultStatusImg = nullptr;
  QLabel *wifiDevSearchResultStatusTitle = nullptr;
  QLabel *wifiDevSearchResultStatusSubTitle = nullptr;
  QPushButton *wifiDevSearchResultStatusRetryBtn = nullptr;
  QWidget *wifiDevSearchResultTableBgView = nullptr;
  QLabel *wifiDevSearchResultTableLoadingImg = nullptr;
  QLabel *wifiDevSearchResultTableTitile = nullptr;
  platform::ui::TableView *wifiDevSearchResultTableView = nullptr;
  QWidget *wifiDevSearchResultAddBgView = nullptr;
  QPushButton *wifiDevSearchResultAddBtn = nullptr;
  QPushButton *wifiDevSearchResultUnfindDevBtn = nullptr;
  QMessageBox *closeAlert = nullptr;
  QMessageBox *boundElsewhereAlert = nullptr;
  QMovie *loadingMovie = nullptr;

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return 44;
  }
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;

 protected:
  void initData() override;
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void applyLook();
  void askAddAsLocal(std::function<void(bool)> answer);
  void finished(const std::shared_ptr<ZQDeviceInfoBean> &device);

  ZQWiFiAddInfo wifiAddInfo_;
  std::shared_ptr<ZQWiFiAutoSearchDevModel> model_;
  ZQWiFiAutoSearchLayout layout_;
  bool isLandSpace_ = false;
  QPixmap failedPicture_;
};
