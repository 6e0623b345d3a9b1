#pragma once
// The segment overview's cut as a panel of its own: the range of the
// current level and the count it is cut into, the cut of that range into
// equal segments, the one search of each range and the strip's searches of
// the part of the day it shows, the records dealt to the segments, the
// picture pass that follows, the split levels the cuts make and the
// pictures its passes wrote (the only files leaving deletes). It answers
// the record strip's questions (ZQSectionStripHost), passing the bars'
// on to the overview. The overview owns it and answers
// ZQSectionOverviewCutHost; the rules are the Qt-free core's
// (zq_section_cut.h, zq_section_levels.h, zq_section_record_search.h,
// zq_section_picture_pass.h). Main thread only; the searches' and the
// pass's answers come on the main queue and reach it only while it lives,
// and going it stops its pass and searches.

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_find_data.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/segments/zq_section_overview_cut_calls.h"
#include "app/playback/segments/zq_section_overview_layout_calls.h"
#include "app/playback/segments/zq_section_overview_levels_calls.h"
#include "app/playback/segments/zq_section_range_calls.h"
#include "app/playback/segments/zq_section_strip_panel.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_levels.h"

class ZQLivePaneGrid;
namespace zq_playback {
class ZQSectionPicturePass;
class ZQSectionRecordSearch;
}  // namespace zq_playback

// What the cut reads of the overview and tells it.
class ZQSectionOverviewCutHost {
 public:
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  virtual ~ZQSectionOverviewCutHost() = default;
  // The pane whose segments are cut, the model that searches and moves its
  // stream, and the pane's device (its clock).
  virtual const Pane &recordCellBean() const = 0;
  virtual const Model &recordModel() const = 0;
  virtual const Device &deviceInfoBean() const = 0;
  // The pane grid, reloaded as the segments change (none before the views).
  virtual ZQLivePaneGrid *overviewGrid() const = 0;
  // A new range dropped every level: the close button goes.
  virtual void rangeStartedOver() = 0;
  // The strip's adjustment opened or closed (the bars make room, come back).
  virtual void stripAdjustmentShown(bool shown) = 0;
};

class ZQSectionOverviewCutPanel : public QObject,
                                  public ZQSectionStripHost,
                                  public ZQSectionOverviewCutCalls {
  Q_OBJECT

 public:
  using Model = ZQSectionOverviewCutHost::Model;
  using Pane = ZQSectionOverviewCutHost::Pane;
  using Segment = std::shared_ptr<ZQPlayDataBean>;

  using Segments = ZQSectionStripHost::Segments;

  ZQSectionOverviewCutPanel(QObject *parent, ZQSectionOverviewCutHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then): a cut that has begun titles the range bar and
  // sets the segment buttons; the layout says landscape; the strip is the
  // one the cut sets its day, scale and centre on.
  struct Peers {
    ZQSectionOverviewLayoutCalls *layout = nullptr;
    ZQSectionOverviewLevelsCalls *levels = nullptr;
    ZQSectionRangeCalls *range = nullptr;
    ZQSectionStripCalls *strip = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionOverviewCutPanel() override;  // the pass stopped, the searches dropped

  // State.
  // N, 4 or 9 (the count the panes are laid out for is the screen's
  // state's pane count).
  uint64_t screenNumbersState = 4;
  tagVEXTALTime startTime{}, endTime{};  // the range of the current level
  Date zeroClock = 0;                    // midnight of the range's first day
  ZQPaneIndexPath currentSectionIndexPath{0, 0};
  // The cut running re-cuts the current level with the other count.
  bool isFourOrNineSection = false;
  // The picture pass of the current cut has finished.
  std::atomic<bool> isEndSetProgress{false};
  // The split levels: each level's records, segments and selected row.
  zq_playback::ZQSectionLevels levels;
  int64_t sectionCount() const { return levels.sectionCount(); }
  // A strip search was scheduled at least once.
  bool isUpdateRecordFile() const;
  // The row the finished pass stores with its level (the pass's queue reads it).
  std::atomic<int64_t> passRow{0};

  // The first range around `playbackTime`, its search and pass made for the
  // host's pane and model, no level yet (the overview's set-up).
  void setUp(const tagVEXTALTime &playbackTime);
  void initTime(Date date);
  // The range cut into empty segments at once, then searched and cut again
  // with its records.
  void sectionFirstShow();
  void equalForSectionRecordFrameImageListWithStartTime(const tagVEXTALTime &start,
                                                        const tagVEXTALTime &end);
  void setSectionRecordFrameImageList(const Records &records, const tagVEXTALTime &start,
                                      const tagVEXTALTime &end) override;
  void dealWithVideoRecordFile(const Records &records);
  void recordFromSectionRecordYUVData();
  // The records of the whole current level (the first level's search
  // clipped to it).
  Records dealVideoFile() const;
  // The running pass stopped at its next check and waited for; and with
  // it every search not yet run dropped.
  void stopPass();
  void stopPassAndSearches();
  // Deletes the pictures this panel's passes wrote, as the files they were.
  void deleteSectionPictures();

  // ZQSectionOverviewCutCalls
  uint64_t segmentCount() const override { return screenNumbersState; }
  int64_t selectedRow() const override { return currentSectionIndexPath.row; }
  void setSegmentCount(uint64_t n) override { screenNumbersState = n; }
  void setRange(const tagVEXTALTime &start, const tagVEXTALTime &end) override {
    startTime = start;
    endTime = end;
  }
  void setFourOrNineSection(bool recount) override { isFourOrNineSection = recount; }
  bool passEnded() const override { return isEndSetProgress.load(); }
  void setPassEnded(bool ended) override { isEndSetProgress = ended; }
  zq_playback::ZQSectionLevels &cutLevels() override { return levels; }

  // ZQSectionStripHost (segments and the new range answer
  // ZQSectionOverviewCutCalls too)
  Level stripLevel() const override;
  Segments segments() const override;
  std::optional<Records> stripLevelRecords() const override;
  Records autoSearchFileList() const override;
  void stripScheduleSearch(zq_playback::ZQSectionRecordSearch::Window window,
                           std::function<void()> done) override;
  // The device's present time (the record-time sync setting and its zone).
  Date deviceNow() const override;
  void stripAdjustmentShown(bool shown) override;
  // Texts "yyyy-MM-dd HH:mm:ss"; a text that is no date changes nothing.
  void resetTimeSectionWithStartTime(const std::string &start, const std::string &end) override;

 private:
  void reloadGrid_();

  ZQSectionOverviewCutHost &host_;
  Peers peers_;
  std::shared_ptr<zq_playback::ZQSectionRecordSearch> search_;
  std::shared_ptr<zq_playback::ZQSectionPicturePass> pass_;
  // Pictures this panel's passes wrote: leaving deletes these and no other file.
  std::set<std::string> writtenPictures_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
