#pragma once
// Two start-up helpers that the kit's prompts and base screens consult and
// the shell drives: the LAN search for new devices after a launch or a
// return, and the app-version check. Their screens come later and install
// their own (`install`); until then `sharedInstance()` is a plain one that
// only holds the flags and blocks, and `installed()` says that none is there.

#include <cstddef>
#include <functional>
#include <memory>

class ZQLaunchSearchUtils {
 public:
  virtual ~ZQLaunchSearchUtils() = default;
  // The installed search, else the plain one.
  static ZQLaunchSearchUtils *sharedInstance();
  // The installed search, or null.
  static std::shared_ptr<ZQLaunchSearchUtils> installed();
  // Null puts the plain one back.
  static void install(std::shared_ptr<ZQLaunchSearchUtils> search);

  // True while the search's new-device screen is up: base screens then
  // dismiss nothing they presented.
  bool isFindNewDeviceVC() const { return isFindNewDeviceVC_; }
  void setIsFindNewDeviceVC(bool up) { isFindNewDeviceVC_ = up; }
  // True while its new-device prompt (tag 1005), or the screen opened from
  // it, is up.
  virtual bool isAlertViewShowed() const { return isAlertViewShowed_; }
  void setIsAlertViewShowed(bool up) { isAlertViewShowed_ = up; }
  // Run, if set, once the new-device prompt has left the window.
  std::function<void()> closeAlertAndNewVCBlock;

  // The search itself; the plain one searches nothing.
  virtual bool isOnLaunchSearch() const { return false; }
  virtual void setIsOnLaunchSearch(bool) {}
  // Marks the new-device prompt's "don't remind me" box; the plain one has
  // no prompt.
  virtual void setAlertKnownButtonSelected(bool selected) { (void)selected; }
  virtual void isNeedShowAlertViewWithBlock(std::function<void(bool need)> block) {
    if (block) block(false);
  }
  // `loadDiscovery`: LAN discovery first. `done` may run on any thread.
  virtual void findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(bool loadDiscovery,
                                                                      std::function<void()> done) {
    (void)loadDiscovery;
    if (done) done();
  }
  virtual void showAlertView() {}
  // The live screen asks once per run whether the new-device prompt is
  // wanted and keeps the answer here until the prompt has shown.
  bool needShowLaunchSearchAlertView() const { return needShowLaunchSearchAlertView_; }
  void setNeedShowLaunchSearchAlertView(bool need) { needShowLaunchSearchAlertView_ = need; }
  // A LAN search for the launch prompt; `done` may run on any thread.
  virtual void discoveryDevice(std::function<void()> done) {
    if (done) done();
  }
  // How many devices the last launch search found (its `deviceList`).
  virtual std::size_t deviceListCount() const { return 0; }

  // Clears the plain one's flags and block, and the installed search (tests).
  static void reset();

 private:
  bool isFindNewDeviceVC_ = false;
  bool isAlertViewShowed_ = false;
  bool needShowLaunchSearchAlertView_ = false;
};

class ZQVersionCheckUtil {
 public:
  virtual ~ZQVersionCheckUtil() = default;
  // The installed check (the launch installs the one it made, whose
  // creation ran one check), else the plain one, which knows of no version.
  static ZQVersionCheckUtil *sharedInstance();
  static std::shared_ptr<ZQVersionCheckUtil> installed();
  static void install(std::shared_ptr<ZQVersionCheckUtil> check);

  bool isShowing = false;  // the app-version alert is on screen
  // Run, if set, when a button of the app-version alert is tapped.
  std::function<void()> closeVersionCheckBlock;
  virtual bool hasNewVersion() const { return false; }
  virtual bool hasMustUpgradeVersion() const { return false; }
  // The live screen is to raise the update alert on its next load.
  bool liveAlertUpgrade = false;
  // A version record was fetched in this run.
  bool getVersionSuccess = false;
  // Evaluates the stored record for a forced upgrade.
  virtual void checkMustUpgradeVersion() {}
  // Shows the update alert.
  virtual void alertNewVersionDetail() {}

  // Ends the app: the window goes away, then the process with status 0. The
  // app installs how; until then (and in tests that install none) it is
  // only logged.
  void exitApplication();
  static void setExitApplication(std::function<void()> exit);

  // Clears the plain one's state and the installed check; the installed
  // exit stays (tests).
  static void reset();
};
