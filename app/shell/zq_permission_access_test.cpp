/*
 * Tests the permission requests against a scripted system and a recording presenter, then the
 * desktop's own answers against device folders made for the purpose. The fixture installs its
 * storage, system, presenter and version 14.2 before each test and takes them out again, because
 * all four are process-wide. Its requests go through onMain, which returns the handler's answers
 * and the alerts of that one request, except in the test that starts from a thread of its own. The
 * desktop tests stand outside the fixture and restore the sound, camera, folder and presenter
 * settings they change themselves.
 */
#include "app/shell/zq_permission_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/pcm_device.h"
#include "platform/capture/capture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/main_queue.h"

namespace {

// The system's answers as a test scripts them, and what was asked.
struct ScriptedPermissions : ZQPermissionSystem {
  // Left alone, the script refuses capture, photos and location. Accuracy starts out full, so a
  // location refusal comes from the status unless a test lowers the accuracy.
  bool captureGranted = false;
  int photoStatus = 0;
  int locationStatus = 0;
  int accuracy = kFullAccuracy;
  // The capture and photo answers come from a thread of their own.
  bool answerOnOtherThread = false;
  // One entry for each question, in order. Reading the location status leaves no entry, so a
  // location request refused on its status shows an empty list.
  std::vector<std::string> asked;
  int settingsOpened = 0;

  void answer(std::function<void()> reply) {
    if (!answerOnOtherThread) return reply();
    // Joined at once, so the reply has finished when the request returns, though it ran elsewhere.
    // A reply that shows an alert waits for the main queue, so in this mode the request must not
    // itself be made on the main queue.
    std::thread(std::move(reply)).join();
  }
  void requestCaptureAccess(bool video, std::function<void(bool)> reply) override {
    asked.push_back(video ? "video" : "audio");
    answer([this, reply] { reply(captureGranted); });
  }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel> level,
                                 std::function<void(int)> reply) override {
    // An unset level is told apart from the two real ones, which lets a test see that versions
    // before 14 ask the plain question.
    asked.push_back(!level                                  ? "photo"
                    : *level == ZQPhotoAccessLevel::AddOnly ? "photo add only"
                                                            : "photo read and write");
    answer([this, reply] { reply(photoStatus); });
  }
  int locationAuthorizationStatus() override { return locationStatus; }
  int locationAccuracyAuthorization() override {
    // Recorded because it should be read only after the status has passed.
    asked.push_back("accuracy");
    return accuracy;
  }
  void openApplicationSettings() override { ++settingsOpened; }
};

struct RecordedAlert {
  ZQPermissionAccess::Screen screen;
  std::string title;
  std::string message;
  // Noted while the alert is being presented, as the queue cannot be told afterwards.
  bool onMainQueue;
};

struct RecordingAlertPresenter : ZQPermissionAlertPresenter {
  // Alerts are added on the main queue while a handler on another thread may be counting them.
  std::mutex lock;
  std::vector<RecordedAlert> alerts;
  std::function<void()> lastOpenSettings;
  void presentAlert(ZQPermissionAccess::Screen screen, const std::string &title,
                    const std::string &message, std::function<void()> openSettings) override {
    std::lock_guard<std::mutex> hold(lock);
    alerts.push_back({screen, title, message, platform::mainQueue()->isMainThread()});
    // Kept so that a test can press the settings button. A null function is stored as an empty
    // one, which shows that no such button was offered.
    lastOpenSettings = std::move(openSettings);
  }
};

// What a request did: the handler's answers and the alerts shown.
struct Outcome {
  // A list and not a single bool, so a handler that was never called, or called twice, fails the
  // comparison.
  std::vector<bool> answers;
  std::vector<RecordedAlert> alerts;
};

class PermissionAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store);
    // Null brings in the recording presenter that toasts() casts to.
    setQMTKPresenter(nullptr);
    ZQPermissionAccess::setSystem(system);
    ZQPermissionAccess::setAlertPresenter(presenter);
    platform::DeviceIdentity::setSystemVersion("14.2");
  }
  void TearDown() override {
    // These slots outlive the test. The storage above all is a bare pointer to a member, so it
    // must be taken out before the fixture is destroyed.
    ZQPermissionAccess::setSystem(nullptr);
    ZQPermissionAccess::setAlertPresenter(nullptr);
    platform::DeviceIdentity::setSystemVersion("");
    ZQPublicUtil::useStorage(nullptr);
  }

  // Runs `request` as a screen would: on the main queue.
  Outcome onMain(const std::function<void(ZQPermissionAccess::Handler)> &request) {
    // Shared with the handler, so an answer that arrives after this function has returned still
    // has somewhere to go.
    auto answers = std::make_shared<std::vector<bool>>();
    bool ran = false;
    platform::mainQueue()->async([&] {
      request([answers](bool granted) { answers->push_back(granted); });
      ran = true;
    });
    // Runs the main queue from the test's own thread until the request has returned; the script's
    // answers are in by then, since it replies before returning.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return ran; }, 10));
    std::lock_guard<std::mutex> hold(presenter->lock);
    Outcome outcome{*answers, presenter->alerts};
    // Emptied so that the next call reports its own alerts only. The script's list of questions is
    // not emptied here; a test that compares it clears it itself.
    presenter->alerts.clear();
    return outcome;
  }

  std::vector<QMTKRecordingPresenter::Call> toasts() {
    return std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())->calls();
  }

  // Declared before the store, which is built on its defaults, and therefore destroyed after it.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<ScriptedPermissions> system = std::make_shared<ScriptedPermissions>();
  std::shared_ptr<RecordingAlertPresenter> presenter = std::make_shared<RecordingAlertPresenter>();
};

}  // namespace

TEST_F(PermissionAccessTest, EachKindAsksItsQuestionAndShowsItsAlertOnRefusal) {
  struct Case {
    ZQPermissionAccessType type;
    const char *version;
    // Sets the capture, photo and location answers alike; only the one that the kind asks for
    // matters.
    bool granted;  // what the script answers
    const char *asked;
    const char *title;  // of the alert on refusal, "" for none
    const char *message;
  };
  // Local network has no row, because its answer depends on what earlier requests stored; it has a
  // test of its own. The add-only row runs on 13.7, where the level is left out and the question
  // is plain "photo".
  const Case cases[] = {
      {ZQPermissionAccessTypeCamera, "14.2", false, "video", "系统提示", "相机访问授权"},
      {ZQPermissionAccessTypeCamera, "14.2", true, "video", "", ""},
      {ZQPermissionAccessTypeMicrophone, "14.2", false, "audio", "系统提示", "麦克风访问授权"},
      {ZQPermissionAccessTypePhotoReadWrite, "14.2", false, "photo read and write", "系统提示",
       "照片访问授权"},
      {ZQPermissionAccessTypePhotoAddOnly, "13.7", false, "photo", "系统提示", "照片访问授权"},
      {ZQPermissionAccessTypeLocation, "14.2", false, "", "精确位置权限未开启",
       "允许App访问位置信息并手动开启精确位置权限，以获取并填充当前连接的WiFi名称"},
      {ZQPermissionAccessTypeLocation, "13.7", false, "", "定位权限未开启",
       "开启以自动获取并填充当前连接wifi名称"},
  };
  for (const auto &c : cases) {
    const std::string name = std::to_string(c.type) + " on " + c.version;
    platform::DeviceIdentity::setSystemVersion(c.version);
    system->asked.clear();
    system->captureGranted = c.granted;
    // 2 is none of the granting values (3, and 4 for limited or when in use), so it counts as a
    // refusal on both versions.
    system->photoStatus = c.granted ? ZQPermissionSystem::kAuthorized : 2;
    system->locationStatus = c.granted ? ZQPermissionSystem::kAuthorized : 2;
    // This overload takes no alert flag and turns the alert on.
    const Outcome outcome = onMain([&](ZQPermissionAccess::Handler h) {
      ZQPermissionAccess::requestAccessWithPermissionAccessType(c.type, nullptr, std::move(h));
    });
    // Equality with a list of one also proves that the handler ran exactly once.
    EXPECT_EQ(outcome.answers, std::vector<bool>{c.granted}) << name;
    // An empty list is compared as "", which the location rows expect: the status refuses them
    // before the accuracy is read.
    EXPECT_EQ(system->asked.empty() ? "" : system->asked.front(), std::string(c.asked)) << name;
    if (*c.title) {
      ASSERT_EQ(outcome.alerts.size(), 1u) << name;
      EXPECT_EQ(outcome.alerts[0].title, c.title) << name;
      EXPECT_EQ(outcome.alerts[0].message, c.message) << name;
    } else {
      EXPECT_TRUE(outcome.alerts.empty()) << name;
    }
  }
}

