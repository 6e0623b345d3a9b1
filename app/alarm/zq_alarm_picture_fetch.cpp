/*
 * Loads the pictures of one pager page in the background and hands them back together through a
 * single callback. A shared batch counts its open work: it starts at one, an uncached picture or
 * the snapshot run adds one before it starts, and the leave that reaches zero posts finish to the
 * main queue. Cloud pictures go from cache to renewal to download, while a cloud event without
 * them goes through snapshot files. Callbacks hold the batch by shared pointer, which keeps it
 * alive until the last has run.
 */
#include "app/alarm/zq_alarm_picture_fetch.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace zqalarm {

namespace {

// One page's batch: the result under its lock and the count of what is
// still outstanding (the batch block itself counts as one).
struct PictureBatch {
  ZQAlarmPictureFetchCalls calls;
  ZQPagerEvent event;
  std::function<void(ZQPagerItems)> done;
  std::mutex mutex;
  // Slot per cloud picture, so that the list order survives any order of
  // arrival; snapshots append.
  std::vector<std::optional<ZQPagerItem>> slots;
  std::atomic<int> pending{1};

  // Results can arrive in any order and on different threads. If slot 2 comes first, the vector
  // grows to three with 0 and 1 still empty, and finish skips whatever stays empty.
  void put(size_t slot, ZQPagerItem item) {
    std::lock_guard<std::mutex> g(mutex);
    if (slot >= slots.size()) slots.resize(slot + 1);
    slots[slot] = std::move(item);
  }
  void enter() { ++pending; }
  // Each enter needs exactly one leave on every path: a missing one means done is never called, an
  // extra one ends the batch early. The decrement is atomic, so one caller alone sees zero.
  void leave(const std::shared_ptr<PictureBatch> &self) {
    if (--pending != 0) return;
    calls.runOnMain([self] { self->finish(); });
  }
  void finish() {
    ZQPagerItems result;
    {
      std::lock_guard<std::mutex> g(mutex);
      for (auto &slot : slots)
        if (slot) result.push_back(std::move(*slot));
    }
    const auto log = [this](const char *line) {
      if (calls.log) calls.log(line);
    };
    if (result.empty()) {
      log("[alarmImage] has load new Pic Failed");
    } else {
      log("[alarmImage] has load new Pic");
      result = zqSortImageForImageArr(std::move(result), *event, calls.cachedPicture);
    }
    if (done) done(std::move(result));
  }
};

// Takes over the count its caller entered and gives it back once, whether the address is refused,
// the download fails or the bytes arrive.
void batchDownload(const std::shared_ptr<PictureBatch> &batch, size_t slot,
                   const std::string &url) {
  if (!zqIsAcceptableCloudPictureURL(url) || !batch->calls.download) {
    batch->leave(batch);
    return;
  }
  batch->calls.download(url, [batch, slot](std::optional<std::vector<uint8_t>> bytes) {
    if (bytes && !bytes->empty()) batch->put(slot, ZQPagerItem::picture(std::move(*bytes)));
    batch->leave(batch);
  });
}

void batchRenewThenDownload(const std::shared_ptr<PictureBatch> &batch, size_t slot,
                            const std::shared_ptr<ZQCloudAlarmPicInfo> &pic) {
  // Without an id there is nothing to renew: the picture is left out.
  if (pic->picID.empty() || !batch->calls.renewURL) {
    batch->leave(batch);
    return;
  }
  batch->calls.renewURL(pic->picID,
                        [batch, slot, pic](bool ok, const std::string &url, int32_t expire) {
                          // The renewed address is checked before it is stored, so a refused one
                          // reaches neither the event nor its table.
                          if (!ok || !zqIsAcceptableCloudPictureURL(url)) {
                            batch->leave(batch);
                            return;
                          }
                          // The event's list shares this object, so the event written back just
                          // below already has the new address and expiry.
                          pic->picURL = url;
                          pic->expire = expire;
                          if (batch->calls.updateAlarmEvent)
                            batch->calls.updateAlarmEvent(*batch->event);
                          // The download inherits the count of the renewal; leaving here as well
                          // would release it twice.
                          batchDownload(batch, slot, url);
                        });
}

void batchCloudPictures(const std::shared_ptr<PictureBatch> &batch) {
  const double now = batch->calls.now ? batch->calls.now() : 0;
  const auto list = batch->event->cloudPicInfoList;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto &pic = list[i];
    if (!pic) continue;
    // The cache is asked before the expiry is looked at, so a held picture needs no network even
    // if its address has ended.
    if (batch->calls.cachedPicture)
      if (auto bytes = batch->calls.cachedPicture(pic->picURL)) {
        batch->put(i, ZQPagerItem::picture(std::move(*bytes)));
        continue;
      }
    batch->enter();
    if (zqNeedsURLRenewal(pic->expire, now))
      batchRenewThenDownload(batch, i, pic);
    else
      batchDownload(batch, i, pic->picURL);
  }
}

void batchDeviceSnapshots(const std::shared_ptr<PictureBatch> &batch) {
  const auto &calls = batch->calls;
  const auto device =
      calls.deviceByDeviceId ? calls.deviceByDeviceId(batch->event->deviceId) : nullptr;
  // This must come first, as it fills the picInfo that the download reads. It blocks, which is why
  // the batch runs in the background.
  if (calls.getCatchImageURL) calls.getCatchImageURL(batch->event, device);
  if (!calls.downloadAllImages) return;
  batch->enter();
  calls.downloadAllImages(batch->event, [batch] {
    const auto info = batch->event->picInfo;
    if (info && batch->calls.readFile) {
      const ZQAlarmPicInfo data = info->snapshot();
      // An unreadable or empty file uses up no slot, because the number advances only when a
      // picture is put.
      size_t slot = batch->event->cloudPicInfoList.size();
      for (const auto &item : data.alarmPicList)
        if (auto bytes = batch->calls.readFile(item.path))
          if (!bytes->empty()) batch->put(slot++, ZQPagerItem::picture(std::move(*bytes)));
    }
    // The completion is on the main queue; the result goes back there too.
    batch->leave(batch);
  });
}

}  // namespace

// When this answers false, done is not called. runInBackground and runOnMain must be filled, since
// they are called without a check.
bool zqFetchPagePictures(const ZQAlarmPictureFetchCalls &calls, const ZQPagerEvent &event,
                         std::function<void(ZQPagerItems)> done) {
  if (calls.isNetworkConnected && !calls.isNetworkConnected()) return false;
  if (!event) {
    if (calls.log) calls.log("[alarmImage] There are no pictures on the left and right");
    return false;
  }
  auto batch = std::make_shared<PictureBatch>();
  batch->calls = calls;
  batch->event = event;
  batch->done = std::move(done);
  calls.runInBackground([batch] {
    if (batch->event->isCloudAlarm && !batch->event->cloudPicInfoList.empty())
      batchCloudPictures(batch);
    else if (batch->event->isCloudAlarm)
      batchDeviceSnapshots(batch);
    // Gives back the initial count, which kept early downloads from finishing the batch while
    // others were still being started. If everything was cached, or the event is no cloud alarm,
    // this call is the one that ends it.
    batch->leave(batch);
  });
  return true;
}

}  // namespace zqalarm
