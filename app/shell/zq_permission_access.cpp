/*
 * Turns each permission kind into a check and an alert: a request is routed by kind, its handler
 * is wrapped so that a refusal shows the alert first, and the check asks the installed
 * ZQPermissionSystem or, for the local network, a stored flag. The last part answers for a desktop
 * by looking for device nodes, picture cameras and a microphone that opens. The system, the
 * presenter and the scanner's folder sit in process-wide slots under one mutex, held only while a
 * slot is read or replaced. Handlers run on the thread the check answered on; a refusal's alert
 * goes through the main queue.
 */
#include "app/shell/zq_permission_access.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/audio/pcm_device.h"
#include "platform/capture/capture.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// Guards the three slots below. It is not recursive, so code holding it must not call system(),
// permissionPresenter() or a setter.
std::mutex g_permissionSlotsLock;

// A local static is built on first use, so a setter called during start-up finds it ready. The
// reference may only be used with g_permissionSlotsLock held.
std::shared_ptr<ZQPermissionSystem> &permissionSystemSlot() {
  static std::shared_ptr<ZQPermissionSystem> system;
  return system;
}

std::shared_ptr<ZQPermissionAlertPresenter> &permissionPresenterSlot() {
  static std::shared_ptr<ZQPermissionAlertPresenter> presenter;
  return presenter;
}

// Hands out a shared copy, so the presenter stays alive through its caller's use even when another
// is installed meanwhile, and the lock is free again before presentAlert runs.
std::shared_ptr<ZQPermissionAlertPresenter> permissionPresenter() {
  std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
  return permissionPresenterSlot();
}

// Empty means that the scanner has no folder. Read and written under g_permissionSlotsLock.
std::string &pictureFramesFolder() {
  static std::string folder;
  return folder;
}

// A picture-file camera that is there: its folder is set and is a folder.
bool pictureFramesCameraPresent() {
  std::string folder;
  {
    // Copied out under the lock so that stat, which may wait on a disk, runs without it.
    std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
    folder = pictureFramesFolder();
  }
  if (folder.empty()) return false;
  struct stat info {};
  // Looked up anew at each request, so a folder created after it was set counts from then on. A
  // path that is missing or names a plain file gives false.
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string permissionText(const char *key) { return platform::Localizer::localizedString(key); }

// The kind's alert when asked for and refused, then the handler.
ZQPermissionAccess::Handler permissionAnswer(ZQPermissionAccess::Screen screen, bool showAlart,
                                             void (*alert)(ZQPermissionAccess::Screen),
                                             ZQPermissionAccess::Handler handler) {
  // The alert call returns only once the alert has been presented, so the handler can rely on it
  // being up. The screen is captured as a bare pointer, which does not keep it alive until the
  // answer comes.
  return [screen, showAlart, alert, handler = std::move(handler)](bool granted) {
    if (!granted && showAlart) alert(screen);
    // The handler may be empty; the alert above does not depend on it.
    if (handler) handler(granted);
  };
}

// Whether the sound layer opens a microphone: a sound server's source has
// no capture node of a card of its own to find (a container's, a headset
// the server alone reaches).
bool soundLayerMicrophoneOpens() {
  // Opening is only a probe, and the input is closed at once so that the device is not kept from
  // whoever records next. No input at all counts as no microphone.
  const std::unique_ptr<platform::audio::PcmInput> input = platform::audio::makePcmInput();
  if (!input || !input->open(8000, 1)) return false;
  input->close();
  return true;
}

// Whether `folder` holds an entry whose name starts with `prefix` and, when
// `suffix` is given, ends with it.
bool permissionFolderHolds(const std::string &folder, const char *prefix, const char *suffix) {
  DIR *dir = opendir(folder.c_str());
  // A folder that is missing or cannot be read holds nothing, which is an ordinary answer here and
  // not an error.
  if (!dir) return false;
  bool found = false;
  while (dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Searching backwards from position 0 can match only at the start of the name: "pcmC0D0c"
    // passes for "pcmC", "controlC0" does not.
    if (name.rfind(prefix, 0) != 0) continue;
    const size_t tail = suffix ? std::strlen(suffix) : 0;
    // The length test keeps the subtraction from wrapping round on a short name. For "pcmC0D0c"
    // and suffix "c" the comparison starts at 8 - 1 = 7 and matches; "pcmC0D0p" fails there.
    // Without a suffix the tail is 0, and an empty end matches whatever has the prefix.
    if (name.size() >= tail && name.compare(name.size() - tail, tail, suffix ? suffix : "") == 0) {
      found = true;
      break;
    }
  }
  // Found or not, the loop ends here, so the directory handle is released on both ways out.
  closedir(dir);
  return found;
}

}  // namespace