TEST_F(PermissionAccessTest, PhotoLimitedCountsFromVersion14Only) {
  struct Case {
    const char *version;
    int status;
    bool granted;
  };
  // The same status 4 is a grant on 14.2 and a refusal on 13.7, while 3 is a grant on both.
  const Case cases[] = {{"14.2", ZQPermissionSystem::kLimited, true},
                        {"14.2", ZQPermissionSystem::kAuthorized, true},
                        {"14.2", 2, false},
                        {"13.7", ZQPermissionSystem::kLimited, false},
                        {"13.7", ZQPermissionSystem::kAuthorized, true}};
  for (const auto &c : cases) {
    platform::DeviceIdentity::setSystemVersion(c.version);
    system->photoStatus = c.status;
    const Outcome outcome = onMain([](ZQPermissionAccess::Handler h) {
      ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypePhotoAddOnly,
                                                                nullptr, std::move(h));
    });
    EXPECT_EQ(outcome.answers, std::vector<bool>{c.granted}) << c.version << " " << c.status;
  }
}

TEST_F(PermissionAccessTest, LocationNeedsAuthorisationAndFullAccuracyFromVersion14) {
  struct Case {
    const char *version;
    int status;
    int accuracy;
    bool granted;
  };
  // The first and sixth rows differ only in the version: when in use with reduced accuracy is
  // refused on 14.2 and granted on 13.7. The rows with status 2 or 0 have full accuracy, so the
  // status alone refuses them.
  const Case cases[] = {
      {"14.2", ZQPermissionSystem::kWhenInUse, ZQPermissionSystem::kReducedAccuracy, false},
      {"14.2", ZQPermissionSystem::kWhenInUse, ZQPermissionSystem::kFullAccuracy, true},
      {"14.2", ZQPermissionSystem::kAuthorized, ZQPermissionSystem::kFullAccuracy, true},
      {"14.2", 2, ZQPermissionSystem::kFullAccuracy, false},
      {"14.2", 0, ZQPermissionSystem::kFullAccuracy, false},
      {"13.7", ZQPermissionSystem::kWhenInUse, ZQPermissionSystem::kReducedAccuracy, true},
      {"13.7", 2, ZQPermissionSystem::kFullAccuracy, false},
  };
  for (const auto &c : cases) {
    platform::DeviceIdentity::setSystemVersion(c.version);
    system->locationStatus = c.status;
    system->accuracy = c.accuracy;
    const Outcome outcome = onMain([](ZQPermissionAccess::Handler h) {
      ZQPermissionAccess::requestAccessForLocationWithPresentedVC(nullptr, true, std::move(h));
    });
    const std::string name = std::string(c.version) + " status " + std::to_string(c.status) +
                             " accuracy " + std::to_string(c.accuracy);
    EXPECT_EQ(outcome.answers, std::vector<bool>{c.granted}) << name;
    // A grant shows no alert and a refusal exactly one.
    EXPECT_EQ(outcome.alerts.size(), c.granted ? 0u : 1u) << name;
  }
  // A refusal is told by the alert alone; the error toast belongs to unknown kinds.
  EXPECT_EQ(toasts().size(), 0u);
}

