#pragma once
// The segment playing screen's record search and replay as a panel of its
// own: the time line's origin and the searched window's half width, the
// conversions between dates and the line's x, the device searched over a
// window around a time, the found recordings merged into the pane's list
// and drawn as the line's spans, the recording that holds a time, the line
// placed at it and the replay started from it. The screen owns it and
// answers ZQSectionRecordsHost; the other panels reach it through
// ZQSectionRecordsCalls (zq_section_records_calls.h). The rules without widgets are
// zq_section_playing_search.h's.
//
// A search runs on its caller's queue (a global one for the date picker,
// the drive and the stream restart) and blocks while the device answers;
// whatever it does to views, the time line or the pane's spans goes to the
// main queue (at once when it already runs there) while the panel lives.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_records_search.h"
#include "app/playback/segments/zq_section_search_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/zq_play_data_bean.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQTimeLineViewDelegate;

class ZQTimeLineView;

// What the search reads of the segment playing screen and asks of it.
class ZQSectionRecordsHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Segment = std::shared_ptr<ZQPlayDataBean>;

  virtual ~ZQSectionRecordsHost() = default;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // The chosen segment (null before the opener set it).
  virtual Segment sectionSegment() const = 0;
  // The screen's no-network alert.
  virtual void recordsNoNetwork_() = 0;
  // The buttons whose states the controls set.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionRecordsPanel : public QObject, public ZQSectionRecordsCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionRecordsHost::Pane;
  using Model = ZQSectionRecordsHost::Model;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Record = std::shared_ptr<ZQFindData>;
  using Records = ZQFindData::List;
  using Date = double;  // seconds since 1970
  using ListBlock = std::function<void(const Records &)>;

  ZQSectionRecordsPanel(QObject *parent, ZQSectionRecordsHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionSearchCalls *search = nullptr;
    ZQSectionViewsCalls *views = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionRecordsPanel() override;

  // The searches still running find the panel gone: the screen calls it
  // first as it goes.
  void leave() { life_.reset(); }

  // The view's load: the line anchored at the segment's start, the pane's
  // recordings drawn and the one at the start picked.
  void load();

  // The line centred on `date` (none: the segment's start, else today)
  // with its origin and labels.
  void initTimeWithDate(std::optional<Date> date) override;
  double xOffsetFromAbsDate(Date date) override;
  Date absDateFromXoffset(double x) override;
  // The half screen now spans `half` seconds (0: as it was); the pane's
  // time is the line's again.
  void spanChanged(double half) override;
  // The window around the pane's playing time, the line's current span
  // wide, in the pane's start and end times.
  Pane updateStartAndEndTimeWithCell(const Pane &pane);

  // What a search off the main thread works from, taken on the main thread
  // as it is sent off (zq_section_records_search.h). The search then
  // reaches the panel and the screen only through the main queue while the
  // panel lives: a screen closed while the device answers is never touched
  // from the search's thread.
  using Search = ZQSectionRecordsSearch;
  Search search() override;

  // A new search from `time` ("yyyy-MM-dd HH:mm:ss", the device's clock):
  // a running recording ended first, nothing without network. The static
  // forms run on any thread and block while the device answers; the
  // members take the search on the calling (main) thread and run it there.
  static void getRecordListWithTime(const Search &search, const std::string &time);
  void getRecordListWithTime(const std::string &time) { getRecordListWithTime(search(), time); }
  static void startReplaybackWithTime(const Search &search, const std::string &time);
  // The device searched from `startTime` to `stopTime`. With `compBlock`
  // the found list goes there; without, the recording at `selectedTime`
  // plays.
  static void queryVideoRecordWithChannelInfoBean(const Search &search,
                                                  const tagVEXTALTime &startTime,
                                                  const tagVEXTALTime &stopTime,
                                                  const tagVEXTALTime &selectedTime,
                                                  ListBlock compBlock);
  void queryVideoRecordWithChannelInfoBean(const Channel &, const Device &,
                                           const tagVEXTALTime &startTime,
                                           const tagVEXTALTime &stopTime,
                                           const tagVEXTALTime &selectedTime, ListBlock compBlock) {
    queryVideoRecordWithChannelInfoBean(search(), startTime, stopTime, selectedTime,
                                        std::move(compBlock));
  }
  // The pane's recordings merged with `newList`, one merge at a time.
  void getVideoRecordListWithNewList(Records newList) override;
  Record getFindDataWithSelectTime(const tagVEXTALTime &time) override;
  // The replay from the pane's recording at its selected time.
  static void startReplayWithSpeed(const Search &search);
  // The line's spans redrawn from any thread, while the panel lives.
  static void timeToSpaceWithNewList(const Search &search, const std::optional<Records> &list);
  // The line's spans redrawn; none (nil) empties them.
  void timeToSpaceWithNewList(const std::optional<Records> &list) override;
  std::optional<Date> getDateWithFindData(const Record &record) override;
  // The line placed at the pane's recording.
  void locationTimeLineViewWithTime(const tagVEXTALTime &time) override;
  tagVEXTALTime getTimeWithDate(Date date);
  std::string getTimeString(const tagVEXTALTime &time);
  std::optional<Date> getDateWithTime(const tagVEXTALTime &time) override;

  double halfScreenWidthOfTime = 7200.0;  // seconds: half the search window
  Date zeroClock = 0;                     // origin of the time line's x axis

  // ZQSectionRecordsCalls, as its peers ask.
  double halfSpan() const override { return halfScreenWidthOfTime; }
  double lineOrigin() const override { return zeroClock; }

 private:
  // On the main thread at once, else queued there while the panel lives.
  static void onMain_(const std::weak_ptr<int> &life, std::function<void()> work);
  void onMain_(std::function<void()> work) { onMain_(lifeWeak_, std::move(work)); }

  ZQSectionRecordsHost &host_;
  Peers peers_;
  // Queued work holds it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