void ZQPermissionAccess::setSystem(std::shared_ptr<ZQPermissionSystem> system) {
  std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
  // The system replaced here may be destroyed while the lock is held, so its destructor must not
  // call back into ZQPermissionAccess.
  permissionSystemSlot() = std::move(system);
}

std::shared_ptr<ZQPermissionSystem> ZQPermissionAccess::system() {
  std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
  // The test and the creation share one hold of the lock, so two first callers get the same
  // desktop system. After setSystem(nullptr) the next call builds a new one.
  if (!permissionSystemSlot())
    permissionSystemSlot() = std::make_shared<ZQDesktopPermissionSystem>();
  return permissionSystemSlot();
}

void ZQPermissionAccess::setAlertPresenter(std::shared_ptr<ZQPermissionAlertPresenter> presenter) {
  std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
  permissionPresenterSlot() = std::move(presenter);
}

bool ZQPermissionAccess::isVersion14OrLater() {
  // atoi stops at the first character that is not a digit: "14.2" gives 14 and passes, "13.7"
  // gives 13 and does not. Text without a leading number gives 0, an earlier version. The version
  // is read at each call, so a change applies to the next request.
  return std::atoi(platform::DeviceIdentity::systemVersion().c_str()) >= 14;
}

// ------------------------------------------------------------- by kind

void ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessType type,
                                                               Screen presentedVC,
                                                               Handler handler) {
  requestAccessWithPermissionAccessType(type, presentedVC, true, std::move(handler));
}

void ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessType type,
                                                               Handler handler) {
  // The null screen is never used for an alert, because the false beside it turns the alert off.
  requestAccessWithPermissionAccessType(type, nullptr, false, std::move(handler));
}

void ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessType type,
                                                               Screen presentedVC, bool showAlart,
                                                               Handler handler) {
  // Each case returns, so the toast below is reached only by a value outside the enum, such as a
  // cast 6. Having no default label lets compilers warn when a new kind is added without a case.
  switch (type) {
    case ZQPermissionAccessTypeCamera:
      return requestAccessForMediaTypeVideoWithPresentedVC(presentedVC, showAlart,
                                                           std::move(handler));
    case ZQPermissionAccessTypeMicrophone:
      return requestAccessForMediaTypeAudioWithPresentedVC(presentedVC, showAlart,
                                                           std::move(handler));
    case ZQPermissionAccessTypePhotoReadWrite:
      return requestAccessForPickPhotoReadWriteWithPresentedVC(presentedVC, showAlart,
                                                               std::move(handler));
    case ZQPermissionAccessTypePhotoAddOnly:
      return requestAccessForPickPhotoAddOnlyWithPresentedVC(presentedVC, showAlart,
                                                             std::move(handler));
    case ZQPermissionAccessTypeLocation:
      return requestAccessForLocationWithPresentedVC(presentedVC, showAlart, std::move(handler));
    case ZQPermissionAccessTypeLocalNetwork:
      return requestAccessForLocalNetWorkWithPresentedVC(presentedVC, showAlart,
                                                         std::move(handler));
  }
  QMTKToast::showErrorWithText(permissionText("未知错误"));
}

void ZQPermissionAccess::requestAccessForMediaTypeVideoWithPresentedVC(Screen presentedVC,
                                                                       bool showAlart,
                                                                       Handler handler) {
  requestAccessWithMediaType(
      0, permissionAnswer(presentedVC, showAlart, presentOpenMediaTypeVideoAlertOnViewController,
                          std::move(handler)));
}

void ZQPermissionAccess::requestAccessForMediaTypeAudioWithPresentedVC(Screen presentedVC,
                                                                       bool showAlart,
                                                                       Handler handler) {
  requestAccessWithMediaType(
      1, permissionAnswer(presentedVC, showAlart, presentOpenMediaTypeAudioAlertOnViewController,
                          std::move(handler)));
}

void ZQPermissionAccess::requestAccessForPickPhotoReadWriteWithPresentedVC(Screen presentedVC,
                                                                           bool showAlart,
                                                                           Handler handler) {
  // Both photo requests share one alert; only the level differs.
  requestAccessForPickPhotoWithLevel(
      2, permissionAnswer(presentedVC, showAlart, presentPickPhotoAlertOnViewController,
                          std::move(handler)));
}

void ZQPermissionAccess::requestAccessForPickPhotoAddOnlyWithPresentedVC(Screen presentedVC,
                                                                         bool showAlart,
                                                                         Handler handler) {
  requestAccessForPickPhotoWithLevel(
      1, permissionAnswer(presentedVC, showAlart, presentPickPhotoAlertOnViewController,
                          std::move(handler)));
}

