#pragma once
// What a favourite group's channel list does without drawing: its rows with
// their device and thumbnail, adding channels through the picker (the
// "getFavroites" result is taken for this group while the list lives), and
// deleting one channel after a confirmation. The screen's widgets forward
// their actions here and draw `dataList`; moves, the action list and the
// alert go through `Routes`, the alert as a description. The header and
// left inset follow the base screens' bar metrics (`ZQNavigationBarMetrics`,
// applied by the base screen); `rightSpace` is this list's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/notification_center.h"

class ZQFavoritesChannelPresenter {
 public:
  using Group = ZQFavoritesDao::Group;
  using Row = ZQFavoritesChannelDao::Channel;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  static constexpr const char *kCellIdentifier = "ZQFavoritesChannelTableViewCell";
  static constexpr const char *kNoThumbnailImage = "通道灰";

  // An alert view as the screen is to show it; its buttons are numbered
  // from 0, the cancel button first.
  struct Alert {
    std::string title;
    std::string message;
    std::string cancelButtonTitle;
    std::vector<std::string> otherButtonTitles;
    bool operator==(const Alert &o) const {
      return title == o.title && message == o.message && cancelButtonTitle == o.cancelButtonTitle &&
             otherButtonTitles == o.otherButtonTitles;
    }
  };

  // One row as the cell shows it.
  struct Cell {
    std::string nameText;
    std::uint32_t nameColour = ZQKitPalette::kBlack;
    std::string deviceText;  // "<设备>:<device name>"
    std::uint32_t deviceColour = ZQKitPalette::kGreyText;
    std::string thumbnailPath;  // the channel's thumbnail file
    // The file to show, or empty for the image kNoThumbnailImage (as well
    // when the file does not decode).
    std::string iconImagePath;
  };

  struct Routes {
    // "ZQFavoritesCameraListViewController" with `cameraListMode` Several and
    // these channels as its `existingChannelList`.
    std::function<void(const std::vector<Channel> &existingChannelList)> pushCameraPicker;
    std::function<void()> reloadData;
    // Closes the open action list (`removeDeviceManagerListView`).
    std::function<void()> removeDeviceManagerListView;
    std::function<void(const Alert &)> showAlertView;
    // The screen's long side over its short side.
    std::function<double()> screenRatio;
  };

  ZQFavoritesChannelPresenter(
      ZQFavoritesDao &groups, ZQFavoritesChannelDao &channels, ZQAppStorage &settings,
      Routes routes,
      platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter());
  ZQFavoritesChannelPresenter(const ZQFavoritesChannelPresenter &) = delete;
  ZQFavoritesChannelPresenter &operator=(const ZQFavoritesChannelPresenter &) = delete;

  Group favorites;  // set before the screen loads
  std::vector<Row> dataList;
  Row favoritesChannel;  // the row whose action list is open
  std::string navigationTitle;

  // Takes every "getFavroites" result for this group until released.
  void initListener();
  void loadData();
  int64_t numberOfRows() const { return static_cast<int64_t>(dataList.size()); }
  Cell cellForRow(int64_t row) const;
  // "<documents>/CameraThumb/<deviceId>/<channelIndex>.jpg"; empty for a
  // device id that names no plain folder.
  static std::string thumbnailPath(const ZQFavoritesChannelBean &row);

  // A tap on a row: the row whose action list opens (only delete is offered).
  void seletedCellWithIndexPath(int64_t row);
  void onDeleteButtonClickWithDeviceInfo();
  void alertViewClickedButtonAtIndex(int64_t index);

  // The add button.
  void onEditButtonClick();
  static std::vector<Channel> channelInfoListFromFavoritesChannelList(const std::vector<Row> &rows);
  void getCheckBox(const std::vector<Channel> &checkBoxArray, size_t allFavoritesCount);

  // The list's right spacing for a status-bar orientation (1, 2 portrait;
  // 3, 4 landscape) and the bar's side inset; nothing for another value.
  static std::optional<double> rightSpace(int orientation, double barSideInset);

 private:
  ZQFavoritesDao &groups_;
  ZQFavoritesChannelDao &channels_;
  ZQAppStorage &settings_;
  Routes routes_;
  platform::NotificationCenter &center_;
  platform::ObserverToken observer_;
};
