// The pager's pages against a host of their own: the events that can show
// pictures around the opening one, a page's missing pictures fetched once
// and kept, a fetch that finds nothing tried again, and the snapshot
// mode's pages the opener's items.
#include "app/alarm/screens/zq_alarm_picture_detail_page_set_panel.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

using namespace zqalarm;

namespace zq_alarm_picture_detail_page_set_panel_test {

// Encodes a real image through Qt, because the checks on opening pictures need bytes that decode;
// arbitrary bytes would make isFinishDownloadImage answer false.
std::vector<uint8_t> jpeg() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return {data.begin(), data.end()};
}

// An event with a single cloud picture, which is enough to earn it a page. Its expire value of
// 2000000000 is later than the 1.7e9 that the first test's clock returns.
std::shared_ptr<ZQAlarmEventBean> cloudEvent(const std::string &url) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isCloudAlarm = true;
  auto p = std::make_shared<ZQCloudAlarmPicInfo>();
  p->picURL = url;
  p->smartType = 1;
  p->expire = 2000000000;
  e->cloudPicInfoList.push_back(p);
  return e;
}

// Answers from plain fields that a test can change between calls, and records the announced rows
// in order, so a test sees both whether and how often a page was reported.
struct FakeHost : ZQAlarmPictureDetailPageSetPanel::Host {
  ZQPagerMode mode = ZQPagerMode::Events;
  std::shared_ptr<ZQAlarmEventBean> bean;
  ZQPagerItems items;
  ZQAlarmPictureFetchCalls calls;
  std::vector<int64_t> fetched;
  ZQPagerMode pictureModel() override { return mode; }
  std::shared_ptr<ZQAlarmEventBean> event() override { return bean; }
  const ZQPagerItems &pictures() override { return items; }
  const ZQAlarmPictureFetchCalls &fetchCalls() override { return calls; }
  void pageFetched(int64_t row) override { fetched.push_back(row); }
};

TEST(AlarmPictureDetailPageSetPanel, APagesMissingPicturesAreFetchedOnceAndKept) {
  auto owned = std::make_unique<FakeHost>();
  // Taken before the host is moved into the panel. Moving the unique_ptr does not move the object,
  // so the reference stays good for as long as the panel lives.
  FakeHost &host = *owned;
  std::vector<std::string> downloads;
  bool answer = false;  // the first download fails
  host.calls.isNetworkConnected = [] { return true; };
  // Background and main tasks both run at once on the caller, so a fetch has finished by the time
  // jumpToNextAlarmImageWithIndex returns and its result can be checked on the next line.
  host.calls.runInBackground = [](std::function<void()> t) { t(); };
  host.calls.runOnMain = [](std::function<void()> t) { t(); };
  host.calls.now = [] { return 1.7e9; };
  host.calls.log = [](const std::string &) {};
  host.calls.cachedPicture = [](const std::string &) -> std::optional<std::vector<uint8_t>> {
    return std::nullopt;
  };
  host.calls.download = [&](const std::string &url,
                            std::function<void(std::optional<std::vector<uint8_t>>)> done) {
    downloads.push_back(url);
    // answer is captured by reference, so setting it to true later makes the next download succeed
    // without a new host.
    done(answer ? std::optional(jpeg()) : std::nullopt);
  };
  ZQAlarmPictureDetailPageSetPanel panel(std::move(owned));

  auto first = cloudEvent("https://cos/a"), plain = std::make_shared<ZQAlarmEventBean>();
  // opening is as bare as plain, yet it is expected to have a page, since it is passed as the
  // opening event together with its pictures.
  auto opening = std::make_shared<ZQAlarmEventBean>(), last = cloudEvent("https://cos/b");
  const ZQPagerItems openingPictures = {ZQPagerItem::picture(jpeg())};
  // The plain event shows no pictures: no page; the opening one is page 1.
  EXPECT_EQ(panel.loadPages({first, plain, opening, last}, opening, openingPictures, 2), 1);
  // Four list entries give three pages: first is 0, opening is 1 and last is 2. That is why list
  // index 2 came back as page 1.
  EXPECT_EQ(panel.numberOfPages(), 3);
  EXPECT_EQ(panel.getAlarmEventBeanWithIndex(2), last);
  EXPECT_EQ(panel.getAlarmImageArrayWithIndex(1).size(), 1u);
  EXPECT_TRUE(panel.getAlarmImageArrayWithIndex(2).empty());
  EXPECT_FALSE(panel.isFinishDownloadImage(ZQPagerItem::placeholder()));
  EXPECT_TRUE(panel.isFinishDownloadImage(openingPictures.front()));

  panel.jumpToNextAlarmImageWithIndex(2);  // finds nothing: not kept
  // A failed fetch must neither announce the page nor leave an empty entry, since an entry under
  // that key would stop the retry below.
  EXPECT_TRUE(host.fetched.empty());
  EXPECT_TRUE(panel.getAlarmImageArrayWithIndex(2).empty());
  answer = true;
  panel.jumpToNextAlarmImageWithIndex(2);  // tried again
  EXPECT_EQ(host.fetched, std::vector<int64_t>{2});
  EXPECT_EQ(panel.getAlarmImageArrayWithIndex(2).size(), 1u);
  panel.jumpToNextAlarmImageWithIndex(2);  // kept: not fetched again
  // loadPages already stored pictures under this page's key, so the call returns before any
  // download.
  panel.jumpToNextAlarmImageWithIndex(1);  // the opener's pictures
  // One entry is the failed attempt and the other the successful one; the two calls after them
  // added nothing.
  EXPECT_EQ(downloads, (std::vector<std::string>{"https://cos/b", "https://cos/b"}));
}

TEST(AlarmPictureDetailPageSetPanel, TheSnapshotModesPagesAreTheOpenersItems) {
  auto owned = std::make_unique<FakeHost>();
  FakeHost &host = *owned;
  host.mode = ZQPagerMode::Snapshots;
  host.bean = std::make_shared<ZQAlarmEventBean>();
  ZQFileBean file;
  file.imageUrl = "https://device/snap";
  host.items = {ZQPagerItem::fileItem(file), ZQPagerItem::fileItem(file)};
  // Captured by reference below, so assigning it later plays the part of the picture arriving in
  // the cache.
  std::optional<std::vector<uint8_t>> cached;
  host.calls.cachedPicture = [&](const std::string &) { return cached; };
  ZQAlarmPictureDetailPageSetPanel panel(std::move(owned));
  EXPECT_EQ(panel.loadPages({}, host.bean, host.items, 1), 1);
  // The event list was empty, so the count of 2 can only come from the host's items.
  EXPECT_EQ(panel.numberOfPages(), 2);
  EXPECT_EQ(panel.getAlarmEventBeanWithIndex(0), host.bean);
  // The index does not pick one item: page 0 answers the whole list of two.
  EXPECT_EQ(panel.getAlarmImageArrayWithIndex(0).size(), 2u);
  // A snapshot counts as on the phone once the loader holds it.
  EXPECT_FALSE(panel.isFinishDownloadImage(host.items.front()));
  // The test sets no loginInfoSdk3, so the answer turns on the cached bytes alone, and supplying
  // them flips it.
  cached = jpeg();
  EXPECT_TRUE(panel.isFinishDownloadImage(host.items.front()));
}

}  // namespace zq_alarm_picture_detail_page_set_panel_test
