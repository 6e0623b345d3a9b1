#pragma once
// The segment playing screen's date search as a panel of its own: the
// search bar under the time line (the red line's date and time beside the
// calendar icon, the whole bar one button), the date-and-time picker it
// opens over the screen's dimming view, and the picked time handed to the
// screen to search and play from. The screen owns it, places the bar in its
// layouts and answers ZQSectionSearchHost. Main thread only.

#include <QObject>
#include <QPushButton>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/playback/zq_play_data_bean.h"

class QLabel;

// What the date search reads of the segment playing screen and asks of it.
namespace zq_live {
class ZQVideoScreenState;
}

class ZQSectionSearchHost {
 public:
  virtual ~ZQSectionSearchHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  // The chosen segment, whose start the picker starts at.
  virtual std::shared_ptr<ZQPlayDataBean> sectionSegment() const = 0;
  // The running local recording ended as the record button ends it.
  virtual void controlsEndRecording_() = 0;
  // What it needs of the screen's other panels, which the screen's hosts
  // (zq_section_playing_hosts.h) reach for it: no panel includes another.
  // The date picker's time searched.
  virtual void driveSearchPickedTime(const std::string &time) = 0;
  // A running countdown starts again.
  virtual void fullScreenUpdateHideViewTimer() = 0;
  // The date picker's dimming view.
  virtual QWidget *viewsBlackView() const = 0;
};

class ZQSectionSearchPanel : public QObject, public ZQCustomPickerViewDelegate {
  Q_OBJECT

 public:
  // The picker is made on first use, as a child of `view`.
  ZQSectionSearchPanel(QWidget *view, ZQSectionSearchHost &host);

  // The bar's views, made in `parent` (the screen's set-up).
  void makeBar(QWidget *parent);
  // The labels under the red line (once the bar is made).
  void showLabels(const std::string &time, const std::string &date);
  QWidget *bottomView3 = nullptr;
  QPushButton *searchButton = nullptr;
  QWidget *searchMiddleView = nullptr;
  QLabel *searchImageView = nullptr;
  QLabel *dateLabel = nullptr;
  QLabel *timeLabel = nullptr;

  ZQCustomPickerView *datePickerView();
  ZQCustomPickerView *datePickerViewIfMade() const { return datePickerView_; }
  // The bar's tap: the picker up, or down again while it is up.
  void onSearchButtonClick(QPushButton *sender);
  // The bar's icon, selected while the picker is up.
  void searchIcon(bool selected);

  // ZQCustomPickerViewDelegate
  void cancelDatePicker() override;
  void tureDatePickerWithTime(const std::string &time) override;

 private:
  QWidget *const view_;
  ZQSectionSearchHost &host_;
  ZQCustomPickerView *datePickerView_ = nullptr;
};
