#pragma once
// The events rows' ways into other screens: each marks its event read,
// then the linked live view or playback (one channel at once, several
// through the chooser), the pictures in the pager (cloud pictures fetched
// first) or the device snapshots' gallery (looked up and downloaded first
// for a cloud event, the offline toast without a logged-in device), or the
// access-control detail. The decisions are app/alarm's row actions; their
// answers after the screen went reach nothing. Main thread only.

#include <QSize>
#include <memory>

#include "app/alarm/zq_alarm_event_row_actions.h"
#include "app/foundation/zq_alarm_event_bean.h"

namespace platform::ui {
class NavigationController;
}
class ZQAlarmEventsListModel;
struct ZQAlarmEventsScreenServices;

class ZQAlarmEventsRowActionsPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAlarmEventsListModel &listModel() = 0;
    virtual const ZQAlarmEventsScreenServices &services() = 0;
    // Where the screens the rows open are pushed; null: nowhere.
    virtual platform::ui::NavigationController *navigation() = 0;
    virtual QSize windowSize() = 0;
    // A row was read: the list and its title follow.
    virtual void rowRead() = 0;
  };

  explicit ZQAlarmEventsRowActionsPanel(std::unique_ptr<Host> host);

  // What the row actions reach (tests replace it; empty: the app's).
  static zqalarm::ZQAlarmRowActionCalls &rowActionCalls();

  void startLinkage(int row, bool live);
  void checkACSAlarmDetail(int row);
  void alarmImage(int row);

 private:
  void openPager(const zqalarm::ZQRowPagerOpening &opening);
  // The gallery of the event's device snapshots, or the offline toast.
  void jumpToCatchImgListVCWithEventBean(const std::shared_ptr<ZQAlarmEventBean> &event);

  std::unique_ptr<Host> host_;
  // Answers after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
