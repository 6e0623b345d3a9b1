/*
 * Keeps the devices a LAN search found next to a second list of the ticked ones, both pointing at
 * the same shared records. Starting a search or calling setDevices empties both lists, and ticking
 * moves records in and out of checkArray_. The select-all state is a stored value, so the tick
 * methods and resetDeviceInfoList recompute it after they have changed the ticked list.
 */
#include "app/devices/zq_auto_search_device_model.h"

#include <algorithm>

#include "app/devices/zq_local_device_auto_search_util.h"
#include "platform/foundation/localizer.h"

void ZQAutoSearchDeviceModel::setDevices(const List &devices) {
  checkArray_.clear();
  deviceInfoArray_.clear();
  // Null entries are dropped here because the counting and ticking code dereferences the records
  // unchecked.
  for (const Found &d : devices)
    if (d) deviceInfoArray_.push_back(d);
}

void ZQAutoSearchDeviceModel::discoveryDevice(Runner background, Runner main,
                                              std::function<void()> done) {
  checkArray_.clear();
  deviceInfoArray_.clear();
  // The search may outlive the screen, so the handler holds no owning pointer. Once the model is
  // gone, neither the results nor `done` are delivered.
  std::weak_ptr<ZQAutoSearchDeviceModel> weak = weak_from_this();
  auto handler = [weak, main,
                  done](std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> found) {
    main([weak, found, done] {
      auto self = weak.lock();
      if (!self) return;
      // A null result appends nothing, but `done` still runs.
      if (found)
        for (const auto &d : *found)
          self->deviceInfoArray_.push_back(std::make_shared<ZQDiscoveryDeviceInfoBean>(d));
      if (done) done();
    });
  };
  background([handler] {
    ZQLocalDeviceAutoSearchUtil::sharedInstance().discoveryAllLocalDeviceWithResultHandle(handler);
  });
}

int64_t ZQAutoSearchDeviceModel::getHasAddDeviceCount() const {
  return std::count_if(deviceInfoArray_.begin(), deviceInfoArray_.end(),
                       [](const Found &d) { return d->isAdd; });
}

uint64_t ZQAutoSearchDeviceModel::isNeedSelectAll() const {
  const int64_t ticked = static_cast<int64_t>(checkArray_.size());
  const int64_t added = getHasAddDeviceCount();
  const int64_t total = static_cast<int64_t>(deviceInfoArray_.size());
  // With five devices, two of them added, three ticks give 3 + 2 == 5 and kAll, one tick gives
  // kSome. The ticked > 0 test keeps a list of nothing but added devices at kNone.
  if (ticked + added == total && ticked > 0) return kAll;
  if (ticked + added <= total && ticked > 0) return kSome;
  return kNone;
}

void ZQAutoSearchDeviceModel::selectAction(int row, bool selected) {
  if (row < 1 || row > static_cast<int>(deviceInfoArray_.size())) return;
  const Found &d = deviceInfoArray_[static_cast<size_t>(row - 1)];
  d->isSelected = selected;
  // The search compares pointers, so ticking a row twice keeps one entry.
  auto at = std::find(checkArray_.begin(), checkArray_.end(), d);
  if (selected && at == checkArray_.end()) checkArray_.push_back(d);
  if (!selected && at != checkArray_.end()) checkArray_.erase(at);
  refreshSelectAllState();
}

void ZQAutoSearchDeviceModel::selectAllDeviceAciton() {
  const int64_t total = static_cast<int64_t>(deviceInfoArray_.size());
  // Decided before the ticks are cleared: 2 added + 3 ticked of 5 means all are ticked, so the tap
  // unticks.
  const bool target = getHasAddDeviceCount() + static_cast<int64_t>(checkArray_.size()) != total;
  checkArray_.clear();
  for (const Found &d : deviceInfoArray_) {
    d->isSelected = target;
    if (d->isSelected && !d->isAdd) checkArray_.push_back(d);
  }
  refreshSelectAllState();
}

std::string ZQAutoSearchDeviceModel::addButtonTitle() const {
  return platform::Localizer::localizedString("添加") + "(" + std::to_string(checkArray_.size()) +
         ")";
}

void ZQAutoSearchDeviceModel::resetDeviceInfoList(const List &returned) {
  checkArray_.erase(std::remove_if(checkArray_.begin(), checkArray_.end(),
                                   [&returned](const Found &ticked) {
                                     // The added mark is read from the returned record, matched by
                                     // isSame, which need not be the ticked object itself.
                                     return std::any_of(returned.begin(), returned.end(),
                                                        [&ticked](const Found &r) {
                                                          return r && r->isSame(*ticked) &&
                                                                 r->isAdd;
                                                        });
                                   }),
                    checkArray_.end());
  refreshSelectAllState();
}
