// The launch advertisement's rules: which picture, the festival period, the
// language fit, whether it shows, the count-down and the tap.

#include "app/settings/zq_ad_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/foundation/zq_url_opener.h"
#include "platform/foundation/foundation_test_support.h"

namespace {

// The models get this moment through env.now, so the festival checks do not depend on the real
// clock. It is a whole number, so the casts to uint64_t below lose nothing.
constexpr double kNow = 1'750'000'000;

// The festival period runs from kNow - 10 to kNow + 10: a model at kNow is inside it, one at kNow
// + 100 is past it. Normal and festival fields all differ, so a mix-up between the two shows in
// the expectations.
std::shared_ptr<ZQADInfoBean> adRecord(const char *abroad = "false") {
  auto r = std::make_shared<ZQADInfoBean>();
  r->isAbroad = abroad;
  r->advertisementSwitch = "true";
  r->advertisementTime = 5;
  r->iOSToUrl = "https://shop.example/normal";
  r->iOSFestivalToUrl = "https://shop.example/festival";
  r->tapAction = 2;
  r->festivalTapAction = 3;
  r->webTitle = "normal";
  r->festivalWebTitle = "festival";
  r->startStamp = static_cast<uint64_t>(kNow) - 10;
  r->endStamp = static_cast<uint64_t>(kNow) + 10;
  return r;
}

// 414x896 has a side ratio of 0.46, so the models look for "0046.jpg". builtInPictureSize stays
// empty, which puts the real size table under test as well.
ZQADEnvironment adEnvironment(const std::string &caches = "", double now = kNow,
                              bool english = false) {
  ZQADEnvironment env;
  env.english = english;
  env.screenWidth = 414;
  env.screenHeight = 896;
  env.cachesPath = caches;
  env.now = [now] { return now; };
  return env;
}

TEST(ZQADModel, BuiltInPictureAndCacheName) {
  // The second row is the first one turned on its side. 300x500 lies exactly on the 0.6 limit, and
  // as the comparison is strict it gets the wider picture.
  struct Case {
    double w, h;
    const char *picture;
  } cases[] = {{414, 896, "0046.jpg"}, {896, 414, "0046.jpg"},  {375, 667, "0056.jpg"},
               {320, 568, "0056.jpg"}, {768, 1024, "0075.jpg"}, {300, 500, "0075.jpg"}};
  for (const Case &c : cases)
    EXPECT_EQ(zqADBuiltInPictureName(c.w, c.h), c.picture) << c.w << "x" << c.h;
  EXPECT_EQ(zqADCacheName(1242, 2688, false), "0046.jpg");
  EXPECT_EQ(zqADCacheName(1242, 2688, true), "en_0046.jpg");
  EXPECT_EQ(zqADCacheName(750, 1334, false), "0056.jpg");
  EXPECT_EQ(zqADCacheName(1536, 2048, false), "0075.jpg");
  // The empty size returns before the division by the height.
  EXPECT_EQ(zqADCacheName(0, 0, false), "");
}

TEST(ZQADModel, FestivalPeriodIncludesBothEnds) {
  const auto r = adRecord();
  struct Case {
    double now;
    bool festival;
  } cases[] = {
      {kNow - 11, false}, {kNow - 10, true}, {kNow, true}, {kNow + 10, true}, {kNow + 10.5, false}};
  // The row at kNow + 10.5 shows that moments are compared with their fractions; cut to whole
  // seconds it would still count as festival.
  for (const Case &c : cases) EXPECT_EQ(zqADIsFestival(r.get(), c.now), c.festival) << c.now;
  EXPECT_FALSE(zqADIsFestival(nullptr, kNow));
}

TEST(ZQADModel, LanguageFit) {
  struct Case {
    const char *abroad;
    bool english, fits;
  } cases[] = {{"true", true, true},   {"false", false, true}, {"true", false, false},
               {"false", true, false}, {"", false, false},     {"", true, false}};
  for (const Case &c : cases) {
    const auto r = adRecord(c.abroad);
    EXPECT_EQ(zqADLanguageFits(r.get(), c.english), c.fits) << c.abroad << " " << c.english;
  }
  EXPECT_FALSE(zqADLanguageFits(nullptr, false));
}

TEST(ZQADModel, WhetherTheAppDelegateShowsIt) {
  const auto on = adRecord("false");
  auto off = adRecord("false");
  off->advertisementSwitch = "false";
  // Switched off, but for the English interface: a Chinese interface must ignore that switch and
  // show the advertisement.
  auto offOtherLanguage = adRecord("true");
  offOtherLanguage->advertisementSwitch = "false";
  const auto english = adRecord("true");
  // Each refused row breaks one rule only. The English interface with a Chinese record has privacy
  // accepted, for example, so nothing but the language can refuse it.
  struct Case {
    const char *name;
    const ZQADInfoBean *record;
    bool english, first, privacy, landscape, show;
  } cases[] = {
      {"on, Chinese", on.get(), false, false, false, false, true},
      {"no record", nullptr, false, false, false, false, true},
      {"switched off", off.get(), false, false, false, false, false},
      {"off but for the other language", offOtherLanguage.get(), false, false, false, false, true},
      {"first launch", on.get(), false, true, false, false, false},
      {"English without privacy consent", english.get(), true, false, false, false, false},
      {"English with consent", english.get(), true, false, true, false, true},
      {"landscape", on.get(), false, false, false, true, false},
      {"English interface, Chinese record", on.get(), true, false, true, false, false},
  };
  for (const Case &c : cases) {
    ZQADShowInputs in;
    in.record = c.record;
    in.english = c.english;
    in.firstLaunch = c.first;
    in.privacyAccepted = c.privacy;
    in.landscape = c.landscape;
    EXPECT_EQ(zqADShouldShow(in), c.show) << c.name;
  }
  EXPECT_EQ(zqADShowTime(nullptr), 3u);
  EXPECT_EQ(zqADShowTime(on.get()), 5u);
}

TEST(ZQADModel, FestivalAndNormalTakeTheirOwnTapAndPicture) {
  // Both files exist, so the returned path proves which name was chosen and not just which file
  // happened to be there.
  foundation_test::ScratchFolder caches;
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // model looks for it.
  std::ofstream(caches / "0046.jpg") << "normal";
  std::ofstream(caches / "fs_0046.jpg") << "festival";
  ZQADModel festival(adRecord(), adEnvironment(caches.path()));
  EXPECT_EQ(festival.imgName, "0046.jpg");
  EXPECT_EQ(festival.adUrl, "https://shop.example/festival");
  EXPECT_EQ(festival.tapAction, 3);
  EXPECT_EQ(festival.webTitle, "festival");
  EXPECT_EQ(festival.pictureToShow(), std::string(caches / "fs_0046.jpg"));
  EXPECT_EQ(festival.pushToAd(), ZQADTap::kOpenWeb);

  // 90 seconds past endStamp, the same record gives its normal address, action and picture.
  ZQADModel normal(adRecord(), adEnvironment(caches.path(), kNow + 100));
  EXPECT_EQ(normal.adUrl, "https://shop.example/normal");
  EXPECT_EQ(normal.tapAction, 2);
  EXPECT_EQ(normal.pictureToShow(), std::string(caches / "0046.jpg"));
  EXPECT_EQ(normal.pushToAd(), ZQADTap::kOpenStore);
}

TEST(ZQADModel, OtherLanguageOrNoRecordShowsTheBuiltInPictureWithoutTap) {
  foundation_test::ScratchFolder caches;
  // The festival file is there, so only the language can be what keeps it from being shown.
  std::ofstream(caches / "fs_0046.jpg") << "festival";
  ZQADModel other(adRecord("true"), adEnvironment(caches.path()));
  EXPECT_EQ(other.adUrl, "");
  EXPECT_EQ(other.tapAction, 1);
  EXPECT_EQ(other.pictureToShow(), std::nullopt);
  EXPECT_EQ(other.pushToAd(), ZQADTap::kNothing);

  ZQADModel none(nullptr, adEnvironment(caches.path()));
  EXPECT_EQ(none.pictureToShow(), std::nullopt);
  EXPECT_EQ(none.tapAction, 1);
  // The constructor leaves showTime at its default; the record's own time comes from
  // zqADShowTime().
  EXPECT_EQ(none.showTime, 3u);

  // A record but no cached file: the built-in picture, no tap.
  ZQADModel uncached(adRecord(), adEnvironment(caches.path(), kNow + 100));
  // The folder holds only "fs_0046.jpg", while outside the period "0046.jpg" is wanted. The
  // language fits, so tapAction starts at 2 and is the lookup's doing when it drops to 1.
  EXPECT_EQ(uncached.pictureToShow(), std::nullopt);
  EXPECT_EQ(uncached.tapAction, 1);
}

TEST(ZQADModel, CountDownStaysOneSecondLonger) {
  ZQADModel m(nullptr, adEnvironment());
  m.showTime = 3;
  m.startTimer();
  // startTimer() has raised 3 to 4, so the title takes one off to begin at the intended 3.
  EXPECT_EQ(zqADSkipTitle("跳过", m.showTime - 1), "跳过 3S");
  std::vector<uint64_t> titles;
  int ticks = 0;
  bool gone = false;
  while (!gone) {
    gone = m.countDown();
    ++ticks;
    titles.push_back(m.showTime);
  }
  EXPECT_EQ(ticks, 4);
  // The four ticks leave 3, 2, 1 and 0, and only the one that reaches 0 reports the end.
  EXPECT_EQ(titles, (std::vector<uint64_t>{3, 2, 1, 0}));
}

TEST(ZQADModel, OnlyWebAddressesAreOpened) {
  struct Case {
    const char *url;
    bool opened;
  } cases[] = {{"https://shop.example/app", true}, {"HTTP://shop.example/app", true},
               {"itms-apps://store/app", false},   {"file:///etc/passwd", false},
               {"telprompt:123", false},           {"javascript:alert(1)", false}};
  for (const Case &c : cases) {
    // The list of opened addresses outlives a single case, so it is emptied before each one and
    // once more after the loop.
    zqResetOpenedURLs();
    auto r = adRecord();
    r->iOSToUrl = c.url;
    // Past the festival period the model takes iOSToUrl and tapAction 2, the pair openAppStore()
    // needs.
    ZQADModel m(r, adEnvironment("", kNow + 100));
    // pushToAd() does not look at the scheme, so even refused addresses get kOpenStore here; the
    // check sits in openAppStore().
    ASSERT_EQ(m.pushToAd(), ZQADTap::kOpenStore);
    EXPECT_EQ(m.openAppStore(), c.opened) << c.url;
    EXPECT_EQ(zqOpenedURLs().size(), c.opened ? 1u : 0u) << c.url;
  }
  zqResetOpenedURLs();
  // The web page's action with no address does nothing.
  auto r = adRecord();
  // At kNow the festival fields apply. Their empty address is not replaced by the normal one,
  // which is still set.
  r->iOSFestivalToUrl = "";
  ZQADModel empty(r, adEnvironment());
  EXPECT_EQ(empty.pushToAd(), ZQADTap::kNothing);
  EXPECT_FALSE(empty.openAppStore());
  EXPECT_TRUE(ZQADModel::isWebAddress("https://a"));
  EXPECT_FALSE(ZQADModel::isWebAddress("ftp://a"));
}

}  // namespace