TEST_F(PermissionAccessTest, LocalNetworkIsRefusedOnceOnVersion14) {
  struct Step {
    const char *version;
    bool granted;
    size_t alerts;
  };
  // The steps share one store and depend on their order: the first finds no flag, is refused and
  // sets it, and the next two read it and are granted without an alert.
  const Step steps[] = {{"14.2", false, 1}, {"14.2", true, 0}, {"14.2", true, 0}};
  for (const auto &s : steps) {
    platform::DeviceIdentity::setSystemVersion(s.version);
    const Outcome outcome = onMain([](ZQPermissionAccess::Handler h) {
      ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeLocalNetwork,
                                                                nullptr, true, std::move(h));
    });
    EXPECT_EQ(outcome.answers, std::vector<bool>{s.granted});
    ASSERT_EQ(outcome.alerts.size(), s.alerts);
    if (s.alerts) {
      EXPECT_EQ(outcome.alerts[0].title, "权限设置");
      EXPECT_EQ(outcome.alerts[0].message, "14系统提示开启网络权限");
    }
  }
  // Read by its stored key, so renaming the key in the storage fails here; an installation that
  // already holds the flag would otherwise be refused once more.
  EXPECT_TRUE(store.defaults().boolFor("PRESENT_LOCALNETWORK_ALART_FLAG"));

  // Before version 14 the flag is neither read nor set.
  ScratchStorage fresh;
  // A second, empty storage is needed, as the first already holds the flag and could not show that
  // it was left alone.
  ZQAppStorage older(*fresh.defaults);
  ZQPublicUtil::useStorage(&older);
  platform::DeviceIdentity::setSystemVersion("13.7");
  const Outcome outcome = onMain([](ZQPermissionAccess::Handler h) {
    // Goes to the check itself, without the wrapper that would add an alert.
    ZQPermissionAccess::requestAccessForLocalNetWorkHandler(std::move(h));
  });
  EXPECT_EQ(outcome.answers, std::vector<bool>{true});
  EXPECT_FALSE(older.defaults().boolFor("PRESENT_LOCALNETWORK_ALART_FLAG"));
  // The older storage ends with this test body, before TearDown runs, so the pointer to it must be
  // replaced here.
  ZQPublicUtil::useStorage(&store);
}

TEST_F(PermissionAccessTest, UnknownKindsToastAndNeverAnswer) {
  const Outcome kind6 = onMain([](ZQPermissionAccess::Handler h) {
    // 6 is one past the last kind. The enum has a fixed underlying type, so the cast is well
    // defined and the value reaches the end of the switch.
    ZQPermissionAccess::requestAccessWithPermissionAccessType(
        static_cast<ZQPermissionAccessType>(6), nullptr, true, std::move(h));
  });
  const Outcome media2 = onMain([](ZQPermissionAccess::Handler h) {
    ZQPermissionAccess::requestAccessWithMediaType(2, std::move(h));
  });
  for (const Outcome *o : {&kind6, &media2}) {
    EXPECT_TRUE(o->answers.empty());
    EXPECT_TRUE(o->alerts.empty());
  }
  const auto calls = toasts();
  // One toast from each way in: the switch over the kinds and the media type test.
  ASSERT_EQ(calls.size(), 2u);
  for (const auto &call : calls) {
    EXPECT_EQ(call.text, "未知错误");
    EXPECT_EQ(call.kind, static_cast<int>(QMTKToastKind::Error));
  }
  // Both are turned away before the system hears of them.
  EXPECT_TRUE(system->asked.empty());
}

TEST_F(PermissionAccessTest, AlertOnlyWhenAskedAndEvenWithoutAHandler) {
  system->captureGranted = false;
  // Without screen and alert: the handler hears NO, nothing is shown.
  const Outcome quiet = onMain([](ZQPermissionAccess::Handler h) {
    ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeCamera,
                                                              std::move(h));
  });
  // The list holds one NO, so the answer still arrives when the alert is left out.
  EXPECT_EQ(quiet.answers, std::vector<bool>{false});
  EXPECT_TRUE(quiet.alerts.empty());

  // No handler (the Wi-Fi set-up's location check): the alert still shows.
  system->locationStatus = ZQPermissionSystem::kWhenInUse;
  // Together with the fixture's version 14.2 this is a refusal: the status passes and the accuracy
  // does not.
  system->accuracy = ZQPermissionSystem::kReducedAccuracy;
  const Outcome unhandled = onMain([](ZQPermissionAccess::Handler) {
    // The handler onMain offers is ignored and a null one passed, so the answers stay empty
    // however the check ends.
    ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeLocation,
                                                              nullptr, true, nullptr);
  });
  EXPECT_TRUE(unhandled.answers.empty());
  ASSERT_EQ(unhandled.alerts.size(), 1u);
  EXPECT_EQ(unhandled.alerts[0].title, "精确位置权限未开启");

  // Its second button opens the app's settings page.
  ASSERT_TRUE(presenter->lastOpenSettings);
  // Presses the button by hand. It looks up the installed system, which is the fixture's script,
  // and that counts the call.
  presenter->lastOpenSettings();
  EXPECT_EQ(system->settingsOpened, 1);
}

