// A run that ends in an uncaught exception: the usage record of a short
// run, then a throw under the app's handler. The shell's tests run it in a
// fresh app home and read back its log block and its record.
#include <stdexcept>

#include "app/foundation/zq_app_storage.h"
#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_app_usage.h"

namespace {

[[noreturn]] void failDeepInside(int depth) {
  if (depth == 0) throw std::runtime_error("probe failure");
  failDeepInside(depth - 1);
}

}  // namespace

int main(int, char **) {
  auto &store = ZQAppStorage::sharedInstance();
  ZQAppUsage::startUseTime(store);
  store.maxLiveCounts = 3;
  ZQAppDelegate::installUncaughtExceptionHandler();
  failDeepInside(3);
}
