#pragma once
// One full-screen page of the alarm picture pager: the picture in a zoom
// view (1 to 5 times: double click, Ctrl+wheel), the alarm information
// panel over it, and for a face match the captured and library faces with
// the similarity bar and the person's details. Cells are reused: every
// configuration takes a new generation, and a picture arriving for an older
// one is dropped.

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/alarm/zq_alarm_picture_cell_state.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"

class ZQPictureCollectionViewCell;

class ZQPictureCollectionViewCellDelegate {
 public:
  virtual ~ZQPictureCollectionViewCellDelegate() = default;
  virtual void tapCellForCell(ZQPictureCollectionViewCell *cell) = 0;
  virtual void scrollViewBeginZoom() = 0;
  // `picture` is null when nothing could be shown.
  virtual void collectionViewCellFinishDownloadImage(ZQPictureCollectionViewCell *cell,
                                                     const QImage &picture) = 0;
  // `pictureIndex`: 0 the caught face's button, 1 the library face's.
  virtual void onFacePictureButtonClick(int pictureIndex,
                                        const zqalarm::ZQPagerItems &pictures) = 0;
};

// The zoomable picture: the fitted picture scaled by `zoomScale`, centred
// while smaller than the view.
class ZQPictureZoomView : public QScrollArea {
  Q_OBJECT

 public:
  explicit ZQPictureZoomView(QWidget *parent = nullptr);
  static constexpr double kMinimumZoomScale = 1.0;
  static constexpr double kMaximumZoomScale = 5.0;

  QLabel *pictureImageView = nullptr;
  void setPicture(const QImage &picture, const QRect &fittedFrame);
  double zoomScale() const { return zoomScale_; }
  // Keeps `focus` (a point of the view) where it is.
  void setZoomScale(double scale, QPoint focus = {-1, -1});
  std::function<void()> onZoomBegin;
  std::function<void()> onSingleTap;

 protected:
  void wheelEvent(QWheelEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void applyScale();
  QImage picture_;
  QRect fitted_;
  double zoomScale_ = 1.0;
  QPoint pressAt_;
  QPoint lastAt_;
  bool pressed_ = false;
};

class ZQPictureCollectionViewCell : public QWidget {
  Q_OBJECT

 public:
  explicit ZQPictureCollectionViewCell(QWidget *parent = nullptr);

  // What the pager hands over before configuring.
  zqalarm::ZQPagerItems fileList;
  ZQPictureCollectionViewCellDelegate *delegate = nullptr;
  ZQPagerMode pictureModel = ZQPagerMode::Snapshots;
  int row = 0;

  ZQPictureZoomView *scrollView = nullptr;
  QWidget *alarmInfoView = nullptr;
  QLabel *alarmTypeLabel = nullptr;
  QLabel *timeLabel = nullptr;
  QLabel *fromDeviceLabel = nullptr;
  QWidget *acsPanel = nullptr;
  QLabel *temperatureLabel = nullptr;
  QLabel *facemaskLabel = nullptr;
  QLabel *cardIDLabel = nullptr;
  QWidget *faceImageViewSuperView = nullptr;
  QPushButton *catchImageView = nullptr;  // the captured face (tag 0)
  QPushButton *kuImageView = nullptr;     // the library face (tag 1)
  QWidget *picInfoView = nullptr;
  QLabel *similarity = nullptr;
  QWidget *sliderBgView = nullptr;
  QWidget *sliderSelectedView = nullptr;
  QWidget *personInfoView = nullptr;
  QLabel *name = nullptr;
  QLabel *age = nullptr;
  QLabel *sex = nullptr;

  // The only configuration call (the page's row, orientation, kind, event,
  // whether the pager's bars are hidden); `tab` picks a two-picture page's
  // picture.
  ZQPictureCollectionViewCell *setCell(int row, bool isLandSpace, ZQPagerMode model,
                                       const std::shared_ptr<ZQAlarmEventBean> &eventBean,
                                       bool isHiddenAlarmInfo,
                                       zqalarm::ZQPictureTab tab = zqalarm::ZQPictureTab::First);
  // What the picture view shows now (null: the placeholder).
  QImage shownPicture() const { return shown_; }
  uint64_t generation() const { return state_.generation(); }
  // The loader of a snapshot item (Snapshots): answers with its bytes or
  // nothing, on any thread. Tests replace it.
  using FileLoader =
      std::function<void(const ZQFileBean &, const std::shared_ptr<ZQAlarmEventBean> &,
                         std::function<void(std::optional<std::vector<uint8_t>>)>)>;
  static FileLoader &fileLoader();
  // The access-control detail (the pass record and the person) filled into
  // the event, blocking; run off the main queue. Tests replace it.
  using DetailQuery = std::function<void(ZQAlarmEventBean &)>;
  static DetailQuery &accessControlDetailQuery();

  void singleTap();
  // The fitted frame of a picture of aspect `r` (0 without one) on a page.
  static QRect fittedFrame(double r, QSize page, bool landscape, bool notched, bool largeTablet,
                           bool accessControl);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildPanels();
  void layoutPanels();
  void loadAlarmInfo();
  void queryAccessControlDetail();
  void applyModel();
  void showPicture(const QImage &picture, bool tellDelegate);
  void loadPictureFile();
  void setFaceAlarmImage();
  void onFaceButton(int pictureIndex);

  zqalarm::ZQPictureCellState state_;
  std::shared_ptr<ZQAlarmEventBean> event_;
  bool isLandSpace_ = false;
  QImage shown_;
  QImage catchFace_, libraryFace_;
};

QImage zqDecodePagerItem(const zqalarm::ZQPagerItem &item);
