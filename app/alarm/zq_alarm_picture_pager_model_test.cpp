/*
 * Checks the pager's rules one group at a time: building pages, renewing and accepting addresses,
 * ordering pictures, sharing and exporting, playback, the guide, and the state of a picture cell.
 * Small builders make cloud, plain device and access-control events, and most tests run a table of
 * cases through one function. Cached pictures are short texts turned into bytes, so a picture can
 * be recognised by its content. The playback test changes the system time zone, and the guide test
 * writes to scratch storage.
 */
#include "app/alarm/zq_alarm_picture_pager_model.h"

#include <gtest/gtest.h>

#include <ctime>

#include "app/alarm/zq_alarm_picture_cell_state.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dates.h"

using namespace zqalarm;

namespace {

std::vector<uint8_t> pagerBytes(const std::string &s) { return {s.begin(), s.end()}; }

// The default smartType of 1 leaves a pair in list order when sorted; tests that need the swap
// change it afterwards.
std::shared_ptr<ZQCloudAlarmPicInfo> pagerPic(const std::string &url, int32_t smartType = 1,
                                              const std::string &id = "m-1", int32_t expire = 0) {
  auto p = std::make_shared<ZQCloudAlarmPicInfo>();
  p->picURL = url;
  p->smartType = smartType;
  p->picID = id;
  p->expire = expire;
  return p;
}

// Adds one picture record per address, so the number of addresses also decides the page mode: two
// give TwoPictures.
ZQPagerEvent cloudEvent(std::vector<std::string> urls, const std::string &name = "") {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isCloudAlarm = true;
  e->deviceName = name;
  for (const auto &u : urls) e->cloudPicInfoList.push_back(pagerPic(u));
  return e;
}

// Neither cloud nor access control, so it gets a page only as the opening event.
ZQPagerEvent deviceEvent(const std::string &name) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->deviceName = name;
  return e;
}

ZQPagerEvent acsEvent(int32_t subType, const std::string &name) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isACSAlarm = true;
  e->subType = subType;
  e->deviceName = name;
  return e;
}

}  // namespace

TEST(AlarmPagerPageSet, MixedListKeepsQualifyingEventsAroundTheOpeningOne) {
  const auto first = cloudEvent({"https://c/1.jpg"}, "first");
  const auto opening = deviceEvent("opening");
  const auto last = cloudEvent({"https://c/6.jpg"}, "last");
  // Covers both reasons for dropping an event: no cloud pictures, and an access-control subtype
  // other than 39 or 40. The opener would not qualify either, but is kept.
  const std::vector<ZQPagerEvent> list = {
      first,   deviceEvent("no pictures"), acsEvent(39, "acs39"),
      opening, acsEvent(12, "acs12"),      last};
  // Knows only the first event's picture, which leaves the last page without an entry in
  // imageCacheDic.
  const auto cached = [](const std::string &url) -> std::optional<std::vector<uint8_t>> {
    if (url == "https://c/1.jpg") return pagerBytes("one");
    return std::nullopt;
  };
  const ZQPagerItems openingPictures = {ZQPagerItem::picture(pagerBytes("open"))};
  const ZQPagerPageSet set = zqBuildPageSet(list, opening, openingPictures, 3, cached);

  // The opener was at 3 in the list. One event before it was dropped, so its page is 2.
  EXPECT_EQ(set.currentIndex, 2);
  ASSERT_EQ(set.pageCount(), 4);
  EXPECT_EQ(set.alarmEventDic.at("0")->deviceName, "first");
  EXPECT_EQ(set.alarmEventDic.at("1")->deviceName, "acs39");
  EXPECT_EQ(set.alarmEventDic.at("2")->deviceName, "opening");
  // The subtype 12 event after the opener takes no key, so the last event directly follows at 3.
  EXPECT_EQ(set.alarmEventDic.at("3")->deviceName, "last");
  // Known pictures only: the cached one, the placeholder of access control,
  // the opener's; the last page has not been fetched.
  ASSERT_EQ(set.imageCacheDic.count("0"), 1u);
  EXPECT_EQ(set.imageCacheDic.at("0").front().bytes, pagerBytes("one"));
  EXPECT_TRUE(set.imageCacheDic.at("1").front().isPlaceholder());
  EXPECT_EQ(set.imageCacheDic.at("2").front().bytes, pagerBytes("open"));
  EXPECT_EQ(set.imageCacheDic.count("3"), 0u);
}

