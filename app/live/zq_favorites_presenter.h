#pragma once
// What the favourites home screen does without drawing: its list of user
// groups, the name dialog's checks, rename and delete, opening a group in
// live view, and building a new group from the channel picker's result. The
// screen's widgets forward their actions here and draw `list`; the moves to
// other screens and the no-network alert go through `Routes`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/text/zq_verify_input_util.h"

class ZQFavoritesPresenter {
 public:
  using Group = ZQFavoritesDao::Group;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  static constexpr int64_t kNameLimit = 32;  // UTF-16 units of a group name

  struct Routes {
    // Whether the network lets the app ask any of these devices: one added
    // by its address answers over a LAN without a gateway.
    std::function<bool(const std::vector<std::string> &deviceIds)> canReachAny;
    std::function<bool()> isShowAlertIfNotWifi;  // on mobile data
    std::function<void()> showNoNetworkAlertView;
    // "LiveNavigationController" with the live screen given the group.
    std::function<void(const Group &)> openLiveWithFavorites;
    // "ZQFavoritesChannelViewController" given the group.
    std::function<void(const Group &)> pushChannelScreen;
    // "ZQFavoritesCameraListViewController" with `cameraListMode` Several.
    std::function<void()> pushCameraPicker;
    // The screen's long side over its short side.
    std::function<double()> screenRatio;
  };

  ZQFavoritesPresenter(ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels,
                       ZQAppStorage &settings, Routes routes);

  std::vector<Group> list;
  Group favoritesInfo;        // the group whose action list was last opened
  std::string favoritesName;  // a new group's name while its picker is open
  bool addFavoritesFlag = false;
  bool isEdit = false;  // the name dialog renames

  void loadData();
  int64_t numberOfRows() const { return static_cast<int64_t>(list.size()); }
  bool showsNoContent() const { return list.empty(); }
  // A tap on a row: the group whose action list opens.
  void seletedCellWithIndexPath(int64_t row);

  // The action list's entries.
  void onLiveButtonClickWithDeviceInfo(const Group &group);
  void onEditButtonClickWithDeviceInfo(const Group &group);
  void onRenameButtonClickWithFavoritesInfo() { isEdit = true; }
  void onAddButtonClick() { isEdit = false; }

  // The name dialog's confirm with the typed name; YES when the dialog
  // closes (a rename was tried or the picker was pushed).
  bool addOrModifyFavorites(const std::string &name);
  bool modifyFavoritesWithName(const std::string &name);
  bool deleteFavorites();
  // Typing in the name field, limited to `kNameLimit`.
  static bool shouldChangeName(ZQTextInput &field, ZQTextRange range,
                               const std::string &replacement);

  // The picker's "getFavroites" result: "checkBoxArray" and the size of
  // "allFavoritesArray".
  void handleCameraListNoti(const std::vector<Channel> &checkBoxArray, size_t allFavoritesCount);
  // The new group's picker was left without a result: a later result (the
  // channel screen's picker posts the same notice) is not this group's.
  void cameraPickerClosedWithoutResult() {
    addFavoritesFlag = false;
    favoritesName.clear();
  }
  bool addFavoritesWithName(const std::string &name);
  void getCheckBox(const std::vector<Channel> &checkBoxArray, size_t allFavoritesCount,
                   const Group &group);
  // Panes per page for a group of `chosen` channels.
  static int32_t screenNumberForChannelCount(size_t chosen, double screenRatio);
  std::vector<ZQFavoritesChannelDao::Channel> favoritesChannelListFromChannelInfoList(
      const std::vector<Channel> &channels, const Group &group) {
    return favoritesChannelListFromChannelInfoList(channels, group, channels_);
  }
  // The rows of `channels` for `group`, the device names from the store's
  // device lookup.
  static std::vector<ZQFavoritesChannelDao::Channel> favoritesChannelListFromChannelInfoList(
      const std::vector<Channel> &channels, const Group &group, const ZQFavoritesChannelDao &store);
  // Gives `group` the pane count for `allFavoritesCount` channels, writes
  // it, and stores the rows of `checkBoxArray`, their panes numbered into
  // those `existing` leaves free. NO, with the toast "添加失败", when no row
  // was stored; a group without a row id gets nothing written at all (its
  // rows would carry `fid` 0).
  static bool addFavoritesChannelList(ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels,
                                      const std::vector<Channel> &checkBoxArray,
                                      size_t allFavoritesCount, double screenRatio,
                                      const Group &group,
                                      const std::vector<ZQFavoritesChannelDao::Channel> &existing);

 private:
  ZQFavoritesDao &groups_;
  ZQFavoritesChannelDao &channels_;
  ZQAppStorage &settings_;
  Routes routes_;
};
