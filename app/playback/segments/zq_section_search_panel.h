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
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_search_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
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
};

class ZQSectionSearchPanel : public QObject,
                             public ZQCustomPickerViewDelegate,
                             public ZQSectionSearchCalls {
  Q_OBJECT

 public:
  // The picker is made on first use, as a child of `view`.
  ZQSectionSearchPanel(QWidget *view, ZQSectionSearchHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The bar's views, made in `parent` (the screen's set-up).
  void makeBar(QWidget *parent) override;
  // The labels under the red line (once the bar is made).
  void showLabels(const std::string &time, const std::string &date) override;
  QWidget *bottomView3 = nullptr;
  QPushButton *searchButton = nullptr;
  QWidget *searchMiddleView = nullptr;
  QLabel *searchImageView = nullptr;
  QLabel *dateLabel = nullptr;
  QLabel *timeLabel = nullptr;

  ZQCustomPickerView *datePickerView() override;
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
  Peers peers_;
  ZQCustomPickerView *datePickerView_ = nullptr;
};