TEST_F(PermissionAccessTest, AnswerOffTheMainQueueShowsTheAlertThereAndWaits) {
  system->captureGranted = false;
  system->answerOnOtherThread = true;
  struct Seen {
    bool answered = false;
    // Starts as true, so that a handler that never ran cannot pass for a refusal.
    bool granted = true;
    size_t alertsWhenAnswered = 0;
  };
  auto seen = std::make_shared<Seen>();
  // The request needs a thread of its own: it waits for the main queue, which the test's thread
  // has to keep running below.
  auto caller = std::thread([this, seen] {
    ZQPermissionAccess::requestAccessWithPermissionAccessType(
        ZQPermissionAccessTypeMicrophone, nullptr, [this, seen](bool granted) {
          // The presenter's lock also guards the fields of Seen, which the handler writes on the
          // script's thread and the wait below reads on this one.
          std::lock_guard<std::mutex> hold(presenter->lock);
          seen->alertsWhenAnswered = presenter->alerts.size();
          seen->granted = granted;
          seen->answered = true;
        });
  });
  // Running the queue here lets the alert be presented; without it the refusing thread would wait
  // and the handler would never be reached.
  EXPECT_TRUE(platform::mainQueue()->runUntil(
      [&] {
        std::lock_guard<std::mutex> hold(presenter->lock);
        return seen->answered;
      },
      10));
  // After the join no other thread is left, since the script joined its own, so the checks below
  // read without the lock.
  caller.join();
  EXPECT_FALSE(seen->granted);
  EXPECT_EQ(seen->alertsWhenAnswered, 1u) << "the alert is up before the handler runs";
  ASSERT_EQ(presenter->alerts.size(), 1u);
  EXPECT_TRUE(presenter->alerts[0].onMainQueue);
  EXPECT_EQ(presenter->alerts[0].screen, nullptr) << "the presenter picks the window's root";
  EXPECT_EQ(presenter->alerts[0].message, "麦克风访问授权");
}

// A microphone behind a sound server has no capture node of its own: on the
// machine's own root, one the sound layer opens is a microphone too.
TEST(DesktopPermissionSystem, AMicrophoneTheSoundLayerOpensIsOne) {
  // An input that opens or fails as told and never delivers a sample; opening and closing are all
  // the permission check needs.
  struct Input : platform::audio::PcmInput {
    explicit Input(bool opens) : opens(opens) {}
    bool open(int, int) override { return open_ = opens; }
    bool isOpen() const override { return open_; }
    int rate() const override { return 8000; }
    size_t read(int16_t *, size_t) override { return 0; }
    void close() override { open_ = false; }
    bool opens, open_ = false;
  };
  {
    platform::audio::setPcmInputFactory([] { return std::make_unique<Input>(true); });
    // With an empty root the machine's own /dev/snd is looked at first. The fake input makes the
    // answer YES where no card has a capture node.
    ZQDesktopPermissionSystem desktop;
    bool granted = false;
    desktop.requestCaptureAccess(false, [&](bool g) { granted = g; });
    const int record = desktop.recordPermission();
    // The factory is process-wide, so it is put back as soon as the answers are in.
    platform::audio::setPcmInputFactory(nullptr);
    EXPECT_TRUE(granted);
    EXPECT_EQ(record, ZQPermissionSystem::kRecordGranted);
  }
  // A machine root of its own asks its /dev alone.
  platform::audio::setPcmInputFactory([] { return std::make_unique<Input>(true); });
  ScratchStorage scratch;
  const std::filesystem::path machine = scratch.folder / "machine";
  // The folder exists but is empty, so the node search finds nothing. The input that would open is
  // still installed, and a NO shows that it was not consulted for this root.
  std::filesystem::create_directories(machine / "dev" / "snd");
  ZQDesktopPermissionSystem desktop(machine.string());
  // Starts as true, so only an answer that really came can turn it to false.
  bool granted = true;
  desktop.requestCaptureAccess(false, [&](bool g) { granted = g; });
  platform::audio::setPcmInputFactory(nullptr);
  EXPECT_FALSE(granted);
}

