/*
 * Hands shared pictures to an installed presenter or, when there is none, writes them as files
 * into a folder under the documents folder. The presenter is a single process-wide value behind a
 * mutex: setting it and reading it both take the lock. An empty list ends in a log line before the
 * presenter is even looked up.
 */
#include "app/files/ui/zq_system_share_util.h"

#include <mutex>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

// ------------------------------------------------------------ share stand-in

namespace {

// A function-local static is built on first use, so the lock is ready even for a caller that runs
// during static initialisation.
std::mutex &shareMutex() {
  static std::mutex m;
  return m;
}

ZQSystemShareUtil::Presenter &sharePresenter() {
  static ZQSystemShareUtil::Presenter presenter;
  return presenter;
}

}  // namespace

void ZQSystemShareUtil::setPresenter(Presenter presenter) {
  std::lock_guard<std::mutex> g(shareMutex());
  sharePresenter() = std::move(presenter);
}

std::string ZQSystemShareUtil::shareFolder() { return platform::Paths::documentsPath() + "/Share"; }

void ZQSystemShareUtil::sharePictureAndVideoWithFileList(
    const std::vector<zqalarm::ZQGalleryPicture> &fileList,
    platform::ui::ViewController *currentViewController, QWidget *sourceView) {
  if (fileList.empty()) {
    APP_LOG_INFO("share content is nil");
    return;
  }
  // The presenter is copied under the lock and called without it. It may therefore call
  // setPresenter() itself, which would deadlock on this non-recursive mutex otherwise, and
  // replacing it does not destroy the one still running.
  Presenter presenter;
  {
    std::lock_guard<std::mutex> g(shareMutex());
    presenter = sharePresenter();
  }
  if (presenter) return presenter(fileList, currentViewController, sourceView);
  const std::string dir = shareFolder();
  size_t written = 0;
  // Folder and files are open to their owner alone. If the folder cannot be made, nothing is
  // written and the log reports 0 pictures; an unnamed picture or a failed write is skipped while
  // the rest go on.
  if (platform::makeFolders(dir, 0700)) {
    for (const auto &p : fileList) {
      const std::string_view bytes(reinterpret_cast<const char *>(p.data.data()), p.data.size());
      // Names are plain already ("<name>.jpg").
      if (!p.name.empty() && platform::writeFileAtomically(dir + "/" + p.name, bytes, 0600))
        ++written;
    }
  }
  APP_LOG_INFO("shared %zu of %zu pictures into %s", written, fileList.size(), dir.c_str());
}

// Placeholders until the share sheet lands.
void ZQSystemShareUtil::sharePictureAndVideoWithFileList(const std::vector<ZQShareItem> &,
                                                         platform::ui::ViewController *,
                                                         QWidget *) {}

bool ZQSystemShareUtil::checkSupportVideoWithVideoItem(const ZQFileBean &) { return true; }

void ZQSystemShareUtil::closeShareControllerWithCurrentViewController(
    platform::ui::ViewController *) {}

platform::ui::ViewController *ZQSystemShareUtil::getTheTopViewController(
    platform::ui::ViewController *screen) {
  return screen;
}
