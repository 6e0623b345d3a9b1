#pragma once
// Hands local pictures, recordings, files and alarm events to the share sheet.
//
// The desktop stand-in writes the shared pictures into "<documents>/Share"
// (or hands them to a presenter a test installs).

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/alarm/zq_alarm_image_gallery.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_file_bean.h"

namespace platform::ui {
class ViewController;
}

// A file named by its path (an exported log, say).
struct ZQSharePath {
  std::string path;
};
// A picture held in memory: its encoded bytes, and the name it goes by where
// a name is needed (may be empty).
struct ZQSharePicture {
  std::vector<uint8_t> data;
  std::string name;
};
// One element of a share.
using ZQShareItem =
    std::variant<ZQSharePath, ZQSharePicture, std::shared_ptr<ZQAlarmEventBean>, ZQFileBean>;

class ZQSystemShareUtil {
 public:
  using Presenter =
      std::function<void(const std::vector<zqalarm::ZQGalleryPicture> &fileList,
                         platform::ui::ViewController *currentViewController, QWidget *sourceView)>;
  // Empty: the desktop stand-in.
  static void setPresenter(Presenter presenter);
  static std::string shareFolder();
  // An empty list opens nothing (logged).
  static void sharePictureAndVideoWithFileList(
      const std::vector<zqalarm::ZQGalleryPicture> &fileList,
      platform::ui::ViewController *currentViewController, QWidget *sourceView);
  // Converts the items and presents the share sheet from the screen.
  static void sharePictureAndVideoWithFileList(const std::vector<ZQShareItem> &fileList,
                                               platform::ui::ViewController *currentViewController,
                                               QWidget *sourceView);
  // NO only for a recording whose file the photo album cannot take.
  static bool checkSupportVideoWithVideoItem(const ZQFileBean &file);
  // Dismisses the screen presented on top of it, if any.
  static void closeShareControllerWithCurrentViewController(platform::ui::ViewController *screen);
  static platform::ui::ViewController *getTheTopViewController(
      platform::ui::ViewController *screen);
};
