#pragma once
// Hands local pictures, recordings, files and alarm events to the share sheet.
//
// The desktop stand-in writes the shared pictures into "<documents>/Share"
// (or hands them to a presenter a test installs).

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_image_gallery.h"

namespace platform::ui {
class ViewController;
}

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
};
