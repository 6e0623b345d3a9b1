#pragma once
// The picture pager's two tabs for an event with two cloud pictures, in
// the middle of the top bar: the first tab shows the first picture, the
// second the last, and the chosen one is what share and export act on.
// Main thread only.

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/alarm/zq_alarm_picture_cell_state.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"

class ZQAlarmPictureDetailTabsPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual const zqalarm::ZQPagerItems &pictures() = 0;
    // A tab was chosen: `picture` (null without pictures) becomes the
    // current one and the pages show it.
    virtual void tabChosen(const zqalarm::ZQPagerItem *picture) = 0;
  };

  explicit ZQAlarmPictureDetailTabsPanel(std::unique_ptr<Host> host);

  // The tabs go in `topBar`.
  void build(QWidget *topBar);

  void onGifButtonClick();
  void onPictureButtonClick();
  // Checks `selected`, unchecks `normal`; the tab the current page shows.
  void setSelectedForTopViewForSelectedButton(QPushButton *selected, QPushButton *normal);
  // Back to the first tab without showing anything (a page change).
  void resetTab() { tab_ = zqalarm::ZQPictureTab::First; }
  zqalarm::ZQPictureTab tab() const { return tab_; }

  QWidget *pictureTypeView = nullptr;
  QPushButton *gifButton = nullptr;
  QPushButton *pictureButton = nullptr;

 private:
  std::unique_ptr<Host> host_;
  zqalarm::ZQPictureTab tab_ = zqalarm::ZQPictureTab::First;
};