TEST(DesktopPermissionSystem, CaptureFollowsTheMachinesDevices) {
  struct Case {
    std::vector<std::string> nodes;
    bool camera;
    bool microphone;
  };
  // The playback node "pcmC0D0p" has the right prefix but ends in "p", so it is no microphone. The
  // last row uses card 1 and "video2" to show that the numbers do not matter. The rows without a
  // camera also need no picture camera and no frames folder to be set.
  const Case cases[] = {
      {{}, false, false},
      {{"video0"}, true, false},
      {{"snd/pcmC0D0p"}, false, false},
      {{"snd/pcmC1D0c", "video2"}, true, true},
  };
  for (const auto &c : cases) {
    ScratchStorage scratch;
    const std::filesystem::path root = scratch.folder / "machine";
    std::filesystem::create_directories(root / "dev" / "snd");
    // Plain files will do for device nodes, as the search reads names only.
    for (const auto &node : c.nodes) std::ofstream(root / "dev" / node).put('\n');
    ZQDesktopPermissionSystem desktop(root.string());
    std::vector<bool> answers;
    desktop.requestCaptureAccess(true, [&](bool g) { answers.push_back(g); });
    desktop.requestCaptureAccess(false, [&](bool g) { answers.push_back(g); });
    // The answers stand in the order asked, camera first, and both are in already because the
    // desktop replies before it returns.
    EXPECT_EQ(answers, (std::vector<bool>{c.camera, c.microphone})) << c.nodes.size();
  }
  // A picture-file camera is a camera too.
  ScratchStorage scratch;
  const std::filesystem::path machine = scratch.folder / "machine";
  // No video node is made, so a grant can come only from the picture camera installed next.
  std::filesystem::create_directories(machine / "dev");
  platform::capture::CaptureDevice::useCameras(
      {{platform::capture::DevicePosition::Front, "f.jpg"}});
  ZQDesktopPermissionSystem desktop(machine.string());
  bool granted = false;
  desktop.requestCaptureAccess(true, [&](bool g) { granted = g; });
  // Taken out before the check, as the camera list is shared with the whole process.
  platform::capture::CaptureDevice::resetCameras();
  EXPECT_TRUE(granted);
  // So is the QR scanner's folder of frames, while it is a folder.
  platform::capture::CaptureDevice::useCameras({});
  const std::filesystem::path frames = scratch.folder / "frames";
  // The first pass names a folder that does not exist yet and expects NO; the second creates it
  // and expects YES, so setting a path alone is not enough.
  for (const bool made : {false, true}) {
    if (made) std::filesystem::create_directories(frames);
    ZQDesktopPermissionSystem::usePictureFramesFolder(frames.string());
    desktop.requestCaptureAccess(true, [&](bool g) { granted = g; });
    EXPECT_EQ(granted, made);
  }
  // The folder is still on disk, so the NO that follows comes from clearing the setting. The last
  // pass left the variable true, so it also proves that the answer came.
  ZQDesktopPermissionSystem::usePictureFramesFolder("");
  desktop.requestCaptureAccess(true, [&](bool g) { granted = g; });
  platform::capture::CaptureDevice::resetCameras();
  EXPECT_FALSE(granted);
}

TEST(DesktopPermissionSystem, ItsSettingsButtonSaysWhatToDoOnTheMachineInAnAlertThatStays) {
  for (const bool withPresenter : {true, false}) {
    // Repeated in each pass, so that the toasts counted below belong to that pass.
    setQMTKPresenter(nullptr);
    auto alerts = std::make_shared<RecordingAlertPresenter>();
    ZQPermissionAccess::setAlertPresenter(withPresenter ? alerts : nullptr);
    // Filled beforehand, so that finding it empty later proves the alert was given a null
    // function, and not merely that nothing was stored.
    alerts->lastOpenSettings = [] {};
    ZQDesktopPermissionSystem desktop;
    desktop.openApplicationSettings();
    const auto calls = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter())->calls();
    if (withPresenter) {
      // Read at leisure, with "确定" alone: there is no settings page to offer.
      ASSERT_EQ(alerts->alerts.size(), 1u);
      EXPECT_EQ(alerts->alerts[0].screen, nullptr);
      EXPECT_EQ(alerts->alerts[0].title, "系统提示");
      EXPECT_EQ(alerts->alerts[0].message, ZQDesktopPermissionSystem::kNoSettingsPageText);
      EXPECT_FALSE(alerts->lastOpenSettings);
      // The alert replaces the toast; the text is not shown twice.
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].what, "toast");
      EXPECT_EQ(calls[0].text, ZQDesktopPermissionSystem::kNoSettingsPageText);
    }
  }
  // The last pass leaves toasts and possibly a presenter behind in process-wide slots, so both are
  // cleared for the tests that follow.
  ZQPermissionAccess::setAlertPresenter(nullptr);
  setQMTKPresenter(nullptr);
}
