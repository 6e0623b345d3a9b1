#pragma once
// The usage record of a run (devices, use time, most live panes, how the
// devices connected) and the crash record. The record is stored when the run
// ends, by termination or by an uncaught exception, and uploaded at the next
// launch once it reaches the limits the cloud gave. The use time counts only
// the foreground periods of the current run, in the settings store's
// run-time values.

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

class ZQAppStorage;
class ZQDeviceInfoManager;

class ZQAppUsage {
 public:
  // --- use time
  // Launch: a counted period starts, nothing counted yet.
  static void startUseTime(ZQAppStorage &store);
  // Return to the foreground (and the start of the background task): a
  // counted period starts.
  static void markActive(ZQAppStorage &store);
  // Entry into the background, and a crash: the period that started last
  // is added to the run's use time.
  static void addActivePeriod(ZQAppStorage &store);

  // --- the record
  // The seven keys as they stand: "tu", "rt", "pn" and the four texts.
  static platform::Value::Dict usageRecord(const ZQDeviceInfoManager &manager, ZQAppStorage &store);
  // Stores the record, replacing the one of an earlier run.
  static void saveUsageRecord(const ZQDeviceInfoManager &manager, ZQAppStorage &store);
  // Logs the stored record and uploads it when it is due; the cloud's
  // acceptance removes it, a failure keeps it for the next launch. `done`
  // (on the main queue) learns whether the cloud took it; it is not called
  // when nothing was sent.
  static void collectUserInfo(ZQAppStorage &store, std::function<void(bool uploaded)> done = {});

  // --- the crash record
  // The block written to the app log for an uncaught exception: time stamp,
  // name, reason and each stack line followed by "\r\n".
  static std::string crashText(const std::string &stamp, const std::string &name,
                               const std::string &reason, const std::vector<std::string> &symbols);
  // "yyyy-MM-dd HH:mm:ss" of now, Gregorian, read in Chinese.
  static std::string crashStamp();
  // What the handler does before the process ends: the foreground time
  // added, the record stored, the block written at error level.
  static void recordCrash(const ZQDeviceInfoManager &manager, ZQAppStorage &store,
                          const std::string &name, const std::string &reason,
                          const std::vector<std::string> &symbols);
};
