/*
 * Hands out a set of service functions in which installed ones replace the defaults one by one.
 * Installing and reading share a mutex, and a caller gets a copy, so a later install doesn't
 * change a set already fetched.
 */
#include "app/files/screens/zq_files_manager_services.h"

#include <mutex>

#include "app/file_cells/screens/zq_files_mail_share.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

std::mutex &fmServicesMutex() {
  static std::mutex m;
  return m;
}

ZQFilesManagerServices &fmInstalled() {
  // Created on first use, so installing works even during another file's static initialisation.
  static ZQFilesManagerServices s;
  return s;
}

}  // namespace

void zqInstallFilesManagerServices(ZQFilesManagerServices services) {
  std::lock_guard<std::mutex> g(fmServicesMutex());
  // Replaces the whole set: a function left empty goes back to its default.
  fmInstalled() = std::move(services);
}

ZQFilesManagerServices zqFilesManagerServices() {
  ZQFilesManagerServices d;
  d.runInBackground = [](std::function<void()> task) {
    platform::DispatchQueue::global()->async(std::move(task));
  };
  d.runOnMain = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
  d.shareByPlatform = [](ZQFilesManagerModel &model, const std::vector<ZQShareItem> &items,
                         int platform, platform::ui::ViewController *controller) {
    zqShareFileList(model, items, platform, controller);
  };
  std::lock_guard<std::mutex> g(fmServicesMutex());
  const ZQFilesManagerServices &s = fmInstalled();
  if (s.runInBackground) d.runInBackground = s.runInBackground;
  if (s.runOnMain) d.runOnMain = s.runOnMain;
  if (s.shareByPlatform) d.shareByPlatform = s.shareByPlatform;
  // Has no default here; it is passed on as installed.
  d.store = s.store;
  return d;
}
