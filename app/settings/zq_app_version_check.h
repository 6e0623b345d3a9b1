#pragma once
// The app-version check: compares the app's version with the newest one the
// maker publishes ("iOS/update.json"), keeps whether a newer or a forced
// version exists, and drives the update alert and the quit alert that a
// forced upgrade leads to. Headless: the alerts are described here and put
// on screen by the presenter the screens install; everything runs on the
// main queue except the launch search after "下次更新".

#include <functional>
#include <memory>
#include <string>

#include "app/foundation/zq_config_records.h"
#include "app/kit/zq_launch_checks.h"

class ZQAppStorage;

// One alert as the checker asks for it: cancel button at index 0, the other
// (when not empty) at index 1.
struct ZQVersionAlert {
  enum class Kind { Update, Exit };
  Kind kind = Kind::Update;
  std::string title;
  std::string message;
  std::string cancelTitle;
  std::string otherTitle;
};

struct ZQVersionCheckServices {
  // The store with the version record; null: the shared one.
  ZQAppStorage *storage = nullptr;
  // QMTKNetworkUtil::currentNetworkStatus (0: no network).
  std::function<int()> networkStatus;
  // The version request; `failed` gets the request's error code.
  std::function<void(std::function<void(int code)> failed,
                     std::function<void(std::shared_ptr<ZQVersionUpgradeBean>)> succeeded)>
      fetch;
  // The interface language (the first preferred language).
  std::function<std::string()> language;
  std::function<std::string()> currentVersion;
  std::function<std::string()> displayName;
  // Posts a notification by name.
  std::function<void(const std::string &name)> post;
  // Puts an alert on screen; `clicked` gets the tapped button's index.
  std::function<void(const ZQVersionAlert &alert, std::function<void(int index)> clicked)> present;
  // Holds `show` back while the launch advertisement is up (true: held).
  std::function<bool(std::function<void()> show)> deferBehindAdvertisement;
  // Where the launch search runs, and how its report comes back.
  std::function<void(std::function<void()>)> background;
  std::function<void(std::function<void()>)> main;
  // Opens the store page (zqOpenURL).
  std::function<bool(const std::string &url)> openURL;
};

class ZQAppVersionCheck : public ZQVersionCheckUtil {
 public:
  static constexpr const char *kGetVersionInfoSuccess = "GetVersionInfoSuccess";
  static constexpr const char *kLoadLaunchAlertView = "LOADLAUNCHALERTVIEW";

  // Missing services take the app's own; creation runs checkVersion.
  explicit ZQAppVersionCheck(ZQVersionCheckServices services = {});

  // YES when `newVersion` is newer on the positions both texts have.
  static bool compareCurrentVersion(const std::string &current, const std::string &newVersion);
  // Only http and https addresses leave the app as store pages.
  static bool isOpenableStoreURL(const std::string &url);

  void checkVersion();
  void getUpgradeInfoWithBaseVC(bool forLive);
  void checkOfficialVersionWithNewVersion(const ZQVersionUpgradeBean *record);
  void checkMustUpgradeVersion() override;
  void checkUpgradeInfo();
  void alertNewVersionDetail() override;
  // Shows `alert` now, or once the launch advertisement has closed.
  void showAlertView(const ZQVersionAlert &alert);
  void alertViewClickedButtonAtIndex(ZQVersionAlert::Kind kind, int index);

  bool hasNewVersion() const override { return hasNewVersion_; }
  bool hasMustUpgradeVersion() const override { return hasMustUpgradeVersion_; }
  bool checkEndFlag() const { return checkEndFlag_; }
  const std::string &currentVersion() const { return currentVersion_; }
  const std::string &trackViewURL() const { return trackViewURL_; }
  const std::string &releaseNotes() const { return releaseNotes_; }
  // The alerts last built.
  const ZQVersionAlert &alertView() const { return alertView_; }
  const ZQVersionAlert &exitAppAlertView() const { return exitAppAlertView_; }

 private:
  ZQAppStorage &storage() const;
  void openStorePage();
  ZQVersionCheckServices services_;
  std::string currentVersion_, trackViewURL_, releaseNotes_;
  bool checkEndFlag_ = false;
  bool hasNewVersion_ = false;
  bool hasMustUpgradeVersion_ = false;
  ZQVersionAlert alertView_;
  ZQVersionAlert exitAppAlertView_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
