#include "app/live/zq_favorites_camera_list_presenter.h"

#include <algorithm>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/logger.h"

namespace {

using FavPickList = std::vector<ZQFavoritesCameraListPresenter::Channel>;

bool favPickListHolds(const FavPickList &list, const std::string &deviceId, int32_t index) {
  return std::any_of(list.begin(), list.end(), [&](const auto &channel) {
    if (!channel || channel->deviceId() != deviceId) return false;
    auto detail = channel->channelDetailInfo();
    return detail && detail->channelIndex() == index;
  });
}

FavPickList favPickListFrom(const platform::UserInfo &info, const char *key) {
  auto list = info.object<FavPickList>(key);
  return list ? *list : FavPickList();
}

}  // namespace

platform::UserInfo ZQFavoritesCameraListPresenter::Result::userInfo() const {
  platform::UserInfo info;
  info.setObject(kCheckBoxArray, std::make_shared<FavPickList>(checkBoxArray));
  info.setObject(kAllFavoritesArray, std::make_shared<FavPickList>(allFavoritesArray));
  return info;
}

ZQFavoritesCameraListPresenter::Result ZQFavoritesCameraListPresenter::Result::fromNotification(
    const platform::Notification &notification) {
  return Result{favPickListFrom(notification.userInfo, kCheckBoxArray),
                favPickListFrom(notification.userInfo, kAllFavoritesArray)};
}

ZQFavoritesCameraListPresenter::ZQFavoritesCameraListPresenter(ZQCameraListTree &tree,
                                                               const ZQChannelInfoManger &channels,
                                                               Routes routes,
                                                               platform::NotificationCenter &center)
    : tree_(tree), channels_(channels), routes_(std::move(routes)), center_(center) {}

void ZQFavoritesCameraListPresenter::initData() {
  cameraListTypeMode = ZQCameraListPurpose::FavoriteEditing;
  allFavoritesArray.clear();
}

double ZQFavoritesCameraListPresenter::centredIconLeft(double screenWidth,
                                                       double placeholderWidth) {
  return (screenWidth - 120 - placeholderWidth - 18 - 5) * 0.5;
}

void ZQFavoritesCameraListPresenter::initViews(double screenWidth, double placeholderWidth,
                                               double fieldWidth) {
  leftConstrant = centredIconLeft(screenWidth, placeholderWidth);
  if (placeholderWidth <= fieldWidth) searchImageLeftConstant = leftConstrant;
}

void ZQFavoritesCameraListPresenter::setFrame(double screenWidth, double placeholderWidth) {
  leftConstrant = centredIconLeft(screenWidth, placeholderWidth);
  if (isEditing) return;
  searchImageLeftConstant =
      placeholderWidth <= screenWidth - 168 ? leftConstrant : kEditingIconLeft;
}

void ZQFavoritesCameraListPresenter::textFieldDidBeginEditing() {
  isEditing = true;
  searchImageLeftConstant = kEditingIconLeft;
  if (routes_.focusSearchField) routes_.focusSearchField();
}

void ZQFavoritesCameraListPresenter::textFieldDidEndEditing(const std::string &text) {
  if (!text.empty()) return;
  isEditing = false;
  searchImageLeftConstant = leftConstrant;
}

bool ZQFavoritesCameraListPresenter::searchTextEditingChange(const std::string &text) {
  // Each rebuild walks the whole device list on the main thread.
  if (text == tempKeyword) return false;
  tempKeyword = text;
  tree_.constructDeviceTreesMainWithKeyWord(text);
  tree_.reloadTreeViewWithAnimationDisabled();
  return true;
}

void ZQFavoritesCameraListPresenter::treeViewDidSelectRowForItem(
    const ZQCameraListTree::Node &node) {
  if (node.cellType == ZQCameraListTree::kChannelCellType &&
      cameraListMode == ZQCameraPickCount::Several)
    tree_.selectSender(node);
}

ZQFavoritesCameraListPresenter::SaveOutcome ZQFavoritesCameraListPresenter::onSaveButtonClick() {
  APP_LOG_INFO("");
  const FavPickList existing = tree_.existingChannelList();
  FavPickList found;
  for (const auto &node : tree_.checkBoxArray()) {
    auto channel = channels_.channelInfoWithDeviceId(node.deviceId, node.chlId);
    // A channel the group has is never handed back a second time.
    if (!channel || favPickListHolds(existing, node.deviceId, node.chlId)) continue;
    found.push_back(std::move(channel));
  }
  if (found.empty()) {
    if (tree_.selectDeviceList().empty()) {
      QMTKToast::showErrorWithText("请至少选择一个通道");
      return SaveOutcome::NoChannelChosen;
    }
    QMTKToast::showErrorWithText("收藏失败，当前设备下无通道");
    return SaveOutcome::NoChannelOfDevice;
  }
  allFavoritesArray = found;
  allFavoritesArray.insert(allFavoritesArray.end(), existing.begin(), existing.end());
  center_.post(zqnotice::kGetFavroites, nullptr, Result{found, allFavoritesArray}.userInfo());
  if (routes_.popViewControllerAnimated) routes_.popViewControllerAnimated();
  return SaveOutcome::Saved;
}
