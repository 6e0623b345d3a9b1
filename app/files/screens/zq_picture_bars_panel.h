#pragma once
// The picture viewer's bars by orientation. Upright: the screen's own top
// bar with the date, the time under it and a shade over it, the tool bar
// with share, album and delete, and the count of pictures above the tool
// bar. Turned: one overlay bar with back, the date and time and the same
// three buttons, which comes with the pointer (zq_pointer_bars.h) and hides
// itself 3 s after the pointer last moved, unless it rests on the bar. The
// pages' taps come here: a single tap shows or hides the upright bars and
// shows the turned one, a double tap back to 1× brings the upright ones
// back. The buttons only tell the host. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <QPointer>

#include "app/files/screens/zq_picture_table_view_cell.h"
#include "app/files/zq_files_manager_model.h"

class QLabel;
class QPushButton;
class QSize;
class QWidget;
class ZQBaseNavigationBar;
class ZQPointerBars;
struct ZQPictureViewerLayout;

class ZQPictureBarsPanel : public ZQPictureTableViewCellDelegate {
 public:
  static constexpr double kHideSeconds = 3.0;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen is in its landscape layout.
    virtual bool landscape() = 0;
    virtual void goBack() = 0;
    virtual void shareFile() = 0;
    virtual void exportFile() = 0;
    virtual void deleteFile() = 0;
  };

  // The bars on `screen`; `topBar` is the screen's navigation bar and
  // `dateTitle` its title label.
  ZQPictureBarsPanel(Host &host, QWidget *screen, ZQBaseNavigationBar *topBar, QLabel *dateTitle);
  ~ZQPictureBarsPanel() override;
  ZQPictureBarsPanel(const ZQPictureBarsPanel &) = delete;
  ZQPictureBarsPanel &operator=(const ZQPictureBarsPanel &) = delete;

  // The bars where the layout puts them on a screen of `size`.
  void place(const ZQPictureViewerLayout &layout, QSize size);
  // Upright: the top bar, the tool bar and the count.
  void setFrame();
  // Turned: the overlay bar alone, hiding after 3 s.
  void setLandFrame();
  // The count "index + 1/count", and the date and time of `file` when
  // there is one.
  void showPicture(const ZQFileRef &file, int32_t index, size_t count);
  bool hideTimerRunning() const { return hideTimer_ != 0; }
  void stopHideTimer();

  void singleTapCell() override;
  void doubleTapCell() override;

  ZQBaseNavigationBar *baseNavigationItem = nullptr;  // the upright top bar, the screen's
  QLabel *dayTimeLabel = nullptr;
  QLabel *shade = nullptr;
  QWidget *bottomView = nullptr;  // the upright tool bar
  QPushButton *shareButton = nullptr;
  QPushButton *exportButton = nullptr;
  QPushButton *deleteButton = nullptr;
  QWidget *LandNaviitem = nullptr;  // the landscape overlay bar
  QPushButton *navShareButton = nullptr;
  QPushButton *navExportButton = nullptr;
  QPushButton *navDeleteButton = nullptr;
  QLabel *landTitle = nullptr;
  QLabel *numberOfPicture = nullptr;

 private:
  void startHideTimer();
  void hideTopAndeBottomView();
  void showLandBar();

  Host &host_;
  QLabel *dateTitle_ = nullptr;
  uint64_t hideTimer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QPointer<ZQPointerBars> pointer_;
};
