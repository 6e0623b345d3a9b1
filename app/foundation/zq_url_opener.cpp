/*
 * Keeps one process-wide opener and a list of requested addresses, both behind one mutex.
 */
#include "app/foundation/zq_url_opener.h"

#include <mutex>

#include "platform/foundation/logger.h"

namespace {

struct UrlOpenerState {
  std::mutex lock;
  std::function<bool(const std::string &)> opener;
  std::vector<std::string> opened;
};

// Built on first use, so callers during static initialisation find it ready.
UrlOpenerState &urlOpenerState() {
  static UrlOpenerState state;
  return state;
}

}  // namespace

bool zqOpenURL(const std::string &url) {
  std::function<bool(const std::string &)> opener;
  {
    UrlOpenerState &s = urlOpenerState();
    std::lock_guard<std::mutex> hold(s.lock);
    // Recorded before the opener is looked at, so refused requests are listed too.
    s.opened.push_back(url);
    // Copied so that the call runs after the lock is released; an opener that itself calls
    // `zqOpenURL` would otherwise deadlock.
    opener = s.opener;
  }
  if (!opener) {
    APP_LOG_INFO("no opener for %@", url);
    return false;
  }
  return opener(url);
}

void zqSetURLOpener(std::function<bool(const std::string &)> opener) {
  UrlOpenerState &s = urlOpenerState();
  std::lock_guard<std::mutex> hold(s.lock);
  s.opener = std::move(opener);
}

std::vector<std::string> zqOpenedURLs() {
  UrlOpenerState &s = urlOpenerState();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.opened;
}

void zqResetOpenedURLs() {
  UrlOpenerState &s = urlOpenerState();
  std::lock_guard<std::mutex> hold(s.lock);
  s.opened.clear();
}
