/*
 * Drives the web app's screen through a scripted page that records what the runtime is asked to do
 * and what each callback receives. The fixture installs that page, a recording presenter and a
 * portrait orientation before each test, and removes them afterwards. Tests send requests as the
 * page would, operate the native pickers directly, then compare the answers stored under the
 * callback id. Rotations finish through the main queue, so those tests pump it, while the time
 * limits are tested with a manual clock.
 */
#include "app/shell/screens/zq_h5_view_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <nlohmann/json.hpp>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_simple_time_picker_view.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "app/shell/zq_plugin.h"
#include "app/shell/screens/zq_h5_opener.h"
#include "app/shell/zq_h5_test_page.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/device_identity.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using h5_test::ScriptedPage;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// A local device whose own port is 0 and whose translated address and port are filled in, so a
// test can tell which pair reaches the page. The row id becomes the device id: h5LanDevice(12) is
// found as "12". DVRType 0 makes it acceptable to the audio import.
std::shared_ptr<ZQDeviceInfoBean> h5LanDevice(int64_t rowid) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = rowid;
  row->deviceName = "Front Door";
  row->ip = "cam.example.test";
  row->port = 0;
  row->deviceTranslateIp = "203.0.113.7";
  row->deviceTranslateport = 8000;
  row->DVRType = 0;
  d->setLocalDeviceInfo(row);
  return d;
}

struct H5ScreenTest : ::testing::Test {
  std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
  std::shared_ptr<QMTKRecordingPresenter> presenter = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<ZQDeviceInfoBean> device = h5LanDevice(12);

  void SetUp() override {
    zqSetH5Runtime(page);
    setQMTKPresenter(presenter);
    // Several expectations depend on starting upright, such as the picker sizes and whether a
    // rotation request is answered at once.
    ScreenMetrics::setStatusBarOrientation(Orientation::Portrait);
  }
  void TearDown() override {
    // Queued work, such as the end of a rotation, runs while the page and presenter are still
    // installed; draining later would let it run against other ones, or in the next test.
    platform::mainQueue()->drain();
    zqSetH5Runtime(nullptr);
    setQMTKPresenter(nullptr);
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    platform::Clock::install(nullptr);
  }
  // Searches all recorded calls of the test, not just the last, so it also finds a toast shown by
  // an earlier step.
  bool toasted(const std::string &text) const {
    for (const auto &c : presenter->calls())
      if (c.what == "toast" && c.text == text) return true;
    return false;
  }
  // The page asks for a picker and presses the picker's button.
  void request(const std::string &cb, const std::string &type, const std::string &value) {
    page->call("showDate", {cb, type, value});
  }
};

// Creating the screen already opens the app, but the navigation controller receives the screen
// only after the page has reported that it is ready and has been sent to its start page.
TEST_F(H5ScreenTest, OpenerPushesTheScreenOnceThePageShowsItsStartPage) {
  ZQBaseNavigationController nav;
  nav.resize(platform::ui::kDefaultWindowSize);
  nav.pushViewController(new ZQBaseViewController, false);
  nav.show();
  ZQH5ViewController *screen = nullptr;
  zqh5::openH5Screen(
      &nav, [&] { return screen = new ZQH5ViewController(device, nullptr, false); }, "1");
  ASSERT_EQ(page->opened.size(), 1u);
  EXPECT_EQ(page->opened[0].folder, "JQAPP/www");
  EXPECT_EQ(page->opened[0].entry, "index.html");
  ASSERT_EQ(page->containers.size(), 1u);
  EXPECT_EQ(page->containers[0], ZQH5ViewController::sharedContainer());
  EXPECT_EQ(page->starts, 1);
  const auto args = page->lastLaunchArguments();
  EXPECT_EQ(args["ip"], "203.0.113.7") << "a LAN device added by domain";
  EXPECT_EQ(args["port"], "8000");
  EXPECT_EQ(args["LocalOrCloud"], "0");
  // Checked before the queue is pumped, which separates opening the app from pushing the screen.
  EXPECT_NE(nav.topViewController(), screen) << "not before the page is ready";
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return nav.topViewController() == screen; }, 5));
  EXPECT_EQ(page->scripts, (std::vector<std::string>{"pageTo(\"1\")"}));
  EXPECT_EQ(page->resultsFor("ready"), (std::vector<ZQH5Result>{{true, "1"}}));
  EXPECT_EQ(presenter->calls().back().what, "hud");
  EXPECT_FALSE(toasted("加载失败，请稍后再试"));
}

