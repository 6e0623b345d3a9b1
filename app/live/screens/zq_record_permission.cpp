/*
 * Turns the system's microphone status into one of three outcomes: the hint, the system's
 * question, or the caller's action. The object holds no state, so the shared instance only gives
 * the calls a home. The hint is shown from the main thread, directly or through its queue.
 */
#include "app/live/screens/zq_record_permission.h"

#include <QPointer>

#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/view_controller.h"

ZQRecordPermission &ZQRecordPermission::sharedInstance() {
  static ZQRecordPermission shared;
  return shared;
}

void ZQRecordPermission::hasGetRecordPermissionButNoBlock(platform::ui::ViewController *screen,
                                                          std::function<void()> complete) {
  const auto system = ZQPermissionAccess::system();
  switch (system->recordPermission()) {
    case ZQPermissionSystem::kRecordDenied: noPermissionRemind(screen); return;
    case ZQPermissionSystem::kRecordUndetermined:
      // The answer may come on any thread; nothing waits for it.
      system->requestCaptureAccess(false, [](bool) {});
      return;
    default:
      // Any status other than denied or undetermined counts as granted; an empty `complete` is
      // skipped.
      if (complete) complete();
  }
}

void ZQRecordPermission::noPermissionRemind(platform::ui::ViewController *screen) {
  auto queue = platform::mainQueue();
  if (queue->isMainThread()) {
    ZQPermissionAccess::presentOpenMediaTypeAudioAlertOnViewController(screen);
    return;
  }
  // The screen may be deleted before the queued block runs, so a QPointer follows it. `hadScreen`
  // tells a deleted screen from one that was null from the start.
  QPointer<platform::ui::ViewController> guarded(screen);
  const bool hadScreen = screen != nullptr;
  queue->async([guarded, hadScreen] {
    // A screen gone meanwhile gets no hint rather than the window's.
    if (hadScreen && !guarded) return;
    ZQPermissionAccess::presentOpenMediaTypeAudioAlertOnViewController(guarded.data());
  });
}
