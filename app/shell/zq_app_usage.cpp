/*
 * Measures how long a run was in use, turns that and the device figures into a stored record,
 * sends the record when it is due, and logs an uncaught exception before the process ends. The
 * running total and the start of the current period live in the settings store, not here, so the
 * calls that start and end a period must use the same store. Ending a period has to come before
 * saving, because saving only copies the total. The terminate handler follows that order and then
 * aborts; the delegate's methods pass in their own store or the shared one.
 */
#include "app/shell/zq_app_usage.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"

namespace {

// Goes through the platform's clock, so an installed test clock also governs the use time. The
// seconds arrive as a floating-point number and are cut to the system clock's tick.
std::chrono::system_clock::time_point now() {
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(
      duration<double>(platform::Clock::current()->wallNow())));
}

ZQAppStorage &storeOf(ZQAppStorage *store) {
  return store ? *store : ZQAppStorage::sharedInstance();
}

std::string demangled(const char *name) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. A name it
  // cannot read is returned unchanged.
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(name);
}

// Keeps at most 128 frames. Without symbols the list is empty and the crash record is still
// written.
std::vector<std::string> stackSymbols() {
  void *frames[128];
  const int count = backtrace(frames, 128);
  std::vector<std::string> lines;
  char **symbols = backtrace_symbols(frames, count);
  if (!symbols) return lines;
  for (int i = 0; i < count; ++i) lines.emplace_back(symbols[i]);
  // The strings lie in the same block as the pointer array, so one free releases them all, after
  // they were copied.
  std::free(symbols);
  return lines;
}

[[noreturn]] void onTerminate() {
  // A fault inside the handler itself ends the process at once.
  static std::atomic<bool> entered{false};
  if (entered.exchange(true)) std::abort();
  // Null when the process is terminated with no exception being handled, for example by a direct
  // call of std::terminate.
  const std::type_info *type = abi::__cxa_current_exception_type();
  auto &manager = ZQDeviceInfoManager::sharedInstance();
  auto &store = ZQAppStorage::sharedInstance();
  if (!type) {
    // Ended without an exception: the run still leaves its record.
    ZQAppUsage::addActivePeriod(store);
    ZQAppUsage::saveUsageRecord(manager, store);
    std::abort();
  }
  std::string reason;
  try {
    // Throwing it again is the way to reach what(). Anything not derived from std::exception keeps
    // an empty reason: `throw 42` is recorded with the name "int" and no text.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception &e) {
    reason = e.what();
  } catch (...) {
  }
  ZQAppUsage::recordCrash(manager, store, demangled(type->name()), reason, stackSymbols());
  std::abort();
}

}  // namespace

void ZQAppUsage::startUseTime(ZQAppStorage &store) {
  store.appBecomeActiveDate = now();
  store.avildOperationDuration = 0;
}

void ZQAppUsage::markActive(ZQAppStorage &store) { store.appBecomeActiveDate = now(); }

void ZQAppUsage::addActivePeriod(ZQAppStorage &store) {
  // Without a start there is nothing to add. A period from 100 to 130 adds 30 seconds; the start
  // stays set, so a new one must be marked before the next call.
  if (!store.appBecomeActiveDate) return;
  store.avildOperationDuration +=
      std::chrono::duration<double>(now() - *store.appBecomeActiveDate).count();
}

platform::Value::Dict ZQAppUsage::usageRecord(const ZQDeviceInfoManager &manager,
                                              ZQAppStorage &store) {
  // The use time loses its fraction here, 12.9 seconds becoming 12, while the store keeps the
  // exact total.
  return {
      {"tu", manager.deviceInfoList.count()},
      {"rt", static_cast<int64_t>(store.avildOperationDuration)},
      {"pn", store.maxLiveCounts},
      {"devicesTypeAndCounts",
       manager.getAllDevicesTypeAndCounts(manager.shareControlInfoList.snapshot())},
      {"devicesTypeAndUpnpCounts", store.getUpnpLoginTypeStr()},
      {"devicesTypeAndStunCounts", store.getStunLoginTypeStr()},
      {"devicesTypeAndTurnCounts", store.getTurnLoginTypeStr()},
  };
}

void ZQAppUsage::saveUsageRecord(const ZQDeviceInfoManager &manager, ZQAppStorage &store) {
  store.writeCollectUserInfo(usageRecord(manager, store));
}

void ZQAppUsage::collectUserInfo(ZQAppStorage &store, std::function<void(bool)> done) {
  const std::string token = store.readPushToken();
  // Checked separately because the read below yields a record object even when none was stored.
  const bool stored = store.defaults().dictionaryFor("STORAGE_COLLECT_USER_INFO").has_value();
  const ZQCollectUserInfoBean record = store.readCollectUserInfo();
  APP_LOG_INFO("[collectUserInfo][upload][all:%@][stun:%@][turn:%@][upnp:%@]",
               record.devicesTypeAndCounts, record.devicesTypeAndStunCounts,
               record.devicesTypeAndTurnCounts, record.devicesTypeAndUpnpCounts);
  if (!stored || !zqCollectIsNeedCollect(record, store)) return;
  // The callbacks keep this pointer, so the store must outlive the request.
  ZQAppStorage *target = &store;
  zqcloud::ZQHttpApi::collectUserInfoWithMobileId(
      token, record,
      [done](const QMTKHttpResponse &) {
        if (done) done(false);
      },
      [target, done](const QMTKHttpResponse &) {
        // Removed before `done` is told, so a caller that looks at the store from there finds no
        // record left.
        target->cleanCollectUserInfo();
        if (done) done(true);
      });
}

std::string ZQAppUsage::crashText(const std::string &stamp, const std::string &name,
                                  const std::string &reason,
                                  const std::vector<std::string> &symbols) {
  std::string stack;
  // Every line gets its own ending, so {"a", "b"} becomes "a\r\nb\r\n"; with no symbols the end
  // mark directly follows the start mark's line.
  for (const auto &line : symbols) stack += line + "\r\n";
  return platform::stringWithFormat(
      "<- %@ ->[ Uncaught Exception ]\r\nName: %@, Reason: %@\r\n[ Fe Symbols Start "
      "]\r\n%@[ Fe Symbols End ]\r\n\r\n",
      stamp, name, reason, stack);
}

std::string ZQAppUsage::crashStamp() {
  return platform::DateFormatter("yyyy-MM-dd HH:mm:ss", platform::TimeZone::system(), "zh_CN")
      .string(platform::Clock::current()->wallNow());
}

void ZQAppUsage::recordCrash(const ZQDeviceInfoManager &manager, ZQAppStorage &store,
                             const std::string &name, const std::string &reason,
                             const std::vector<std::string> &symbols) {
  // Has to precede the save, or the record would lack the period in which the crash happened.
  addActivePeriod(store);
  saveUsageRecord(manager, store);
  // The logger writes and flushes before it returns: the block is on disk
  // before the process ends.
  APP_LOG_ERROR("%@", crashText(crashStamp(), name, reason, symbols));
}

void ZQAppDelegate::collectUserInfo() { ZQAppUsage::collectUserInfo(storeOf(appStorage)); }

void ZQAppDelegate::saveCollectUserInfo() {
  // Stores the total as it stands; the current period is included only if addActivePeriod() ran
  // before.
  ZQAppUsage::saveUsageRecord(ZQDeviceInfoManager::sharedInstance(), storeOf(appStorage));
}

// The handler is process-wide and replaces the one set before. It works on the shared manager and
// store, whatever store this delegate was given.
void ZQAppDelegate::installUncaughtExceptionHandler() { std::set_terminate(onTerminate); }
