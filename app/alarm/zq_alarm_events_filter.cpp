/*
 * Keeps two sets of filter choices, the applied ones and the working copies that panels edit, and
 * turns the applied set plus dataList into the shown alarmFilterList. Opening a panel from the
 * closed state copies applied to working, ticks change the working copies, and OK copies them
 * back, empties them and searches. Cancel only closes, so its edits are overwritten at the next
 * opening. The search runs on the background queue over snapshots and hands its result back to the
 * main queue, where the members are changed. The filtering_ flag spans that round trip and allows
 * one search at a time.
 */
#include "app/alarm/zq_alarm_events_filter.h"

#include <algorithm>

#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

using FilterList = ZQAlarmEventsFilter::List;

// Rewrites the list without the items that drop matches. Null items go as well, which is why the
// predicate can take a reference. It works on a snapshot and then replaces the whole content, so
// the order of the kept items stays.
template <class Drop>
void dropFilterItems(FilterList &list, Drop drop) {
  auto items = list.snapshot();
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const ZQAlarmEventsFilter::Item &i) { return !i || drop(*i); }),
              items.end());
  list.resetObjectsFromArray(items);
}

// A choice's device: its channel's for a channel choice.
std::string filterItemDeviceId(const ZQAlarmFilterSelectInfo &i) {
  // The channel is tested first. An item with neither a channel nor a device, such as a type or
  // date choice, gives an empty id.
  if (i.channelSelectInfo) return i.channelSelectInfo->deviceId();
  if (i.deviceSelectInfo) return i.deviceSelectInfo->deviceId();
  return {};
}

}  // namespace

// Either queue may be null: the background one then falls back to a global queue of default
// priority, the main one to the platform's main queue. Tests hand in queues they run by hand.
ZQAlarmEventsFilter::ZQAlarmEventsFilter(std::shared_ptr<platform::TaskQueue> background,
                                         std::shared_ptr<platform::TaskQueue> main)
    : background_(background ? std::move(background)
                             : platform::DispatchQueue::global(platform::QueuePriority::Default)),
      main_(main ? std::move(main) : std::shared_ptr<platform::TaskQueue>(platform::mainQueue())) {}

// The order of the tests matters: an open panel looks selected even if its events have gone
// meanwhile. With no events every other button is disabled, and the device button also needs an
// offered device.
ZQAlarmEventsFilter::Look ZQAlarmEventsFilter::look(Panel bar) const {
  if (open_ == bar) return Look::Selected;
  if (dataList.count() == 0) return Look::Disabled;
  if (bar == kDevicePanel && !deviceOffered_) return Look::Disabled;
  return Look::Normal;
}

// Joins a name per panel with a suffix per look; a date button in the disabled look gives
// "time_disable" and "arrow_disable". A panel that is neither device nor date gets the event icon.
ZQAlarmEventsFilter::BarImages ZQAlarmEventsFilter::barImages(Panel bar, Look look) {
  const char *icon = bar == kDevicePanel ? "camera" : bar == kDatePanel ? "time" : "event";
  const char *state = look == Look::Selected   ? "_selected"
                      : look == Look::Disabled ? "_disable"
                                               : "_normal";
  return {std::string(icon) + state, std::string("arrow") + state};
}

// ------------------------------------------------------------------ lists

void ZQAlarmEventsFilter::setEvents(const Events &events) {
  ZQAlarmFilterModel::normaliseCloudSdkTypes(events);
  dataList.resetObjectsFromArray(events);
  alarmFilterList.resetObjectsFromArray(events);
  // Needs dataList already replaced, since it reads the count. For an empty list it clears the
  // choices, so the search that follows runs without any.
  setAlarmFilterViewStateiSDisable();
  alarmFilterDataisSureButton(false);
}

// Applied and working choices are both dropped on an empty list, or old ones would come back with
// the next events.
void ZQAlarmEventsFilter::setAlarmFilterViewStateiSDisable() {
  if (dataList.count() == 0) {
    removealarmFilterCopyData();
    removeAlarmFilterList();
  }
  // While the device panel is open the flag keeps its value; close() brings it up to date.
  if (open_ != kDevicePanel)
    deviceOffered_ = !ZQAlarmFilterModel::getOpenAlarmSwitchDevice().empty();
}

