// The report threads: what each kind of record reaches, what the caller sees
// of it, how the queue paces and bounds itself, and that every record's heap
// parts are freed whether it was delivered, dropped or discarded.
#include "sdk/service/report_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/service/service_instance.h"

namespace ns_RirIRE {
namespace {

// Waits for a condition the report thread brings about on its own; the
// bound only keeps a broken build from hanging.
bool WaitFor(const std::function<bool()> &done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

std::string CaptureLog(const std::function<void()> &fn) {
  testing::internal::CaptureStdout();
  fn();
  return testing::internal::GetCapturedStdout();
}

// ---- what the callbacks saw -------------------------------------------------

struct Seen {
  std::string kind;
  void *handle = nullptr;
  void *user = nullptr;
  int32_t channel = 0;
  uint32_t type = 0;
  std::string text;
  tagTALVEXAlarmInfoV2 v2{};
  uint32_t resNum = 0;
  int32_t lastOverflowID = 0;
  uint64_t waits = 0;
};

std::mutex g_lock;
std::vector<Seen> g_seen;
std::atomic<CReportThread<CAlarmReportInfo> *> g_alarmThread{nullptr};
std::atomic<CReportThread<CZezeAlarmReportInfo> *> g_zezeThread{nullptr};

void Record(Seen s) {
  std::lock_guard<std::mutex> g(g_lock);
  g_seen.push_back(std::move(s));
}
size_t SeenCount() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_seen.size();
}
std::vector<Seen> TakeSeen() {
  std::lock_guard<std::mutex> g(g_lock);
  std::vector<Seen> out;
  out.swap(g_seen);
  return out;
}

void OnV1(void *handle, int32_t channel, tagTALVEXAlarmInfo alarm, void *buf, int32_t len,
          void *user) {
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0);
  Seen s{"v1", handle, user, channel, alarm.dwAlarmType};
  s.text = alarm.pszName != nullptr ? alarm.pszName : "(null)";
  if (auto *t = g_alarmThread.load()) s.waits = t->waitCount();
  Record(s);
}
void OnV2(void *handle, tagTALVEXAlarmInfoV2 *record, void *user) {
  Seen s{"v2", handle, user, static_cast<int32_t>(record->dwChannel), record->dwAlarmType};
  s.text = record->szName;
  s.v2 = *record;
  Record(s);
}
void OnV30(void *handle, tagTALVEXAlarmInfoV30 *record, void *buf, int32_t len, void *user) {
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0);
  Seen s{"v30", handle, user, record->dwChannel, static_cast<uint32_t>(record->dwAlarmType)};
  s.resNum = record->dwResNum;
  if (record->pstMoreResInfo != nullptr) {
    s.lastOverflowID = record->pstMoreResInfo[record->dwResNum - kTalvexResInfoInline - 1].dwResID;
  }
  if (auto *t = g_zezeThread.load()) s.waits = t->waitCount();
  Record(s);
}
void OnV30Other(void *handle, tagTALVEXAlarmInfoV30 *record, void *, int32_t, void *user) {
  Record(
      {"v30-other", handle, user, record->dwChannel, static_cast<uint32_t>(record->dwAlarmType)});
}

// Frees what a record's overflow array holds and counts the calls.
std::atomic<int> g_released{0};
void ReleaseV30(tagTALVEXAlarmInfoV30 *record) {
  ++g_released;
  delete[] record->pstMoreResInfo;
  record->pstMoreResInfo = nullptr;
}

tagTALVEXAlarmInfoV30 V30(int32_t type, int32_t channel, uint32_t overflow = 0) {
  tagTALVEXAlarmInfoV30 r{};
  r.dwAlarmType = type;
  r.dwChannel = channel;
  if (overflow != 0) {
    r.dwResNum = kTalvexResInfoInline + overflow;
    r.pstMoreResInfo = new tagTALVEXResInfo[overflow]();
    for (uint32_t i = 0; i < overflow; ++i) r.pstMoreResInfo[i].dwResID = 5000 + i;
  }
  return r;
}

class ReportThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeSeen();
    g_released = 0;
    setReportQueueCapacity(0);
  }
  void TearDown() override {
    g_alarmThread = nullptr;
    g_zezeThread = nullptr;
    setReportQueueCapacity(0);
    CZezeAlarmReportThread::setChannelRefresh(nullptr);
  }
  int handle_ = 0;
  void *h_ = &handle_;
  int user_ = 0;
  void *u_ = &user_;
};

