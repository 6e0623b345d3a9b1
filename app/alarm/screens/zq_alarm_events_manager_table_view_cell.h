#pragma once
// One row of the alarm events list: time, alarm type, source, unread dot,
// the event's cloud picture or the two faces of a face match with their
// similarity, and the bar of live, playback and access-control buttons. In
// edit mode a check column opens at the left and the actions stop. The row
// scrolls sideways to its delete button. Every tap goes to the delegate
// with the row's index path. What it shows comes from app/alarm's row model.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <cstdint>
#include <memory>

#include "app/alarm/zq_alarm_event_row_model.h"
#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "platform/ui/table_view.h"

class ZQAlarmEventsManagerTableViewCellDelegate {
 public:
  using IndexPath = platform::ui::IndexPath;
  virtual ~ZQAlarmEventsManagerTableViewCellDelegate() = default;
  virtual void selectedCellWithIndexPath(const IndexPath &indexPath, bool isSelected) = 0;
  virtual void deleteCellWithIndexPath(const IndexPath &indexPath) = 0;
  virtual void startLiveWithIndexPath(const IndexPath &indexPath) = 0;
  virtual void playbackWithIndexPath(const IndexPath &indexPath) = 0;
  virtual void checkACSAlarmDetailWithIndexPath(const IndexPath &indexPath) = 0;
  virtual void tapSelectedWithIndexPath(const IndexPath &indexPath) = 0;
  virtual void alarmImageWithIndexPath(const IndexPath &indexPath) = 0;
};

class ZQAlarmEventsManagerTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using IndexPath = platform::ui::IndexPath;
  static constexpr const char *kIdentifier = "ZQAlarmEventsManagerTableViewCell";
  static constexpr int kDeleteWidth = 80;

  // The picture loader, cache, address renewal and event store the row
  // reaches (tests: fakes; empty members: the app's).
  static void installPictureCalls(zqalarm::ZQAlarmPictureFetchCalls calls);
  // What the engine answers for an event's action bar (tests replace it).
  static void installHideLinkageActions(std::function<bool(const ZQAlarmEventBean &)> answer);

  explicit ZQAlarmEventsManagerTableViewCell(const QString &identifier = kIdentifier,
                                             QWidget *parent = nullptr);

  void setCellWithDelegate(ZQAlarmEventsManagerTableViewCellDelegate *delegate,
                           const IndexPath &indexPath, bool isEdit, const Event &bean,
                           const zqalarm::ZQAlarmEventControlBean &control);
  const Event &alarmEventBean() const { return alarmEventBean_; }
  const zqalarm::ZQAlarmEventRowLook &look() const { return look_; }

  // Views (children of the row).
  QScrollArea *scrollView = nullptr;
  QLabel *timeLabel = nullptr;
  QLabel *alarmLabel = nullptr;
  QLabel *alarmFromLabel = nullptr;
  QWidget *redPoint = nullptr;
  QPushButton *selectedButton = nullptr;
  QPushButton *deleteButton = nullptr;
  QWidget *btnBgView = nullptr;
  QPushButton *liveButton = nullptr;
  QPushButton *playbackButton = nullptr;
  QPushButton *checkButton = nullptr;
  QPushButton *alarmImage = nullptr;
  QPushButton *clickButton = nullptr;
  QWidget *sectionLine = nullptr;
  QLabel *baseImage = nullptr;
  QWidget *alarmImageViewSuperView = nullptr;
  QLabel *alarmImageView = nullptr;
  QPushButton *alarmEventImageButton = nullptr;
  QWidget *faceAlarmView = nullptr;
  QLabel *faceImageView = nullptr;
  QLabel *faceKuImageView = nullptr;
  QPushButton *faceImageButton = nullptr;
  QLabel *similarity = nullptr;
  // The widths the row sets.
  int selectedButtonWidth() const { return look_.selectedButtonWidth; }
  int alarmEventImageButtonWidth() const { return look_.alarmEventImageButtonWidth; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutRow();
  void loadPictures();
  void loadPicture(zqalarm::ZQRowPictureSlot slot, const std::shared_ptr<ZQCloudAlarmPicInfo> &pic);
  void showPicture(zqalarm::ZQRowPictureSlot slot, const std::vector<uint8_t> &bytes);
  QLabel *imageViewFor(zqalarm::ZQRowPictureSlot slot) const;
  // Fits the picture a view was given to the view's size, at its own shape.
  void fitPicture(QLabel *view);
  uint64_t &generationFor(zqalarm::ZQRowPictureSlot slot);
  void send(void (ZQAlarmEventsManagerTableViewCellDelegate::*tap)(const IndexPath &));

  ZQAlarmEventsManagerTableViewCellDelegate *delegate_ = nullptr;
  IndexPath indexPath_;
  Event alarmEventBean_;
  zqalarm::ZQAlarmEventRowLook look_;
  QWidget *content_ = nullptr;
  // One running address or picture request per image view: a newer one
  // makes the older one's answer stale.
  uint64_t task_ = 0, faceAlarmtask_ = 0, faceKutask_ = 0;
};
