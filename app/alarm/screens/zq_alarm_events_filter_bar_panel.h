#pragma once
// The events screen's filter bar: device, alarm type and date, each button
// opening its panel in the overlay over the list (ZQAlarmFilterPanelView),
// the buttons' looks (normal, open, disabled without events or devices),
// and the filter itself, ZQAlarmEventsFilter (app/alarm), through which the
// list model shows the whole list and whose searches become the shown
// list. Main thread only.

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/alarm/screens/zq_alarm_filter_panel_view.h"
#include "app/alarm/zq_alarm_events_filter.h"
#include "app/alarm/zq_alarm_events_list_model.h"

class ZQAlarmEventsFilterBarPanel {
 public:
  using Events = ZQAlarmEventsListModel::Events;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the overlay is a child of.
    virtual QWidget *panelParent() = 0;
    // A search the user started found these events (of the whole list, in
    // its order).
    virtual void filterFound(const Events &shown) = 0;
    // The overlay's choice was applied to the shown list.
    virtual void filterApplied() = 0;
  };

  static constexpr int kFilterBarHeight = 44;

  explicit ZQAlarmEventsFilterBarPanel(std::unique_ptr<Host> host);
  ~ZQAlarmEventsFilterBarPanel();

  ZQAlarmEventsFilter &filter() { return *filter_; }
  // The list model's filter step: the shown list of `all`.
  Events applyFilter(const Events &all);
  // The bar inside `content`, the overlay over the screen.
  void makeViews(QWidget *content);

  void alarmInfoButtonClick();
  void deviceInfoButtonClick();
  void timeInfoButtonClick();
  // The bar buttons' looks from the filter.
  void updateFilterBar();
  // Devices may have been added or their push switched while the screen
  // was away: an open device panel closes.
  void viewWillAppear();
  // Rows were deleted: the filter's copies take the lists that stay (the
  // checks of the rows left are kept, so nothing is searched again).
  void listDeleted(const Events &all, const Events &shown);
  // The bar across `width` inside the insets; the overlay under it down
  // from the navigation bar's height.
  void layout(int width, int lead, int trail, int navigationHeight);

  QWidget *alarmFilterView = nullptr;
  QPushButton *deviceFilterButton = nullptr;
  QPushButton *alarmTypeFilterButton = nullptr;
  QPushButton *timeFilterButton = nullptr;
  // The open filter's overlay (a child of the screen over the list).
  ZQAlarmFilterPanelView *alarmFilterBgView = nullptr;

 private:
  void open(ZQAlarmEventsFilter::Panel panel);
  void layoutFilterBar();

  std::unique_ptr<Host> host_;
  std::unique_ptr<ZQAlarmEventsFilter> filter_;
  // Set while the list itself hands the filter new events, whose result it
  // takes itself.
  bool loadingFilter_ = false;
  int lead_ = 0, trail_ = 0, navigationHeight_ = 64;
};