TEST(AlarmPagerPageSet, WithoutAListTheOpenerKeepsItsIndex) {
  const auto event = deviceEvent("e");
  ZQFileBean f;
  f.path = "/x/4.jpg";
  // A null lookup is fine here: with an empty list no other event is visited, so no cached picture
  // is asked for.
  const ZQPagerPageSet set = zqBuildPageSet({}, event, {ZQPagerItem::fileItem(f)}, 3, nullptr);
  // With no list there is nothing to renumber. The single page has key "3", not "0", so the count
  // of pages says nothing about which keys exist.
  EXPECT_EQ(set.currentIndex, 3);
  EXPECT_EQ(set.alarmEventDic.count("3"), 1u);
  EXPECT_EQ(set.imageCacheDic.at("3").front().file.path, "/x/4.jpg");
}

TEST(AlarmPagerPageSet, PageModesFollowTheEvent) {
  // Two pictures would normally mean TwoPictures; the subtype must win.
  auto face = cloudEvent({"https://a", "https://b"});
  face->subType = kFaceMatchSubType;
  EXPECT_EQ(zqPageModeForEvent(*face), ZQPagerMode::FaceMatch);
  EXPECT_EQ(zqPageModeForEvent(*cloudEvent({"https://a", "https://b"})), ZQPagerMode::TwoPictures);
  EXPECT_EQ(zqPageModeForEvent(*cloudEvent({"https://a"})), ZQPagerMode::Events);
  // Snapshots and FacePicture, given as the first argument, win over the page's own mode, while
  // Events gives way to it.
  EXPECT_EQ(zqCellModelForPage(ZQPagerMode::Snapshots, ZQPagerMode::TwoPictures),
            ZQPagerMode::Snapshots);
  EXPECT_EQ(zqCellModelForPage(ZQPagerMode::FacePicture, ZQPagerMode::Events),
            ZQPagerMode::FacePicture);
  EXPECT_EQ(zqCellModelForPage(ZQPagerMode::Events, ZQPagerMode::TwoPictures),
            ZQPagerMode::TwoPictures);
}

TEST(AlarmPagerRenewal, RenewsUpToNowPlus180) {
  const double now = 1700000000.75;  // truncated with the margin: 1700000180
  // The first two rows sit on either side of the limit. An expire of 0, which is also the
  // builder's default, counts as long past and is renewed.
  struct Case {
    int32_t expire;
    bool renew;
  } cases[] = {{1700000180, true}, {1700000181, false}, {0, true}, {1699999000, true}};
  for (const auto &c : cases) EXPECT_EQ(zqNeedsURLRenewal(c.expire, now), c.renew) << c.expire;
}

TEST(AlarmPagerRenewal, CloudPictureAddressesAreHttpsWithoutCredentials) {
  struct Case {
    const char *url;
    bool ok;
  } cases[] = {{"https://cos.example/p/1.jpg?md5=a&expires=1", true},
               {"HTTPS://cos.example/1.jpg", true},
               {"http://cos.example/1.jpg", false},
               {"ftp://cos.example/1.jpg", false},
               {"file:///etc/passwd", false},
               {"https://admin:pw@cos.example/1.jpg", false},
               {"https://user@cos.example/1.jpg", false},
               {"https:///1.jpg", false},
               {"https://cos.example/a b.jpg", false},
               {"", false}};
  for (const auto &c : cases) EXPECT_EQ(zqIsAcceptableCloudPictureURL(c.url), c.ok) << c.url;
}

