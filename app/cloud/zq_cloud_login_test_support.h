/*
 * Gives login and push tests recording fakes and swaps them into the global services record.
 * CloudFakes creates one Calls list and hands it to the fakes that record, so lines from different
 * services land in one sequence and a test can check their order. Answers come from public fields
 * the test sets beforehand, and handlers run before the faked call returns. Posted notifications,
 * toasts and logout handles go to vectors of CloudFakes itself, not to Calls.
 */
#pragma once
// Fakes of what the login and push models reach: the device service's push
// and notice operations (calls recorded as lines, answers chosen per
// call), the alarm engine's push lists, the notice checker, the caches
// cleared at logout and the platform's push client.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_manager_test_support.h"

namespace cloud_login_test {

struct Calls {
  std::mutex m;
  std::vector<std::string> lines;
  void add(const std::string &line) {
    std::lock_guard<std::mutex> g(m);
    lines.push_back(line);
  }
  // Hands over the lines added since the previous take and starts again from empty, so a check
  // sees only what its own step caused. The clear is needed because a moved-from vector has no
  // guaranteed content.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> g(m);
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

// Records each request before calling a handler, so anything the handler triggers is logged after
// it. Bools are written as 0 or 1, such as "dnd=1 link=0". The badge and event operations ignore
// their failure handler and succeed with 0.
class FakeDeviceService : public ZQCloudDeviceServiceCalls {
 public:
  explicit FakeDeviceService(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  // Hosts whose "MobileInfo" fails with this code.
  std::map<std::string, int32_t> failingHosts;
  // The notice request's failed reply, none: it answers `notice`.
  std::optional<QMTKHttpResponse> noticeFailure;
  // Answered while noticeFailure is empty; setting that optional sends its response to the failure
  // handler instead.
  ZQLoginNotice notice;
  std::optional<platform::Value::Dict> limits;

  void getNoticeInfo(FailureHandler err, std::function<void(const ZQLoginNotice &)> ok) override {
    calls_->add("Notice");
    noticeFailure ? err(*noticeFailure) : ok(notice);
  }
  void setMobileInfoWithMobileId(const std::string &id, bool noDisturb, bool longLink,
                                 uint64_t platform, CodeHandler err,
                                 std::function<void(const ZQMobileInfoReply &)> ok) override {
    calls_->add("MobileInfo account " + id + " dnd=" + std::to_string(noDisturb) +
                " link=" + std::to_string(longLink) + " type=" + std::to_string(platform));
    // This request names no host, so the literal "account" is its key: failingHosts["account"] = 5
    // makes it fail with 5.
    answer("account", err, ok);
  }
  void setMobileInfoWithMobileIdOnHost(const std::string &id, const std::string &host,
                                       const std::string &account, const std::string &password,
                                       bool noDisturb, bool longLink, uint64_t platform,
                                       CodeHandler err,
                                       std::function<void(const ZQMobileInfoReply &)> ok) override {
    calls_->add("MobileInfo " + host + " " + id + " as " + account + "/" + password +
                " dnd=" + std::to_string(noDisturb) + " link=" + std::to_string(longLink) +
                " type=" + std::to_string(platform));
    answer(host, err, ok);
  }
  void setAPNsMobileInfoBadgeWithDeviceToken(const std::string &t, int64_t b, CodeHandler,
                                             CodeHandler ok) override {
    calls_->add("Badge account " + t + " " + std::to_string(b));
    ok(0);
  }
  void chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(const std::string &t, int64_t b,
                                                                CodeHandler,
                                                                CodeHandler ok) override {
    calls_->add("Badge china " + t + " " + std::to_string(b));
    ok(0);
  }
  void foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(const std::string &t, int64_t b,
                                                                  CodeHandler,
                                                                  CodeHandler ok) override {
    calls_->add("Badge foreign " + t + " " + std::to_string(b));
    ok(0);
  }
  void setMobileEventNotifyWithDeviceToken(const std::string &t, const nlohmann::json &list,
                                           CodeHandler, CodeHandler ok) override {
    calls_->add("BatchAlarmSet account " + t + " " + list.dump());
    ok(0);
  }
  void quickAddSetMobileEventNotifyWithDeviceToken(const std::string &t, const nlohmann::json &list,
                                                   const std::string &host, CodeHandler,
                                                   CodeHandler ok) override {
    calls_->add("BatchAlarmSet " + host + " " + t + " " + list.dump());
    ok(0);
  }

 private:
  // Calls exactly one handler: err with the stored code when the host is listed, otherwise ok with
  // code 0 and limits as they stand at that moment.
  void answer(const std::string &host, const CodeHandler &err,
              const std::function<void(const ZQMobileInfoReply &)> &ok) {
    auto f = failingHosts.find(host);
    if (f != failingHosts.end()) return err(f->second);
    ok(ZQMobileInfoReply{0, limits});
  }
  std::shared_ptr<Calls> calls_;
};

// The alarm engine with the push list the test sets.
class PushAlarms : public device_test::FakeAlarms {
 public:
  explicit PushAlarms(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  // Returned as it stands, so a test may change it between calls; a reload only records its line.
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> pushList;
  void updateAlarmEventListFormDataBase() override { calls_->add("alarms reload"); }
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> getCanSetPushStatesDeviceList() override {
    return pushList;
  }

 private:
  std::shared_ptr<Calls> calls_;
};

// Keeps state instead of recording lines: checks counts the calls, and the notice passed in is
// ignored. Of the two flags that start true, only done can be changed through the interface.
struct FakeNotice : ZQNoticeCheckUtil {
  bool newNotice = true, done = true, occurring = false;
  int checks = 0;
  void checkNoticeWithNoticeData(const ZQLoginNotice &) override { ++checks; }
  bool hasNewNotice() const override { return newNotice; }
  void setNoticeOccurring(bool o) override { occurring = o; }
  bool hasDone() const override { return done; }
  void setHasDone(bool d) override { done = d; }
};

// One object plays five interfaces, so CloudFakes installs the same pointer in five service slots.
struct FakeNeighbours : ZQLiveModel,
                        ZQVoiceIntercomManager,
                        ZQRecordManager,
                        ZQUpgradeManagerHooks,
                        ZQPushServiceClient {
  explicit FakeNeighbours(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  // Stays as the test set it: closing the talk records a line but does not turn this false.
  bool talkOpen = true;
  void clearAutoFavorites() override { calls_->add("live auto favourites"); }
  void clearTempFavorites() override { calls_->add("live temp favourites"); }
  bool hasOpenVoiceIntercome() const override { return talkOpen; }
  void closeCurrentVoiceIntercomState() override { calls_->add("talk closed"); }
  void clearRecordTempFavorites() override { calls_->add("record temp favourites"); }
  void clearUpgradeCloudServer() override { calls_->add("upgrade server"); }
  void resetBadge() override { calls_->add("client badge reset"); }
  void setApplicationIconBadgeNumber(int64_t n) override {
    calls_->add("app badge " + std::to_string(n));
  }
  void cancelAllLocalNotifications() override { calls_->add("local notifications cancelled"); }
  void requestAuthorizationAndRegister() override { calls_->add("authorisation"); }

 private:
  std::shared_ptr<Calls> calls_;
};

// Installs the fakes around a device manager on fakes; background work runs
// inline. Puts the default services back at scope end.
struct CloudFakes {
  // Declared first because initialisers below pass it on, and members are initialised in
  // declaration order.
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  std::shared_ptr<PushAlarms> alarms = std::make_shared<PushAlarms>(calls);
  std::shared_ptr<FakeDeviceService> service = std::make_shared<FakeDeviceService>(calls);
  std::shared_ptr<FakeNotice> notice = std::make_shared<FakeNotice>();
  std::shared_ptr<FakeNeighbours> neighbours = std::make_shared<FakeNeighbours>(calls);
  std::unique_ptr<device_test::FakeWorld> world;
  std::vector<std::string> posted, toasts;
  std::vector<void *> loggedOutHandles;

  // `more` adds to the device manager's services before it is made.
  explicit CloudFakes(const std::string &documentsFolder = {},
                      const std::function<void(ZQDeviceManagerServices &)> &more = {}) {
    // The device manager gets the same PushAlarms as the cloud services below, so both see one
    // push list. The extra hook runs last and can replace it.
    world = std::make_unique<device_test::FakeWorld>([this, &more](ZQDeviceManagerServices &s) {
      s.alarms = alarms;
      if (more) more(s);
    });
    ZQCloudAccountServices s;
    s.devices = world->mgr.get();
    s.alarms = alarms;
    ZQNoticeCheckUtil::install(notice);
    s.live = neighbours;
    s.voice = neighbours;
    s.records = neighbours;
    s.upgrade = neighbours;
    s.pushClient = neighbours;
    s.deviceService = service;
    // Knows VN alone; any other region gives an empty code, the lookup's answer for unknown ones.
    s.countries.getPhoneCodeWithCountryCode = [](const std::string &c) {
      return c == "VN" ? std::string("+84") : std::string();
    };
    // Runs the task before returning, so a test can check results without waiting.
    s.runInBackground = [](ZQCloudAccountServices::Task t) { t(); };
    s.postNotification = [this](const std::string &name) { posted.push_back(name); };
    s.toast = [this](const std::string &text, bool error) {
      toasts.push_back((error ? "error: " : "") + text);
    };
    s.logoutHandle = [this](void *h) { loggedOutHandles.push_back(h); };
    s.documentsFolder = documentsFolder;
    // Replaces the whole global record, so a field not set above goes back to its default. Its
    // lambdas hold this, so a CloudFakes must stay at one address until destroyed.
    zqCloudAccountServices() = s;
  }
  ~CloudFakes() {
    // Must come before the members are destroyed: the record holds lambdas that capture this and a
    // raw pointer to the device manager owned by world.
    zqCloudAccountServices() = ZQCloudAccountServices();
    ZQNoticeCheckUtil::reset();
  }
};

// Every device starts from cloudRecord(1), so tests tell them apart by serial, quick-add flag and
// domain.
inline std::shared_ptr<ZQDeviceInfoBean> cloudDeviceWithSerial(const std::string &serial,
                                                               bool quickAdd = false,
                                                               const std::string &domain = {}) {
  auto c = device_test::cloudRecord(1);
  c->serialNumber = serial;
  c->isFastAddDevice = quickAdd;
  c->serverDomain = domain;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(c);
  return d;
}

}  // namespace cloud_login_test
