#include "app/settings/zq_network_traffic_dao.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/zq_date_extensions.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"

namespace zqsettings {

namespace {

const ZQTableSpec &trafficTable() { return zqTableSpec<ZQNetworkTrafficBean>(); }

// The condition naming one day's row of one type.
constexpr const char *kTrafficDayRow = "dayStartTime = ? AND dayEndTime = ? AND type = ?";

// A day's local midnight as the table keeps it: whole seconds, minus 1.
int64_t trafficKeyOf(ZQDateExtension::Date midnight) { return static_cast<int64_t>(midnight) - 1; }

}  // namespace

ZQNetworkTrafficDao::Reachability ZQNetworkTrafficDao::Reachability::system() {
  return {&QMTKNetworkUtil::isConnected, &QMTKNetworkUtil::isConnectedMobileData};
}

std::shared_ptr<ZQNetworkTrafficDao> ZQNetworkTrafficDao::sharedInstance() {
  static const auto dao = std::make_shared<ZQNetworkTrafficDao>(ZQDataBase::sharedInstance());
  return dao;
}

ZQNetworkTrafficDao::ZQNetworkTrafficDao(ZQDataBase &db, Reachability reachability)
    : db_(db), reachability_(std::move(reachability)) {
  const bool wifi = reachability_.isConnected && reachability_.isConnected() &&
                    !(reachability_.isMobileData && reachability_.isMobileData());
  lastNetworkType_ = wifi ? kTypeWifi : kTypeMobile;
  if (!db_.prepareTable(trafficTable())) APP_LOG_ERROR("[Traffic]table not prepared");
}

int64_t ZQNetworkTrafficDao::takeTempByteSize() { return ZQNetworkTrafficCounter::take(); }

void ZQNetworkTrafficDao::addTempByteSize(int64_t bytes) { ZQNetworkTrafficCounter::add(bytes); }

int64_t ZQNetworkTrafficDao::dayKey() {
  return trafficKeyOf(ZQDateExtension::dateToday(platform::Clock::current()->wallNow()));
}

std::shared_ptr<ZQNetworkTrafficBean> ZQNetworkTrafficDao::todayRow(int64_t key, int32_t type) {
  auto rows = db_.queryRows<ZQNetworkTrafficBean>(kTrafficDayRow, {key, key, int64_t(type)}, {}, 1);
  return rows.empty() ? nullptr : rows.front();
}

void ZQNetworkTrafficDao::checkDayRecordOfAdd() {
  const int64_t key = dayKey();
  db_.job([&] {
    for (int32_t type : {kTypeWifi, kTypeMobile}) {
      if (todayRow(key, type)) continue;
      ZQNetworkTrafficBean row;
      row.dayStartTime = key;
      row.dayEndTime = key;
      row.type = type;
      if (!db_.insert(trafficTable(), row)) APP_LOG_ERROR("[Traffic]day row not added");
    }
  });
}

void ZQNetworkTrafficDao::refreshNetworkType() {
  if (!reachability_.isConnected || !reachability_.isConnected()) return;
  // A cable is no mobile data: only a mobile link is counted as one.
  const bool mobile = reachability_.isMobileData && reachability_.isMobileData();
  lastNetworkType_ = mobile ? kTypeMobile : kTypeWifi;
}

void ZQNetworkTrafficDao::recordByteSize(int64_t bytes) {
  if (bytes < 1) return;
  db_.job([&] {
    checkDayRecordOfAdd();
    refreshNetworkType();
    auto row = todayRow(dayKey(), lastNetworkType_);
    bool written = false;
    if (row) {
      row->dayByteSize += bytes;
      written = db_.update(trafficTable(), *row);
    }
    if (written) return;
    // The count goes back to the pending bytes for the next tick rather
    // than being lost with this one.
    APP_LOG_ERROR("[Traffic]day row not updated");
    ZQNetworkTrafficCounter::add(bytes);
  });
}

void ZQNetworkTrafficDao::clearRecordByteSize() {
  db_.job([&] {
    if (!db_.deleteWhere(trafficTable(), "dbID >= ?", {int64_t(0)}))
      APP_LOG_ERROR("[Traffic]rows not cleared");
    checkDayRecordOfAdd();
  });
}

int64_t ZQNetworkTrafficDao::sumWhere(const std::string &where, const ZQSqlParams &params) {
  int64_t sum = 0;
  for (const auto &row : db_.queryRows<ZQNetworkTrafficBean>(where, params))
    sum += row->dayByteSize;
  return sum;
}

int64_t ZQNetworkTrafficDao::dayByteSize(int32_t type) {
  checkDayRecordOfAdd();
  const int64_t key = dayKey();
  auto row = todayRow(key, type);
  return row ? row->dayByteSize : 0;
}

int64_t ZQNetworkTrafficDao::mouthByteSize(int32_t type) {
  checkDayRecordOfAdd();
  const double now = platform::Clock::current()->wallNow();
  // dateMonthEnd is the midnight that begins the month's last day.
  const int64_t first = trafficKeyOf(ZQDateExtension::dateMonthStart(now));
  const int64_t last = trafficKeyOf(ZQDateExtension::dateMonthEnd(now));
  return sumWhere("type = ? AND dayStartTime >= ? AND dayEndTime <= ?",
                  {int64_t(type), first, last});
}

int64_t ZQNetworkTrafficDao::allByteSize(int32_t type) {
  checkDayRecordOfAdd();
  return sumWhere("type = ?", {int64_t(type)});
}

std::string ZQNetworkTrafficDao::sizeFormat(int64_t bytes) {
  static const char *const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  double x = static_cast<double>(bytes);
  int unit = 0;
  while (unit < 4 && std::fabs(std::trunc(x)) >= 1024) {
    x /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %s", x, kUnits[unit]);
  return text;
}

}  // namespace zqsettings
