#include "app/alarm/zq_alarm_events_list_model.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_notification_names.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

constexpr double kNoticeHoldSeconds = 10;

std::string eventsListFolderName(const ZQAlarmEventsListModel::Event &event) {
  if (!event || !event->picInfo) return {};
  return event->picInfo->snapshot().fileName;
}

}  // namespace

ZQAlarmEventsListServices ZQAlarmEventsListServices::app() {
  ZQAlarmEventsListServices s;
  s.lastAlarmEvents = [] { return ZQAlarmEventsManager::sharedInstance()->getLastAlarmEvents(); };
  s.removeFromEngine = [](const Event &e) {
    ZQAlarmEventsManager::sharedInstance()->removeAlarmEventInLastAlarmEvents(e);
  };
  s.updateAlarmEvent = [](const Event &e) {
    return ZQAlarmEventDao::sharedInstance().updateAlarmEvent(e);
  };
  s.updateAlarmEventList = [](const Events &l) {
    ZQAlarmEventDao::sharedInstance().updateAlarmEventList(l);
  };
  s.softDeleteAlarmEvent = [](const Event &e) {
    return ZQAlarmEventDao::sharedInstance().softDeleteAlarmEvent(e);
  };
  s.softDeleteAlarmEventList = [](const Events &l) {
    ZQAlarmEventDao::sharedInstance().softDeleteAlarmEventList(l);
  };
  s.deviceByDeviceId = [](const std::string &id) {
    return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(id);
  };
  s.hidesLinkageButtons = [](const ZQAlarmEventBean &e) {
    return ZQAlarmEventsManager::sharedInstance()->isAlarmEventHideLinkageActionBtn(e);
  };
  s.post = [](const std::string &name) {
    platform::NotificationCenter::defaultCenter().post(name);
  };
  s.setAlarmTimer = [](double seconds) {
    ZQAlarmEventsManager::sharedInstance()->startAlarmTimerWithTimeInterval(seconds);
  };
  s.deleteFilePath = [](const std::string &name) { zqDeleteAlarmPicItem(name); };
  return s;
}

bool zqDeleteAlarmPicItem(const std::string &name) {
  // A device-given or stored name must never reach outside its own folder,
  // nor take the whole picture store with it.
  if (name.empty() || name == "alarmPic" || zqalarm::plainFileName(name) != name) return false;
  const std::filesystem::path path = std::filesystem::path(zqalarm::alarmPicFolder()) / name;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
  std::filesystem::remove_all(path, ec);
  return !ec;
}

ZQAlarmEventsListModel::ZQAlarmEventsListModel(ZQAlarmEventsListServices services)
    : s_(std::move(services)) {}

ZQAlarmEventsListModel::Event ZQAlarmEventsListModel::eventAt(int row) const {
  if (row < 0 || row >= static_cast<int>(alarmFilterList_.size())) return nullptr;
  return alarmFilterList_[row];
}

void ZQAlarmEventsListModel::loadAlarmEventsFormLastAlarmEvents() {
  dataList_ = s_.lastAlarmEvents ? s_.lastAlarmEvents() : Events{};
  reapplyFilter();
}

void ZQAlarmEventsListModel::reapplyFilter() {
  alarmFilterList_ = applyFilter ? applyFilter(dataList_) : dataList_;
  updateControllerList();
}

void ZQAlarmEventsListModel::setShownList(const Events &shown) {
  alarmFilterList_ = shown;
  updateControllerList();
}

void ZQAlarmEventsListModel::updateControllerList() {
  controlList_.clear();
  for (const Event &e : alarmFilterList_) controlList_.push_back({e && e->read});
  if (isEdit_) setAllControlCheckedWithStatus(false);
}

int64_t ZQAlarmEventsListModel::unreadCount() const {
  return std::count_if(alarmFilterList_.begin(), alarmFilterList_.end(),
                       [](const Event &e) { return e && !e->read; });
}

int64_t ZQAlarmEventsListModel::checkedCount() const {
  return std::count_if(controlList_.begin(), controlList_.end(),
                       [](const ZQAlarmEventControlBean &c) { return c.isChecked; });
}

std::string ZQAlarmEventsListModel::title() const {
  return isEdit_ ? "已选择(" + std::to_string(checkedCount()) + ")"
                 : "告警通知(" + std::to_string(unreadCount()) + ")";
}

void ZQAlarmEventsListModel::postAlarmMark() const {
  if (s_.post) s_.post(unreadCount() ? zqnotice::kEventHasNewAlarm : zqnotice::kEventNoNewAlarm);
}

void ZQAlarmEventsListModel::setChecked(int row, bool checked) {
  if (row >= 0 && row < static_cast<int>(controlList_.size()))
    controlList_[row].isChecked = checked;
}

