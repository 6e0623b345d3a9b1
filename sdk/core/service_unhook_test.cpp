// Reports made while clean-up unhooks and releases the report threads: a
// reporter that has read a thread's pointer keeps it usable until its report
// is queued, and after the unhook none finds a thread. Run under the address
// sanitizer, a report into a released thread would fail the test.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sdk/core/single_object.h"
#include "sdk/service/keep_alive_thread.h"
#include "sdk/service/report_threads.h"

namespace ns_RirIRE {
namespace {

void AlarmCallBack(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *) {}
void V30CallBack(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *) {}

TEST(ServiceUnhook, ReportsRacingTheReleaseNeverReachAFreedThread) {
  CSingleObject so;
  std::atomic<bool> stop{false};
  std::atomic<long> reports{0};
  void *handle = &so;
  std::vector<std::thread> reporters;
  for (int i = 0; i < 3; ++i) {
    reporters.emplace_back([&] {
      tagTALVEXAlarmInfo alarm{};
      TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
      int device = 0;
      while (!stop) {
        so.reportAlarm(handle, alarm, &AlarmCallBack, nullptr);
        tagTALVEXAlarmInfoV30 record{};
        so.reportZezeAlarm(handle, &record, &V30CallBack, nullptr);
        so.reportException(handle, 1, &output);
        so.addSubScribeDevice(reinterpret_cast<CZevAdoice *>(&device));
        so.deleteSubScribeDevice(reinterpret_cast<CZevAdoice *>(&device));
        ++reports;
      }
    });
  }
  for (int round = 0; round < 100; ++round) {
    so.m_pAlarmReportThread = CAlarmReportThread::GetInstance();
    so.m_pZezeAlarmReportThread = CZezeAlarmReportThread::GetInstance();
    so.m_pExceptionReportThread = CExceptionReportThread::GetInstance();
    so.m_pReSubScribeThread = CReSubScribeThread::GetInstance();
    const long before = reports.load();
    while (reports.load() < before + 3) std::this_thread::yield();
    // As TALVEX_Cleanup does: unhook, then release.
    so.unhookServiceThreads();
    EXPECT_TRUE(CAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CZezeAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CExceptionReportThread::ReleaseInstance());
    EXPECT_TRUE(CReSubScribeThread::ReleaseInstance());
  }
  stop = true;
  for (std::thread &t : reporters) t.join();
  tagTALVEXAlarmInfo alarm{};
  EXPECT_EQ(so.reportAlarm(handle, alarm, &AlarmCallBack, nullptr), kErrThreadNotExist);
}

}  // namespace
}  // namespace ns_RirIRE
