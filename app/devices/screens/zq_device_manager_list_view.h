#pragma once
// The panel of one device's actions that slides up from the bottom: the
// device's name as its header and one row per action the device offers
// now. It runs the channel update itself and hands every other row to its
// host; while the device logs in again it shows a spinner on the
// update-channels row and rebuilds its rows when the login ends well.

#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "platform/foundation/notification_center.h"

class ZQDeviceManagerListViewDelegate {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  virtual ~ZQDeviceManagerListViewDelegate() = default;
  // Whether the host answers the row of that type; a row it does not answer
  // does nothing (no usage event, no toast). The update-channels row works
  // only for hosts that answer it.
  virtual bool answersRow(int rowType) const = 0;
  virtual void onEditButtonClickWithDeviceInfo(const Device &) {}
  virtual void onDeleteButtonClickWithDeviceInfo(const Device &) {}
  virtual void onNetworkTestButtonClickWithDeviceInfo(const Device &) {}
  virtual void onUpgradeButtonClickWithDeviceInfo(const Device &) {}
  virtual void onAlarmOutButtonClickWithDeviceInfo(const Device &) {}
  virtual void onDiagnosisExportButtonClickWithDeviceInfo(const Device &) {}
  virtual void onShareButtonClickWithDeviceInfo(const Device &) {}
  virtual void onLiveButtonClickWithDeviceInfo(const Device &) {}
  virtual void onBoundToCloudClickWithDeviceInfo(const Device &) {}
  virtual void onReloadChannelButtonClickWithDeviceInfo(const Device &) {}
  virtual void onFaceDistingguishButtonClickWithDeviceInfo(const Device &) {}
  virtual void onCarDistingguishButtonClickWithDeviceInfo(const Device &) {}
};

class ZQDeviceManagerListView : public QWidget {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  // What the panel asks of the device manager and the analytics hook;
  // tests replace them.
  struct Services {
    std::function<bool()> isPlentifulModel;
    std::function<void(const Device &)> reloadDeviceAndChannelList;  // posts start and end
    std::function<void(const std::string &)> uploadEvent;
  };
  static Services &services();
  static void resetServices();

  // Made over `parent` (the host's dimming background, which covers the
  // screen); builds the rows and starts the slide-in.
  ZQDeviceManagerListView(Device device, bool isLandScreen, QWidget *parent);

  Device deviceInfoBean;
  bool isLandScreen;
  double pushListDuration = 0.3;
  QLabel *deviceNameLabel = nullptr;
  QScrollArea *scrollView = nullptr;
  ZQDeviceManagerListViewDelegate *delegate = nullptr;
  QLabel *reloadChannelView = nullptr;
  QWidget *loadingView = nullptr;

  // The row types shown, in order, and the row widget of each.
  const std::vector<int> &rowTypes() const { return rows_; }
  QWidget *rowOfType(int type) const;
  // Taps the row as the user would.
  void tapRow(int type);

  void dismissManagerListView();
  void presentManagerListViewWithUnitNum(int rows);
  void reloadChannel();
  void showReloadChannelAnimation();
  void endReloadChannelAnimation();
  bool noticeDeviceIsReloading();

 private:
  void initCommonView();
  void initControls();
  QWidget *initFuncViewWithType(int type, int place);
  void onReloadStart(const platform::Notification &n);
  void onReloadEnd(const platform::Notification &n);
  int sideInset() const;

  std::vector<int> rows_;
  std::vector<std::pair<int, QWidget *>> rowViews_;
  platform::ObserverToken startObserver_, endObserver_;
};
