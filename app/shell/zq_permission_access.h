#pragma once
// The one place where the app asks for a privacy permission: camera,
// microphone, photo library (read and write, or add only), location and
// local network. Each request answers YES or NO to its handler and, when
// asked to, shows an alert on refusal offering the app's page in the system
// settings. What the system answers comes through ZQPermissionSystem (the
// desktop's, or a test's script); the alert through ZQPermissionAlertPresenter,
// which the screens install.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class ViewController;
}

enum ZQPermissionAccessType : int64_t {
  ZQPermissionAccessTypeCamera = 0,
  ZQPermissionAccessTypeMicrophone = 1,
  ZQPermissionAccessTypePhotoReadWrite = 2,
  ZQPermissionAccessTypePhotoAddOnly = 3,
  // Location with full accuracy: checked, never requested.
  ZQPermissionAccessTypeLocation = 4,
  ZQPermissionAccessTypeLocalNetwork = 5,
};

// The photo-library access levels of version 14 and later.
enum class ZQPhotoAccessLevel { AddOnly = 1, ReadWrite = 2 };

// What the system says about the permissions. The capture and photo
// requests may answer on any thread; the two location reads answer at once.
class ZQPermissionSystem {
 public:
  static constexpr int kAuthorized = 3;  // photo library; location: always
  static constexpr int kLimited = 4;     // photo library
  static constexpr int kWhenInUse = 4;   // location
  static constexpr int kFullAccuracy = 0;
  static constexpr int kReducedAccuracy = 1;

  virtual ~ZQPermissionSystem() = default;
  // The capture-device access request; `video` false asks for audio.
  virtual void requestCaptureAccess(bool video, std::function<void(bool granted)> answer) = 0;
  // The photo-library authorisation request, for `level` on version 14 and
  // later, the plain one (no level) before; `answer` gets the status.
  virtual void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel> level,
                                         std::function<void(int status)> answer) = 0;
  virtual int locationAuthorizationStatus() = 0;
  // The accuracy a new location manager reports.
  virtual int locationAccuracyAuthorization() = 0;
  // Opens the app's page in the system settings.
  virtual void openApplicationSettings() = 0;
  // The microphone's record permission as the audio configuration keeps it,
  // read without asking.
  static constexpr int kRecordUndetermined = 0, kRecordDenied = 1, kRecordGranted = 2;
  virtual int recordPermission() { return kRecordUndetermined; }
};

// Shows a permission alert: the title, the message and the buttons "确定"
// (closes it) and, when `openSettings` is given, "系统设置" (runs it), over
// `screen` or, when that is null, over the window's root screen. Called on
// the main queue.
class ZQPermissionAlertPresenter {
 public:
  virtual ~ZQPermissionAlertPresenter() = default;
  virtual void presentAlert(platform::ui::ViewController *screen, const std::string &title,
                            const std::string &message, std::function<void()> openSettings) = 0;
};

class ZQPermissionAccess {
 public:
  using Handler = std::function<void(bool granted)>;
  using Screen = platform::ui::ViewController *;

  // The alert buttons' localisation keys, in their order.
  static constexpr const char *kOkTitle = "确定";
  static constexpr const char *kSettingsTitle = "系统设置";

  // The system and the presenter in use; null puts back the desktop's
  // system, or no presenter (a refusal then shows nothing, logged).
  static void setSystem(std::shared_ptr<ZQPermissionSystem> system);
  static std::shared_ptr<ZQPermissionSystem> system();
  static void setAlertPresenter(std::shared_ptr<ZQPermissionAlertPresenter> presenter);

  // With the alert on refusal.
  static void requestAccessWithPermissionAccessType(ZQPermissionAccessType type, Screen presentedVC,
                                                    Handler handler);
  // Without screen and alert.
  static void requestAccessWithPermissionAccessType(ZQPermissionAccessType type, Handler handler);
  // By kind; any other kind shows the toast "未知错误" and calls no handler.
  static void requestAccessWithPermissionAccessType(ZQPermissionAccessType type, Screen presentedVC,
                                                    bool showAlart, Handler handler);

  // Per kind: the check, the kind's alert on refusal when `showAlart`, then
  // the handler (when given) on the thread the check answered on.
  static void requestAccessForMediaTypeVideoWithPresentedVC(Screen presentedVC, bool showAlart,
                                                            Handler handler);
  static void requestAccessForMediaTypeAudioWithPresentedVC(Screen presentedVC, bool showAlart,
                                                            Handler handler);
  static void requestAccessForPickPhotoReadWriteWithPresentedVC(Screen presentedVC, bool showAlart,
                                                                Handler handler);
  static void requestAccessForPickPhotoAddOnlyWithPresentedVC(Screen presentedVC, bool showAlart,
                                                              Handler handler);
  static void requestAccessForLocationWithPresentedVC(Screen presentedVC, bool showAlart,
                                                      Handler handler);
  static void requestAccessForLocalNetWorkWithPresentedVC(Screen presentedVC, bool showAlart,
                                                          Handler handler);

  // The checks. Media type 0 video, 1 audio, any other the "未知错误" toast
  // and no handler; photo level 1 add only, any other read and write.
  static void requestAccessWithMediaType(int64_t mediaType, Handler handler);
  static void requestAccessForPickPhotoWithLevel(int64_t level, Handler handler);
  static void requestAccessForLocationHandler(Handler handler);
  static void requestAccessForLocalNetWorkHandler(Handler handler);

  // The alerts. Called off the main queue, the presentation is handed to it
  // and the caller waits until it is done.
  static void presentRequestAccessAlertOnViewController(Screen screen, const std::string &title,
                                                        const std::string &message);
  static void presentOpenMediaTypeVideoAlertOnViewController(Screen screen);
  static void presentOpenMediaTypeAudioAlertOnViewController(Screen screen);
  static void presentPickPhotoAlertOnViewController(Screen screen);
  static void presentLocationAlertOnViewController(Screen screen);
  static void presentLocalNetWorkAlertOnViewController(Screen screen);

  // Version 14 and later of the system (DeviceIdentity's system version).
  static bool isVersion14OrLater();
};

// The desktop's answers: camera and microphone granted when the machine has
// a video4linux device or a sound card with a capture device (a camera may
// also be a picture-file one: the face camera's pictures, or the QR
// scanner's folder of frames), the photo library (a folder of the desktop)
// authorised, location not determined (the desktop has none), and no
// settings page to open (logged).
class ZQDesktopPermissionSystem : public ZQPermissionSystem {
 public:
  // `deviceRoot` is where "/dev" is looked for ("" the machine's own).
  explicit ZQDesktopPermissionSystem(std::string deviceRoot = "");
  // The folder of pictures the QR scanner shows as its camera (the
  // program's --scan-frames), for the whole process; "" none.
  static void usePictureFramesFolder(const std::string &folder);
  void requestCaptureAccess(bool video, std::function<void(bool granted)> answer) override;
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel> level,
                                 std::function<void(int status)> answer) override;
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return kReducedAccuracy; }
  // The alert's "系统设置": an alert of what to do on the machine instead
  // (a toast when no presenter is installed).
  void openApplicationSettings() override;
  int recordPermission() override;
  static constexpr const char *kNoSettingsPageText =
      "电脑系统没有本应用的权限设置页：请确认摄像头或麦克风已连接，并且当前用户有权使用它们"
      "（例如已加入 video 或 audio 用户组），然后重试。";

 private:
  bool microphonePresent() const;
  std::string deviceRoot_;
};
