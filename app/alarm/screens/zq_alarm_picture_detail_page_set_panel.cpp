/*
 * Keeps two maps under the same page keys, one of events and one of pictures, which loadPages
 * fills and the lookups read. In snapshot mode the lookups leave the maps alone and answer from
 * the host, whatever the index. jumpToNextAlarmImageWithIndex adds the pictures of a page that has
 * none and then tells the host, which can read them back through getAlarmImageArrayWithIndex.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_page_set_panel.h"

#include "app/alarm/screens/zq_picture_collection_view_cell.h"

using namespace zqalarm;

ZQAlarmPictureDetailPageSetPanel::ZQAlarmPictureDetailPageSetPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

int64_t ZQAlarmPictureDetailPageSetPanel::loadPages(const std::vector<Event> &sourceDataList,
                                                    const Event &eventBean,
                                                    const ZQPagerItems &alarmImageArray,
                                                    int64_t currentIndex) {
  const ZQPagerPageSet set = zqBuildPageSet(sourceDataList, eventBean, alarmImageArray,
                                            currentIndex, host_->fetchCalls().cachedPicture);
  // Both maps are replaced together so their page keys keep matching; pictures fetched for the
  // former pages are dropped unless the new set carries them.
  alarmEventDic = set.alarmEventDic;
  imageCacheDic = set.imageCacheDic;
  return set.currentIndex;
}

int64_t ZQAlarmPictureDetailPageSetPanel::numberOfPages() const {
  if (host_->pictureModel() == ZQPagerMode::Snapshots)
    return static_cast<int64_t>(host_->pictures().size());
  return static_cast<int64_t>(alarmEventDic.size());
}

ZQPagerItems ZQAlarmPictureDetailPageSetPanel::getAlarmImageArrayWithIndex(int64_t index) const {
  if (host_->pictureModel() == ZQPagerMode::Snapshots) return host_->pictures();
  auto it = imageCacheDic.find(zqPageKey(index));
  return it == imageCacheDic.end() ? ZQPagerItems{} : it->second;
}

ZQAlarmPictureDetailPageSetPanel::Event
ZQAlarmPictureDetailPageSetPanel::getAlarmEventBeanWithIndex(int64_t index) const {
  if (host_->pictureModel() == ZQPagerMode::Snapshots) return host_->event();
  auto it = alarmEventDic.find(zqPageKey(index));
  return it == alarmEventDic.end() ? nullptr : it->second;
}

void ZQAlarmPictureDetailPageSetPanel::jumpToNextAlarmImageWithIndex(int64_t row) {
  if (imageCacheDic.count(zqPageKey(row))) return;
  const Event event = getAlarmEventBeanWithIndex(row);
  const std::weak_ptr<int> life = life_;
  zqFetchPagePictures(host_->fetchCalls(), event, [this, life, row](ZQPagerItems pictures) {
    // The answer may come after the panel is destroyed, so the weak reference is checked before
    // any member is touched. An empty answer stores no key, which lets the next call fetch again.
    if (!life.lock() || pictures.empty()) return;
    // Stored before the host is told, so a host that refills the page at once finds the pictures.
    imageCacheDic[zqPageKey(row)] = std::move(pictures);
    host_->pageFetched(row);
  });
}

bool ZQAlarmPictureDetailPageSetPanel::isFinishDownloadImage(const ZQPagerItem &item) const {
  switch (item.kind) {
    case ZQPagerItem::Placeholder: return false;
    case ZQPagerItem::Picture: return !zqDecodePagerItem(item).isNull();
    case ZQPagerItem::File: {
      const Event event = host_->event();
      const auto info = event ? event->picInfo : nullptr;
      // With loginInfoSdk3 set the item itself must decode; otherwise non-empty cached bytes for
      // its URL are enough, and they are not decoded here.
      const bool device = info && info->snapshot().loginInfoSdk3;
      if (device) return !zqDecodePagerItem(item).isNull();
      const auto &cachedPicture = host_->fetchCalls().cachedPicture;
      const auto cached = cachedPicture ? cachedPicture(item.file.imageUrl) : std::nullopt;
      return cached && !cached->empty();
    }
  }
  return false;
}
