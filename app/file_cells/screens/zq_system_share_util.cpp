/*
 * Converts a list of shareable items, shows the conversion's warnings as toasts and puts the
 * result in a share sheet over the caller's screen. Control runs from
 * sharePictureAndVideoWithFileList through separateFileWithFileList, which hands
 * zqSeparateFileList the app's lookups as callbacks from conversionRules, then through sheetItems
 * to the sheet, which reports back to shareCompleted. The state kept here is one replaceable
 * presenter, guarded by a mutex; when set, it receives the converted items in the sheet's place.
 */
#include "app/file_cells/screens/zq_system_share_util.h"

#include <QImage>
#include <fstream>
#include <mutex>
#include <sstream>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_photo_album.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/share_sheet.h"
#include "platform/ui/view_controller.h"

namespace {

std::mutex &shareUtilMutex() {
  static std::mutex m;
  return m;
}

// Handed out by reference, so callers hold shareUtilMutex() for as long as they read or assign it.
ZQSystemShareUtil::Presenter &shareUtilPresenter() {
  static ZQSystemShareUtil::Presenter presenter;
  return presenter;
}

void shareUtilToast(const std::string &key) {
  QMTKToast::showWithText(localizedText(key.c_str()).toStdString());
}

// Returns the file's own bytes, not the decoded pixels, so the picture keeps its original format.
// A file that is missing, empty or not decodable gives nullopt.
std::optional<std::vector<uint8_t>> shareUtilReadPicture(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  // Only what decodes as a picture is one.
  QImage image;
  if (data.empty() || !image.loadFromData(reinterpret_cast<const uchar *>(data.data()),
                                          static_cast<int>(data.size())))
    return std::nullopt;
  return std::vector<uint8_t>(data.begin(), data.end());
}

}  // namespace

void ZQSystemShareUtil::setPresenter(Presenter presenter) {
  std::lock_guard<std::mutex> g(shareUtilMutex());
  shareUtilPresenter() = std::move(presenter);
}

ZQShareConversionRules ZQSystemShareUtil::conversionRules() {
  ZQShareConversionRules r;
  r.isVideoCompatible = [](const std::string &path) {
    return ZQPhotoAlbum::isVideoCompatible(path);
  };
  r.readPicture = shareUtilReadPicture;
  r.dateString = [](int64_t ts) { return ZQPublicUtil::getGregorianDateStringWithTimeStamp(ts); };
  r.alarmTypeText = [](const ZQAlarmEventBean &event) {
    const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(event.deviceId);
    // A device that is not found counts as type 0, so the lookup goes on without touching an empty
    // result.
    const int32_t dvrType = device ? device->DVRType() : 0;
    // The text takes two steps: device type, sdkType and the cloud flag choose the event type,
    // then subType is looked up within that type.
    const long type = app::ZQCodeManager::getAlarmEventTypeWithDeviceType(dvrType, event.sdkType,
                                                                          event.isCloudAlarm);
    return app::ZQCodeManager::alarmEventTypeStringByCode(event.subType, type);
  };
  r.localized = [](const std::string &key) { return localizedText(key.c_str()).toStdString(); };
  return r;
}

std::vector<ZQShareOutput> ZQSystemShareUtil::separateFileWithFileList(
    const std::vector<ZQShareItem> &list) {
  ZQShareConversion converted = zqSeparateFileList(list, conversionRules());
  for (const std::string &toast : converted.toasts) shareUtilToast(toast);
  // A member of a local is not moved implicitly on return; without std::move the vector would be
  // copied, picture bytes included.
  return std::move(converted.items);
}

bool ZQSystemShareUtil::checkSupportVideoWithVideoItem(const ZQFileBean &file) {
  return zqShareSupportsVideo(file, conversionRules());
}

std::vector<platform::ui::ShareSheetItem> ZQSystemShareUtil::sheetItems(
    const std::vector<ZQShareOutput> &items) {
  std::vector<platform::ui::ShareSheetItem> out;
  for (const ZQShareOutput &item : items) {
    platform::ui::ShareSheetItem s;
    switch (item.kind) {
      case ZQShareOutput::kText:
        s.kind = platform::ui::ShareSheetItem::kText;
        s.text = item.text;
        break;
      case ZQShareOutput::kFileURL:
        s.kind = platform::ui::ShareSheetItem::kFile;
        // For a file URL the conversion's text field carries the path.
        s.path = item.text;
        break;
      case ZQShareOutput::kPicture:
        s.kind = platform::ui::ShareSheetItem::kPicture;
        s.data.assign(item.picture.begin(), item.picture.end());
        // The MIME type is worked out from the picture's bytes, not from its name.
        s.mimeType = zqPictureMimeType(item.picture);
        s.name = item.name;
        break;
    }
    out.push_back(std::move(s));
  }
  return out;
}

void ZQSystemShareUtil::shareCompleted(const std::string &activity, bool completed,
                                       const std::string &error) {
  APP_LOG_INFO("systemShare ActivityType:%s  Completed:%d  Error:%s", activity.c_str(),
               completed ? 1 : 0, error.c_str());
  const std::string toast = zqShareCompletionToast(zqShareActivityType(activity), completed);
  // An empty string means this activity and outcome have no message.
  if (!toast.empty()) shareUtilToast(toast);
}

void ZQSystemShareUtil::sharePictureAndVideoWithFileList(
    const std::vector<ZQShareItem> &fileList, platform::ui::ViewController *currentViewController,
    QWidget *sourceView) {
  std::vector<ZQShareOutput> items = separateFileWithFileList(fileList);
  if (items.empty()) {
    APP_LOG_INFO("share content is nil");
    return;
  }
  // This only warns; sharing goes on without a network.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) shareUtilToast("网络不可用，请检查网络设置");
  Presenter presenter;
  {
    std::lock_guard<std::mutex> g(shareUtilMutex());
    // Copied under the lock and called after its release: the mutex is not recursive, so a
    // presenter that called setPresenter while it was held would deadlock.
    presenter = shareUtilPresenter();
  }
  if (presenter) return presenter(items, currentViewController, sourceView);
  // Checked after the presenter, which therefore also receives a null screen. Only the sheet needs
  // one to be presented from.
  if (!currentViewController) return;
  // The desktop's sheet is a panel over the window, so the anchor view has
  // no part in it.
  auto present = [items = std::move(items), currentViewController] {
    // Read at each presentation, so the sheet gets the account settings as they are at that
    // moment.
    std::optional<platform::SmtpAccount> account =
        platform::SmtpAccount::read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store());
    auto *sheet = new platform::ui::ShareSheet(sheetItems(items), std::move(account));
    sheet->setCompletion(&ZQSystemShareUtil::shareCompleted);
    currentViewController->presentViewController(sheet, true);
  };
  // At once on the main thread; from elsewhere the caller waits for it.
  platform::mainQueue()->syncAndWait(present);
}

void ZQSystemShareUtil::closeShareControllerWithCurrentViewController(
    platform::ui::ViewController *screen) {
  platform::ui::ViewController *top = getTheTopViewController(screen);
  // With nothing presented, top is the screen itself, and dismissing it would be aimed at the
  // caller's own screen. If A presents B and B presents C, a call with A goes to C.
  if (top && top != screen) top->dismissViewControllerAnimated(true);
}

platform::ui::ViewController *ZQSystemShareUtil::getTheTopViewController(
    platform::ui::ViewController *screen) {
  // Follows the presented chain to its end; a null screen gives null.
  platform::ui::ViewController *top = screen;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}
