#pragma once
// The alarm events screen's state without widgets: the whole list (the
// engine's newest events minus those deleted since), the shown list (the
// whole one through the applied filters), one check record per shown row,
// edit mode, the title and side-menu mark, marking read, deleting (the
// events' rows and their picture folders) and the row heights; and the
// new-event notice with its 10 s hold after a close.
//
// The screen owns one model; the filters plug in through `applyFilter`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_event_row_model.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_info_bean.h"

using zqalarm::ZQAlarmEventControlBean;

// What the list reaches outside itself; `app()` is the app's engine, event
// table, device list and notification centre. Tests replace entries.
struct ZQAlarmEventsListServices {
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using Events = std::vector<Event>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  std::function<Events()> lastAlarmEvents;
  std::function<void(const Event &)> removeFromEngine;
  std::function<bool(const Event &)> updateAlarmEvent;
  std::function<void(const Events &)> updateAlarmEventList;
  std::function<bool(const Event &)> softDeleteAlarmEvent;
  std::function<void(const Events &)> softDeleteAlarmEventList;
  std::function<Device(const std::string &deviceId)> deviceByDeviceId;
  std::function<bool(const ZQAlarmEventBean &)> hidesLinkageButtons;
  // Posts a notification with no object (the side menu's mark).
  std::function<void(const std::string &name)> post;
  // The engine's alarm timer interval.
  std::function<void(double seconds)> setAlarmTimer;
  // Removes the item of that plain name inside "alarmPic".
  std::function<void(const std::string &name)> deleteFilePath;

  static ZQAlarmEventsListServices app();
};

class ZQAlarmEventsListModel {
 public:
  using Event = ZQAlarmEventsListServices::Event;
  using Events = ZQAlarmEventsListServices::Events;

  explicit ZQAlarmEventsListModel(ZQAlarmEventsListServices services);

  // The filters of the filter bar: the shown list from the whole list (the
  // same order). Unset shows everything.
  std::function<Events(const Events &all)> applyFilter;

  const Events &dataList() const { return dataList_; }
  const Events &alarmFilterList() const { return alarmFilterList_; }
  const std::vector<ZQAlarmEventControlBean> &controlList() const { return controlList_; }
  Event eventAt(int row) const;
  bool isEdit() const { return isEdit_; }

  // Takes the engine's list, re-applies the filters, rebuilds the checks.
  void loadAlarmEventsFormLastAlarmEvents();
  // The shown list through the filters again (after a filter change).
  void reapplyFilter();
  // The shown list a filter search found (events of the whole list, in its
  // order); the checks are rebuilt.
  void setShownList(const Events &shown);
  // One record per shown event, checked when it is read; in edit mode all
  // unchecked.
  void updateControllerList();

  int64_t unreadCount() const;
  int64_t checkedCount() const;
  // "告警通知(n)" outside edit mode, "已选择(n)" in it.
  std::string title() const;
  // Posts "EVENT_HAS_NEW_ALARM" or "EVENT_NO_NEW_ALARM" for the shown list.
  void postAlarmMark() const;

  void setChecked(int row, bool checked);
  void setAllControlCheckedWithStatus(bool checked);
  bool isNeedHightLight() const;
  bool isAcceptClick() const;

  // The edit button. `Refused` for an empty list (its toast only when
  // `warn`); either way edit mode is then off.
  enum class EditChange { Entered, Left, Refused };
  EditChange onEditButtonClick(bool warn, bool *showWarning = nullptr);

  // Marks read in memory and in the table; false when the table refused.
  bool readAlarmEventWithIndex(int row);
  // Marks the events of the checked records (parallel to the shown list).
  void readAlarmEventList(const std::vector<ZQAlarmEventControlBean> &controls);
  // A tap: only that row's event, the checks unchanged.
  void readTappedRow(int row);

  // A single delete waits for its confirmation holding its event, so that
  // a reload or another delete meanwhile cannot make it hit another row.
  void beginDeleteAtRow(int row);
  Event pendingDelete() const { return pendingDelete_; }
  // Deletes the pending event; false when the table refused (nothing
  // changes) or it is gone. Clears the pending event.
  bool confirmPendingDelete();
  // Deletes every checked row and its picture folder.
  void removeAlarmEventList();
  // After a confirmed delete: no rows left means edit mode must end.
  bool mustLeaveEditAfterDelete() const { return controlList_.empty(); }

  // The share text of the checked rows in row order: per event its date
  // and time, its alarm text and its source ("%s,\n%s\n%s.\n\n"); "" when
  // nothing is checked.
  std::string shareTextOfCheckedRows() const;
  // What the row shows (its texts, time, mark and buttons).
  zqalarm::ZQAlarmEventRowLook rowLook(int row) const;
  // 120 for rows without linked live and playback buttons, else 135.
  int rowHeight(int row) const;

  // Appearing and leaving: the engine polls every 60 s while the list is
  // on screen, else every 300 s.
  void viewWillAppear();
  void viewDidDisappear();

 private:
  void removeEvents(const Events &gone);
  void removeFolderOf(const Event &event);

  ZQAlarmEventsListServices s_;
  Events dataList_;
  Events alarmFilterList_;
  std::vector<ZQAlarmEventControlBean> controlList_;
  bool isEdit_ = false;
  Event pendingDelete_;
};

// Removes "<alarmPic>/<name>" when it exists. Only a plain name is taken:
// "", ".", "..", a path or "alarmPic" itself are refused (false).
bool zqDeleteAlarmPicItem(const std::string &name);

// The new-event notice: shown at once when allowed, held back in edit mode,
// and after a close or a refresh held for 10 s of the platform clock, news
// meanwhile showing it when the hold ends.
class ZQAlarmNewEventNotice {
 public:
  ZQAlarmNewEventNotice();
  // Told whenever `visible` changes.
  std::function<void()> changed;
  // The list's edit mode.
  std::function<bool()> isEditing;

  bool visible() const { return visible_; }
  bool needShowNewEventNotice() const { return need_; }
  bool delayedShowNewEventNotice() const { return delayed_; }
  bool hiddenNoticeOnEdit() const { return hiddenOnEdit_; }

  // The first load: allowed, nothing pending, hidden.
  void reset();
  void showHasNewEventNotice();
  // Hides it and starts the 10 s hold (on the main queue).
  void hiddenHasNewEventNotice();
  // Edit mode on: a visible notice waits; off: it comes back.
  void editModeChanged(bool editing);

 private:
  void setVisible(bool v);
  bool visible_ = false;
  bool need_ = true;
  bool delayed_ = false;
  bool hiddenOnEdit_ = false;
  uint64_t holds_ = 0;
  std::shared_ptr<ZQAlarmNewEventNotice *> self_;
};

// The events screen's insets for the screen kind (its mode in pixels, if
// known) and the status bar: portrait or landscape.
struct ZQAlarmEventsLayout {
  int navigationHeight = 64;
  int leftBarInset = 0;
  int rightSpace = 0;
  int bottomSpace = 0;
  int tableBottom = 49;
  int remindTop = 64;
  int noticeLeft = 12;
  int noticeRight = 0;
};
ZQAlarmEventsLayout zqAlarmEventsLayout(int modeWidth, int modeHeight, bool landscape);
