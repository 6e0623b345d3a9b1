#pragma once
// The picture pager's share and export: the bottom bar's two buttons
// upright, their pair in the top bar in landscape, enabled while the
// current picture is on the phone; share hands the mode's pictures to the
// share sheet (a device snapshot not on the phone yet once the device has
// answered), export asks for the album first, then asks the user, then
// saves and toasts. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/alarm/zq_alarm_picture_pager_model.h"

namespace platform::ui {
class ViewController;
}

class ZQAlarmPictureDetailSharePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the export question is a child of.
    virtual QWidget *panelParent() = 0;
    // The screen the share sheet opens over.
    virtual platform::ui::ViewController *shareScreen() = 0;
    virtual std::shared_ptr<ZQAlarmEventBean> event() = 0;
    virtual ZQPagerMode pictureModel() = 0;
    virtual const zqalarm::ZQPagerItems &pictures() = 0;
    virtual const zqalarm::ZQPagerItem &currentImage() = 0;
    // The picture the image loader keeps for `url`, when it has it.
    virtual std::optional<std::vector<uint8_t>> cachedPicture(const std::string &url) = 0;
  };

  explicit ZQAlarmPictureDetailSharePanel(std::unique_ptr<Host> host);

  // The upright buttons go in `bottomBar`, the landscape pair in `topBar`.
  void build(QWidget *bottomBar, QWidget *topBar);

  void onShareButtonClick();
  void onExportButtonClick();
  // The export question's answer (1: confirm).
  void exportAlertClickedButtonAtIndex(int index);
  // Enables or disables all four buttons.
  void updateShareAndExportButtonStatusWithEnabled(bool enabled);
  bool isShareAndExportEnabled() const { return shareButton && shareButton->isEnabled(); }

  QPushButton *shareButton = nullptr;
  QPushButton *exportButton = nullptr;
  QWidget *landShareAndExportView = nullptr;
  QPushButton *landShareButton = nullptr;
  QPushButton *landExportButton = nullptr;

 private:
  void shareImageFromDeviceEvent();
  // The share sheet over the pictures (or the share hook tests install).
  void sharePagerItems(const zqalarm::ZQPagerItems &items);
  void showExportAlert();
  void exportFileList();

  std::unique_ptr<Host> host_;
  // Answers that come after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