void ZQPermissionAccess::requestAccessForLocationWithPresentedVC(Screen presentedVC, bool showAlart,
                                                                 Handler handler) {
  requestAccessForLocationHandler(permissionAnswer(
      presentedVC, showAlart, presentLocationAlertOnViewController, std::move(handler)));
}

void ZQPermissionAccess::requestAccessForLocalNetWorkWithPresentedVC(Screen presentedVC,
                                                                     bool showAlart,
                                                                     Handler handler) {
  requestAccessForLocalNetWorkHandler(permissionAnswer(
      presentedVC, showAlart, presentLocalNetWorkAlertOnViewController, std::move(handler)));
}

// ------------------------------------------------------------- checks

void ZQPermissionAccess::requestAccessWithMediaType(int64_t mediaType, Handler handler) {
  // Turned away before the system is asked. The handler is dropped unrun, and with it the alert
  // that permissionAnswer wrapped into it.
  if (mediaType != 0 && mediaType != 1) {
    QMTKToast::showErrorWithText(permissionText("未知错误"));
    return;
  }
  // The wrapper gives the system a callable even when the handler is empty, and owns the handler,
  // since the answer may come after this function has returned.
  system()->requestCaptureAccess(mediaType == 0, [handler = std::move(handler)](bool granted) {
    if (handler) handler(granted);
  });
}

void ZQPermissionAccess::requestAccessForPickPhotoWithLevel(int64_t level, Handler handler) {
  // Read once and captured, so the question and the reading of its answer follow the same version
  // rule.
  const bool leveled = isVersion14OrLater();
  std::optional<ZQPhotoAccessLevel> asked;
  // Before version 14 the level stays unset whatever was asked for. From 14 on, level 1 becomes
  // AddOnly, and 2 or any other number ReadWrite.
  if (leveled) asked = level == 1 ? ZQPhotoAccessLevel::AddOnly : ZQPhotoAccessLevel::ReadWrite;
  system()->requestPhotoAuthorization(asked, [leveled, handler = std::move(handler)](int status) {
    // Limited access counts only where the levels exist.
    const bool granted = status == ZQPermissionSystem::kAuthorized ||
                         (leveled && status == ZQPermissionSystem::kLimited);
    if (handler) handler(granted);
  });
}

void ZQPermissionAccess::requestAccessForLocationHandler(Handler handler) {
  // Held for the whole check, so the status and the accuracy come from one system even if another
  // is installed in between.
  const std::shared_ptr<ZQPermissionSystem> sys = system();
  const int status = sys->locationAuthorizationStatus();
  bool granted = false;
  // Accuracy is read only after the status has passed and only from version 14. Status 4 with
  // reduced accuracy is thus refused on 14.2 and granted on 13.7. The same 4 means limited for
  // photos, so a status must be compared with its own kind's constants.
  if (status == ZQPermissionSystem::kAuthorized || status == ZQPermissionSystem::kWhenInUse)
    granted = !isVersion14OrLater() ||
              sys->locationAccuracyAuthorization() == ZQPermissionSystem::kFullAccuracy;
  if (handler) handler(granted);
}

void ZQPermissionAccess::requestAccessForLocalNetWorkHandler(Handler handler) {
  // Stands for versions before 14, where storage is not touched.
  bool granted = true;
  if (isVersion14OrLater()) {
    // The system asks once, at the first request after installation: that
    // one is answered NO, every later one YES.
    ZQAppStorage &store = ZQPublicUtil::storage();
    granted = store.readLocalNetworkAlertFlag();
    // Set before the handler runs, so a request repeated from inside the handler already finds the
    // flag. The first call reads false and answers NO, the second reads true and answers YES.
    if (!granted) store.writeLocalNetworkAlertFlag(true);
  }
  if (handler) handler(granted);
}

// ------------------------------------------------------------- alerts

void ZQPermissionAccess::presentRequestAccessAlertOnViewController(Screen screen,
                                                                   const std::string &title,
                                                                   const std::string &message) {
  const std::shared_ptr<ZQPermissionAlertPresenter> presenter = permissionPresenter();
  if (!presenter) {
    APP_LOG_INFO("no alert presenter for %@: %@", title, message);
    return;
  }
  // A caller on another thread blocks until the main queue has run this, so it must hold no lock
  // that work on the main queue needs.
  auto present = [presenter, screen, title, message] {
    // The system is looked up when the button is pressed, so the one installed at that moment
    // opens the settings.
    presenter->presentAlert(screen, title, message, [] { system()->openApplicationSettings(); });
  };
  // The caller waits until the alert is up.
  platform::mainQueue()->syncAndWait(present);
}

void ZQPermissionAccess::presentOpenMediaTypeVideoAlertOnViewController(Screen screen) {
  presentRequestAccessAlertOnViewController(screen, permissionText("系统提示"),
                                            permissionText("相机访问授权"));
}

