#pragma once
// The open filter of the alarm events screen, as one overlay child of the
// list screen: the dimmed area under the filter bar, the select-all row, the
// panel of the filter opened (the alarm-type or date drop-down, or the
// device tree as a child screen) and the Cancel and OK buttons under it.
// It acts on the screen's ZQAlarmEventsFilter (app/alarm); the list screen
// makes one, places it with `setArea` and forwards its three bar buttons to
// `barButtonClicked`, then follows the signals.
//
// Main thread.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "app/alarm/screens/zq_alarm_filter_device_view_controller.h"
#include "app/alarm/screens/zq_alarm_filter_table_view.h"
#include "app/alarm/zq_alarm_events_filter.h"

class ZQAlarmFilterPanelView : public QWidget, public ZQFilterDataTableViewDelegate {
  Q_OBJECT

 public:
  using Panel = ZQAlarmEventsFilter::Panel;
  static constexpr int kSelectAllHeight = 44;
  static constexpr int kButtonHeight = 44;

  ZQAlarmFilterPanelView(ZQAlarmEventsFilter &filter, QWidget *host);

  // The bar's bottom in the host and the navigation bar's height (64, or 88
  // on a notched phone in portrait): the panel's room is the host's height
  // less 138 less the navigation height.
  void setArea(int barBottom, int navigationHeight);
  // A bar button: opens its filter, or closes everything when its filter is
  // the open one.
  void barButtonClicked(Panel panel);
  void cancel();
  void confirm();
  void selectAllButtonClick();
  bool isOpen() const { return filter_.openPanel() != ZQAlarmEventsFilter::kNoPanel; }

  // The panel heights by rule: `count` is the dates or devices offered.
  static int panelHeight(Panel panel, int room, int count, int panelTop, int hostHeight);

  void getCellInfo(ZQAlarmFilterTableViewCell *cell) override;

  QWidget *selectAllView = nullptr;
  QLabel *selectAllLabel = nullptr;
  QPushButton *allSelectButton = nullptr;
  QWidget *selectAllLine = nullptr;  // along the row's bottom
  QPushButton *alarmFilterCancelBtn = nullptr;
  QPushButton *alarmFiltersureBtn = nullptr;
  QPointer<ZQAlarmFilterTableView> alarmTpyeFilterTableView;
  QPointer<ZQAlarmFilterTableView> timeTpyeFilterTableView;
  QPointer<ZQAlarmFilterDeviceViewController> deviceTpyeFilterTableView;

  void layoutPanels();

 signals:
  // The bar buttons' pictures to read again from the filter's `look`.
  void barLooksChanged();
  // The side menu's swipe: off while a filter is open.
  void swipeEnabledChanged(bool enabled);
  // A search ended and the shown list changed.
  void filterApplied();

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void closeAll();
  void updateAlarmFilterSelectAllButton();
  QWidget *openPanelWidget() const;
  ZQAlarmEventsFilter &filter_;
  int barBottom_ = 0;
  int navigationHeight_ = 64;
};
