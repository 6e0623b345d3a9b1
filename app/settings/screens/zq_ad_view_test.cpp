// The launch advertisement on screen, on the test clock: the count-down and
// its skip title, gone at 4 s with the deferred alert run once, an alert that
// arrives meanwhile waiting in the one slot, the skip button, and a tap on a
// web page or a refused address.

#include "app/settings/screens/zq_ad_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_url_opener.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

// Gives each test a manual clock, scratch storage and a 375x667 window, so the timers move only
// through advance() and results don't depend on real time.
class ADViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    ZQPublicUtil::useStorage(storage_.get());
    window_ = std::make_unique<QWidget>();
    window_->resize(375, 667);
    // The list of opened URLs is global; entries from an earlier test would break the check that
    // it is empty.
    zqResetOpenedURLs();
  }
  void TearDown() override {
    // The window goes first: deleting its views stops their timers and may reset the flag through
    // ZQPublicUtil::storage(), which must still point at storage_.
    window_.reset();
    ZQADView::setLaunchADView(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Clock::install(nullptr);
  }
  // The view belongs to window_, not to the caller. showTime is set here, as zqShowAdvertisement
  // does, because isShow builds the title from it. The fetch answers null at once, so a refresh
  // needs no network.
  ZQLaunchADView *makeView(std::shared_ptr<ZQADInfoBean> record) {
    ZQADEnvironment env;
    env.cachesPath = scratch_.folder / "Caches";
    ZQADPictureCacheOptions o;
    o.fetchRecord = [](std::function<void(std::shared_ptr<ZQADInfoBean>)> answer) {
      answer(nullptr);
    };
    auto *view = new ZQLaunchADView(window_.get(), record, env, o);
    view->model().showTime = zqADShowTime(record.get());
    return view;
  }
  // Moves the manual clock and lets the main queue run the timers that fall due in that time.
  void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(1.75e9);
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(ADViewTest, CountsDownAndGoesAtFourSecondsThenTheWaitingAlertShows) {
  QPointer<ZQLaunchADView> view = makeView(nullptr);
  view->isShow(true);
  EXPECT_EQ(ZQADView::launchADView(), view.data());
  EXPECT_TRUE(storage_->isShowAdvertisement);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->countBtn->text(), "跳过 3S");
  EXPECT_EQ(view->model().tapAction, 1) << "built-in picture, no tap";
  // The title's width plus 15 stays within the 70 minimum, so the left edge is 292; 33 is the top
  // on a screen without a notch.
  EXPECT_EQ(view->countBtn->geometry(), QRect(375 - 13 - 70, 33, 70, 30));
  window_->resize(414, 736);
  EXPECT_EQ(view->geometry(), QRect(0, 0, 414, 736)) << "covers the whole window";

  int shown = 0;
  // Two prompts defer themselves: the later one takes the slot.
  view->noticeAlertBlock = [&] { shown += 10; };
  view->noticeAlertBlock = [&] { shown += 1; };
  // The count holds one extra second, so the first tick repeats 3S. The second and third show 2S
  // and 1S, and the fourth ends it.
  advance(1.0);
  EXPECT_EQ(view->countBtn->text(), "跳过 3S");
  advance(1.0);
  EXPECT_EQ(view->countBtn->text(), "跳过 2S");
  advance(1.0);
  EXPECT_EQ(view->countBtn->text(), "跳过 1S");
  EXPECT_EQ(shown, 0) << "waits while the advertisement is up";
  // Stops a millisecond short of the fourth tick, to show that the dismissal falls at 4 s and not
  // earlier.
  advance(0.999);
  EXPECT_TRUE(ZQADView::launchADView());
  advance(0.001);
  EXPECT_EQ(ZQADView::launchADView(), nullptr);
  EXPECT_FALSE(storage_->isShowAdvertisement);
  // A sum of 11 would mean that both prompts ran, 10 that the earlier one kept the slot.
  EXPECT_EQ(shown, 1);
  // The fade takes six ticks of 0.05 s, 0.3 s in all. The deleteLater at its end needs its posted
  // event delivered by hand, as no event loop runs here.
  advance(0.35);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull()) << "faded out and removed";
  EXPECT_EQ(shown, 1);
}

// The kit's system-tip question, asked while the advertisement is up, comes
// up only once it has gone.
TEST_F(ADViewTest, TheKitsQuestionWaitsBehindTheAdvertisement) {
  zqkit::setKeyWindow(window_.get());
  QPointer<ZQLaunchADView> view = makeView(nullptr);
  view->isShow(true);
  QPointer<ZQCustomAlertView> question = ZQCustomAlertView::question();
  question->showQuestion();
  EXPECT_FALSE(question->isVisible());
  EXPECT_NE(question->parentWidget(), window_.get());
  // 3.5 s lies between the third and the fourth tick; the next 0.5 s reaches 4 s, where dismiss
  // lets the question through.
  advance(3.5);
  EXPECT_FALSE(question->isVisible());
  advance(0.5);
  EXPECT_EQ(question->parentWidget(), window_.get());
  EXPECT_TRUE(question->isVisibleTo(window_.get()));
  // TearDown destroys window_, so the kit must not keep it as its key window.
  zqkit::setKeyWindow(nullptr);
  delete question.data();
}

