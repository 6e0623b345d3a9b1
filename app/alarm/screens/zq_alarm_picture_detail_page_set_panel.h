#pragma once
// The picture pager's pages and their pictures: in the events modes one
// page per event of the events screen's list that can show pictures, with
// the pictures already on the phone, and a page's missing pictures fetched
// (downloaded, renewed, or asked of the device) the first time its cell is
// filled, kept for the life of the screen; a fetch that finds nothing is
// tried again next time. In the snapshot mode the pages are the opener's
// items. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"

class ZQAlarmPictureDetailPageSetPanel {
 public:
  using Event = std::shared_ptr<ZQAlarmEventBean>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQPagerMode pictureModel() = 0;
    // The current event and its pictures (the snapshot mode's pages).
    virtual Event event() = 0;
    virtual const zqalarm::ZQPagerItems &pictures() = 0;
    // The fetch's calls (the app's unless a test replaces them).
    virtual const zqalarm::ZQAlarmPictureFetchCalls &fetchCalls() = 0;
    // Page `row`'s pictures came and are kept.
    virtual void pageFetched(int64_t row) = 0;
  };

  explicit ZQAlarmPictureDetailPageSetPanel(std::unique_ptr<Host> host);

  // The pages around the opening event (at `currentIndex` of the list);
  // answers the opening event's page.
  int64_t loadPages(const std::vector<Event> &sourceDataList, const Event &eventBean,
                    const zqalarm::ZQPagerItems &alarmImageArray, int64_t currentIndex);

  int64_t numberOfPages() const;
  zqalarm::ZQPagerItems getAlarmImageArrayWithIndex(int64_t index) const;
  Event getAlarmEventBeanWithIndex(int64_t index) const;
  // Fetches page `row`'s pictures unless they are kept already.
  void jumpToNextAlarmImageWithIndex(int64_t row);
  // Whether `item` is on the phone (and not the placeholder).
  bool isFinishDownloadImage(const zqalarm::ZQPagerItem &item) const;

  // Page key → the page's pictures, when known; page key → its event.
  std::map<std::string, zqalarm::ZQPagerItems> imageCacheDic;
  std::map<std::string, Event> alarmEventDic;

 private:
  std::unique_ptr<Host> host_;
  // Answers that come after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