// Stricter than the other places that set deviceOffered_, because it asks for events too. If
// devices are offered the choices stay untouched; otherwise the four device lists are emptied,
// while type and date choices remain.
bool ZQAlarmEventsFilter::screenWillAppear() {
  deviceOffered_ = !ZQAlarmFilterModel::getOpenAlarmSwitchDevice().empty() && dataList.count() > 0;
  if (deviceOffered_) return open_ == kDevicePanel;
  for (List *l :
       {&deviceAlarmFilterSelectedList, &deviceAlarmFilterSelectedListCopy,
        &deviceAlarmFilterVmsInNvrSelectedList, &deviceAlarmFilterVmsInNvrSelectedListCopy})
    l->removeAllObjects();
  return open_ == kDevicePanel;
}

// Replaces the content of all four working copies, so whatever a cancelled panel left in them
// disappears here.
void ZQAlarmEventsFilter::copyalarmFilterDataToCopy() {
  alarmTypeFilterSelectedListCopy.resetObjectsFromArray(alarmTypeFilterSelectedList.snapshot());
  deviceAlarmFilterSelectedListCopy.resetObjectsFromArray(deviceAlarmFilterSelectedList.snapshot());
  deviceAlarmFilterVmsInNvrSelectedListCopy.resetObjectsFromArray(
      deviceAlarmFilterVmsInNvrSelectedList.snapshot());
  timeAlarmFilterSelectedListCopy.resetObjectsFromArray(timeAlarmFilterSelectedList.snapshot());
}

// The reverse direction, for OK. All four lists are taken over, not just the open panel's, so
// edits made in several panels are applied together.
void ZQAlarmEventsFilter::alarmFilterCopyToData() {
  alarmTypeFilterSelectedList.resetObjectsFromArray(alarmTypeFilterSelectedListCopy.snapshot());
  deviceAlarmFilterSelectedList.resetObjectsFromArray(deviceAlarmFilterSelectedListCopy.snapshot());
  deviceAlarmFilterVmsInNvrSelectedList.resetObjectsFromArray(
      deviceAlarmFilterVmsInNvrSelectedListCopy.snapshot());
  timeAlarmFilterSelectedList.resetObjectsFromArray(timeAlarmFilterSelectedListCopy.snapshot());
}

void ZQAlarmEventsFilter::removealarmFilterCopyData() {
  alarmTypeFilterSelectedListCopy.removeAllObjects();
  deviceAlarmFilterSelectedListCopy.removeAllObjects();
  deviceAlarmFilterVmsInNvrSelectedListCopy.removeAllObjects();
  timeAlarmFilterSelectedListCopy.removeAllObjects();
}

void ZQAlarmEventsFilter::removeAlarmFilterList() {
  alarmTypeFilterSelectedList.removeAllObjects();
  deviceAlarmFilterSelectedList.removeAllObjects();
  deviceAlarmFilterVmsInNvrSelectedList.removeAllObjects();
  timeAlarmFilterSelectedList.removeAllObjects();
}

// ------------------------------------------------------------------ panels

