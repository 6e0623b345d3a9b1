#pragma once
// The traffic statistics: the media bytes the app received, kept per
// calendar day and network type in the database table "ZQNetworkTraffic".
//
// Counting has two stages. The stream and talk callbacks add each buffer's
// length to the process-wide pending counter (app/system's
// ZQNetworkTrafficCounter: an atomic add), and the shell's 5 s traffic tick
// takes it (one atomic exchange with 0, so no byte is lost or counted twice)
// and hands it to recordByteSize, which adds it to today's row of the
// current network type. Everything but the counter runs on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_data_base.h"
#include "app/settings/zq_network_traffic_bean.h"
#include "app/shell/zq_shell_services.h"

namespace zqsettings {

class ZQNetworkTrafficDao : public ::ZQNetworkTrafficDao {
 public:
  static constexpr int32_t kTypeWifi = 0;
  static constexpr int32_t kTypeMobile = 1;

  // The network as the reachability monitor reports it; `isConnected` is
  // also true while the state is still unknown. Only mobile data counts as
  // mobile: Wi-Fi, a desktop's cable and any other link count as Wi-Fi.
  struct Reachability {
    std::function<bool()> isConnected;
    std::function<bool()> isMobileData;
    // QMTKNetworkUtil's answers.
    static Reachability system();
  };

  // The store over the app's database, made at the first call.
  static std::shared_ptr<ZQNetworkTrafficDao> sharedInstance();
  // Creates the table when absent; the first type is Wi-Fi when the network
  // is reachable other than over mobile data, else mobile data.
  explicit ZQNetworkTrafficDao(ZQDataBase &db, Reachability reachability = Reachability::system());

  // The pending counter: what the callbacks added since the last take, and
  // the counter back to 0 in the same step.
  int64_t takeTempByteSize() override;
  static void addTempByteSize(int64_t bytes);

  // Adds `bytes` to today's row of the current network type; a count below
  // 1 writes nothing. While the network is unreachable the bytes go to the
  // type last seen. Bytes the table could not take go back to the pending
  // counter, for the next tick.
  void recordByteSize(int64_t bytes) override;
  // Deletes every row, then today's two zero rows are made again.
  void clearRecordByteSize();
  // Makes today's row of each type when it is missing.
  void checkDayRecordOfAdd();

  // Totals of one type: today, the current calendar month (its first day
  // included), all rows. Each makes today's rows first.
  int64_t dayByteSize(int32_t type);
  int64_t mouthByteSize(int32_t type);
  int64_t allByteSize(int32_t type);

  std::string dayWifiByteSizeString() { return sizeFormat(dayByteSize(kTypeWifi)); }
  std::string dayMobileByteSizeString() { return sizeFormat(dayByteSize(kTypeMobile)); }
  std::string mouthWifiByteSizeString() { return sizeFormat(mouthByteSize(kTypeWifi)); }
  std::string mouthMobileByteSizeString() { return sizeFormat(mouthByteSize(kTypeMobile)); }
  std::string allWifiByteSizeString() { return sizeFormat(allByteSize(kTypeWifi)); }
  std::string allMobileByteSizeString() { return sizeFormat(allByteSize(kTypeMobile)); }

  // "%.2f" of the count in the largest unit up to TB that leaves at least
  // 1 before the point, a blank and the unit: "0.00 B", "1.50 KB".
  static std::string sizeFormat(int64_t bytes);
  // The day key of the clock's present moment: its local midnight in whole
  // seconds since 1970, minus 1.
  static int64_t dayKey();

  int32_t lastNetworkType() const { return lastNetworkType_.load(); }
  void setLastNetworkType(int32_t type) { lastNetworkType_.store(type); }

 private:
  std::shared_ptr<ZQNetworkTrafficBean> todayRow(int64_t key, int32_t type);
  int64_t sumWhere(const std::string &where, const ZQSqlParams &params);
  void refreshNetworkType();

  ZQDataBase &db_;
  Reachability reachability_;
  std::atomic<int32_t> lastNetworkType_{kTypeMobile};
};

}  // namespace zqsettings