TEST(AlarmPagerSort, TwoPicturesComeBackInListOrder) {
  // Answers for any address, so both records of the pair can be matched against the pictures.
  const auto cached = [](const std::string &url) -> std::optional<std::vector<uint8_t>> {
    return pagerBytes(url == "https://c/a" ? "A" : "B");
  };
  // The order in which the downloads ended, opposite to the records a, b.
  const ZQPagerItems reversed = {ZQPagerItem::picture(pagerBytes("B")),
                                 ZQPagerItem::picture(pagerBytes("A"))};
  // Sorting first restores A, B. That stays for smartType 1, while 2 and 0 both swap it to B, A,
  // since any value but 1 does.
  struct Case {
    int32_t firstSmartType;
    const char *first;
    const char *second;
  } cases[] = {{1, "A", "B"}, {2, "B", "A"}, {0, "B", "A"}};
  for (const auto &c : cases) {
    auto event = cloudEvent({"https://c/a", "https://c/b"});
    // The event holds its records by pointer, so this changes the record the sort will read.
    event->cloudPicInfoList.front()->smartType = c.firstSmartType;
    const ZQPagerItems sorted = zqSortImageForImageArr(reversed, *event, cached);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].bytes, pagerBytes(c.first)) << c.firstSmartType;
    EXPECT_EQ(sorted[1].bytes, pagerBytes(c.second)) << c.firstSmartType;
  }
  // One picture, or one cloud record: left as it is.
  auto one = cloudEvent({"https://c/a"});
  // With one record the function returns early, so B stays in front although two pictures were
  // passed.
  EXPECT_EQ(zqSortImageForImageArr(reversed, *one, cached)[0].bytes, pagerBytes("B"));
}

TEST(AlarmPagerShare, ItemsPerMode) {
  const auto a = ZQPagerItem::picture(pagerBytes("a"));
  const auto b = ZQPagerItem::picture(pagerBytes("b"));
  ZQFileBean file;
  file.path = "/p/4.jpg";
  const auto item = ZQPagerItem::fileItem(file);
  const ZQPagerItems two = {a, b};
  const auto plain = cloudEvent({"https://c/a", "https://c/b"});
  // The last two numbers are the expected sizes for share and export. They differ only for Events,
  // where share gives the current picture and export gives both.
  struct Case {
    ZQPagerMode mode;
    ZQPagerItems list;
    ZQPagerItem current;
    size_t share, exportCount;
  } cases[] = {
      {ZQPagerMode::Snapshots, {ZQPagerItem::fileItem({}), item}, item, 1, 1},
      {ZQPagerMode::Events, two, a, 1, 2},
      {ZQPagerMode::TwoPictures, two, b, 1, 1},
      {ZQPagerMode::FaceMatch, two, a, 2, 2},
      {ZQPagerMode::FacePicture, {a}, a, 1, 1},
  };
  for (const auto &c : cases) {
    const auto share = zqShareItems(c.mode, *plain, c.list, c.current);
    const auto out = zqExportItems(c.mode, *plain, c.list, c.current);
    EXPECT_EQ(share.size(), c.share) << static_cast<int>(c.mode);
    EXPECT_EQ(out.size(), c.exportCount) << static_cast<int>(c.mode);
    // A size of 1 alone would not show which picture was chosen. FaceMatch shares the whole list,
    // so it is left out here.
    if (c.share == 1) {
      EXPECT_TRUE(zqIsSameImage(share.front(), c.current)) << static_cast<int>(c.mode);
    }
  }
  // Nothing while the page has no pictures; the placeholder is no picture.
  EXPECT_TRUE(zqShareItems(ZQPagerMode::Events, *plain, {}, a).empty());
  // The list is not empty here, so the early return does not apply; the result is empty because
  // placeholders are filtered out.
  EXPECT_TRUE(
      zqExportItems(ZQPagerMode::Events, *plain, {ZQPagerItem::placeholder()}, ZQPagerItem())
          .empty());
}

