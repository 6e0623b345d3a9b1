/*
 * Ties what the delegate registered with the platform to its lifetime, keeps the weak close-voice
 * delegate behind a mutex, and compares the stored app version with the running one. The services
 * and the shared delegate are built on first use and not destroyed, so late callers still find
 * them.
 */
#include "app/shell/zq_app_delegate.h"

#include "app/foundation/zq_app_storage.h"
#include "app/shell/zq_local_file_server.h"
#include "platform/foundation/application.h"
#include "platform/foundation/call_center.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/defaults.h"

ZQAppShellServices &zqAppShellServices() {
  static ZQAppShellServices *services = new ZQAppShellServices();
  return *services;
}

ZQAppDelegate::ZQAppDelegate() = default;
// What the platform holds of this instance goes with it: its timers and the
// handlers that reach it.
ZQAppDelegate::~ZQAppDelegate() {
  // The checks let an instance be destroyed that did not get as far as setting these up.
  if (reloginTimer) reloginTimer->invalidate();
  if (recordByteSizeTimer) recordByteSizeTimer->invalidate();
  if (reachabilityObserver_) platform::Reachability::removeObserver(reachabilityObserver_);
  if (audioObserver_) platform::AudioSession::shared().removeRouteChangeObserver(audioObserver_);
  if (callCenter) callCenter->setCallEventHandler(nullptr);
}

ZQAppDelegate &ZQAppDelegate::sharedAppDelegate() {
  static ZQAppDelegate *shared = new ZQAppDelegate();
  return *shared;
}

void ZQAppDelegate::setCellWithDelegate(const std::shared_ptr<ZQCloseVoiceDelegate> &delegate) {
  sharedAppDelegate().setDelegate(delegate);
}

std::shared_ptr<ZQCloseVoiceDelegate> ZQAppDelegate::delegate() const {
  std::lock_guard<std::mutex> lock(delegateMutex_);
  // Empty once the holder is gone; otherwise the returned pointer keeps it alive while the caller
  // uses it.
  return delegate_.lock();
}

void ZQAppDelegate::setDelegate(const std::shared_ptr<ZQCloseVoiceDelegate> &delegate) {
  std::lock_guard<std::mutex> lock(delegateMutex_);
  delegate_ = delegate;
}

bool ZQAPPInfoUtil::hasChangedAppVersion() {
  const auto stored = ZQAppStorage::sharedInstance().readAppVersionInfo();
  // Nothing stored, as on a first run, counts as changed, and the answer stays true until
  // saveCurrentVersion is called.
  return !stored || *stored != platform::Application::shortVersionString();
}

void ZQAPPInfoUtil::saveCurrentVersion() {
  ZQAppStorage::sharedInstance().writeAppVersionInfo(platform::Application::shortVersionString());
}
