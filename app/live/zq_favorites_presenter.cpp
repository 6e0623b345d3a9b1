/*
 * Keeps the list of favourite groups: naming, renaming, deleting, opening one live, and storing
 * the channels picked for it. Creating a group takes two steps: addOrModifyFavorites checks and
 * remembers the name and opens the picker, and handleCameraListNoti stores the group and its
 * channels when the picks arrive. `addFavoritesFlag` links the two steps. Rename and delete act on
 * `favoritesInfo`, which a tap must have set. The static addFavoritesChannelList does the storing
 * for an existing group as well, so it takes its DAOs as arguments.
 */
#include "app/live/zq_favorites_presenter.h"

#include <algorithm>

#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/logger.h"

ZQFavoritesPresenter::ZQFavoritesPresenter(ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels,
                                           ZQAppStorage &settings, Routes routes)
    : groups_(groups), channels_(channels), settings_(settings), routes_(std::move(routes)) {}

void ZQFavoritesPresenter::loadData() {
  addFavoritesFlag = false;
  list = groups_.queryAllFavoritesList();
}

void ZQFavoritesPresenter::seletedCellWithIndexPath(int64_t row) {
  if (row < 0 || row >= numberOfRows()) return;
  favoritesInfo = list[static_cast<size_t>(row)];
  // `favoritesInfo` shares its object with the list entry, so changes made through it show in
  // `list` too.
  favoritesInfo->isChannelFavorites = false;
}

void ZQFavoritesPresenter::onLiveButtonClickWithDeviceInfo(const Group &group) {
  // A null group is treated like one without channels and ends in the same toast.
  const auto rows = group ? channels_.queryFavoritesChannelByFavoritesId(group->rowid)
                          : std::vector<ZQFavoritesChannelDao::Channel>{};
  if (rows.empty()) {
    QMTKToast::showWithText("您未收藏任何通道，请添加通道。");
    return;
  }
  std::vector<std::string> deviceIds;
  for (const auto &row : rows)
    if (row) deviceIds.push_back(row->deviceId);
  // Reachability is asked for all the devices together, and one refusal stops the opening. With no
  // route set the check is skipped.
  if (routes_.canReachAny && !routes_.canReachAny(deviceIds)) {
    if (routes_.showNoNetworkAlertView) routes_.showNoNetworkAlertView();
    return;
  }
  if (routes_.isShowAlertIfNotWifi && routes_.isShowAlertIfNotWifi() &&
      !settings_.isAgreePlayIn3G) {
    // The flag is set before the toast, so the data-use notice isn't repeated while it stays true.
    // The notice doesn't stop the live view from opening.
    settings_.isAgreePlayIn3G = true;
    QMTKToast::showWithText("您正在使用数据流量，可能产生额外费用。");
  }
  if (routes_.openLiveWithFavorites) routes_.openLiveWithFavorites(group);
}

void ZQFavoritesPresenter::onEditButtonClickWithDeviceInfo(const Group &group) {
  if (group && routes_.pushChannelScreen) routes_.pushChannelScreen(group);
}

bool ZQFavoritesPresenter::addOrModifyFavorites(const std::string &name) {
  if (name.empty()) {
    QMTKToast::showErrorWithText("收藏名称不能为空");
    return false;
  }
  if (groups_.existFavoritesName(name)) {
    QMTKToast::showErrorWithText("收藏名称已存在");
    return false;
  }
  if (isEdit) {
    modifyFavoritesWithName(name);
  } else {
    // Nothing is stored yet. The name waits here until the picker's result arrives, so a cancelled
    // pick leaves no empty group behind.
    favoritesName = name;
    if (routes_.pushCameraPicker) routes_.pushCameraPicker();
    addFavoritesFlag = true;
  }
  return true;
}

bool ZQFavoritesPresenter::modifyFavoritesWithName(const std::string &name) {
  if (!favoritesInfo) return false;
  const std::string old = favoritesInfo->favoritesName;
  favoritesInfo->favoritesName = name;
  if (groups_.updateFavorites(favoritesInfo)) return true;
  // The object is shared with `list`, so without putting the old name back the screen would show a
  // name that was never stored.
  favoritesInfo->favoritesName = old;
  QMTKToast::showErrorWithText("修改失败");
  return false;
}

bool ZQFavoritesPresenter::deleteFavorites() {
  // The store takes the group's channel rows with it.
  if (!favoritesInfo || !groups_.deleteFavorites(favoritesInfo)) {
    QMTKToast::showErrorWithText("删除失败");
    return false;
  }
  // This keeps a second reference to the group, so its row id can still be read after the list
  // entry is erased.
  const Group gone = favoritesInfo;
  list.erase(std::remove(list.begin(), list.end(), gone), list.end());
  auto shown = settings_.readLiveFavorites();
  if (shown && shown->rowid == gone->rowid) settings_.writeLiveFavorites(nullptr);
  return true;
}