// Steps to just below and just above the limit: 9.5 seconds leave the screen waiting, and 0.6 more
// make 10.1 and drop it.
TEST_F(H5ScreenTest, OpenerGivesUpAfterTenSecondsOnTheTestClock) {
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);
  platform::Clock::install(clock);
  // The page stays silent, so only the time limit can end the opening.
  page->answersReady = false;
  ZQBaseNavigationController nav;
  nav.pushViewController(new ZQBaseViewController, false);
  // The pointer becomes null when the screen is deleted, which is how the test sees that it was
  // dropped.
  QPointer<ZQH5ViewController> screen;
  zqh5::openH5Screen(
      &nav, [&] { return (screen = ZQH5ViewController::initForAccountCancellation()).data(); },
      "3");
  EXPECT_EQ(page->lastLaunchArguments()["entry"], "3");
  platform::mainQueue()->advanceClock(*clock, 9.5);
  EXPECT_TRUE(screen);
  EXPECT_FALSE(toasted("加载失败，请稍后再试"));
  platform::mainQueue()->advanceClock(*clock, 0.6);
  EXPECT_FALSE(screen) << "dropped";
  EXPECT_TRUE(toasted("加载失败，请稍后再试"));
  EXPECT_EQ(nav.viewControllers().size(), 1u);
  EXPECT_EQ(page->topAppsEnded, 1) << "the dropped screen ends its app";
}

// Covers the four combinations of wanted and current position, then a deletion in the middle of a
// turn.
TEST_F(H5ScreenTest, RotationsAnswerAndHoldTheDrawingFlag) {
  auto *screen = new ZQH5ViewController(device, nullptr, false);
  screen->show();
  page->call("setScreenRotation", {"r1", "1"});
  EXPECT_TRUE(zqh5::isDrawArea());
  // The drawing flag changes inside the call, but the answer waits for the task on the main queue,
  // so nothing has arrived yet.
  EXPECT_TRUE(page->resultsFor("r1").empty()) << "answered after the turn";
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !page->resultsFor("r1").empty(); }, 5));
  EXPECT_EQ(ScreenMetrics::statusBarOrientation(), Orientation::LandscapeRight);
  EXPECT_EQ(page->resultsFor("r1"), (std::vector<ZQH5Result>{{true, "1"}}));
  // The container has its long side across although the test never resizes the screen: its size
  // follows the orientation.
  EXPECT_EQ(ZQH5ViewController::sharedContainer()->size(), QSize(844, 390));
  page->call("setScreenRotation", {"r2", "1"});
  EXPECT_EQ(page->resultsFor("r2"), (std::vector<ZQH5Result>{{true, "1"}}))
      << "already landscape: at once";
  page->call("setScreenRotation", {"r3", "0"});
  EXPECT_FALSE(zqh5::isDrawArea());
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !page->resultsFor("r3").empty(); }, 5));
  EXPECT_EQ(ScreenMetrics::statusBarOrientation(), Orientation::Portrait);
  page->call("setScreenRotation", {"r4", "0"});
  EXPECT_EQ(page->resultsFor("r4"), (std::vector<ZQH5Result>{{true, "1"}}))
      << "already portrait: at once";
  // Starts a turn and deletes the screen before the queue runs. The queued task looks for living
  // screens and finds none when TearDown drains the queue.
  page->call("setScreenRotation", {"r5", "1"});
  EXPECT_TRUE(zqh5::isDrawArea());
  delete screen;
  EXPECT_FALSE(zqh5::isDrawArea()) << "leaving the screen lets the others turn again";
  EXPECT_EQ(page->topAppsEnded, 1);
  EXPECT_NE(ZQH5ViewController::sharedContainer(), nullptr) << "the container stays";
}

