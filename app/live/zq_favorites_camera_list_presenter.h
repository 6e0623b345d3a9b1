#pragma once
// What the favourites' channel picker does without drawing: the search
// bar's icon placement and the keyword search over the device tree, a tap
// on a channel row as a tick, and the save that hands the chosen channels
// back on the notification "getFavroites" and closes the picker. The device
// tree itself is the device list screen's; the picker reads and drives it
// through `ZQCameraListTree`. The picker's header follows the base screens'
// bar metrics (`ZQNavigationBarMetrics`), which the base screen applies.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/kit/zq_camera_list_modes.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/notification_center.h"

// The device tree screen the picker is built on, as far as the picker uses it.
class ZQCameraListTree {
 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  static constexpr int32_t kChannelCellType = 3;
  // A row of the tree.
  struct Node {
    int32_t cellType = 0;  // kChannelCellType: a channel
    std::string deviceId;
    int32_t chlId = 0;  // a channel's number
  };

  virtual ~ZQCameraListTree() = default;
  // The ticked channel nodes, in tree order (`checkBoxArray`).
  virtual std::vector<Node> checkBoxArray() const = 0;
  // The ids of the ticked device nodes (`selectDeviceList`).
  virtual std::vector<std::string> selectDeviceList() const = 0;
  // The channels already in the group: shown as chosen, not tickable.
  virtual std::vector<Channel> existingChannelList() const = 0;
  // Builds the trees anew, keeping the nodes whose name contains `keyWord`
  // and their parents; every node for an empty keyword.
  virtual void constructDeviceTreesMainWithKeyWord(const std::string &keyWord) = 0;
  virtual void reloadTreeViewWithAnimationDisabled() = 0;
  // A tap on the tick button of the node's row (`selectSender:`).
  virtual void selectSender(const Node &node) = 0;
};

class ZQFavoritesCameraListPresenter {
 public:
  using Channel = ZQCameraListTree::Channel;
  enum class SaveOutcome { NoChannelChosen, NoChannelOfDevice, Saved };

  // The result's entries on "getFavroites".
  static constexpr const char *kCheckBoxArray = "checkBoxArray";
  static constexpr const char *kAllFavoritesArray = "allFavoritesArray";
  // The search bar: placeholder key (bold system font of this size), the
  // theme's icon, colours and alpha.
  static constexpr const char *kPlaceholderKey = "设备名称";
  static constexpr double kPlaceholderFontSize = 14;
  static constexpr const char *kSearchImage = "search_2";
  static constexpr const char *kSearchTextColour = "navigation.search.textcolor";
  static constexpr const char *kSearchBackgroundColour = "navigation.search.backgroundcolor";
  static constexpr const char *kSearchBackgroundAlpha = "navigation.search.background.alpha";
  // The icon's left offset while the field is edited.
  static constexpr double kEditingIconLeft = 11;

  struct Routes {
    std::function<void()> popViewControllerAnimated;
    std::function<void()> focusSearchField;  // the field becomes first responder
  };

  // What a "getFavroites" notification carries.
  struct Result {
    std::vector<Channel> checkBoxArray;      // the newly chosen channels
    std::vector<Channel> allFavoritesArray;  // those, then the group's own
    platform::UserInfo userInfo() const;
    static Result fromNotification(const platform::Notification &notification);
  };

  ZQFavoritesCameraListPresenter(
      ZQCameraListTree &tree, const ZQChannelInfoManger &channels, Routes routes,
      platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter());

  ZQCameraPickCount cameraListMode = ZQCameraPickCount::One;
  // FavoriteEditing in this picker (set by initData).
  ZQCameraListPurpose cameraListTypeMode = ZQCameraListPurpose::Live;
  std::vector<Channel> allFavoritesArray;
  double leftConstrant = 0;            // centres the icon and placeholder
  double searchImageLeftConstant = 0;  // the icon's left offset as shown
  std::string tempKeyword;
  bool isEditing = false;

  void initData();
  // The search bar's set-up; widths in points, the placeholder's in its font.
  void initViews(double screenWidth, double placeholderWidth, double fieldWidth);
  void viewDidLoad() { tree_.constructDeviceTreesMainWithKeyWord(std::string()); }
  void treeViewDidSelectRowForItem(const ZQCameraListTree::Node &node);
  SaveOutcome onSaveButtonClick();

  void textFieldDidBeginEditing();
  void textFieldDidEndEditing(const std::string &text);
  // An edit of the search field; YES when the trees were rebuilt.
  bool searchTextEditingChange(const std::string &text);
  void setFrame(double screenWidth, double placeholderWidth);
  void setLandFrame(double screenWidth, double placeholderWidth) {
    setFrame(screenWidth, placeholderWidth);
  }

 private:
  static double centredIconLeft(double screenWidth, double placeholderWidth);

  ZQCameraListTree &tree_;
  const ZQChannelInfoManger &channels_;
  Routes routes_;
  platform::NotificationCenter &center_;
};
