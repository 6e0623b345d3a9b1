#pragma once
// ZQDeviceListViewController: a recorder's diagnosis choice, the recorder
// itself (the head row) or one of its channels online at the visit. Either
// opens the diagnosis export screen. The opener sets "deviceInfo".

#include <memory>

#include "app/devices/screens/zq_device_header_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/screens/zq_table_view_model.h"
#include "app/settings/zq_diagnosis_channel_list.h"

class ZQDiagnosisExportViewController;

class ZQDeviceListViewController : public ZQBaseViewController,
                                   public ZQDeviceHeaderViewDelegate,
                                   public ZQOpensWith<ZQDeviceListInput> {
  Q_OBJECT
 public:
  explicit ZQDeviceListViewController(QWidget *parent = nullptr);
  ~ZQDeviceListViewController() override;

  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  void openWith(const ZQDeviceListInput &input) override {
    if (!deviceInfo) deviceInfo = input.device;
  }
  // Where the channels come from (the app's channel store when empty) and
  // the phone's network state (the app's when empty); tests and shots set
  // them.
  std::function<ZQDiagnosisChannels(const std::string &deviceId)> channelStore;
  std::function<int64_t()> networkStatus;
  ZQDiagnosisChannels channelArray;
  ZQDeviceHeaderView *headView = nullptr;
  platform::ui::TableView *deviceTableView = nullptr;
  std::unique_ptr<ZQTableViewModel> tableViewModel;

  void headerButtonClicked() override;
  void jumpToDiagnosisPageWithBean(const std::shared_ptr<ZQChannelInfoBean> &channel);
  // The export screen this screen opened last (tests).
  ZQDiagnosisExportViewController *lastOpened() const { return lastOpened_; }

 protected:
  void initData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  QPointer<ZQDiagnosisExportViewController> lastOpened_;
};
