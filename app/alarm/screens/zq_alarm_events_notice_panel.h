#pragma once
// The events screen's new-event notice: a bar over the list telling of
// events the engine stored while the screen shows, whose tap reloads the
// list and refreshes it and whose close holds it back for 10 s; edit mode
// hides it until it ends. The decisions are ZQAlarmNewEventNotice's
// (app/alarm). Main thread only.

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/alarm/zq_alarm_events_list_model.h"
#include "platform/foundation/notification_center.h"

class ZQAlarmEventsNoticePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The list's edit mode, which holds the notice back.
    virtual bool isEditing() = 0;
    // The notice's tap: the list reloaded and refreshed.
    virtual void noticeTapped() = 0;
    // The bar came or went: what is under it moves.
    virtual void noticeShownChanged() = 0;
  };

  static constexpr int kNoticeHeight = 36;

  explicit ZQAlarmEventsNoticePanel(std::unique_ptr<Host> host);
  ~ZQAlarmEventsNoticePanel();

  ZQAlarmNewEventNotice &notice() { return notice_; }
  // The bar inside `content`, hidden.
  void makeViews(QWidget *content);
  // The screen's first load: allowed, nothing pending, hidden.
  void reset();
  void showHasNewEventNotice() { notice_.showHasNewEventNotice(); }
  void hiddenHasNewEventNotice() { notice_.hiddenHasNewEventNotice(); }
  void onHasNewEventNoticeViewClick() { host_->noticeTapped(); }
  // While the screen shows, the engine's news of stored events show the
  // notice; the bar takes the theme's colour at each appearance.
  void viewWillAppear();
  void viewDidDisappear();
  // The bar at `y` across `width`, its text and close button inside the
  // insets; answers where what follows it begins.
  int layout(int y, int width);
  void setInsets(int left, int right);

  QWidget *hasNewEventNotice = nullptr;
  QPushButton *hasNewEventButton = nullptr;
  QPushButton *hasNewEventCloseButton = nullptr;

 private:
  void applyNotice();

  std::unique_ptr<Host> host_;
  ZQAlarmNewEventNotice notice_;
  platform::ObserverToken newEventObserver_;
  int hasNewEventNoticeHeight = 0;
  int hasNewEventLeft = 12;
  int hasNewEventRight = 0;
  // The engine's news after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