TEST(AlarmPagerShare, AccessControlUsesFaceOrPanorama) {
  auto e = acsEvent(39, "door");
  e->faceImageDataForACS = pagerBytes("face");
  e->facePanoramaDataForACS = pagerBytes("pano");
  // One placeholder is enough to get past the empty-list check. The shared bytes come from the
  // event, not from this list.
  const ZQPagerItems list = {ZQPagerItem::placeholder()};
  // The mode must make no difference for access control, so modes that otherwise pick pictures
  // differently give the same answer.
  for (ZQPagerMode mode : {ZQPagerMode::Snapshots, ZQPagerMode::Events, ZQPagerMode::FaceMatch}) {
    e->isFaceImage = true;
    EXPECT_EQ(zqShareItems(mode, *e, list, list[0]).at(0).bytes, pagerBytes("face"));
    e->isFaceImage = false;
    EXPECT_EQ(zqExportItems(mode, *e, list, list[0]).at(0).bytes, pagerBytes("pano"));
  }
  // isFaceImage is still false, so the panorama is asked for and missing. The face data is present
  // but is not used in its place.
  e->facePanoramaDataForACS.reset();
  EXPECT_TRUE(zqShareItems(ZQPagerMode::Events, *e, list, list[0]).empty());
}

TEST(AlarmPagerPlayback, OfferedByModeAndDevice) {
  const auto event = cloudEvent({"https://c/a"});
  const auto acs = acsEvent(39, "d");
  // Each row gives mode, event, device and whether the button shows. A device is enough through a
  // non-zero DVRType, its own SDK3 type or a stored SDK3 protocol. The last rows use a device that
  // would qualify, so there the mode or the access-control event alone hides the button.
  struct Case {
    ZQPagerMode mode;
    ZQAlarmEventBean event;
    std::optional<ZQPagerDeviceKind> device;
    bool shown;
  } cases[] = {
      {ZQPagerMode::Events, *event, ZQPagerDeviceKind{1, ZQDeviceKind::SDK2, ZQDeviceKind::None},
       true},
      {ZQPagerMode::Events, *event, ZQPagerDeviceKind{0, ZQDeviceKind::SDK2, ZQDeviceKind::SDK3},
       true},
      {ZQPagerMode::TwoPictures, *event,
       ZQPagerDeviceKind{0, ZQDeviceKind::SDK3, ZQDeviceKind::None}, true},
      {ZQPagerMode::Events, *event, ZQPagerDeviceKind{0, ZQDeviceKind::SDK2, ZQDeviceKind::SDK2},
       false},
      {ZQPagerMode::Events, *event, std::nullopt, false},
      {ZQPagerMode::Snapshots, *event, ZQPagerDeviceKind{1, ZQDeviceKind::SDK2, ZQDeviceKind::None},
       false},
      {ZQPagerMode::FacePicture, *event,
       ZQPagerDeviceKind{1, ZQDeviceKind::SDK2, ZQDeviceKind::None}, false},
      {ZQPagerMode::Events, *acs, ZQPagerDeviceKind{1, ZQDeviceKind::SDK2, ZQDeviceKind::None},
       false},
  };
  // The row number is printed on failure, as several rows share the same mode.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(zqIsShowWatchBackButton(cases[i].mode, cases[i].event, cases[i].device),
              cases[i].shown)
        << i;
}