// ---- alarm report thread ---------------------------------------------------------

// Each record reaches the callback of its own kind; a record whose kind has
// no callback is not queued, so nothing ever arrives as an all-zero alarm of
// another kind.
TEST_F(ReportThreadsTest, AlarmsAreDeliveredByKind) {
  struct Case {
    const char *name;
    std::function<void(CAlarmReportThread &, void *, void *)> report;
    const char *expected;  // nullptr: nothing delivered
  } cases[] = {
      {"V1 record, V1 callback",
       [](CAlarmReportThread &t, void *h, void *u) {
         tagTALVEXAlarmInfo a{};
         a.dwAlarmType = 301;
         t.reportAlarm(h, a, &OnV1, u);
       },
       "v1"},
      {"V1 record, V2 callback",
       [](CAlarmReportThread &t, void *h, void *u) {
         tagTALVEXAlarmInfo a{};
         a.dwAlarmType = 302;
         t.reportAlarmV2(h, a, &OnV2, u);
       },
       "v2"},
      {"V30 record, V30 callback",
       [](CAlarmReportThread &t, void *h, void *u) {
         tagTALVEXAlarmInfoV30 r = V30(303, 4);
         t.reportAlarmV30(h, &r, &OnV30, u);
       },
       "v30"},
      {"V1 record, no callback",
       [](CAlarmReportThread &t, void *h, void *u) {
         tagTALVEXAlarmInfo a{};
         t.reportAlarm(h, a, nullptr, u);
         t.reportAlarmV2(h, a, nullptr, u);
       },
       nullptr},
      {"V30 record, no callback",
       [](CAlarmReportThread &t, void *h, void *u) {
         tagTALVEXAlarmInfoV30 r = V30(304, 1);
         t.reportAlarmV30(h, &r, nullptr, u);
       },
       nullptr},
      {"no handle",
       [](CAlarmReportThread &t, void *, void *u) {
         tagTALVEXAlarmInfo a{};
         tagTALVEXAlarmInfoV30 r = V30(305, 1);
         t.reportAlarm(nullptr, a, &OnV1, u);
         t.reportAlarmV30(nullptr, &r, &OnV30, u);
       },
       nullptr},
  };
  for (const Case &c : cases) {
    CAlarmReportThread thread;
    c.report(thread, h_, u_);
    EXPECT_EQ(thread.queuedCount(), c.expected != nullptr ? 1 : 0) << c.name;
    ASSERT_EQ(thread.Start(true), 0);
    if (c.expected != nullptr) {
      ASSERT_TRUE(WaitFor([] { return SeenCount() == 1; })) << c.name;
      std::vector<Seen> seen = TakeSeen();
      EXPECT_EQ(seen[0].kind, c.expected) << c.name;
      EXPECT_EQ(seen[0].handle, h_) << c.name;
      EXPECT_EQ(seen[0].user, u_) << c.name;
      EXPECT_NE(seen[0].type, 0u) << c.name;
    }
    thread.Stop();
    EXPECT_TRUE(TakeSeen().empty()) << c.name;
  }
}

// The alarm's text: 1023 characters for the V1 callback, 131 in the V2
// record; a null text arrives empty. The V2 record carries the rest of the
// alarm in its own places.
TEST_F(ReportThreadsTest, AlarmTextsAreCutToTheirRecords) {
  const std::string longText(2000, 'x');
  CAlarmReportThread thread;
  tagTALVEXAlarmInfo a{};
  a.dwAlarmType = 310;
  a.tAlarmTime = 1700000000;
  a.dwChannel = 7;
  a.wIndex = 9;
  for (int i = 0; i < 7; ++i) a.dwDetail[i] = 100 + i;
  a.pszName = const_cast<char *>(longText.c_str());
  thread.reportAlarm(h_, a, &OnV1, u_);
  thread.reportAlarmV2(h_, a, &OnV2, u_);
  a.pszName = nullptr;
  thread.reportAlarm(h_, a, &OnV1, u_);
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 3; }));
  std::vector<Seen> seen = TakeSeen();
  EXPECT_EQ(seen[0].text, longText.substr(0, 1023));
  EXPECT_EQ(seen[0].channel, 7);
  EXPECT_EQ(seen[1].text, longText.substr(0, 131));
  const tagTALVEXAlarmInfoV2 &v2 = seen[1].v2;
  EXPECT_EQ(v2.tAlarmTime, 1700000000);
  EXPECT_EQ(v2.dwChannel, 7u);
  EXPECT_EQ(v2.dwMaxChannel, 65535u);
  EXPECT_EQ(v2.wIndex, 9);
  EXPECT_EQ(v2.dwDetail[0], 100u);
  EXPECT_EQ(v2.dwDetail[4], 104u);
  EXPECT_EQ(v2.dwRes[0], 0u);
  EXPECT_EQ(v2.dwDetail7, 106u);
  EXPECT_EQ(seen[2].text, "");
}