// A change for another device id must not reach the page, and the account page must ignore even a
// matching one.
TEST_F(H5ScreenTest, StatusIsPushedOnlyForItsOwnDevice) {
  ZQH5ViewController screen(device, nullptr, false);
  // Changed after the screen was created, so the pushed values can only come from the
  // notification's record and not from the launch arguments.
  device->setIp("192.168.1.20");
  device->setPort(80);
  // Uses the literal notification name and key, so the test would notice if the constants stopped
  // matching them.
  auto post = [](const std::shared_ptr<ZQDeviceInfoBean> &d) {
    platform::UserInfo info;
    info.setObject("deviceInfo", d);
    platform::NotificationCenter::defaultCenter().post("DEVICE_STATUS_CHANGED", nullptr, info);
  };
  post(h5LanDevice(13));
  EXPECT_TRUE(page->scripts.empty());
  post(device);
  ASSERT_EQ(page->scripts.size(), 1u);
  const auto json = ScriptedPage::argumentOf("statusChange", page->scripts[0]);
  ASSERT_TRUE(json);
  // The port is sent as text, "80", like the other two fields.
  EXPECT_EQ(nlohmann::json::parse(*json),
            (nlohmann::json{{"ip", "192.168.1.20"}, {"port", "80"}, {"status", "0"}}));
  std::unique_ptr<ZQH5ViewController> cancel(ZQH5ViewController::initForAccountCancellation());
  post(device);
  // Two scripts and not three: the device screen is still alive and pushes its second update,
  // while the account screen adds none.
  EXPECT_EQ(page->scripts.size(), 2u) << "the account page hears nothing";
}

// A newer screen takes the container over, and destroying the older one afterwards must neither
// hide nor detach it.
TEST_F(H5ScreenTest, SecondScreenTakesTheContainer) {
  auto first = std::make_unique<ZQH5ViewController>(device, nullptr, false);
  ZQH5ContainerView *container = ZQH5ViewController::sharedContainer();
  EXPECT_EQ(container->parentWidget(), first.get());
  ZQH5ViewController second(h5LanDevice(14), nullptr, false);
  EXPECT_EQ(ZQH5ViewController::sharedContainer(), container);
  EXPECT_EQ(container->parentWidget(), &second);
  // The initial placement is applied anew for the second screen: 20 above the top edge, and 844 +
  // 20 = 864 high.
  EXPECT_EQ(container->geometry(), QRect(0, -20, 390, 864)) << "placed again";
  first.reset();
  EXPECT_EQ(container->parentWidget(), &second);
  EXPECT_EQ(page->topAppsEnded, 1);
}

// A single request does two things: it removes the top screen and answers the page under the
// request's own id.
TEST_F(H5ScreenTest, BackPopsAndAnswers) {
  ZQBaseNavigationController nav;
  nav.pushViewController(new ZQBaseViewController, false);
  nav.pushViewController(new ZQH5ViewController(device, nullptr, false), false);
  page->call("backToApp", {"b1"});
  EXPECT_EQ(nav.viewControllers().size(), 1u);
  EXPECT_EQ(page->resultsFor("b1"), (std::vector<ZQH5Result>{{true, "1"}}));
}

