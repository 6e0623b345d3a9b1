/*
 * Puts the test's own settings store and channel store behind the process-wide accessors the
 * filter code uses, and takes them away again when the world goes. The device list is the real
 * shared one, so it is emptied at the end and only one world should exist at a time. Devices must
 * be added before their events, since an event copies the device's id when it is made.
 */
#pragma once
// A small world for the alarm filter's tests: the settings store, the shared
// device list and a channel store of the test's own, events made in one
// line, and a queue that holds its tasks until the test runs them.

#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_test_support.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/task_queue.h"

namespace zq_alarm_filter_test {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Channel = std::shared_ptr<ZQChannelInfoBean>;
using Event = std::shared_ptr<ZQAlarmEventBean>;

// Tasks wait until `runAll`.
class HeldQueue : public platform::TaskQueue {
 public:
  void async(platform::Task task) override { tasks.push_back(std::move(task)); }
  size_t runAll() {
    size_t n = 0;
    // Tests for emptiness on each pass, so tasks queued by a running task are run and counted in
    // the same call.
    while (!tasks.empty()) {
      // The task is taken off the queue before it runs, because it may add to the queue itself.
      auto t = std::move(tasks.front());
      tasks.pop_front();
      t();
      ++n;
    }
    return n;
  }
  std::deque<platform::Task> tasks;
};

inline int64_t filterUtc(int y, int mo, int d, int h = 12, int mi = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  // timegm reads the fields as UTC whatever the system zone is; the tests change that zone, and
  // mktime would follow it.
  return static_cast<int64_t>(timegm(&t));
}

class FilterWorld {
 public:
  zq_alarm_test::FakeAlarmWorld world;
  ZQChannelInfoManger channels;

  FilterWorld() {
    ZQPublicUtil::useStorage(&world.storage);
    ZQChannelInfoManger::setShareInstance(&channels);
    platform::TimeZone::setSystem("Asia/Shanghai");
  }
  // The body of a destructor runs before the members are destroyed, so the shared pointers are
  // reset while `world` and `channels` still exist.
  ~FilterWorld() {
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::TimeZone::setSystem("");
  }
  // A LAN device in the shared list, push on, with `channelCount` channels.
  Device addDevice(int32_t rowid, int32_t dvrType = 0, int channelCount = 0,
                   const std::string &sdkType = "SDK3") {
    Device d = world.lanDevice(rowid, dvrType, sdkType);
    world.setPush(d, true);
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    for (int i = 0; i < channelCount; ++i) addChannel(d, i);
    return d;
  }
  Channel addChannel(const Device &d, int32_t index) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(d->deviceId());
    c->channelDetailInfo()->setChannelIndex(index);
    // Indexes count from 0 and names from 1: index 0 is "ch1".
    c->channelDetailInfo()->setChannelName("ch" + std::to_string(index + 1));
    channels.addOrUpdateChannelInfo(c);
    return c;
  }
  static Event event(const Device &d, int32_t subType, int64_t t = filterUtc(2021, 3, 9),
                     int32_t channel = 0, const std::string &sdkType = "SDK3", bool cloud = false) {
    auto e = std::make_shared<ZQAlarmEventBean>();
    // A null device stands for one that has been removed: no listed device has the id "gone".
    e->deviceId = d ? d->deviceId() : "gone";
    e->subType = subType;
    // Narrowed to 32 bits, so test dates must lie before 19 January 2038.
    e->timestamp = static_cast<int32_t>(t);
    e->channelIndex = channel;
    e->sdkType = sdkType;
    e->isCloudAlarm = cloud;
    return e;
  }
  static void setZone(const Device &d, const std::string &zone) {
    auto z = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
    z->deviceTimeZone = zone;
    d->setLocalZoneAndDstTimeBean(z);
  }
};

}  // namespace zq_alarm_filter_test
