#pragma once
// The thumbnail cell of the picture grids: the local files' grid (a saved
// picture or recording, its date and a play mark on recordings) and the
// alarm gallery (an alarm picture from the device). Its owner paints the
// darkening overlay and sizes it.
//
// Cells are reused: every configuration takes a new generation, and a
// picture that arrives for an earlier one is dropped, so a slow download
// never shows in a cell that has moved on to another picture.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/alarm/zq_file_manger_cell_state.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_alarm_pic_info.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_file_bean.h"

class ZQFileMangerCollectionViewCell : public QWidget {
 public:
  static constexpr const char *kReuseIdentifier = "ZQFileMangerCollectionViewCell";
  static constexpr const char *kAlarmPlaceholder = "warning_notice_bitmap.png";
  static constexpr const char *kFilePlaceholder = "placeholder";

  using Bytes = std::vector<uint8_t>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  struct Services {
    // The device's picture at the address into the picture cache; `done`
    // may run on any thread.
    std::function<void(const Device &, const std::string &url, std::function<void(bool ok)> done)>
        fetchToCache;
    std::function<std::optional<Bytes>(const std::string &url)> cachedImage;
    std::function<std::optional<Bytes>(const std::string &path)> readFile;
    // Saves the event's snapshot at `row` from the device into its folder;
    // called off the main queue, `done` may run on any thread.
    std::function<void(const Event &, size_t row, std::function<void()> done)> saveFromDevice;
    std::function<void(std::function<void()>)> runInBackground;
    std::function<void(std::function<void()>)> runOnMain;
  };
  // An empty entry takes the app's own.
  static void installServices(Services services);

  explicit ZQFileMangerCollectionViewCell(QWidget *parent = nullptr);

  QLabel *pictureImageView;
  QLabel *playImageView;
  QPushButton *selectedButton;
  QLabel *timeLabel;
  QWidget *BrightnessView;

  ZQFileBean fileBean;
  std::optional<ZQAlarmPictureBean> alarmBean;
  Device deviceInfo;

  // A local file: its thumbnail through the thumbnail loader (the cached
  // one, else one made from the file, "placeholder" until it is written).
  void setCellWithIsEdit(bool isEdit, const ZQFileBean &file);
  void setCellWithIsEdit(bool isEdit, const ZQAlarmPictureBean &bean, const Event &eventBean,
                         bool isSDK2, size_t row);
  // The owner's overlay: black at alpha 0.2 when picked, clear otherwise.
  void setBrightness(bool picked);
  bool isDarkened() const { return darkened_; }
  // The selection mark: shown in edit mode, its selected state `selected`.
  void setSelectionButton(bool isEdit, bool selected);

  uint64_t generation() const { return generation_.current(); }
  // What the picture view shows: the placeholder or a picture.
  bool showsPlaceholder() const { return showsPlaceholder_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void showPicture(const std::optional<Bytes> &data);
  void showPlaceholder(const char *name);
  // Made on the main queue, callable from any thread: runs `show` on the
  // main queue while the cell lives and `generation` is still its own.
  std::function<void(std::function<void()>)> deliverer(uint64_t generation);

  ZQCellGeneration generation_;
  bool darkened_ = false;
  bool showsPlaceholder_ = true;
  QPixmap current_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