// Follows the offset of 1 in both directions: the preset's month 3 and week 5 select rows 2 and 4,
// and confirming sends 3 and 5 back.
TEST_F(H5ScreenTest, DaylightPickerPresetsAnswersAndRefusals) {
  ZQH5ViewController screen(device, nullptr, false);
  request("s1", "sdate",
          R"({"startMonth":3,"startWeekInMonth":5,"startDayInWeek":6,"startHourInDay":2,)"
          R"("endMonth":10,"endWeekInMonth":1,"endDayInWeek":0,"endHourInDay":3})");
  ASSERT_TRUE(screen.doublePickerView);
  auto *picker = screen.doublePickerView.data();
  EXPECT_EQ(picker->size(), QSize(320, 408));
  EXPECT_EQ(picker->firstPickerReturnData(), (std::vector<int64_t>{2, 4, 6, 2}));
  EXPECT_EQ(picker->secondPickerReturnData(), (std::vector<int64_t>{9, 0, 0, 3}));
  // Values the picker cannot show leave the selection.
  for (const char *bad : {"not json", R"({"startMonth":3})",
                          R"({"startMonth":13,"startWeekInMonth":1,)"
                          R"("startDayInWeek":0,"startHourInDay":0,"endMonth":1,)"
                          R"("endWeekInMonth":1,"endDayInWeek":0,"endHourInDay":0})"}) {
    request("s2", "sdate", bad);
    EXPECT_EQ(picker->firstPickerReturnData(), (std::vector<int64_t>{2, 4, 6, 2})) << bad;
  }
  // None of the bad presets changed the rows, so this confirms the selection made for "s1" under
  // the id of the last request.
  picker->confirm();
  nlohmann::json want = {{"startMonth", 3},     {"startWeekInMonth", 5}, {"startDayInWeek", 6},
                         {"startHourInDay", 2}, {"endMonth", 10},        {"endWeekInMonth", 1},
                         {"endDayInWeek", 0},   {"endHourInDay", 3}};
  ASSERT_EQ(page->resultsFor("s2").size(), 1u) << "answers the latest request";
  // Both sides are compared as parsed JSON, so the order of the keys in the text does not matter.
  EXPECT_EQ(nlohmann::json::parse(page->resultsFor("s2")[0].text), want);
  EXPECT_FALSE(picker->isVisible());
  // The same month is refused whatever else differs.
  request("s3", "sdate",
          R"({"startMonth":4,"startWeekInMonth":1,"startDayInWeek":0,"startHourInDay":0,)"
          R"("endMonth":4,"endWeekInMonth":5,"endDayInWeek":6,"endHourInDay":23})");
  picker->confirm();
  EXPECT_TRUE(page->resultsFor("s3").empty());
  EXPECT_TRUE(toasted("开始时间与结束时间不能处于同一月份"));
  // The refused confirmation left the picker open and "s3" pending, so cancelling can still answer
  // it.
  picker->cancel();
  EXPECT_EQ(page->resultsFor("s3"), (std::vector<ZQH5Result>{{true, "1"}}));
}

// The cases sit on the edge of the rule: equal times are refused, one second more is accepted, and
// "hdate_ex" accepts a span from 22:00 to 06:00 that runs past midnight.
TEST_F(H5ScreenTest, TimeOfDayPickerChecksStartBeforeEnd) {
  ZQH5ViewController screen(device, nullptr, false);
  struct Case {
    const char *type, *value;
    bool accepted;
  } cases[] = {
      {"hdate", R"({"startHour":8,"startMin":0,"startSec":0,"endHour":8,"endMin":0,"endSec":0})",
       false},
      {"hdate", R"({"startHour":8,"startMin":0,"startSec":0,"endHour":8,"endMin":0,"endSec":1})",
       true},
      {"hdate_ex",
       R"({"startHour":22,"startMin":0,"startSec":0,"endHour":6,"endMin":0,"endSec":0})", true},
  };
  int n = 0;
  for (const auto &c : cases) {
    // A separate id for each case keeps the answers apart, since all the cases share one picker
    // and one page.
    const std::string cb = "h" + std::to_string(n++);
    request(cb, c.type, c.value);
    ASSERT_TRUE(screen.alarmPickerView);
    screen.alarmPickerView->confirm();
    if (c.accepted) {
      ASSERT_EQ(page->resultsFor(cb).size(), 1u) << c.value;
      EXPECT_EQ(nlohmann::json::parse(page->resultsFor(cb)[0].text),
                nlohmann::json::parse(c.value));
    } else {
      EXPECT_TRUE(page->resultsFor(cb).empty()) << c.value;
      EXPECT_TRUE(toasted("开始时间不能大于结束时间"));
      // Closes the picker that the refusal left open. It comes after the check for an empty result
      // because cancelling sends an answer of its own.
      screen.alarmPickerView->cancel();
    }
  }
}

