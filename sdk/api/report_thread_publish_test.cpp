// The exception and alarm report threads are created by the first callback
// set while other threads may already report through the singleton: every
// report either finds no thread (kErrThreadNotExist) or is queued on one that
// is whole and running, and once a set has returned no report misses it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/core/single_object.h"
#include "sdk/factory/device_factory.h"
#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {
namespace {

void onException(void *, int32_t, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *) {}
void onAlarm(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *) {}

const tagTALVEXAlarmInfo kAlarm{};

struct Case {
  const char *name;
  std::function<BOOL(void *device)> set;
  std::function<int(CSingleObject *sdk, void *device)> report;
  std::function<void *(CSingleObject *sdk)> published;
};

const Case kCases[] = {
    {"exception", [](void *) { return TALVEX_SetExceptionCallBack(&onException, nullptr); },
     [](CSingleObject *sdk, void *device) { return sdk->reportException(device, 0x8000, nullptr); },
     [](CSingleObject *sdk) -> void * { return sdk->m_pExceptionReportThread.load(); }},
    {"alarm", [](void *device) { return TALVEX_SetAlarmCallBack(device, &onAlarm, nullptr); },
     [](CSingleObject *sdk, void *device) {
       return sdk->reportAlarm(device, kAlarm, &onAlarm, nullptr);
     },
     [](CSingleObject *sdk) -> void * { return sdk->m_pAlarmReportThread.load(); }},
};

TEST(ReportThreadPublish, ReportersSeeNoThreadOrAWholeOne) {
  constexpr int kReporters = 4;
  constexpr int kSetters = 2;
  // Reports each reporter makes after the setters have returned.
  constexpr int kReportsAfterSet = 200;
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(TALVEX_Init(), TRUE);
    CSingleObject *sdk = GetSingleObject();
    CZevAdoice *device = createDeviceObject(1, 0);
    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice[device] = device;
    }
    ASSERT_EQ(c.published(sdk), nullptr);

    std::atomic<bool> setsReturned{false};
    std::atomic<int> missedAfterSet{0};
    std::atomic<int> otherResults{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kReporters; ++i) {
      threads.emplace_back([&] {
        int after = 0;
        while (after < kReportsAfterSet && missedAfterSet == 0 && otherResults == 0) {
          const bool returned = setsReturned.load();
          const int result = c.report(sdk, device);
          if (result == kErrThreadNotExist) {
            if (returned) ++missedAfterSet;
          } else if (result != 0) {
            ++otherResults;
          } else if (returned) {
            ++after;
          }
        }
      });
    }
    std::vector<std::thread> setters;
    for (int i = 0; i < kSetters; ++i)
      setters.emplace_back([&] { EXPECT_EQ(c.set(device), TRUE); });
    for (std::thread &t : setters) t.join();
    setsReturned = true;
    for (std::thread &t : threads) t.join();

    EXPECT_EQ(missedAfterSet.load(), 0);
    EXPECT_EQ(otherResults.load(), 0);
    EXPECT_NE(c.published(sdk), nullptr);

    {
      CWriteLockGuard guard(sdk->m_deviceLock);
      sdk->m_mapDevice.erase(device);
    }
    device->ReleaseRef();
    EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  }
}

}  // namespace
}  // namespace ns_RirIRE
