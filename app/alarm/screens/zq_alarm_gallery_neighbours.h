#pragma once
// What the alarm gallery and its cell use of the local files screens, which
// are not built yet, in the small form the gallery needs: the grid's section
// header, the share sheet, the thumbnail loader, and the gallery's pictures
// by name.
//
// The desktop has no share sheet: the stand-in writes the shared pictures
// into "<documents>/Share" (or hands them to a presenter a test installs).

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_image_gallery.h"

namespace platform::ui {
class ViewController;
}

// The grid's section header: the event's time.
class ZQCollectionHeaderReusableView : public QWidget {
 public:
  static constexpr int kHeight = 36;
  explicit ZQCollectionHeaderReusableView(QWidget *parent = nullptr);
  QLabel *timeLabel;

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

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

// The cached thumbnail at `thumbPath`, else the picture file itself, else
// `defaultImage`; videos without a thumbnail keep the default (no frames are
// made on the desktop).
void zqLoadThumb(QLabel *view, const std::string &thumbPath, const std::string &filePath,
                 bool videoFlag, const QPixmap &defaultImage);

// The theme's picture when it has one, else drawn here: "warning_notice_bitmap.png",
// "placeholder", "selected_file_2", "selectall_selected", "share_selected",
// "export_selected", "delete_selected" and the play mark "play_mark".
QPixmap zqGalleryPicture(const QString &name, QSize size);
// The picture scaled to fill `size`, cut to it (aspect fill).
QPixmap zqAspectFill(const QPixmap &picture, QSize size);