bool ZQAlarmEventsFilter::openFilter(Panel panel) {
  if (open_ == panel) {
    cancel();
    return false;
  }
  // The working copies start from the applied choices only when coming from
  // the closed state: switching panels keeps the edits for one OK.
  if (open_ == kNoPanel) copyalarmFilterDataToCopy();
  tableViewTpye = panel;
  if (panel == kDevicePanel) {
    deviceList = ZQAlarmFilterModel::getOpenAlarmSwitchDevice();
    // Compares by device id, so a channel choice goes together with its device. For example, when
    // a recorder is no longer in deviceList, its whole-device choice and its channel choices all
    // leave the applied list.
    dropFilterItems(deviceAlarmFilterSelectedList, [&](const ZQAlarmFilterSelectInfo &i) {
      const std::string id = filterItemDeviceId(i);
      return std::none_of(deviceList.begin(), deviceList.end(),
                          [&](const Device &d) { return d->deviceId() == id; });
    });
    ZQAlarmFilterModel::alarmInfoFilterChannelList(dataList.snapshot());
  } else if (panel == kDatePanel) {
    timeFilterList = ZQAlarmFilterModel::alarmInfoFilterTimeList(dataList.snapshot());
    // A date choice lives only as long as some event still yields that date key.
    dropFilterItems(timeAlarmFilterSelectedList, [&](const ZQAlarmFilterSelectInfo &i) {
      return std::find(timeFilterList.begin(), timeFilterList.end(), i.timeSelectInfo) ==
             timeFilterList.end();
    });
  }
  // open_ still holds the previous panel here, and reopening the same panel has returned above, so
  // this is a switch away from the device panel. The chooser pointer is not owned and must not
  // outlive its panel.
  if (open_ == kDevicePanel) deviceChooser = nullptr;
  open_ = panel;
  return true;
}

void ZQAlarmEventsFilter::cancel() { close(); }

// Shared by Cancel and the end of a search. It leaves the working copies alone: OK has emptied
// them already, and after Cancel the next opening refills them.
void ZQAlarmEventsFilter::close() {
  open_ = kNoPanel;
  deviceChooser = nullptr;
  deviceOffered_ = !ZQAlarmFilterModel::getOpenAlarmSwitchDevice().empty();
}

// The date rows are those built when the date panel was last opened. The device panel gets no rows
// here, as its choices are shown by the chooser's tree.
std::vector<std::string> ZQAlarmEventsFilter::panelRows(Panel panel) const {
  if (panel == kAlarmTypePanel) return ZQAlarmFilterModel::alarmTypeRowTexts();
  if (panel == kDatePanel) return timeFilterList;
  return {};
}

ZQAlarmEventsFilter::List &ZQAlarmEventsFilter::workingCopy(Panel panel) {
  if (panel == kDatePanel) return timeAlarmFilterSelectedListCopy;
  if (panel == kDevicePanel) return deviceAlarmFilterSelectedListCopy;
  return alarmTypeFilterSelectedListCopy;
}

// ------------------------------------------------------------------ ticks

void ZQAlarmEventsFilter::tickAlarmType(int64_t row, bool ticked) {
  if (ticked)
    alarmTypeFilterSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::alarmType(row));
  else
    dropFilterItems(alarmTypeFilterSelectedListCopy,
                    [&](const ZQAlarmFilterSelectInfo &i) { return i.alarmSelectTpye == row; });
}

// The key is the row text itself, such as "2021/03/08", and must equal an entry of timeFilterList
// to survive the next opening of the panel.
void ZQAlarmEventsFilter::tickDate(const std::string &key, bool ticked) {
  if (ticked)
    timeAlarmFilterSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::date(key));
  else
    dropFilterItems(timeAlarmFilterSelectedListCopy,
                    [&](const ZQAlarmFilterSelectInfo &i) { return i.timeSelectInfo == key; });
}

// Types and dates are judged by count: with five type rows, four ticks give false and five give
// true. The n > 0 test keeps an empty date panel from counting as fully ticked, since 0 would
// equal 0. For devices the chooser answers, and without one the result is false.
bool ZQAlarmEventsFilter::isSelectAllTicked() const {
  switch (open_) {
    case kAlarmTypePanel: {
      const int64_t n = alarmTypeFilterSelectedListCopy.count();
      return n > 0 && n == ZQAlarmFilterModel::kAlarmTypeCount;
    }
    case kDatePanel: {
      const int64_t n = timeAlarmFilterSelectedListCopy.count();
      return n > 0 && n == static_cast<int64_t>(timeFilterList.size());
    }
    case kDevicePanel: return deviceChooser && deviceChooser->isALlDeviceBeSelect();
    default: return false;
  }
}