TEST_F(H5ScreenTest, OffsetAndDatePickers) {
  ZQH5ViewController screen(device, nullptr, false);
  request("p1", "sdatep", "90");
  ASSERT_TRUE(screen.timePickerView);
  // The rows are 30, 60, 90 and 120, so "90" is row 2; confirming gives back the number without
  // its unit.
  EXPECT_EQ(screen.timePickerView->selectData(), (std::vector<int64_t>{2}));
  screen.timePickerView->confirm();
  EXPECT_EQ(page->resultsFor("p1"), (std::vector<ZQH5Result>{{true, "90"}}));
  request("p2", "sdatep", "45");
  // An offset with no row moves the selection from row 2 to row 0, whereas the date picker below
  // keeps its time when given a bad value.
  EXPECT_EQ(screen.timePickerView->selectData(), (std::vector<int64_t>{0})) << "first row";
  request("d1", "date", "2026-03-07 14:05:09");
  ASSERT_TRUE(screen.datePickerView);
  EXPECT_EQ(screen.datePickerView->selectTime(), "2026-03-07 14:05:09");
  request("d2", "date", "garbage");
  EXPECT_EQ(screen.datePickerView->selectTime(), "2026-03-07 14:05:09");
  screen.datePickerView->trueButtonlick();
  // The unreadable date did not reach the picker, so confirming sends the time selected for "d1"
  // under the new id.
  EXPECT_EQ(page->resultsFor("d2"), (std::vector<ZQH5Result>{{true, "2026-03-07 14:05:09"}}));
  request("x1", "nonsense", "");
  // An unknown type must not leave an empty overlay lying over the page.
  EXPECT_FALSE(screen.datePickerBgView->isVisible());
  EXPECT_TRUE(page->resultsFor("x1").empty());
}

TEST_F(H5ScreenTest, NotchedModelsPlaceTheContainerHigherUntilTheFirstLayout) {
  struct Case {
    const char *model;
    int allowance;
  } cases[] = {{"iPhone11,8", 44}, {"iPhone10,6", 44}, {"iPhone9,1", 20}, {"x86_64", 20}};
  // A new screen for each model, because the allowance is applied only when a screen starts its
  // app.
  for (const auto &c : cases) {
    platform::DeviceIdentity::setModelIdentifier(c.model);
    ZQH5ViewController screen(device, nullptr, false);
    EXPECT_EQ(ZQH5ViewController::sharedContainer()->geometry(),
              QRect(0, -c.allowance, 390, 844 + c.allowance))
        << c.model;
    // Showing the screen runs the first layout, which replaces the raised placement with the plain
    // 390 by 844 one for every model.
    screen.show();
    EXPECT_EQ(ZQH5ViewController::sharedContainer()->geometry(), QRect(0, 0, 390, 844))
        << c.model << ": the first layout pass";
  }
  // The identifier is process-wide and TearDown does not reset it, so the test does so itself.
  platform::DeviceIdentity::setModelIdentifier("");
}

// Opens three pickers before turning, to show that both two-sided ones are resized while the
// offset picker is left where it was.
TEST_F(H5ScreenTest, RotationReLaysTheOpenPickers) {
  auto *screen = new ZQH5ViewController(device, nullptr, false);
  screen->show();
  // An empty object opens the picker without a preset: it parses, but the first key is missing, so
  // the rows stay as they are.
  request("s1", "sdate", "{}");
  request("h1", "hdate", "{}");
  request("p1", "sdatep", "60");
  const QPoint offsetAt = screen->timePickerView->pos();
  EXPECT_EQ(screen->doublePickerView->size(), QSize(320, 408));
  EXPECT_EQ(screen->doublePickerView->startTimePickerLeft().constant(), 40);
  page->call("setScreenRotation", {"r1", "1"});
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !page->resultsFor("r1").empty(); }, 5));
  // Both pickers share one framing method, so both must have the landscape size of 480 by 240 and
  // their side margins reduced from 40 to 0.
  for (ZQDoubleTimePickerView *p :
       {screen->doublePickerView.data(), screen->alarmPickerView.data()}) {
    EXPECT_EQ(p->size(), QSize(480, 240));
    EXPECT_EQ(p->startTimePickerLeft().constant(), 0);
    EXPECT_EQ(p->endTimePickerRight().constant(), 0);
  }
  EXPECT_EQ(screen->timePickerView->pos(), offsetAt) << "the offset picker keeps its place";
  delete screen;
}

