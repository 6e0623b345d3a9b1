#pragma once
// The native configuration page of one device or one recorder channel:
// the disk-full overwrite switch, the record plan (read from the device,
// then edited in the record plan editor) and the restart for a device; the
// record plan alone for a channel; and the audio import of the device or
// channel. The opener sets `data` and `fullStatus` (and, for a camera
// whose tree row has no channel children, `channelInfo`) before the view
// loads. Device calls run on a global queue under the loading indicator
// through zqRemoteConfigOperations(). Main thread.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/devices/ra_data_object.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"

class ZQDeviceOrChannelConfigViewController : public ZQBaseViewController,
                                              public ZQOpensWith<ZQDeviceOrChannelConfigInput> {
  Q_OBJECT

 public:
  explicit ZQDeviceOrChannelConfigViewController(QWidget *parent = nullptr);

  RADataObject::Node data;
  int32_t fullStatus = 0;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQChannelInfoBean> channelInfo;
  void openWith(const ZQDeviceOrChannelConfigInput &input) override {
    data = input.node;
    fullStatus = input.fullStatus;
    channelInfo = input.channel;
  }
  bool isSwitchOn = false;
  std::vector<int32_t> timeCheckArray = std::vector<int32_t>(7, 0);

  QLabel *titleLabel = nullptr;
  QWidget *fullCoverView = nullptr;
  QWidget *recordPlanView = nullptr;
  QWidget *deviceRestartView = nullptr;
  QWidget *audioImportView = nullptr;
  QCheckBox *fullCoverSwitch = nullptr;
  QPushButton *recordPlanButton = nullptr;
  QPushButton *deviceRestartButton = nullptr;
  QPushButton *audioImportButton = nullptr;

  bool isChannelNode() const;
  void fullCoverButtonOnClick();
  void recordPlanButtonOnClick();
  void deviceRestartButtonOnClick();
  void audioImportButtonOnClick();
  void getRecordPlanInfo();
  // The restart confirmation's answer (1: "重启").
  void alertViewClickedButtonAtIndex(int index);

 protected:
  void loadData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  QWidget *makeRow(const char *key, QWidget *trailing);
  void toastCode(const char *key, int32_t code);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
