/*
 * Supplies one process-wide traffic service that drains the shared counter when asked for its
 * bytes and only logs the sizes it is given.
 */
#include "app/shell/zq_shell_services.h"
#include "app/system/zq_network_traffic_counter.h"
#include "platform/foundation/logger.h"

namespace {

class ZQCountedNetworkTrafficDao : public ZQNetworkTrafficDao {
 public:
  int64_t takeTempByteSize() override { return ZQNetworkTrafficCounter::take(); }
  void recordByteSize(int64_t bytes) override {
    if (bytes > 0) APP_LOG_DEBUG("[Traffic]received bytes:%ld", static_cast<long>(bytes));
  }
};

}  // namespace

// Built on the first call, then shared by later ones.
std::shared_ptr<ZQNetworkTrafficDao> zqCountedNetworkTraffic() {
  static const auto dao = std::make_shared<ZQCountedNetworkTrafficDao>();
  return dao;
}