void ZQAlarmEventsFilter::selectAllButtonClick() {
  // Read before the lists are cleared, because the answer depends on their counts. A partly ticked
  // panel therefore becomes fully ticked, and only a full one is cleared.
  const bool ticked = !isSelectAllTicked();
  if (open_ == kAlarmTypePanel) {
    alarmTypeFilterSelectedListCopy.removeAllObjects();
    if (ticked)
      for (int64_t row = 0; row < ZQAlarmFilterModel::kAlarmTypeCount; ++row)
        alarmTypeFilterSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::alarmType(row));
  } else if (open_ == kDatePanel) {
    timeAlarmFilterSelectedListCopy.removeAllObjects();
    if (ticked)
      for (const std::string &key : timeFilterList)
        timeAlarmFilterSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::date(key));
  } else if (open_ == kDevicePanel) {
    deviceAlarmFilterSelectedListCopy.removeAllObjects();
    // Must be emptied before the loop below: the chooser reports each platform's recorders back
    // through selectVmsDeviceInfoWithArray, which fills this list again.
    deviceAlarmFilterVmsInNvrSelectedListCopy.removeAllObjects();
    if (ticked) {
      for (const Device &d : deviceList) {
        // Each device adds one whole-device item and then its channels, so a recorder with four
        // channels adds five items.
        deviceAlarmFilterSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::wholeDevice(d));
        if (deviceChooser) {
          deviceChooser->inVmsInIPCDeviceWithDeviceInfo(d);
          deviceChooser->inVmsInNvrDeviceWithDeviceInfo(d);
        }
        deviceAlarmFilterSelectedListCopy.addObjectsFromArray(
            ZQAlarmFilterModel::getalarmInfoFilterChannelListByDeviceInfo(*d));
      }
      // The chooser wants plain channels, so whole-device items, which carry no channel, are left
      // out.
      std::vector<Channel> channels;
      for (const Item &i : deviceAlarmFilterSelectedListCopy.snapshot())
        if (i->channelSelectInfo) channels.push_back(i->channelSelectInfo);
      if (deviceChooser) deviceChooser->setAlarmFilterChannels(channels);
    }
    if (deviceChooser) {
      // The tree is reloaded last, once its channels and ticks are set. This also runs when
      // clearing, so the tree follows the emptied lists.
      deviceChooser->selectAllDeviceList(ticked);
      deviceChooser->reloadTree();
    }
  }
}

// Ticking a channel that is already chosen does nothing, whatever its selectType, so repeated
// reports don't pile up. The device's own choice is left to selectDevicelInfo.
void ZQAlarmEventsFilter::selectChannelInfo(const Channel &channel, bool ticked,
                                            int64_t selectType) {
  if (!channel) return;
  auto same = [&](const ZQAlarmFilterSelectInfo &i) {
    return i.channelSelectInfo && i.channelSelectInfo->isSame(*channel);
  };
  if (ticked) {
    const auto items = deviceAlarmFilterSelectedListCopy.snapshot();
    if (std::any_of(items.begin(), items.end(), [&](const Item &i) { return same(*i); })) return;
    deviceAlarmFilterSelectedListCopy.addObject(
        ZQAlarmFilterSelectInfo::channel(channel, selectType));
  } else {
    dropFilterItems(deviceAlarmFilterSelectedListCopy, same);
  }
}