TEST_F(ADViewTest, SkipRemovesItAtOnce) {
  QPointer<ZQLaunchADView> view = makeView(nullptr);
  view->isShow(true);
  bool shown = false;
  view->noticeAlertBlock = [&] { shown = true; };
  view->countBtn->click();
  // The block has run without any advance of the clock, so a waiting prompt doesn't wait for the
  // fade.
  EXPECT_TRUE(shown);
  EXPECT_EQ(ZQADView::launchADView(), nullptr);
  EXPECT_FALSE(storage_->isShowAdvertisement);
}

TEST_F(ADViewTest, TapsOpenTheWebPageOrRefuseAnUnsafeAddress) {
  auto record = std::make_shared<ZQADInfoBean>();
  record->isAbroad = "false";
  record->advertisementTime = 5;
  record->iOSToUrl = "https://www.example.com/offer";
  record->tapAction = 3;
  record->webTitle = "offer";
  // The cached picture for a 375x667 screen; a tap acts only over it.
  QImage picture(75, 133, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string caches = scratch_.folder / "Caches";
  QDir().mkpath(QString::fromStdString(caches));
  // Written as PNG under a .jpg name; Qt falls back to the content when the suffix doesn't match
  // the format.
  ASSERT_TRUE(picture.save(QString::fromStdString(caches + "/0056.jpg"), "PNG"));
  QPointer<ZQLaunchADView> view = makeView(record);
  view->isShow(true);
  EXPECT_EQ(view->countBtn->text(), "跳过 5S");
  EXPECT_FALSE(view->adView->picture().isNull());
  std::string openedUrl, openedTitle;
  view->clickImg = [&](const std::string &u, const std::string &t) {
    openedUrl = u;
    openedTitle = t;
  };
  view->pushToAd();
  EXPECT_EQ(openedUrl, "https://www.example.com/offer");
  EXPECT_EQ(openedTitle, "offer");
  EXPECT_EQ(ZQADView::launchADView(), nullptr);

  // The record is changed in place and shared with the next view. Action 2 takes the store path
  // this time, and the address has to be refused there too.
  record->iOSToUrl = "javascript:alert(1)";
  record->tapAction = 2;
  QPointer<ZQLaunchADView> unsafe = makeView(record);
  unsafe->isShow(true);
  unsafe->pushToAd();
  EXPECT_TRUE(zqOpenedURLs().empty()) << "only http(s) addresses are opened";

  // A web page's action without an address: the tap does nothing.
  record->iOSToUrl.clear();
  record->tapAction = 3;
  QPointer<ZQLaunchADView> empty = makeView(record);
  empty->isShow(true);
  empty->pushToAd();
  // With an empty address dismiss() isn't reached, so the view keeps the slot and its count-down
  // goes on.
  EXPECT_EQ(ZQADView::launchADView(), empty.data());
}

// The refresh asks the cloud service for the advertisement record: on a
// first start only once the privacy consent is given, then once.
TEST_F(ADViewTest, TheRefreshWaitsForTheConsent) {
  ZQADEnvironment env;
  env.cachesPath = scratch_.folder / "Caches";
  int fetches = 0;
  ZQADPictureCacheOptions o;
  o.fetchRecord = [&fetches](std::function<void(std::shared_ptr<ZQADInfoBean>)> answer) {
    ++fetches;
    // A null record counts as a failed fetch, hence the kFetchFailed expected below.
    answer(nullptr);
  };
  std::vector<ZQADRefreshOutcome> outcomes;
  QPointer<ZQLaunchADView> view = new ZQLaunchADView(window_.get(), nullptr, env, o);
  view->refreshed = [&outcomes](ZQADRefreshOutcome outcome) { outcomes.push_back(outcome); };
  view->isShow(false);
  platform::mainQueue()->drain();
  EXPECT_EQ(fetches, 0);
  storage_->writeSecurityFlag(true);
  platform::mainQueue()->drain();
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(outcomes, std::vector<ZQADRefreshOutcome>{ZQADRefreshOutcome::kFetchFailed});
  // One more drain shows that the consent callback isn't repeated.
  platform::mainQueue()->drain();
  EXPECT_EQ(fetches, 1);
}

TEST_F(ADViewTest, TheAppDelegateShowsItOnlyWhenTheRulesAllow) {
  // Consent is given, so the first-launch flag alone holds the first view back.
  storage_->isFirstLaunch = true;
  storage_->writeSecurityFlag(true);
  ZQADPictureCacheOptions o;
  o.fetchRecord = [](std::function<void(std::shared_ptr<ZQADInfoBean>)> answer) {
    answer(nullptr);
  };
  ZQLaunchADView *first = zqShowAdvertisement(window_.get(), o);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(ZQADView::launchADView(), nullptr);
  storage_->isFirstLaunch = false;
  ZQLaunchADView *next = zqShowAdvertisement(window_.get(), o);
  ASSERT_TRUE(next);
  EXPECT_EQ(ZQADView::launchADView(), next);
  EXPECT_EQ(next->model().showTime, 4u) << "3 without record, plus the extra second";
}

}  // namespace
