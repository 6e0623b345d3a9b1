#pragma once
// The panel of one device's actions that slides up from the bottom: the
// device's name as its header and one row per action the device offers
// now. It runs the channel update itself and hands every other row to its
// host; while the device logs in again it shows a spinner on the
// update-channels row and rebuilds its rows when the login ends well.
// Made for a favourite group instead, it offers the group's rows (live,
// edit, rename, delete; only delete for one of the group's channels) and
// hands them to the host's favourites entries.

#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "platform/foundation/notification_center.h"

class ZQDeviceManagerListViewDelegate {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Favorite = std::shared_ptr<ZQFavoritesBean>;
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
  // The rows of a favourite group's panel.
  virtual void onLiveButtonClickWithFavoritesInfo(const Favorite &) {}
  virtual void onEditButtonClickWithFavoritesInfo(const Favorite &) {}
  virtual void onRenameButtonClickWithFavoritesInfo(const Favorite &) {}
  virtual void onDeleteButtonClickWithFavoritesInfo(const Favorite &) {}
};

class ZQDeviceManagerListView : public QWidget {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Favorite = std::shared_ptr<ZQFavoritesBean>;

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
  // The panel of a favourite group, or of one of its channels when the
  // group's `isChannelFavorites` is set; it neither logs in nor reloads.
  ZQDeviceManagerListView(Favorite favorite, bool isLandScreen, QWidget *parent);
  // Closes a panel its host opened over `cover`: the panel, told nothing
  // more, slides down and the cover goes once it is down (later, for the
  // close may come from a tap on one of the panel's rows). Without a panel
  // the cover goes at once.
  static void slideAway(ZQDeviceManagerListView *list, QWidget *cover);

  Device deviceInfoBean;
  Favorite favoriteBean;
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
  void tapFavoriteRow(int type);
  int sideInset() const;

  std::vector<int> rows_;
  std::vector<std::pair<int, QWidget *>> rowViews_;
  platform::ObserverToken startObserver_, endObserver_;
};