// Keeps the whole-device choice in line with the node's state, and touches the channel choices
// only for type 0. With type 1 the channel rows have reported their own changes, so rewriting them
// here would be wrong. Other state values change nothing.
void ZQAlarmEventsFilter::selectDevicelInfo(const Device &device, uint64_t state,
                                            int64_t selectType) {
  if (!device) return;
  const std::string id = device->deviceId();
  auto channelsOf = [&](const ZQAlarmFilterSelectInfo &i) {
    return i.channelSelectInfo && i.channelSelectInfo->deviceId() == id;
  };
  auto wholeOf = [&](const ZQAlarmFilterSelectInfo &i) {
    return i.deviceSelectTpye == ZQAlarmFilterSelectInfo::kWholeDevice && i.deviceSelectInfo &&
           i.deviceSelectInfo->deviceId() == id;
  };
  List &copy = deviceAlarmFilterSelectedListCopy;
  if (state == 1) {
    if (selectType == 0) dropFilterItems(copy, channelsOf);
    dropFilterItems(copy, wholeOf);
  } else if (state == 2) {
    dropFilterItems(copy, wholeOf);
  } else if (state == 4) {
    if (selectType == 0) {
      // The device's old channel choices go first, so that channels ticked one by one are not
      // listed twice when the full set is added.
      dropFilterItems(copy, channelsOf);
      copy.addObjectsFromArray(
          ZQAlarmFilterModel::getalarmInfoFilterChannelListByDeviceInfo(*device));
    }
    copy.addObject(ZQAlarmFilterSelectInfo::wholeDevice(device));
  }
}

void ZQAlarmEventsFilter::selectVmsDeviceInfoWithArray(
    const std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> &recorders,
    const Device &platformDevice, int64_t selectType) {
  if (selectType != ZQAlarmFilterSelectInfo::kVmsRecorder || !platformDevice) return;
  const std::string id = platformDevice->deviceId();
  // A report replaces the platform's earlier recorders instead of adding to them; recorders of
  // other platforms stay. An empty report thus clears this platform's choices.
  dropFilterItems(deviceAlarmFilterVmsInNvrSelectedListCopy, [&](const ZQAlarmFilterSelectInfo &i) {
    return i.vmsDeviceInfoBean && i.vmsDeviceInfoBean->vmsDeviceId() == id;
  });
  for (const auto &r : recorders)
    if (r)
      deviceAlarmFilterVmsInNvrSelectedListCopy.addObject(ZQAlarmFilterSelectInfo::vmsRecorder(r));
}

// ------------------------------------------------------------------ applying

void ZQAlarmEventsFilter::alarmFilterDataisSureButton(bool commit) {
  if (commit) {
    alarmFilterCopyToData();
    removealarmFilterCopyData();
  }
  const auto result = ZQAlarmFilterModel::searchAlarmFilterResult(
      alarmTypeFilterSelectedList.snapshot(), deviceAlarmFilterSelectedList.snapshot(),
      timeAlarmFilterSelectedList.snapshot(), deviceAlarmFilterVmsInNvrSelectedList.snapshot(),
      dataList.snapshot());
  // No result and an empty result differ: without a result every event is shown, while an empty
  // one means that nothing matched and the list is empty.
  alarmFilterList.resetObjectsFromArray(result ? *result : dataList.snapshot());
  if (updateControllerList) updateControllerList();
}

void ZQAlarmEventsFilter::confirm() {
  // A second OK during a search returns before committing anything.
  if (filtering_) return;
  filtering_ = true;
  // The choices are committed here, on the main thread that edits them;
  // the search reads snapshots only.
  alarmFilterCopyToData();
  removealarmFilterCopyData();
  const Items types = alarmTypeFilterSelectedList.snapshot();
  const Items devices = deviceAlarmFilterSelectedList.snapshot();
  const Items times = timeAlarmFilterSelectedList.snapshot();
  const Items recorders = deviceAlarmFilterVmsInNvrSelectedList.snapshot();
  const Events events = dataList.snapshot();
  // Lets the main-queue task notice that this object has gone. The background task uses only the
  // captured values and its own reference to the main queue, so it touches no member.
  const std::weak_ptr<int> alive = life_;
  auto main = main_;
  background_->async([=, this] {
    auto result =
        ZQAlarmFilterModel::searchAlarmFilterResult(types, devices, times, recorders, events);
    main->async([=, this] {
      if (alive.expired()) return;
      alarmFilterList.resetObjectsFromArray(result ? *result : events);
      // The panel closes before the callbacks run, so they see the closed state. filtering_ is
      // reset before filterFinished, so that callback may start another search, whereas a
      // confirm() from updateControllerList would be ignored.
      close();
      if (updateControllerList) updateControllerList();
      filtering_ = false;
      if (filterFinished) filterFinished();
    });
  });
}
