/*
 * Compares the running version with the published record, keeps that record in storage, and turns
 * the outcome into an update alert and, when a forced upgrade is declined, a quit alert.
 * Construction fills in missing services and reads the running version; a fetch then stores the
 * record, raises the flags and posts a notification. Alert texts are read back from storage, not
 * from the reply, so a record must be stored before an alert can carry its notes or store address.
 * Taps return by index to one handler, which opens the store, starts the launch search or quits.
 */
#include "app/settings/zq_app_version_check.h"

#include <cctype>
#include <utility>
#include <vector>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_url_opener.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/application.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

// Each dotted component's leading decimal digits; none counts as 0.
std::vector<long long> zqVersionComponents(const std::string &text) {
  // "2.20b" gives {2, 20} and "2..1" gives {2, 0, 1}. An empty text gives no components at all, so
  // a comparison with it finds no common position and never reports a newer version.
  std::vector<long long> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? dot : dot - start);
    long long value = 0;
    for (char c : part) {
      if (!std::isdigit(static_cast<unsigned char>(c))) break;
      // Further digits are dropped once the value reaches 10^12, which keeps it below 10^13 and so
      // clear of overflow however long the text is.
      if (value < 1000000000000LL) value = value * 10 + (c - '0');
    }
    out.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out;
}

std::string zqVersionText(const char *key) { return platform::Localizer::localizedString(key); }

// Fills only the services left empty, so a test can replace one and keep the rest. `present` and
// `deferBehindAdvertisement` get no default and are tested for null where they are called.
ZQVersionCheckServices zqWithDefaultVersionServices(ZQVersionCheckServices s) {
  if (!s.networkStatus) s.networkStatus = [] { return QMTKNetworkUtil::currentNetworkStatus(); };
  if (!s.fetch)
    s.fetch = [](std::function<void(int)> failed,
                 std::function<void(std::shared_ptr<ZQVersionUpgradeBean>)> succeeded) {
      zqcloud::ZQHttpApi::getUpgradeInfoWithErrorHandler(
          [failed](const QMTKHttpResponse &r) {
            if (failed) failed(r.apiErrorCode);
          },
          [failed, succeeded](const QMTKHttpResponse &r) {
            auto records = zqReplyRecords<ZQVersionUpgradeBean>(r);
            // A reply that arrives but holds no record counts as a failure, so `succeeded` can
            // rely on a record taken from the list.
            if (records.empty()) {
              if (failed) failed(r.apiErrorCode);
            } else if (succeeded) {
              succeeded(records.front());
            }
          });
    };
  if (!s.language)
    s.language = [storage = s.storage] {
      return (storage ? *storage : ZQPublicUtil::storage()).currentLanguage();
    };
  if (!s.currentVersion)
    s.currentVersion = [] { return platform::Application::shortVersionString(); };
  if (!s.displayName) s.displayName = [] { return platform::Application::displayName(); };
  if (!s.post)
    s.post = [](const std::string &name) {
      platform::NotificationCenter::defaultCenter().post(name);
    };
  if (!s.background)
    s.background = [](std::function<void()> task) {
      platform::DispatchQueue::global()->async(std::move(task));
    };
  if (!s.main)
    s.main = [](std::function<void()> task) { platform::mainQueue()->async(std::move(task)); };
  if (!s.openURL) s.openURL = [](const std::string &url) { return zqOpenURL(url); };
  return s;
}

}  // namespace

ZQAppVersionCheck::ZQAppVersionCheck(ZQVersionCheckServices services)
    : services_(zqWithDefaultVersionServices(std::move(services))) {
  // Needs services_ already filled, because it calls currentVersion to read the running version.
  checkVersion();
}

// The shared store is looked up at each call and not kept, so a store installed later through
// ZQPublicUtil is the one used.
ZQAppStorage &ZQAppVersionCheck::storage() const {
  return services_.storage ? *services_.storage : ZQPublicUtil::storage();
}

bool ZQAppVersionCheck::compareCurrentVersion(const std::string &current,
                                              const std::string &newVersion) {
  const std::vector<long long> a = zqVersionComponents(current);
  const std::vector<long long> b = zqVersionComponents(newVersion);
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    // The first differing position decides: for 2.20 and 2.22 the 2s match and 22 > 20 gives true,
    // while 3.0 against 2.9 stops at the first position with false. When all common positions
    // match, as with 2.27 and 2.27.1, the answer is false.
    if (a[i] != b[i]) return b[i] > a[i];
  }
  return false;
}