TEST(AlarmPagerPlayback, StartsSixSecondsBeforeTheAlarm) {
  // The expected texts below are in the phone's zone, so it has to be fixed first; otherwise they
  // would depend on the machine running the test.
  ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
  // Built in UTC: tm_year counts from 1900 and tm_mon from 0, so 11 is December. timegm reads the
  // fields as UTC whatever the system zone is.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 30;
  t.tm_hour = 2;  // 10:00:00 in Shanghai
  const auto at = static_cast<int32_t>(timegm(&t));
  EXPECT_EQ(zqPlaybackStartTimestamp(at), at - 6);
  // 10:00:00 less 6 s is 09:59:54. The date also tells a calendar year from a week-based one:
  // where weeks start on Sunday and week 1 holds January 1, this day belongs to 2027.
  EXPECT_EQ(zqPlaybackStartText(at, false, ""), "2026-12-30 09:59:54");
  // Sync on without a device zone: the phone's time.
  EXPECT_EQ(zqPlaybackStartText(at, true, ""), "2026-12-30 09:59:54");
  platform::TimeZone::setSystem("");
}

TEST(AlarmPagerGuide, ShownUntilConfirmedOnce) {
  ScratchStorage scratch;
  ZQAppStorage storage(*scratch.defaults);
  EXPECT_TRUE(zqShouldShowAlarmImageGuide(storage));
  // A stored "false" must count as not confirmed; the mere presence of the key is not enough.
  scratch.defaults->set("ALARM_IMAGE_GUIDE_FLAG", platform::Value(std::string("false")));
  EXPECT_TRUE(zqShouldShowAlarmImageGuide(storage));
  zqConfirmAlarmImageGuide(storage);
  EXPECT_FALSE(zqShouldShowAlarmImageGuide(storage));
  // The flag is kept as the text "true", so code reading the key directly must expect a string.
  EXPECT_EQ(scratch.defaults->stringFor("ALARM_IMAGE_GUIDE_FLAG"), std::string("true"));
  // Reads the flag through a second storage object after a restart, so the answer cannot come from
  // something the first object remembered.
  ZQAppStorage next(scratch.restart());
  EXPECT_FALSE(zqShouldShowAlarmImageGuide(next));
}

TEST(AlarmPictureCell, LateAnswersOfAnEarlierConfigurationAreDropped) {
  ZQPictureCellState cell;
  // configure() returns a token for that configuration. Work started for a cell keeps its token
  // and asks isCurrent() before using its answer, because the cell may have been given another
  // page meanwhile.
  const uint64_t first = cell.configure(ZQPagerMode::Snapshots);
  const uint64_t second = cell.configure(ZQPagerMode::Events);
  EXPECT_FALSE(cell.isCurrent(first));
  EXPECT_TRUE(cell.isCurrent(second));
}

TEST(AlarmPictureCell, ShownPicturePerKindAndTab) {
  ZQPictureCellState cell;
  // Snapshots show the given row, or nothing once the row is past the end: row 3 of 2 items.
  // Events shows picture 0 even with the Last tab, while for TwoPictures the tab chooses between 0
  // and 1. FaceMatch has no single shown picture, and an empty list gives none.
  struct Case {
    ZQPagerMode model;
    ZQPictureTab tab;
    size_t size, row;
    std::optional<size_t> shown;
  } cases[] = {
      {ZQPagerMode::Snapshots, ZQPictureTab::First, 5, 3, 3},
      {ZQPagerMode::Snapshots, ZQPictureTab::First, 2, 3, std::nullopt},
      {ZQPagerMode::Events, ZQPictureTab::Last, 2, 0, 0},
      {ZQPagerMode::TwoPictures, ZQPictureTab::First, 2, 0, 0},
      {ZQPagerMode::TwoPictures, ZQPictureTab::Last, 2, 0, 1},
      {ZQPagerMode::FaceMatch, ZQPictureTab::First, 2, 0, std::nullopt},
      {ZQPagerMode::FacePicture, ZQPictureTab::First, 1, 0, 0},
      {ZQPagerMode::TwoPictures, ZQPictureTab::Last, 0, 0, std::nullopt},
  };
  for (const auto &c : cases) {
    // The same cell serves all rows, so each call must fully replace the mode and tab left by the
    // row before.
    cell.configure(c.model, c.tab);
    EXPECT_EQ(cell.shownIndex(c.size, c.row), c.shown) << static_cast<int>(c.model);
  }
}
