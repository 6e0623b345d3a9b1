/*
 * Keeps one process-wide list maker under a mutex and returns null when none is set.
 */
#include "app/account/screens/zq_country_list_seam.h"

#include <mutex>

namespace {
std::mutex gMutex;
ZQCountryListMaker gMaker;
}  // namespace

void zqSetCountryListMaker(ZQCountryListMaker maker) {
  std::lock_guard<std::mutex> lock(gMutex);
  gMaker = std::move(maker);
}

platform::ui::ViewController *zqMakeCountryList(const ZQCountryListRequest &request) {
  ZQCountryListMaker maker;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // Copied out so the maker runs without the lock held.
    maker = gMaker;
  }
  return maker ? maker(request) : nullptr;
}
