#include "app/shell/zq_full_screen_flag.h"

#include <atomic>

namespace {

std::atomic<bool> gFullScreenFlag{false};

}  // namespace

bool ZQFullScreenFlag::isFullScreen() { return gFullScreenFlag.load(); }
void ZQFullScreenFlag::setFullScreen(bool fullScreen) { gFullScreenFlag.store(fullScreen); }