// Records queued before the thread runs are delivered in order, back to
// back: no wait comes between them.
TEST_F(ReportThreadsTest, AlarmsQueuedTogetherAreDeliveredWithoutPauses) {
  CAlarmReportThread thread;
  g_alarmThread = &thread;
  for (uint32_t i = 1; i <= 5; ++i) {
    tagTALVEXAlarmInfo a{};
    a.dwAlarmType = i;
    thread.reportAlarm(h_, a, &OnV1, u_);
  }
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 5; }));
  std::vector<Seen> seen = TakeSeen();
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[i].type, i + 1);
    EXPECT_EQ(seen[i].waits, seen[0].waits);
  }
  thread.Stop();
}

// With nothing queued the thread sleeps (no waits pile up) until a report
// comes, which it delivers at once.
TEST_F(ReportThreadsTest, AnIdleThreadSleepsUntilAReportComes) {
  TakeSeen();
  CAlarmReportThread thread;
  g_alarmThread = &thread;
  ASSERT_EQ(thread.Start(true), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const uint64_t waits = thread.waitCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(thread.waitCount(), waits);
  tagTALVEXAlarmInfo a{};
  a.dwAlarmType = 7;
  thread.reportAlarm(h_, a, &OnV1, u_);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 1; }));
  EXPECT_EQ(TakeSeen()[0].type, 7u);
  thread.Stop();
  g_alarmThread = nullptr;
}

// ---- exception report thread ------------------------------------------------------

struct SeenException {
  void *handle;
  int32_t type;
  void *data;
  void *user;
  TALVEX_EXCEPTION_OUTPUT_INFO_S output;
  uint64_t waits;
};
std::vector<SeenException> g_exceptions;
std::atomic<CExceptionReportThread *> g_exceptionThread{nullptr};
void OnException(void *handle, int32_t type, void *data, void *user,
                 TALVEX_EXCEPTION_OUTPUT_INFO_S *output) {
  std::lock_guard<std::mutex> g(g_lock);
  g_exceptions.push_back(
      {handle, type, data, user, *output, g_exceptionThread.load()->waitCount()});
}
size_t ExceptionCount() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_exceptions.size();
}

// Ten reports queued at once arrive one per wait; what each carries follows
// its producer: a device's report without its text, a device-less player
// report (284) with its text only, any other device-less report not at all.
TEST_F(ReportThreadsTest, ExceptionsArriveOnePerWait) {
  g_exceptions.clear();
  CExceptionReportThread thread;
  g_exceptionThread = &thread;
  TALVEX_EXCEPTION_OUTPUT_INFO_S out{};
  out.dwValue = 11;
  out.pData = u_;
  snprintf(out.szText, sizeof(out.szText), "%s", "lost");
  out.dwParam[0] = 1;
  out.dwParam[1] = 2;
  out.dwParam[2] = 3;
  for (int i = 0; i < 9; ++i) thread.reportException(h_, 32768 + i, &out);
  thread.reportException(nullptr, 1, &out);  // dropped
  std::string longText(300, 'y');
  snprintf(out.szText, sizeof(out.szText), "%s", longText.c_str());
  thread.reportException(nullptr, 284, &out);
  EXPECT_EQ(thread.queuedCount(), 10);

  ASSERT_EQ(thread.Start(true), 0);
  thread.setExceptionCallBack(&OnException, u_);
  ASSERT_TRUE(WaitFor([] { return ExceptionCount() == 10; }));
  thread.Stop();
  g_exceptionThread = nullptr;

  std::lock_guard<std::mutex> g(g_lock);
  for (size_t i = 1; i < g_exceptions.size(); ++i) {
    EXPECT_GT(g_exceptions[i].waits, g_exceptions[i - 1].waits) << i;
  }
  const SeenException &first = g_exceptions[0];
  EXPECT_EQ(first.handle, h_);
  EXPECT_EQ(first.type, 32768);
  EXPECT_EQ(first.data, nullptr);
  EXPECT_EQ(first.user, u_);
  EXPECT_EQ(first.output.dwValue, 11);
  EXPECT_EQ(first.output.pData, u_);
  EXPECT_STREQ(first.output.szText, "");
  EXPECT_EQ(first.output.dwParam[2], 3);
  const SeenException &player = g_exceptions[9];
  EXPECT_EQ(player.handle, nullptr);
  EXPECT_EQ(player.type, 284);
  EXPECT_EQ(std::string(player.output.szText), std::string(255, 'y'));
  EXPECT_EQ(player.output.dwValue, 0);
}