bool ZQFavoritesPresenter::shouldChangeName(ZQTextInput &field, ZQTextRange range,
                                            const std::string &replacement) {
  return ZQVerifyInputUtil::limitInputTextField(&field, nullptr, range, replacement, kNameLimit);
}

// --------------------------------------------------------- a new group

void ZQFavoritesPresenter::handleCameraListNoti(const std::vector<Channel> &checkBoxArray,
                                                size_t allFavoritesCount) {
  // A picker result that arrives while no new group is pending is ignored here.
  if (!addFavoritesFlag) return;
  if (addFavoritesWithName(favoritesName)) {
    // The group just stored; a failed store left none, and then no channel
    // row is written (it would carry `fid` 0).
    auto group = groups_.FavoritesByName(favoritesName);
    if (group && group->rowid != 0) getCheckBox(checkBoxArray, allFavoritesCount, group);
  }
  // Cleared whether or not the group was stored, so one pick can't create a second group.
  addFavoritesFlag = false;
  list = groups_.queryAllFavoritesList();
}

bool ZQFavoritesPresenter::addFavoritesWithName(const std::string &name) {
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = name;
  // A row id of 0 counts as a failure, even if the insert reported success, because channel rows
  // refer to their group by that id.
  if (!groups_.insertFavorites(group) || group->rowid == 0) {
    QMTKToast::showErrorWithText("添加失败");
    return false;
  }
  list.push_back(group);
  return true;
}

// Picks the smallest offered layout that holds the channels; 6 and 12 panes are offered on tall
// screens alone. A total of 5 gives 6 at ratio 2.16 but 9 at 1.7, since the limit itself isn't
// tall. A total of 0 gives 4, and anything above 12 gives 16.
int32_t ZQFavoritesPresenter::screenNumberForChannelCount(size_t chosen, double screenRatio) {
  const bool tall = screenRatio > 1.7;
  if (chosen == 1) return 1;
  if (chosen <= 4) return 4;
  if (chosen <= 6) return tall ? 6 : 9;
  if (chosen <= 9) return 9;
  if (chosen <= 12) return tall ? 12 : 16;
  return 16;
}

std::vector<ZQFavoritesChannelDao::Channel>
ZQFavoritesPresenter::favoritesChannelListFromChannelInfoList(const std::vector<Channel> &channels,
                                                              const Group &group,
                                                              const ZQFavoritesChannelDao &store) {
  std::vector<ZQFavoritesChannelDao::Channel> rows;
  for (const auto &channel : channels) {
    // Null channels are dropped, so the result can be shorter than the input and its indexes may
    // not match. `group` must not be null.
    if (!channel) continue;
    auto row = std::make_shared<ZQFavoritesChannelBean>();
    row->fid = group->rowid;
    if (auto detail = channel->channelDetailInfo()) {
      row->channelIndex = detail->channelIndex();
      row->channelName = detail->channelName();
    }
    row->deviceId = channel->deviceId();
    if (auto preview = channel->previewInfoBean()) {
      row->liveStreamType = preview->liveStreamType();
      row->recordingStreamType = preview->recordingStreamType();
    }
    auto device = store.deviceInfoByDeviceId ? store.deviceInfoByDeviceId(row->deviceId) : nullptr;
    // The device name is copied into the row at this moment; an unknown device leaves it empty.
    row->deviceName = device ? device->getDeviceName() : std::string();
    rows.push_back(std::move(row));
  }
  return rows;
}

bool ZQFavoritesPresenter::addFavoritesChannelList(
    ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels,
    const std::vector<Channel> &checkBoxArray, size_t allFavoritesCount, double screenRatio,
    const Group &group, const std::vector<ZQFavoritesChannelDao::Channel> &existing) {
  // Refused before anything is written, so no channel row can carry fid 0.
  if (!group || group->rowid == 0) {
    QMTKToast::showErrorWithText("添加失败");
    return false;
  }
  // The new pane count is set on the group before the insert, which receives the same object. If
  // the insert then fails, the count stays changed.
  group->liveScreenNumber = screenNumberForChannelCount(allFavoritesCount, screenRatio);
  groups.updateFavorites(group);
  const auto rows = favoritesChannelListFromChannelInfoList(checkBoxArray, group, channels);
  // With a live pane count the store gives each row the lowest pane no
  // existing row holds.
  if (rows.empty() || !channels.insertFavoritesChannelList(rows, *group, existing)) {
    QMTKToast::showErrorWithText("添加失败");
    return false;
  }
  return true;
}

void ZQFavoritesPresenter::getCheckBox(const std::vector<Channel> &checkBoxArray,
                                       size_t allFavoritesCount, const Group &group) {
  const double ratio = routes_.screenRatio ? routes_.screenRatio() : 0;
  // The group has just been created, so there are no existing rows to avoid and the last argument
  // is empty.
  addFavoritesChannelList(groups_, channels_, checkBoxArray, allFavoritesCount, ratio, group, {});
}