// The PTZ picker differs from the others in two ways: it does not use the shared overlay, and
// cancelling it leaves the page without an answer.
TEST_F(H5ScreenTest, PtzTimeAnswersOnlyItsConfirmation) {
  QWidget window;
  window.resize(platform::ui::kDefaultWindowSize);
  window.show();
  ZQH5ViewController screen(device, nullptr, false);
  // The screen keeps no pointer to this picker, so the test searches the application's widgets for
  // it and takes the last match.
  auto findPicker = [] {
    ZQSimpleTimePickerView *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
      if (auto *p = dynamic_cast<ZQSimpleTimePickerView *>(w)) found = p;
    return found;
  };
  request("t1", "ptzTime", "08:15:30");
  EXPECT_FALSE(screen.datePickerBgView->isVisible()) << "the picker has its own overlay";
  ZQSimpleTimePickerView *picker = findPicker();
  ASSERT_NE(picker, nullptr);
  picker->onCancelButtonClicked();
  // Gives delayed work a moment to run, so the empty result means that nothing was sent and not
  // merely that nothing had been sent yet.
  platform::ui::pumpFor(0.05);
  EXPECT_TRUE(page->resultsFor("t1").empty()) << "a cancelled PTZ time sends nothing";
  request("t2", "ptzTime", "08:15:30");
  picker = findPicker();
  ASSERT_NE(picker, nullptr);
  picker->onConfirmButtonClicked();
  ASSERT_EQ(page->resultsFor("t2").size(), 1u);
  // The values arrive as two-digit texts, "08" and not 8, unlike the numbers that the time-of-day
  // picker sends.
  EXPECT_EQ(nlohmann::json::parse(page->resultsFor("t2")[0].text),
            (nlohmann::json{{"Hour", "08"}, {"Minute", "15"}, {"Second", "30"}}));
}

// Runs each case through the page's request, and checks both what was pushed and the records
// handed to the import screen.
TEST_F(H5ScreenTest, AudioImportOpensForCamerasRecordersAndTheirChannels) {
  auto recorder = h5LanDevice(20);
  recorder->localDeviceInfo()->DVRType = 1;
  auto channel = std::make_shared<ZQChannelInfoBean>();
  channel->setDeviceId("20");
  channel->channelDetailInfo()->setChannelIndex(2);
  // Stands in for the lookup by id, which only the channel case needs; its screen has a channel
  // but no device. The service table is shared by the process and put back at the end.
  zqPluginServices().deviceInfoByDeviceId = [&](const std::string &id) {
    return id == "20" ? recorder : nullptr;
  };
  auto platformDevice = h5LanDevice(21);
  platformDevice->localDeviceInfo()->DVRType = 2;
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    std::shared_ptr<ZQChannelInfoBean> channel;
    bool nvrChannel;
    const char *wantDevice;  // nullptr: nothing opens
    const char *wantChannel;
  } cases[] = {
      {"camera", device, nullptr, false, "12", nullptr},
      {"recorder", recorder, nullptr, false, "20", nullptr},
      {"recorder channel", nullptr, channel, true, "20", "2"},
      {"platform device", platformDevice, nullptr, false, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    std::vector<std::string> lines;
    // The sink writes into this round's own vector, so it is removed again before the vector goes
    // out of scope.
    platform::Logger::setSink(
        [&](platform::LogLevel, const std::string &line) { lines.push_back(line); });
    ZQBaseNavigationController nav;
    nav.pushViewController(new ZQBaseViewController, false);
    nav.pushViewController(new ZQH5ViewController(c.device, c.channel, c.nvrChannel), false);
    page->call("showAudioImportVC", {});
    platform::Logger::setSink(nullptr);
    if (!c.wantDevice) {
      // Two controllers are the root and the web screen: nothing was pushed, and the log line
      // shows that the request was refused and not lost.
      EXPECT_EQ(nav.viewControllers().size(), 2u) << c.name;
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string &l) {
                               return l.find("Abnormal assignment") != std::string::npos;
                             }),
                lines.end())
          << c.name;
      continue;
    }
    ASSERT_EQ(nav.viewControllers().size(), 3u) << c.name;
    auto *opened = nav.topViewController();
    EXPECT_EQ(ZQStoryboard::lastRoute()->identifier, "ZQAudioImportToDeviceViewController");
    const ZQAudioImportInput *input = zqInputOf<ZQAudioImportInput>(opened);
    ASSERT_NE(input, nullptr) << c.name;
    EXPECT_EQ(input->deviceId, c.wantDevice) << c.name;
    // The index is optional and stays unset for a whole device, so its presence tells the two
    // kinds of import apart.
    EXPECT_EQ(input->channelIndex.has_value(), c.wantChannel != nullptr) << c.name;
    // The records the page stores the clip through come with it.
    ASSERT_NE(input->device, nullptr) << c.name;
    EXPECT_EQ(input->device->deviceId(), c.wantDevice) << c.name;
    EXPECT_EQ(input->channel != nullptr, c.wantChannel != nullptr) << c.name;
  }
  zqPluginServices() = ZQPluginServices::appDefaults();
}