// ---- ZEZE alarm report thread --------------------------------------------------

struct Refresh {
  void *handle;
  int32_t channel;
  int32_t type;
};
std::vector<Refresh> g_refreshes;
void OnRefresh(void *handle, int32_t channel, int32_t type) {
  std::lock_guard<std::mutex> g(g_lock);
  g_refreshes.push_back({handle, channel, type});
  // The refresh comes before the record's delivery.
  g_seen.push_back({"refresh", handle, nullptr, channel, static_cast<uint32_t>(type)});
}

// A channel-change alarm (201, 202, 205, 206, 207) has the device refreshed
// before the callback runs; other types go straight to the callback.
TEST_F(ReportThreadsTest, ChannelChangesRefreshTheDeviceFirst) {
  g_refreshes.clear();
  CZezeAlarmReportThread::setChannelRefresh(&OnRefresh);
  CZezeAlarmReportThread thread;
  const int32_t types[] = {201, 202, 203, 204, 205, 206, 207, 1402};
  for (int32_t type : types) {
    tagTALVEXAlarmInfoV30 r = V30(type, 12);
    EXPECT_EQ(thread.reportAlarmV30(h_, &r, &OnV30, u_), 0);
  }
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 13; }));
  thread.Stop();
  std::vector<std::string> order;
  for (const Seen &s : TakeSeen()) order.push_back(s.kind + ":" + std::to_string(s.type));
  EXPECT_EQ(order,
            (std::vector<std::string>{"refresh:201", "v30:201", "refresh:202", "v30:202", "v30:203",
                                      "v30:204", "refresh:205", "v30:205", "refresh:206", "v30:206",
                                      "refresh:207", "v30:207", "v30:1402"}));
  for (const Refresh &r : g_refreshes) {
    EXPECT_EQ(r.handle, h_);
    EXPECT_EQ(r.channel, 12);
  }
}

// Each record goes to the callback it was handed over with: a later
// producer's callback does not redirect records already queued.
TEST_F(ReportThreadsTest, ALaterHandOverDoesNotRedirectQueuedRecords) {
  CZezeAlarmReportThread thread;
  int otherUser = 0;
  tagTALVEXAlarmInfoV30 r = V30(100, 1);
  thread.reportAlarmV30(h_, &r, &OnV30, u_);
  r.dwAlarmType = 101;
  thread.reportAlarmV30(h_, &r, &OnV30Other, &otherUser);
  EXPECT_EQ(thread.reportAlarmV30(nullptr, &r, &OnV30, u_), -1);
  EXPECT_EQ(thread.reportAlarmV30(h_, &r, nullptr, u_), -1);
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 2; }));
  thread.Stop();
  std::vector<Seen> seen = TakeSeen();
  EXPECT_EQ(seen[0].kind, "v30");
  EXPECT_EQ(seen[0].user, u_);
  EXPECT_EQ(seen[1].kind, "v30-other");
  EXPECT_EQ(seen[1].user, &otherUser);
}