bool ZQAppVersionCheck::isOpenableStoreURL(const std::string &url) {
  std::string scheme;
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  for (char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 &&
         url.size() > colon + 3;
}

void ZQAppVersionCheck::checkVersion() {
  checkEndFlag_ = false;
  isShowing = false;
  hasNewVersion_ = false;
  hasMustUpgradeVersion_ = false;
  currentVersion_ = services_.currentVersion();
}

void ZQAppVersionCheck::getUpgradeInfoWithBaseVC(bool forLive) {
  if (services_.networkStatus() == 0) return;
  // A live request goes out only after an ordinary one has found a newer version, since that is
  // what raises checkEndFlag_.
  if (forLive && !checkEndFlag_) return;
  // A reply that comes after the checker has gone finds nobody to tell.
  std::weak_ptr<bool> alive = alive_;
  services_.fetch(
      [this, alive](int code) {
        if (alive.expired()) return;
        APP_LOG_INFO("Failed to get %@ version information:%d", services_.displayName(), code);
        getVersionSuccess = false;
      },
      [this, alive, forLive](std::shared_ptr<ZQVersionUpgradeBean> record) {
        if (alive.expired()) return;
        APP_LOG_INFO("Get %@ version information succeeded", services_.displayName());
        getVersionSuccess = true;
        // Stored before the flags and the notification, so a listener that builds the alert from
        // storage finds this record. A live reply only stores it and sets liveAlertUpgrade; the
        // version flags are not worked out again.
        storage().writeVersionUpgradeInfo(record.get());
        if (forLive) {
          liveAlertUpgrade = true;
        } else {
          checkOfficialVersionWithNewVersion(record.get());
          services_.post(kGetVersionInfoSuccess);
        }
      });
}

void ZQAppVersionCheck::checkOfficialVersionWithNewVersion(const ZQVersionUpgradeBean *record) {
  if (!record) {
    hasNewVersion_ = false;
    return;
  }
  hasNewVersion_ = compareCurrentVersion(currentVersion_, record->versionName);
  if (!hasNewVersion_) return;
  // With 2.20 running, a newest version of 2.22 and a must version of 2.21 raise both flags; with
  // 2.22 running and 2.23 published, the same must version leaves the upgrade optional.
  if (compareCurrentVersion(currentVersion_, record->mustUpgradeVersion))
    hasMustUpgradeVersion_ = true;
  checkEndFlag_ = true;
}

// Works from the record of an earlier fetch, so a forced upgrade is known without a network. It
// only raises flags: with no record, or a must version that is not newer, they stay as they were.
void ZQAppVersionCheck::checkMustUpgradeVersion() {
  const auto record = storage().readVersionUpgradeInfo();
  if (record && compareCurrentVersion(currentVersion_, record->mustUpgradeVersion)) {
    hasMustUpgradeVersion_ = true;
    hasNewVersion_ = true;
  }
}

void ZQAppVersionCheck::checkUpgradeInfo() {
  const auto record = storage().readVersionUpgradeInfo();
  if (!record) return;
  trackViewURL_ = record->trackViewUrl;
  // A substring match, so "zh-Hans-CN" gets the Chinese notes; every other language, "zh-Hant"
  // included, gets the English ones.
  const bool chinese = services_.language().find("zh-Hans") != std::string::npos;
  releaseNotes_ = chinese ? record->contentZh : record->contentEn;
}

void ZQAppVersionCheck::alertNewVersionDetail() {
  // Must come first, since the message below is built from releaseNotes_.
  checkUpgradeInfo();
  ZQVersionAlert alert;
  alert.kind = ZQVersionAlert::Kind::Update;
  alert.title = zqVersionText("版本更新");
  alert.message =
      hasMustUpgradeVersion_
          ? zqVersionText("对不起，您目前的版本过低，请升级到最新版本。") + "\n" + releaseNotes_
          : releaseNotes_;
  alert.cancelTitle = zqVersionText("下次更新");
  alert.otherTitle = zqVersionText("访问Store");
  // Kept so that a forced upgrade can put the same alert up again after the store was opened.
  alertView_ = alert;
  showAlertView(alert);
}

void ZQAppVersionCheck::showAlertView(const ZQVersionAlert &alert) {
  // Holds its own copy of the alert because it may run later, once the advertisement is gone.
  // isShowing is raised inside it, so an alert still held back does not count as showing.
  auto show = [this, alert] {
    isShowing = true;
    if (services_.present)
      services_.present(alert, [this, kind = alert.kind](int index) {
        alertViewClickedButtonAtIndex(kind, index);
      });
  };
  if (services_.deferBehindAdvertisement && services_.deferBehindAdvertisement(show)) return;
  show();
}

void ZQAppVersionCheck::openStorePage() {
  if (!isOpenableStoreURL(trackViewURL_)) {
    APP_LOG_ERROR("store page refused, not an http(s) address: %@", trackViewURL_);
    return;
  }
  services_.openURL(trackViewURL_);
}

void ZQAppVersionCheck::alertViewClickedButtonAtIndex(ZQVersionAlert::Kind kind, int index) {
  // Lowered before the branches, because showing a forced alert again below raises it anew.
  isShowing = false;
  if (kind == ZQVersionAlert::Kind::Update && index == 1) {
    ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
    openStorePage();
    if (hasMustUpgradeVersion_) showAlertView(alertView_);
  } else if (kind == ZQVersionAlert::Kind::Update && index == 0) {
    // Copies of the two services, so the search and its report do not need the checker. The report
    // goes back through `main`, where the shared flag is lowered before the post, so listeners see
    // no alert pending.
    auto post = services_.post;
    auto main = services_.main;
    services_.background([post, main] {
      ZQLaunchSearchUtils::sharedInstance()->discoveryDevice([post, main] {
        main([post] {
          ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(false);
          post(kLoadLaunchAlertView);
        });
      });
    });
    if (hasMustUpgradeVersion_) {
      ZQVersionAlert exit;
      exit.kind = ZQVersionAlert::Kind::Exit;
      exit.message = zqVersionText("即将退出应用");
      exit.cancelTitle = zqVersionText("确认");
      exitAppAlertView_ = exit;
      if (services_.present)
        services_.present(
            exit, [this](int i) { alertViewClickedButtonAtIndex(ZQVersionAlert::Kind::Exit, i); });
    }
  } else if (kind == ZQVersionAlert::Kind::Exit && index == 0) {
    exitApplication();
  }
  // Reached after a tap on either alert, once its branch has run, so the forced alert may already
  // be up again when the block is called.
  if (closeVersionCheckBlock) closeVersionCheckBlock();
}