void ZQAlarmEventsListModel::setAllControlCheckedWithStatus(bool checked) {
  for (auto &c : controlList_) c.isChecked = checked;
}

bool ZQAlarmEventsListModel::isNeedHightLight() const {
  return !controlList_.empty() && checkedCount() == static_cast<int64_t>(controlList_.size());
}

bool ZQAlarmEventsListModel::isAcceptClick() const { return checkedCount() > 0; }

ZQAlarmEventsListModel::EditChange ZQAlarmEventsListModel::onEditButtonClick(bool warn,
                                                                             bool *showWarning) {
  if (showWarning) *showWarning = false;
  if (alarmFilterList_.empty()) {
    if (showWarning) *showWarning = warn && !isEdit_;
    isEdit_ = false;
    return EditChange::Refused;
  }
  isEdit_ = !isEdit_;
  updateControllerList();
  return isEdit_ ? EditChange::Entered : EditChange::Left;
}

bool ZQAlarmEventsListModel::readAlarmEventWithIndex(int row) {
  const Event e = eventAt(row);
  if (!e) return false;
  e->read = true;
  if (s_.updateAlarmEvent && s_.updateAlarmEvent(e)) return true;
  APP_LOG_INFO("Update data failed!");
  return false;
}

void ZQAlarmEventsListModel::readAlarmEventList(
    const std::vector<ZQAlarmEventControlBean> &controls) {
  Events changed;
  for (size_t i = 0; i < controls.size(); ++i) {
    const Event e = controls[i].isChecked ? eventAt(static_cast<int>(i)) : nullptr;
    if (!e) continue;
    e->read = true;
    changed.push_back(e);
  }
  if (s_.updateAlarmEventList) s_.updateAlarmEventList(changed);
}

void ZQAlarmEventsListModel::readTappedRow(int row) {
  std::vector<ZQAlarmEventControlBean> one(alarmFilterList_.size());
  if (row < 0 || row >= static_cast<int>(one.size())) return;
  one[row].isChecked = true;
  readAlarmEventList(one);
}

void ZQAlarmEventsListModel::beginDeleteAtRow(int row) { pendingDelete_ = eventAt(row); }

bool ZQAlarmEventsListModel::confirmPendingDelete() {
  const Event e = std::exchange(pendingDelete_, nullptr);
  const auto at = std::find(alarmFilterList_.begin(), alarmFilterList_.end(), e);
  if (!e || at == alarmFilterList_.end()) return false;
  if (!s_.softDeleteAlarmEvent || !s_.softDeleteAlarmEvent(e)) {
    APP_LOG_INFO("Delete data failed!");
    return false;
  }
  const size_t row = static_cast<size_t>(at - alarmFilterList_.begin());
  if (s_.removeFromEngine) s_.removeFromEngine(e);
  removeFolderOf(e);
  if (row < controlList_.size()) controlList_.erase(controlList_.begin() + row);
  removeEvents({e});
  return true;
}

void ZQAlarmEventsListModel::removeAlarmEventList() {
  Events gone;
  std::vector<ZQAlarmEventControlBean> kept;
  for (size_t i = 0; i < controlList_.size(); ++i) {
    const Event e = eventAt(static_cast<int>(i));
    if (!controlList_[i].isChecked || !e) {
      kept.push_back(controlList_[i]);
      continue;
    }
    removeFolderOf(e);
    if (s_.removeFromEngine) s_.removeFromEngine(e);
    gone.push_back(e);
  }
  if (s_.softDeleteAlarmEventList) s_.softDeleteAlarmEventList(gone);
  removeEvents(gone);
  controlList_ = std::move(kept);
}

void ZQAlarmEventsListModel::removeEvents(const Events &gone) {
  auto drop = [&gone](Events &list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&gone](const Event &e) {
                                return std::find(gone.begin(), gone.end(), e) != gone.end();
                              }),
               list.end());
  };
  drop(alarmFilterList_);
  drop(dataList_);
  if (pendingDelete_ && std::find(gone.begin(), gone.end(), pendingDelete_) != gone.end())
    pendingDelete_ = nullptr;
}

void ZQAlarmEventsListModel::removeFolderOf(const Event &event) {
  const std::string name = eventsListFolderName(event);
  if (!name.empty() && s_.deleteFilePath) s_.deleteFilePath(name);
}

std::string ZQAlarmEventsListModel::shareTextOfCheckedRows() const {
  std::string text;
  for (size_t i = 0; i < controlList_.size(); ++i) {
    const Event e = controlList_[i].isChecked ? eventAt(static_cast<int>(i)) : nullptr;
    if (!e) continue;
    const zqalarm::ZQAlarmEventRowLook look = rowLook(static_cast<int>(i));
    std::string when = look.time.dateTime;
    while (!when.empty() && when.back() == ' ') when.pop_back();
    const std::string from = "来自 " + e->deviceName + " " + e->channelName + " 设备";
    text += when + ",\n" + look.alarmText + "\n" + from + ".\n\n";
  }
  return text;
}

