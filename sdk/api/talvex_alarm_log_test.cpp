// Alarm log pages: the condition as the device receives it, the walk to its
// end code, closing, and a device that does not serve the search.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

// A platform whose alarm log is the test's.
class LogDevice : public CNetZEZE {
 public:
  int rows = 0;
  int32_t seenConditions = -1;
  int32_t getAlarmLogList(tagstTALVEXAlarmLogCond *c, CAlarmLogQryList *q,
                          int32_t *pdwTotal) override {
    seenConditions = c->dwNum;
    if (rows == 0) return 205;
    *pdwTotal = 1000;
    for (int i = 0; i < rows; ++i) {
      tagstTALVEXAlarmLogInfo r{};
      r.dwAlarmID = i + 1;
      r.dwAlarmType = i == 0 ? 0xFFFF : 3;
      r.tAlarmTime = 1700000000 + i;
      std::snprintf(r.szAlarmSrc, sizeof r.szAlarmSrc, "src%d", i);
      q->m_lstAlarmLog.push_back(r);
    }
    return 0;
  }
};

class AlarmLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CreateSingleObject(), nullptr); }
  static void TearDownTestSuite() { DestroySingleObject(); }
  void SetUp() override { dev_ = std::make_unique<Registered<LogDevice>>(new LogDevice()); }
  static tagstTALVEXAlarmLogCond Cond(int32_t n) {
    tagstTALVEXAlarmLogCond c{};
    c.dwLimit = 200;
    c.dwNum = n;
    return c;
  }
  std::unique_ptr<Registered<LogDevice>> dev_;
};

TEST_F(AlarmLog, PageIsWalkedToItsEndAndClosed) {
  dev_->get()->rows = 2;
  tagstTALVEXAlarmLogCond cond = Cond(60);
  int32_t total = 0;
  void *h = TALVEX_FindAlarmLogList(dev_->handle(), &cond, &total);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(dev_->get()->seenConditions, 48);
  EXPECT_EQ(cond.dwNum, 60);  // the caller's record stays as it was
  EXPECT_EQ(total, 1000);
  tagstTALVEXAlarmLogInfo info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_TRUE(TALVEX_FindNextAlarmLog(h, &info));
  EXPECT_EQ(info.dwAlarmID, 1);
  EXPECT_EQ(info.dwAlarmType, 0xFFFF);
  EXPECT_STREQ(info.szAlarmSrc, "src0");
  EXPECT_EQ(info.byRes[0], 0);  // overwritten whole
  ASSERT_TRUE(TALVEX_FindNextAlarmLog(h, &info));
  EXPECT_EQ(info.tAlarmTime, 1700000001);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(TALVEX_FindNextAlarmLog(h, &info));
    EXPECT_EQ(TALVEX_GetLastError(), 205);
  }
  EXPECT_TRUE(TALVEX_FindCloseAlarmLog(h));
  EXPECT_FALSE(TALVEX_FindCloseAlarmLog(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
}

TEST_F(AlarmLog, EmptyPagesForeignHandlesAndChecks) {
  tagstTALVEXAlarmLogCond cond = Cond(2);
  int32_t total = 0;
  EXPECT_EQ(TALVEX_FindAlarmLogList(dev_->handle(), &cond, &total), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 205);
  cond.dwNum = -3;
  dev_->get()->rows = 1;
  void *h = TALVEX_FindAlarmLogList(dev_->handle(), &cond, &total);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dev_->get()->seenConditions, 0);
  // A record-file walk on an alarm-log handle finds no list of its kind.
  tagTALVEXFindData file{};
  EXPECT_FALSE(TALVEX_FindNextFile(h, &file));
  EXPECT_EQ(TALVEX_GetLastError(), 10803);
  EXPECT_TRUE(TALVEX_FindClose(h));

  void *gone = reinterpret_cast<void *>(0x9876);
  void *user = dev_->handle();
  tagstTALVEXAlarmLogInfo info{};
  struct Call {
    const char *name;
    std::function<bool()> call;
    int32_t code;
  };
  const Call calls[] = {
      {"null handle", [&] { return TALVEX_FindAlarmLogList(nullptr, &cond, &total) != nullptr; },
       102},
      {"null cond", [&] { return TALVEX_FindAlarmLogList(user, nullptr, &total) != nullptr; }, 102},
      {"null total", [&] { return TALVEX_FindAlarmLogList(user, &cond, nullptr) != nullptr; }, 102},
      {"unknown", [&] { return TALVEX_FindAlarmLogList(gone, &cond, &total) != nullptr; }, 101200},
      {"next null", [&] { return !!TALVEX_FindNextAlarmLog(nullptr, &info); }, 102},
      {"next null record", [&] { return !!TALVEX_FindNextAlarmLog(gone, nullptr); }, 102},
      {"next unknown", [&] { return !!TALVEX_FindNextAlarmLog(gone, &info); }, 101200},
      {"close null", [&] { return !!TALVEX_FindCloseAlarmLog(nullptr); }, 102},
  };
  for (const Call &c : calls) {
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), c.code) << c.name;
  }
}

}  // namespace
