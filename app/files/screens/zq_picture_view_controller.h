#pragma once
// The picture viewer "ZQPictureViewController": the local snapshots the
// files manager hands over, one page each, paged left and right; a page
// zooms up to 5× (double tap around the tapped point, the wheel), a single
// tap shows or hides the bars. Share, save to the album and delete act on
// the picture shown, the last two through the files manager found on the
// navigation stack. In portrait a top bar (date and time) and a tool bar; in
// landscape one overlay bar that hides itself 3 s after it shows.

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "app/files/zq_files_manager_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/ui/side_menu_container.h"

class ZQFilesManagerViewController;

class ZQPictureTableViewCellDelegate {
 public:
  virtual ~ZQPictureTableViewCellDelegate() = default;
  virtual void singleTapCell() = 0;
  virtual void doubleTapCell() = 0;
};

// One page: the picture fitted to the screen, zoomable.
class ZQPictureTableViewCell : public QWidget {
 public:
  static constexpr double kMaximumZoomScale = 5.0;
  explicit ZQPictureTableViewCell(QWidget *parent = nullptr);

  ZQFileRef fileBean;
  ZQPictureTableViewCellDelegate *delegate = nullptr;
  bool isLandascreen = false;
  // Told when a double tap arrives, before it acts.
  std::function<void()> doubleTapBegan;

  void setCellWithBean(const ZQFileRef &bean, bool isLandScreen);
  // The fitted picture's rectangle at scale 1, centred in the page.
  QRectF pictureFrame() const;
  double zoomScale() const { return zoomScale_; }
  // The page point shown at the page's centre.
  QPointF zoomCenter() const { return center_; }
  bool hasPicture() const;
  // Double tap at `p` (page coordinates): back to 1× when zoomed (telling
  // the delegate in portrait), else 5× around the point.
  void doubleTap(QPointF p);
  void singleTap();
  void setZoomScale(double scale, QPointF center);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  void clampCenter();
  void loadPicture() const;
  mutable QPixmap picture_;
  mutable bool loaded_ = false;
  double zoomScale_ = 1.0;
  QPointF center_;
  QPointF dragFrom_;
};

class ZQPictureViewController : public ZQBaseViewController, public ZQPictureTableViewCellDelegate {
  Q_OBJECT

 public:
  static constexpr const char *kIdentifier = "ZQPictureViewController";
  static constexpr double kHideSeconds = 3.0;

  explicit ZQPictureViewController(QWidget *parent = nullptr);
  ~ZQPictureViewController() override;

  // Set by the opener.
  std::vector<ZQFileRef> fileList;
  ZQFileRef fileBean;
  uint64_t type = 0;

  int32_t currentIndex = 0;
  bool isLandSreen = false;
  bool orientationChange = false;

  // Views.
  QWidget *baseNavigationItem = nullptr;  // portrait top bar
  QLabel *dayTimeLabel = nullptr;
  QLabel *shade = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *shareButton = nullptr;
  QPushButton *exportButton = nullptr;
  QPushButton *deleteButton = nullptr;
  QWidget *LandNaviitem = nullptr;  // landscape overlay bar
  QPushButton *navShareButton = nullptr;
  QPushButton *navExportButton = nullptr;
  QPushButton *navDeleteButton = nullptr;
  QLabel *landTitle = nullptr;
  QLabel *numberOfPicture = nullptr;
  QScrollArea *pageList = nullptr;
  QMessageBox *exportAlert = nullptr;
  QMessageBox *deleteAlert = nullptr;

  const std::vector<ZQPictureTableViewCell *> &pages() const { return pages_; }
  ZQFileRef getFileBeanWithIndex(int32_t index) const;
  bool hideTimerRunning() const { return hideTimer_ != 0; }

  void onShareButtonClick();
  void onExportButtonClick();
  void onDeleteButtonClick();
  void answerExportAlert(int index);
  void answerDeleteAlert(int index);
  // Moves the pager to a page (as a finished swipe does).
  void scrollToPage(int32_t index);
  void singleTapCell() override;
  void doubleTapCell() override;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  ZQFilesManagerViewController *filesManager() const;
  // ← and → turn a whole page; false for other keys.
  bool turnPageByKey(int key);
  void reloadPages();
  void scrollViewDidScroll(int offset);
  void updateTitles();
  void setFrame();
  void setLandFrame();
  void startHideTimer();
  void stopHideTimer();
  void hideTopAndeBottomView();
  void showExportAlert();
  void singleTapSoon();
  void cancelSingleTap();

  std::vector<ZQPictureTableViewCell *> pages_;
  QWidget *pagesContent_ = nullptr;
  uint64_t hideTimer_ = 0;
  uint64_t pendingTap_ = 0;
  bool layingOut_ = false;
  bool settingOffset_ = false;
  QPoint pressAt_;
  // The side menu's pan as it was before the viewer shut it: a horizontal
  // drag here turns pictures.
  bool menuPanWasOn_ = false;
  QPointer<platform::ui::SideMenuContainer> menuPanOff_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