// The record's overflow array moves into the queue with it: the producer's
// copy lets go of it, the callback sees it, and it is freed once delivered.
// Records never delivered -- dropped from a full queue, or still queued at
// release -- are freed too.
TEST_F(ReportThreadsTest, RecordHeapPartsAreFreedDeliveredOrNot) {
  {
    CZezeAlarmReportThread thread;
    g_zezeThread = &thread;
    tagTALVEXAlarmInfoV30 r = V30(1, 1, 6);
    ASSERT_EQ(thread.reportAlarmV30(h_, &r, &OnV30, u_, &ReleaseV30), 0);
    EXPECT_EQ(r.pstMoreResInfo, nullptr);
    ASSERT_EQ(thread.Start(true), 0);
    ASSERT_TRUE(WaitFor([] { return SeenCount() == 1 && g_released.load() == 1; }));
    std::vector<Seen> seen = TakeSeen();
    EXPECT_EQ(seen[0].resNum, 1030u);
    EXPECT_EQ(seen[0].lastOverflowID, 5005);
    thread.Stop();
    g_zezeThread = nullptr;
  }
  g_released = 0;
  {
    CZezeAlarmReportThread zeze;
    CAlarmReportThread alarm;
    for (int i = 0; i < 3; ++i) {
      tagTALVEXAlarmInfoV30 r = V30(2, 1, 2);
      zeze.reportAlarmV30(h_, &r, &OnV30, u_, &ReleaseV30);
      tagTALVEXAlarmInfoV30 q = V30(3, 1, 2);
      alarm.reportAlarmV30(h_, &q, &OnV30, u_, &ReleaseV30);
    }
    // Without a release function the producer keeps its heap parts and the
    // queued copy points at none of them.
    tagTALVEXAlarmInfoV30 own = V30(4, 1, 3);
    zeze.reportAlarmV30(h_, &own, &OnV30, u_);
    EXPECT_NE(own.pstMoreResInfo, nullptr);
    ReleaseV30(&own);
    g_released = 0;
  }  // never started: everything queued is discarded undelivered
  EXPECT_EQ(g_released.load(), 6);
  EXPECT_TRUE(TakeSeen().empty());
}

// A report given a release function takes the heap parts even when it
// queues nothing, so the producer has nothing left to free.
TEST_F(ReportThreadsTest, RecordsNotQueuedAreFreedAtOnce) {
  CZezeAlarmReportThread zeze;
  CAlarmReportThread alarm;
  tagTALVEXAlarmInfoV30 r = V30(1, 1, 2);
  EXPECT_EQ(zeze.reportAlarmV30(h_, &r, nullptr, u_, &ReleaseV30), -1);
  EXPECT_EQ(r.pstMoreResInfo, nullptr);
  r = V30(1, 1, 2);
  EXPECT_EQ(alarm.reportAlarmV30(nullptr, &r, &OnV30, u_, &ReleaseV30), 0);
  EXPECT_EQ(r.pstMoreResInfo, nullptr);
  EXPECT_EQ(g_released.load(), 2);
  EXPECT_EQ(zeze.queuedCount() + alarm.queuedCount(), 0);
}

// A record of one kind is copied whole; its heap parts move with it (the
// producer's record is cleared) and are freed after delivery.
std::atomic<int> g_verifyReleased{0};
void ReleaseVerify(tagTALVEXPersonVerification *v) {
  ++g_verifyReleased;
  delete[] v->FaceInfoList;
  v->FaceInfoList = nullptr;
}
std::atomic<uint32_t> g_verifySeq{0};
void OnVerify(void *, tagTALVEXPersonVerification *v, void *) {
  g_verifySeq = v->Seq;
  EXPECT_NE(v->FaceInfoList, nullptr);
}

TEST_F(ReportThreadsTest, RecordsOfOneKindMoveTheirHeapPartsIn) {
  g_verifyReleased = 0;
  CFGAlarmReportThread thread;
  auto v = std::make_unique<tagTALVEXPersonVerification>();
  memset(static_cast<void *>(v.get()), 0, sizeof(*v));
  v->Seq = 77;
  v->FaceInfoNum = 1;
  v->FaceInfoList = new tagTALVEXCtrlFaceInfo[1]();
  EXPECT_EQ(thread.reportRecord(h_, *v, &OnVerify, u_, &ReleaseVerify), 0);
  EXPECT_EQ(v->FaceInfoList, nullptr);
  EXPECT_EQ(v->Seq, 0u);
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return g_verifyReleased.load() == 1; }));
  EXPECT_EQ(g_verifySeq.load(), 77u);
  thread.Stop();
}

