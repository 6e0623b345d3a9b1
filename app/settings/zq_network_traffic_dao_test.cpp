#include "app/settings/zq_network_traffic_dao.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"

namespace {

using TrafficDao = zqsettings::ZQNetworkTrafficDao;

// A local time on the phone's calendar.
double localTime(int year, int month, int day, int hour, int minute = 0) {
  platform::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  return *platform::Calendar().date(c);
}

// The table key of a local day: its midnight minus 1 s.
int64_t keyOfDay(int year, int month, int day) {
  return static_cast<int64_t>(localTime(year, month, day, 0)) - 1;
}

struct TrafficFixture {
  ScratchStorage s;
  std::shared_ptr<platform::ManualClock> clock =
      std::make_shared<platform::ManualClock>(localTime(2026, 12, 15, 10));
  bool connected = true, wifi = true;
  std::unique_ptr<ZQDataBase> db = std::make_unique<ZQDataBase>(s.folder.path());
  std::unique_ptr<TrafficDao> dao;

  TrafficFixture() {
    platform::Clock::install(clock);
    ZQNetworkTrafficCounter::take();
    reopen();
  }
  ~TrafficFixture() {
    dao.reset();
    platform::Clock::install(nullptr);
  }
  void reopen() {
    dao = std::make_unique<TrafficDao>(
        *db, TrafficDao::Reachability{[this] { return connected; }, [this] { return !wifi; }});
  }
  // What the sqlite3 tool reads from the app's file, as the next run would.
  std::string path = db->path();
  std::string cli(const std::string &sql) {
    const std::string script = s.folder.path() + "/cli.sql";
    std::ofstream(script) << sql << ";\n";
    std::string out =
        foundation_test::ScratchFolder::run("sqlite3 '" + path + "' < '" + script + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::string rows() {
    return cli(
        "SELECT dayStartTime, dayEndTime, dayByteSize, type FROM ZQNetworkTraffic "
        "ORDER BY dayStartTime, type");
  }
  std::vector<std::string> six() {
    return {dao->dayWifiByteSizeString(),     dao->mouthWifiByteSizeString(),
            dao->allWifiByteSizeString(),     dao->dayMobileByteSizeString(),
            dao->mouthMobileByteSizeString(), dao->allMobileByteSizeString()};
  }
};

std::string row(int64_t key, int64_t bytes, int type) {
  return std::to_string(key) + "|" + std::to_string(key) + "|" + std::to_string(bytes) + "|" +
         std::to_string(type);
}

}  // namespace

TEST(ZQNetworkTrafficDao, SizeFormatPicksTheLargestUnitUpToTerabytes) {
  const std::pair<int64_t, const char *> cases[] = {
      {0, "0.00 B"},
      {1, "1.00 B"},
      {1023, "1023.00 B"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {1024 * 1024 - 1, "1024.00 KB"},  // rounded, yet still under 1 MB
      {1024 * 1024, "1.00 MB"},
      {int64_t(1) << 30, "1.00 GB"},
      {int64_t(1) << 40, "1.00 TB"},
      {int64_t(1) << 50, "1024.00 TB"},
      {-2048, "-2.00 KB"},
  };
  for (const auto &[bytes, text] : cases) EXPECT_EQ(TrafficDao::sizeFormat(bytes), text) << bytes;
}

// The stream callbacks' threads add while the 5 s traffic timer ticks on
// the main queue: every byte lands once in today's Wi-Fi row.
TEST(ZQNetworkTrafficDao, SixteenAddingThreadsAndTheTicksLandInTodaysRow) {
  TrafficFixture f;
  auto tick = platform::Timer::scheduled(
      5, true, [&f](platform::Timer &) { f.dao->recordByteSize(f.dao->takeTempByteSize()); });
  constexpr int kThreads = 16, kAdds = 20000;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> adders;
  for (int t = 0; t < kThreads; ++t)
    adders.emplace_back([t, &running] {
      for (int i = 0; i < kAdds; ++i) TrafficDao::addTempByteSize(t + 1);
      --running;
    });
  // A tick every 5 s of the test clock while they add; at most two hours,
  // so that the day stays the same.
  for (int ticks = 0; running.load() > 0 && ticks < 1440; ++ticks)
    platform::mainQueue()->advanceClock(*f.clock, 5);
  for (auto &t : adders) t.join();
  platform::mainQueue()->advanceClock(*f.clock, 5);
  tick->invalidate();
  const int64_t total = int64_t(kAdds) * kThreads * (kThreads + 1) / 2;
  const int64_t key = keyOfDay(2026, 12, 15);
  EXPECT_EQ(f.rows(), row(key, total, 0) + "\n" + row(key, 0, 1));
  EXPECT_EQ(f.dao->takeTempByteSize(), 0);
}

// An empty tick writes nothing; the first count of a day makes both rows,
// and bytes counted while offline go to the type last seen.
TEST(ZQNetworkTrafficDao, CountsGoToTheCurrentTypeAndOfflineToTheLastOne) {
  TrafficFixture f;
  f.dao->recordByteSize(0);
  f.dao->recordByteSize(-5);
  EXPECT_EQ(f.cli("SELECT COUNT(*) FROM ZQNetworkTraffic"), "0");
  f.wifi = false;  // mobile data
  f.dao->recordByteSize(700);
  f.connected = false;
  f.dao->recordByteSize(300);
  EXPECT_EQ(f.dao->lastNetworkType(), TrafficDao::kTypeMobile);
  f.connected = f.wifi = true;
  f.dao->recordByteSize(2048);
  const int64_t key = keyOfDay(2026, 12, 15);
  EXPECT_EQ(f.rows(), row(key, 2048, 0) + "\n" + row(key, 1000, 1));
  EXPECT_EQ(f.dao->dayMobileByteSizeString(), "1000.00 B");
  EXPECT_EQ(f.dao->dayWifiByteSizeString(), "2.00 KB");
}

// The link the default route goes over decides the row: only a mobile one
// (a phone's cellular data, a desktop's modem) is mobile data.
TEST(ZQNetworkTrafficDao, OnlyAMobileLinkCountsAsMobileData) {
  using platform::NetworkLink;
  const struct {
    const char *over;
    int status;
    NetworkLink link;
    int32_t type;
  } cases[] = {
      {"Wi-Fi", platform::kReachabilityViaWiFi, NetworkLink::WiFi, TrafficDao::kTypeWifi},
      {"a cable", platform::kReachabilityUnknown, NetworkLink::Wired, TrafficDao::kTypeWifi},
      {"a tunnel", platform::kReachabilityUnknown, NetworkLink::Other, TrafficDao::kTypeWifi},
      {"a modem", platform::kReachabilityUnknown, NetworkLink::Mobile, TrafficDao::kTypeMobile},
      {"cellular data", platform::kReachabilityViaWWAN, NetworkLink::Mobile,
       TrafficDao::kTypeMobile},
  };
  for (const auto &c : cases) {
    TrafficFixture f;
    platform::Reachability::setReading(c.status, c.link, std::nullopt);
    TrafficDao dao(*f.db, TrafficDao::Reachability::system());
    EXPECT_EQ(dao.lastNetworkType(), c.type) << c.over;
    dao.recordByteSize(100);
    EXPECT_EQ(dao.dayByteSize(c.type), 100) << c.over;
    EXPECT_EQ(dao.dayByteSize(1 - c.type), 0) << c.over;
  }
  platform::Reachability::setReading(platform::kReachabilityUnknown, NetworkLink::None,
                                     std::nullopt);
}

// A tick whose row cannot be written keeps its bytes for the next tick.
TEST(ZQNetworkTrafficDao, BytesTheTableRefusedWaitForTheNextTick) {
  TrafficFixture f;
  f.dao->checkDayRecordOfAdd();
  f.cli(
      "CREATE TRIGGER refuseTraffic BEFORE UPDATE ON ZQNetworkTraffic"
      " BEGIN SELECT RAISE(ABORT, 'full'); END;");
  TrafficDao::addTempByteSize(500);
  f.dao->recordByteSize(f.dao->takeTempByteSize());
  EXPECT_EQ(f.dao->dayByteSize(0), 0);
  f.cli("DROP TRIGGER refuseTraffic");
  TrafficDao::addTempByteSize(20);
  f.dao->recordByteSize(f.dao->takeTempByteSize());
  EXPECT_EQ(f.dao->dayByteSize(0), 520);
  EXPECT_EQ(f.dao->takeTempByteSize(), 0);
}

TEST(ZQNetworkTrafficDao, AStoreMadeWhileOfflineCreditsMobileData) {
  TrafficFixture f;
  f.connected = false;
  f.reopen();
  f.dao->recordByteSize(10);
  EXPECT_EQ(f.dao->dayByteSize(TrafficDao::kTypeMobile), 10);
  EXPECT_EQ(f.dao->dayByteSize(TrafficDao::kTypeWifi), 0);
}

// Moving the test clock past midnight starts new rows; the month begins
// again on its first day, and the earlier days stay in the total.
TEST(ZQNetworkTrafficDao, TheDayChangesOnTheClockAndTheMonthStartsOnItsFirstDay) {
  TrafficFixture f;
  f.clock->setWall(localTime(2026, 3, 30, 12));
  f.dao->recordByteSize(100);
  f.clock->setWall(localTime(2026, 3, 31, 23, 59));
  f.dao->recordByteSize(1000);
  EXPECT_EQ(f.dao->mouthByteSize(0), 1100);
  f.clock->advance(120);  // 1 April, 00:01
  EXPECT_EQ(f.dao->dayByteSize(0), 0);
  EXPECT_EQ(f.dao->mouthByteSize(0), 0);
  f.dao->recordByteSize(500);
  EXPECT_EQ(f.dao->mouthByteSize(0), f.dao->dayByteSize(0));
  EXPECT_EQ(f.dao->mouthWifiByteSizeString(), "500.00 B");
  EXPECT_EQ(f.dao->allByteSize(0), 1600);
  EXPECT_EQ(f.rows(),
            row(keyOfDay(2026, 3, 30), 100, 0) + "\n" + row(keyOfDay(2026, 3, 30), 0, 1) + "\n" +
                row(keyOfDay(2026, 3, 31), 1000, 0) + "\n" + row(keyOfDay(2026, 3, 31), 0, 1) +
                "\n" + row(keyOfDay(2026, 4, 1), 500, 0) + "\n" + row(keyOfDay(2026, 4, 1), 0, 1));
  // The month's last day counts in its month.
  f.clock->setWall(localTime(2026, 3, 15, 8));
  EXPECT_EQ(f.dao->mouthByteSize(0), 1100);
}

TEST(ZQNetworkTrafficDao, ClearingLeavesTodaysTwoZeroRows) {
  TrafficFixture f;
  f.clock->setWall(localTime(2026, 12, 14, 9));
  f.dao->recordByteSize(int64_t(3) << 20);
  f.clock->setWall(localTime(2026, 12, 15, 9));
  f.wifi = false;
  f.dao->recordByteSize(4096);
  f.dao->clearRecordByteSize();
  const int64_t key = keyOfDay(2026, 12, 15);
  EXPECT_EQ(f.rows(), row(key, 0, 0) + "\n" + row(key, 0, 1));
  EXPECT_EQ(f.six(), std::vector<std::string>(6, "0.00 B"));
  EXPECT_EQ(f.cli("SELECT COUNT(*) FROM ZQNetworkTraffic"), "2");
}

// A table recorded under another version keeps its rows; only the
// recorded version becomes 1.
TEST(ZQNetworkTrafficDao, ATableOfAnotherVersionKeepsItsRows) {
  TrafficFixture f;
  f.dao->recordByteSize(77);
  f.dao.reset();
  f.db.reset();
  ASSERT_EQ(f.cli("UPDATE ZQTableVersion SET version = 3 WHERE tableName = 'ZQNetworkTraffic';"
                  " SELECT version FROM ZQTableVersion WHERE tableName = 'ZQNetworkTraffic'"),
            "3");
  f.db = std::make_unique<ZQDataBase>(f.s.folder.path());
  f.reopen();
  EXPECT_EQ(f.cli("SELECT version FROM ZQTableVersion WHERE tableName = 'ZQNetworkTraffic'"), "1");
  EXPECT_EQ(f.dao->allByteSize(0), 77);
}
