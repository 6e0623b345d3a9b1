#pragma once
// The alarm gallery without its widgets: the pictures of one event that the
// device holds, the edit mode with its picks (one by one or all at once),
// what share and export hand on, the export's saves one at a time with
// their toasts, and where a tap sends the user (the picture pager at the
// tapped picture).
//
// Pictures come from the event's folder under "alarmPic" for "SDK3"
// devices, else from the picture loader's disk cache; a picture that is in
// neither is left out of the picks without a message.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_pic_info.h"
#include "app/foundation/zq_alarm_screen_modes.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_file_bean.h"

namespace zqalarm {

using Bytes = std::vector<uint8_t>;

// One picked picture as share and export hand it on.
struct ZQGalleryPicture {
  std::string name;    // "<plain file name>.jpg"
  std::string source;  // the local file or the picture's address
  Bytes data;
};

// What the opener sets before the gallery shows.
struct ZQAlarmGalleryInputs {
  std::vector<ZQFileBean> alarmImageArray;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQAlarmEventBean> bean;
  std::string filePath;  // the event's folder of saved pictures ("SDK3" only)
};

// The openers' common set-up: the snapshot items of the event's `picInfo`,
// its device, and for an "SDK3" device the event's folder under "alarmPic"
// (made from the plain form of the `picInfo`'s file name).
ZQAlarmGalleryInputs galleryInputsForEvent(
    const std::shared_ptr<ZQAlarmEventBean> &event,
    const std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> &deviceByDeviceId);

// What a tap outside edit mode hands the picture pager.
struct ZQAlarmPagerOpening {
  static constexpr const char *kIdentifier = "ZQAlarmEventPictureDetailViewController";
  std::shared_ptr<ZQAlarmEventBean> eventBean;
  ZQPagerMode pictureModel = ZQPagerMode::Snapshots;
  std::vector<ZQFileBean> alarmImageArray;
  int32_t currentIndex = 0;
};

// The bars' and the grid's spacing for the screen kind and orientation.
struct ZQAlarmGalleryLayout {
  int navigationHeight = 64;
  std::optional<int> barSideInset;  // nothing: left as it is (portrait)
  int bottomSpace = 0;
  int gridSideInset = 0;
};
ZQAlarmGalleryLayout galleryLayout(std::optional<std::pair<int, int>> modePixels, bool landscape);
// The square cell's side: (width − 5) / 4 in portrait, else (width − 8) / 7.
double galleryItemSide(double screenWidth, bool portrait);

class ZQAlarmImageGallery {
 public:
  static constexpr const char *kTitleKey = "告警图片";
  static constexpr const char *kSelectedKey = "已选择";
  static constexpr const char *kNothingPicked = "您未选择任何项目！";
  static constexpr const char *kPictureSaved = "保存图片成功";
  static constexpr const char *kPictureNotSaved = "保存图片失败";
  static constexpr const char *kExportFailed = "导出文件失败！";
  // Height the edit bar takes from the grid.
  static constexpr int kEditBarHeight = 49;

  struct Calls {
    std::function<std::optional<Bytes>(const std::string &path)> readFile;
    std::function<std::optional<Bytes>(const std::string &url)> cachedImage;
    // Localisation keys, in the order they are shown.
    std::function<void(const std::string &key)> toast;
    std::function<void()> showLoading;
    std::function<void()> dismissLoading;
    // Saves one picture to the album and answers once, on the main queue.
    std::function<void(const ZQGalleryPicture &, std::function<void(bool saved)>)> saveToAlbum;
  };

  ZQAlarmImageGallery(ZQAlarmGalleryInputs inputs, Calls calls);

  const ZQAlarmGalleryInputs &inputs() const { return inputs_; }
  bool isSDK3() const;
  bool hasPictures() const { return !inputs_.alarmImageArray.empty(); }
  size_t count() const { return inputs_.alarmImageArray.size(); }

  const std::vector<ZQAlarmPictureBean> &allSelectArray() const { return allSelectArray_; }
  const std::vector<ZQGalleryPicture> &imageSelectedArray() const { return imageSelectedArray_; }
  const std::vector<ZQGalleryPicture> &exportArray() const { return exportArray_; }
  bool isEdit() const { return isEdit_; }
  bool selectAllSelected() const { return selectAllSelected_; }
  // Share and export buttons.
  bool actionsEnabled() const { return actionsEnabled_; }
  // Outside edit mode the title key; in edit mode the picked count goes
  // after the "已选择" key: "%@(%lu)".
  size_t pickedCount() const { return imageSelectedArray_.size(); }

  // A tap on the picture at `row`: outside edit mode, the pager's opening;
  // in edit mode the pick flips and the answer says whether the row is
  // now picked (its cell darkens).
  struct Tap {
    std::optional<ZQAlarmPagerOpening> open;
    bool picked = false;
  };
  Tap didSelectItem(size_t row);
  void onEditButtonClick();
  void onSelectedAllButtonClick();

  // The pictures to share, or none (after the toast "您未选择任何项目！").
  std::vector<ZQGalleryPicture> shareItems();
  // True when the album permission should be asked for, false after the
  // toast "您未选择任何项目！".
  bool exportRequested();
  // The confirmation's answer: button 1 saves the picks one at a time.
  void answerExportAlert(int buttonIndex);
  bool isExporting() const { return exporting_; }

 private:
  std::optional<ZQGalleryPicture> pictureAt(size_t row) const;
  void rebuildPicks();
  void saveNext();
  void toast(const char *key) const;

  ZQAlarmGalleryInputs inputs_;
  Calls calls_;
  std::vector<ZQAlarmPictureBean> allSelectArray_;
  std::vector<ZQGalleryPicture> imageSelectedArray_;
  std::vector<ZQGalleryPicture> exportArray_;
  bool isEdit_ = false;
  bool selectAllSelected_ = false;
  bool actionsEnabled_ = false;
  bool exporting_ = false;
  int exportFailures_ = 0;
  // Album answers that arrive after the gallery is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zqalarm