// A full queue gives up its oldest record for the new one and counts the
// drops in the log; the dropped records are freed.
TEST_F(ReportThreadsTest, AFullQueueDropsItsOldestRecord) {
  setReportQueueCapacity(3);
  CZezeAlarmReportThread thread;
  std::string log = CaptureLog([&] {
    for (int32_t i = 1; i <= 5; ++i) {
      tagTALVEXAlarmInfoV30 r = V30(i, 1, 1);
      thread.reportAlarmV30(h_, &r, &OnV30, u_, &ReleaseV30);
    }
  });
  EXPECT_EQ(thread.queuedCount(), 3);
  EXPECT_EQ(thread.droppedCount(), 2u);
  EXPECT_EQ(g_released.load(), 2);
  EXPECT_NE(log.find("ZEZE alarm report queue full (3), oldest record dropped, dropped so far : 1"),
            std::string::npos)
      << log;
  ASSERT_EQ(thread.Start(true), 0);
  ASSERT_TRUE(WaitFor([] { return SeenCount() == 3; }));
  thread.Stop();
  std::vector<Seen> seen = TakeSeen();
  EXPECT_EQ(seen[0].type, 3u);
  EXPECT_EQ(seen[2].type, 5u);
  EXPECT_EQ(g_released.load(), 5);
  EXPECT_EQ(getReportQueueCapacity(), 3u);
  setReportQueueCapacity(0);
  EXPECT_EQ(getReportQueueCapacity(), kReportQueueCapacityDefault);
}

// ---- singletons -----------------------------------------------------------------

// A thread that cannot start is not kept: the caller gets null and the next
// call tries again.
struct StartFails {
  static std::atomic<int> starts;
  static std::atomic<int> alive;
  StartFails() { ++alive; }
  ~StartFails() { --alive; }
  int Start(bool) { return ++starts == 1 ? -2 : 0; }
  int Stop() { return 0; }
};
std::atomic<int> StartFails::starts{0};
std::atomic<int> StartFails::alive{0};

TEST_F(ReportThreadsTest, AThreadThatCannotStartGivesNull) {
  std::string log = CaptureLog(
      [] { EXPECT_EQ(CServiceInstance<StartFails>::Get("Test thread not start"), nullptr); });
  EXPECT_NE(log.find("Test thread not start"), std::string::npos) << log;
  EXPECT_EQ(StartFails::alive.load(), 0);
  EXPECT_EQ(CServiceInstance<StartFails>::Peek(), nullptr);
  StartFails *second = CServiceInstance<StartFails>::Get("Test thread not start");
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(CServiceInstance<StartFails>::Get("again"), second);
  EXPECT_TRUE(CServiceInstance<StartFails>::Release());
  EXPECT_EQ(StartFails::alive.load(), 0);
}

TEST_F(ReportThreadsTest, SingletonsStartFreshAfterRelease) {
  CZezeAlarmReportThread *first = CZezeAlarmReportThread::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CZezeAlarmReportThread::GetInstance(), first);
  tagTALVEXAlarmInfoV30 r = V30(1, 1, 2);
  // Delivered or discarded by the release, the record is freed exactly once.
  first->reportAlarmV30(h_, &r, &OnV30, u_, &ReleaseV30);
  EXPECT_TRUE(CZezeAlarmReportThread::ReleaseInstance());
  EXPECT_EQ(g_released.load(), 1);
  CZezeAlarmReportThread *second = CZezeAlarmReportThread::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->queuedCount(), 0);
  EXPECT_TRUE(CZezeAlarmReportThread::ReleaseInstance());
  TakeSeen();
}

// The singletons the system never creates release as nothing at all; the
// passenger-flow server knows two instances only.
TEST_F(ReportThreadsTest, NeverCreatedSingletonsReleaseQuietly) {
  std::string log = CaptureLog([] {
    EXPECT_TRUE(CAlarmListenThread::ReleaseInstance());
    EXPECT_TRUE(CAlarmListenReportThread::ReleaseInstance());
    EXPECT_TRUE(CTmsServerThread::ReleaseInstance());
    EXPECT_TRUE(CTmsReportThread::ReleaseInstance());
    EXPECT_TRUE(CPassengerFlowReportThread::ReleaseInstance());
    EXPECT_TRUE(CStructAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CConflagrationAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CFGAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CPersonAlarmReportThread::ReleaseInstance());
    EXPECT_TRUE(CPassengerFlowServerThread::ReleaseInstance(0));
    EXPECT_TRUE(CPassengerFlowServerThread::ReleaseInstance(1));
  });
  EXPECT_EQ(log, "");
  log = CaptureLog([] { EXPECT_FALSE(CPassengerFlowServerThread::ReleaseInstance(2)); });
  EXPECT_NE(log.find("PassengerFlowServerThread not close"), std::string::npos) << log;
}

}  // namespace
}  // namespace ns_RirIRE