// Showing and hiding the screen stands for entering and leaving it. Each time it is left, at most
// one of the two registered pointers is cleared.
TEST_F(H5ScreenTest, LeavingClearsTheSearchesScreenAndNoSwipePopsIt) {
  QPointer<QWidget> &search = zqLaunchSearchCurrentViewController();
  auto *upgrade = ZQUpgradeAutoSearchUtil::sharedInstance();
  {
    ZQH5ViewController screen(device, nullptr, false);
    EXPECT_FALSE(ZQBaseViewController::allowsSwipeBackOver(&screen));
    EXPECT_FALSE(screen.gestureRecognizerShouldBegin(nullptr));
    screen.show();
    search = &screen;
    upgrade->currentViewController = &screen;
    screen.hide();
    EXPECT_EQ(search, nullptr);
    // The launch search's pointer matched first, so this one is not cleared until the screen is
    // hidden a second time.
    EXPECT_EQ(upgrade->currentViewController, &screen) << "one of the two a time";
    screen.show();
    screen.hide();
    EXPECT_EQ(upgrade->currentViewController, nullptr);
    // A plain widget is not a screen of this class, so leaving must not unregister it.
    QWidget other;
    search = &other;
    screen.show();
    screen.hide();
    EXPECT_EQ(search, &other) << "another screen stays";
    search = nullptr;
  }
}

TEST_F(H5ScreenTest, TheWindowsStandInEndsEveryOpeningWithTheToast) {
  auto clock = std::make_shared<platform::ManualClock>(1772888400.0);
  platform::Clock::install(clock);
  zqSetH5Runtime(nullptr);
  ASSERT_NE(dynamic_cast<ZQH5StandInRuntime *>(zqH5Runtime().get()), nullptr);
  // The window cannot show the web app: openers with a native page use it.
  EXPECT_FALSE(zqH5Runtime()->isAvailable());
  ZQBaseNavigationController nav;
  nav.pushViewController(new ZQBaseViewController, false);
  QPointer<ZQH5ViewController> screen;
  zqh5::openH5Screen(
      &nav, [&] { return (screen = new ZQH5ViewController(device, nullptr, false)).data(); }, "1");
  // One step past the ten-second limit is enough, since the test above already checks the time
  // just before it.
  platform::mainQueue()->advanceClock(*clock, 10.1);
  EXPECT_FALSE(screen);
  EXPECT_TRUE(toasted("加载失败，请稍后再试"));
  EXPECT_EQ(nav.viewControllers().size(), 1u);
}

}  // namespace