zqalarm::ZQAlarmEventRowLook ZQAlarmEventsListModel::rowLook(int row) const {
  const Event e = eventAt(row);
  if (!e) return {};
  const auto device = s_.deviceByDeviceId ? s_.deviceByDeviceId(e->deviceId) : nullptr;
  const ZQAlarmEventControlBean control =
      row < static_cast<int>(controlList_.size()) ? controlList_[row] : ZQAlarmEventControlBean{};
  const bool hide = s_.hidesLinkageButtons && s_.hidesLinkageButtons(*e);
  return zqalarm::zqAlarmEventRowLook(*e, device.get(), isEdit_, control, hide);
}

int ZQAlarmEventsListModel::rowHeight(int row) const {
  constexpr int kWithoutLinkage = 120, kWithLinkage = 135;
  const Event e = eventAt(row);
  if (!e) return kWithLinkage;
  const auto device = s_.deviceByDeviceId ? s_.deviceByDeviceId(e->deviceId) : nullptr;
  const int32_t dvrType = device ? device->DVRType() : -1;
  if (dvrType == 2 && e->isInputSwitchAlarm() && e->inputSwitchAlarmType == 1) return kWithLinkage;
  if (s_.hidesLinkageButtons && s_.hidesLinkageButtons(*e)) return kWithoutLinkage;
  if (e->isInputSwitchAlarm()) return kWithLinkage;
  if (dvrType == 1 && e->channelIndex == 0) return kWithoutLinkage;
  return kWithLinkage;
}

void ZQAlarmEventsListModel::viewWillAppear() {
  if (s_.setAlarmTimer) s_.setAlarmTimer(60);
}

void ZQAlarmEventsListModel::viewDidDisappear() {
  if (s_.setAlarmTimer) s_.setAlarmTimer(300);
}

// ------------------------------------------------------------ notice

ZQAlarmNewEventNotice::ZQAlarmNewEventNotice()
    : self_(std::make_shared<ZQAlarmNewEventNotice *>(this)) {}

void ZQAlarmNewEventNotice::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (changed) changed();
}

void ZQAlarmNewEventNotice::reset() {
  need_ = true;
  delayed_ = false;
  hiddenOnEdit_ = false;
  setVisible(false);
}

void ZQAlarmNewEventNotice::showHasNewEventNotice() {
  if (visible_) return;
  if (!need_) {
    delayed_ = true;
  } else if (isEditing && isEditing()) {
    hiddenOnEdit_ = true;
  } else {
    setVisible(true);
  }
}

void ZQAlarmNewEventNotice::hiddenHasNewEventNotice() {
  setVisible(false);
  need_ = false;
  // A newer hold replaces the running one: the notice stays held for 10 s
  // after the last close or refresh.
  const uint64_t hold = ++holds_;
  std::weak_ptr<ZQAlarmNewEventNotice *> weak = self_;
  platform::mainQueue()->after(kNoticeHoldSeconds, [weak, hold] {
    auto alive = weak.lock();
    if (!alive) return;
    ZQAlarmNewEventNotice *self = *alive;
    if (hold != self->holds_) return;
    self->need_ = true;
    if (self->delayed_) {
      self->delayed_ = false;
      self->showHasNewEventNotice();
    }
  });
}

void ZQAlarmNewEventNotice::editModeChanged(bool editing) {
  if (editing && visible_) {
    hiddenOnEdit_ = true;
    setVisible(false);
  } else if (!editing && hiddenOnEdit_) {
    hiddenOnEdit_ = false;
    setVisible(true);
  }
}

// ------------------------------------------------------------ layout

ZQAlarmEventsLayout zqAlarmEventsLayout(int w, int h, bool landscape) {
  const bool notched = zqIsNotchedScreenPixelSize(w, h);
  const bool tablet = (w == 1668 && h == 2388) || (w == 2048 && h == 2732);
  ZQAlarmEventsLayout l;
  l.navigationHeight = !landscape && notched ? 88 : 64;
  l.remindTop = l.navigationHeight;
  if (landscape) {
    l.leftBarInset = l.rightSpace = notched ? 44 : 0;
    l.bottomSpace = notched ? 21 : tablet ? 20 : 0;
    l.tableBottom = notched ? 70 : tablet ? 69 : 49;
    l.noticeLeft = notched ? 56 : 12;
    l.noticeRight = notched ? 44 : 0;
  } else {
    l.bottomSpace = notched ? 34 : tablet ? 20 : 0;
    l.tableBottom = notched ? 83 : tablet ? 69 : 49;
  }
  return l;
}