void ZQPermissionAccess::presentOpenMediaTypeAudioAlertOnViewController(Screen screen) {
  presentRequestAccessAlertOnViewController(screen, permissionText("系统提示"),
                                            permissionText("麦克风访问授权"));
}

void ZQPermissionAccess::presentPickPhotoAlertOnViewController(Screen screen) {
  presentRequestAccessAlertOnViewController(screen, permissionText("系统提示"),
                                            permissionText("照片访问授权"));
}

void ZQPermissionAccess::presentLocationAlertOnViewController(Screen screen) {
  // From version 14 a refusal can mean no authorisation or only reduced accuracy, so this text
  // asks for both. Before that only a missing authorisation refuses, which the second alert
  // covers.
  if (isVersion14OrLater()) {
    presentRequestAccessAlertOnViewController(
        screen, permissionText("精确位置权限未开启"),
        permissionText(
            "允许App访问位置信息并手动开启精确位置权限，以获取并填充当前连接的WiFi名称"));
    return;
  }
  presentRequestAccessAlertOnViewController(screen, permissionText("定位权限未开启"),
                                            permissionText("开启以自动获取并填充当前连接wifi名称"));
}

void ZQPermissionAccess::presentLocalNetWorkAlertOnViewController(Screen screen) {
  presentRequestAccessAlertOnViewController(screen, permissionText("权限设置"),
                                            permissionText("14系统提示开启网络权限"));
}

// ------------------------------------------------------------- desktop

ZQDesktopPermissionSystem::ZQDesktopPermissionSystem(std::string deviceRoot)
    : deviceRoot_(std::move(deviceRoot)) {}

void ZQDesktopPermissionSystem::usePictureFramesFolder(const std::string &folder) {
  std::lock_guard<std::mutex> hold(g_permissionSlotsLock);
  // Shared by all desktop systems, whatever their device root, and used from the next camera
  // request on.
  pictureFramesFolder() = folder;
}

void ZQDesktopPermissionSystem::requestCaptureAccess(bool video,
                                                     std::function<void(bool granted)> answer) {
  // With an empty root this is "/dev"; with "/tmp/m" it is "/tmp/m/dev". Only the node search
  // follows the root; the two picture-camera tests below look at process-wide settings. The first
  // hit ends the search.
  const std::string dev = deviceRoot_ + "/dev";
  // A camera is a video4linux node, or a picture-file camera: the face
  // camera's, or the folder the QR scanner shows; a microphone a sound
  // card's capture node ("pcmC0D0c").
  const bool present = video ? permissionFolderHolds(dev, "video", nullptr) ||
                                   !platform::capture::CaptureDevice::devices().empty() ||
                                   pictureFramesCameraPresent()
                             : microphonePresent();
  // Answered on the caller's thread before this returns.
  if (answer) answer(present);
}

// A sound card's capture node ("pcmC0D0c"), or on the machine's own root a
// microphone the sound layer opens.
bool ZQDesktopPermissionSystem::microphonePresent() const {
  // Tried first, because a node found here settles the question without opening the sound device.
  if (permissionFolderHolds(deviceRoot_ + "/dev/snd", "pcmC", "c")) return true;
  // A root of its own describes another machine's tree, so this machine's sound layer must not
  // answer for it.
  return deviceRoot_.empty() && soundLayerMicrophoneOpens();
}

void ZQDesktopPermissionSystem::requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                                          std::function<void(int status)> answer) {
  // The level makes no difference: both kinds of access are granted at once.
  if (answer) answer(kAuthorized);
}

// Decided once the machine is known: a microphone present.
int ZQDesktopPermissionSystem::recordPermission() {
  // Looks at the devices afresh at each call, so a microphone plugged in later changes the answer;
  // undetermined is never returned.
  return microphonePresent() ? kRecordGranted : kRecordDenied;
}

void ZQDesktopPermissionSystem::openApplicationSettings() {
  // A desktop gives an app no page of permissions: what it may use is what
  // the machine has and the user may open, so the button says what to do,
  // in an alert that stays until it is read (the text is too long for a
  // toast's moment).
  APP_LOG_INFO("the desktop has no settings page for the app");
  const std::string text = platform::Localizer::localizedString(kNoSettingsPageText);
  if (const std::shared_ptr<ZQPermissionAlertPresenter> presenter = permissionPresenter()) {
    // Called directly, with no move to the main queue, so the caller must already be on it, as an
    // alert's button is. The null function leaves out the settings button, which would only lead
    // back to this same alert.
    presenter->presentAlert(nullptr, permissionText("系统提示"), text, nullptr);
    return;
  }
  QMTKToast::showWithText(text);
}
