// The segment overview's cut: set-up of the first range, the cut and its
// search, the records dealt and the picture pass, a new range, and the
// strip's questions.
#include "app/playback/segments/zq_section_overview_cut_panel.h"

#include <filesystem>
#include <system_error>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/zq_device_present_time.h"
#include "app/playback/zq_section_picture_pass.h"
#include "app/playback/zq_section_record_search.h"
#include "app/system/qmtk_file_util.h"

using Cut = ZQSectionOverviewCutPanel;

// The host is kept by reference and must outlive the panel; search_ and pass_ stay null until
// setUp finds a pane.
Cut::ZQSectionOverviewCutPanel(QObject *parent, ZQSectionOverviewCutHost &host)
    : QObject(parent), host_(host) {}

Cut::~ZQSectionOverviewCutPanel() {
  // Expired before anything is stopped: answers already queued on the main queue hold their own
  // copy of lifeWeak_, find it dead and return without touching the panel.
  life_.reset();
  // The pass and the searches hold the pane, never the panel: stopped here
  // they touch nothing of it afterwards.
  stopPassAndSearches();
}

void Cut::stopPass() {
  if (pass_) pass_->stop();
}

void Cut::stopPassAndSearches() {
  stopPass();
  if (search_) search_->cancel();
}

void Cut::reloadGrid_() {
  if (ZQLivePaneGrid *grid = host_.overviewGrid()) grid->reloadData();
}

// ------------------------------------------------------------- set-up

void Cut::setUp(const tagVEXTALTime &playbackTime) {
  // Needs wire to have run, because initTime reaches the strip through peers_ without a null
  // check.
  screenNumbersState = 4;
  const Pane pane = host_.recordCellBean();
  const zq_playback::ZQSectionRange range =
      zq_playback::zqSectionFirstRange(playbackTime, deviceNow());
  // A playback time of 10:00 gives 09:00 to 11:00, which four segments split into half hours.
  startTime = range.start;
  endTime = range.end;
  levels.clear();
  isFourOrNineSection = false;
  if (pane) {
    // The clock callback captures the device itself, not the panel or host, so the search can call
    // it without either.
    search_ = zq_playback::ZQSectionRecordSearch::create(
        pane, zq_playback::ZQSectionRecordSearch::modelSearch(host_.recordModel()),
        [device = host_.deviceInfoBean()] { return zq_playback::zqDevicePresentDate(device); });
    const Model model = host_.recordModel();
    const auto channel = pane->channelInfo;
    // Model and channel are captured by value, as the pass may call back outside the main thread.
    // They are fixed here: a channel the pane gets later is not followed until setUp runs again.
    pass_ = std::make_shared<zq_playback::ZQSectionPicturePass>(
        pane,
        [model, channel](const tagVEXTALTime &time) {
          return model && channel && model->playbackControl_SetProgress(channel, time);
        },
        [channel] { return channel ? channel->previewInfoBean()->lastSectionErrorCode() : 0; });
  }
  if (const auto date = ZQPublicUtil::getDateWithTime(startTime)) initTime(*date);
  currentSectionIndexPath = {0, 0};
}

void Cut::initTime(Date date) {
  zeroClock = zq_playback::zqSectionZeroClock(date);
  ZQRecordFileView *strip = peers_.strip->recordFileView();
  strip->gradutionState = 30;
  strip->sectionDate = date;
  strip->recordCellBean = host_.recordCellBean();
}

// ------------------------------------------------------- cut and search

void Cut::sectionFirstShow() {
  QMTKProgressHUD::showLoading();
  // The grid shows empty segments while the search runs; the answer then cuts the same range again
  // with its records.
  equalForSectionRecordFrameImageListWithStartTime(startTime, endTime);
  if (!search_) {
    QMTKProgressHUD::dismiss();
    return;
  }
  // Copied because setRange can move the members before the answer arrives, and the records must
  // be cut over the range they were searched for.
  const tagVEXTALTime start = startTime, end = endTime;
  search_->searchRange(start, end, [this, life = lifeWeak_, start, end](const Records &found) {
    if (!life.lock()) return;
    QMTKProgressHUD::dismiss();
    // Cleared before the cut because levels.beginCut reads it: a first search opens a level, it
    // does not recount one.
    isFourOrNineSection = false;
    setSectionRecordFrameImageList(found, start, end);
  });
}

void Cut::equalForSectionRecordFrameImageListWithStartTime(const tagVEXTALTime &start,
                                                           const tagVEXTALTime &end) {
  const Pane pane = host_.recordCellBean();
  if (!pane) return;
  // With 09:00 to 11:00 and a count of 4, grid order gives the starts 09:00, 10:00, 09:30, 10:30,
  // so neighbours in the list are not neighbours in time.
  zq_playback::zqSectionCut(*pane, start, end, static_cast<uint32_t>(screenNumbersState));
  reloadGrid_();
}

void Cut::setSectionRecordFrameImageList(const Records &records, const tagVEXTALTime &start,
                                         const tagVEXTALTime &end) {
  // A cut started while a pass runs ends that pass first: never two on a pane.
  stopPass();
  // From here passEnded() answers false until the new pass reports its end. This and passRow are
  // reset only after stopPass, since the pass's queue reads passRow.
  isEndSetProgress = false;
  currentSectionIndexPath = {0, 0};
  passRow = 0;
  peers_.strip->updateRecordFileViewHalfHourWidthAndGradutionState();
  const Pane pane = host_.recordCellBean();
  if (!pane || !pane->channelInfo) return;
  // The level is begun before the records are dealt, because dealing starts the pass and the pass
  // stores its pictures into levels.
  levels.beginCut(records, isFourOrNineSection);
  equalForSectionRecordFrameImageListWithStartTime(start, end);
  dealWithVideoRecordFile(records);
  peers_.range->showTime(currentSectionIndexPath.row);
  peers_.levels->updateBarStatus();
}

void Cut::dealWithVideoRecordFile(const Records &records) {
  const Segments list = segments();
  zq_playback::zqSectionDealRecords(list, records);
  // More than one segment also proves there is a pane, since segments() is empty without one; the
  // pane is therefore used unchecked below.
  if (list.size() <= 1) return;
  ZQSectionStripCalls &strip = *peers_.strip;
  strip.setMiddleDate(zq_playback::zqSectionMiddleDate(list));
  strip.timeToSpaceWithSelectPlayDataBean(list.front(), true, false, false);
  const Pane pane = host_.recordCellBean();
  pane->hasSectionCopyYUV = false;
  // Cleared before the start because the pass reads this code through its callback and would
  // otherwise see an error left by an earlier seek.
  if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastSectionErrorCode(0);
  recordFromSectionRecordYUVData();
}

void Cut::recordFromSectionRecordYUVData() {
  if (!pass_) return;
  pass_->start(
      static_cast<uint32_t>(screenNumbersState),
      [this, life = lifeWeak_] {
        if (life.lock()) reloadGrid_();
      },
      [this](const Segments &pictured) {
        // On the pass's queue; the levels take their own lock. The panel
        // stops the pass before it goes.
        levels.storePictured(pictured, passRow.load());
      },
      [this, life = lifeWeak_] {
        if (!life.lock()) return;
        // Names are collected now because the next cut replaces the segments that carry them.
        for (const Segment &segment : segments())
          if (!segment->sectionPictureFile.empty())
            writtenPictures_.insert(segment->sectionPictureFile);
        // Finished first: the bar state lets the count and cut-again
        // buttons act again only once the level is complete.
        isEndSetProgress = true;
        peers_.levels->updateBarStatus();
      });
}

Cut::Records Cut::dealVideoFile() const {
  // Works from the first level's records, so a deeper level needs no search of its own.
  return zq_playback::zqSectionLevelRecords(levels.firstLevelRecords(), segments());
}

// ------------------------------------------------------------ a new range

void Cut::resetTimeSectionWithStartTime(const std::string &start, const std::string &end) {
  const auto range = zq_playback::zqSectionRangeFromTexts(start, end);
  // Both texts are parsed before anything changes: a start of "2024-03-10 0x:00:00" leaves the
  // running pass, the levels and the range as they were.
  if (!range) return;
  // Must come before the buffers are freed, since a running pass still works on these segments.
  stopPassAndSearches();
  host_.rangeStartedOver();
  for (const Segment &segment : segments()) segment->freeYUVBuff();
  levels.clear();
  startTime = range->start;
  endTime = range->end;
  if (const Pane pane = host_.recordCellBean()) {
    pane->sectionRecordStartTime = startTime;
    pane->sectionRecordEndTime = endTime;
  }
  if (const auto date = ZQPublicUtil::getDateWithTime(startTime)) initTime(*date);
  // The count is not reset, so a range chosen while 9 segments are shown is cut into 9 again. The
  // levels stay empty until the search answers.
  sectionFirstShow();
}

// --------------------------------------------------------------- pictures

void Cut::deleteSectionPictures() {
  // Adds the pictures of a pass that has not reported its end, whose names are not in the set yet.
  for (const Segment &segment : segments())
    if (!segment->sectionPictureFile.empty()) writtenPictures_.insert(segment->sectionPictureFile);
  // Only the pictures this panel's passes wrote, and only as the files
  // they were: a user's snapshots and whatever a link points at stay.
  namespace fs = std::filesystem;
  const fs::path save = fs::path(QMTKFileUtil::documentsPath()) / "Save";
  std::error_code error;
  const fs::path root = fs::weakly_canonical(save, error);
  for (const std::string &file : writtenPictures_) {
    const fs::path path(file);
    // Only a direct child of Save passes: "Save/a.png" does, "Save/sub/a.png" does not. The
    // extension is compared case-sensitively.
    if (path.extension() != ".png" ||
        path.parent_path().lexically_normal() != save.lexically_normal())
      continue;
    // symlink_status does not follow links, so a link counts as no regular file and is skipped.
    if (!fs::is_regular_file(fs::symlink_status(path, error))) continue;
    if (!root.empty() && fs::weakly_canonical(path.parent_path(), error) != root) continue;
    // The error_code form does not throw. A file that cannot be removed is left, and the set is
    // cleared anyway, so it is not tried again.
    fs::remove(path, error);
  }
  writtenPictures_.clear();
}

// ------------------------------------------------------ the strip's host

Cut::Level Cut::stripLevel() const {
  // Filled by position: the order must follow that of Level's members.
  return {startTime,
          endTime,
          screenNumbersState,
          zeroClock,
          currentSectionIndexPath.row,
          peers_.layout->overviewLandscape()};
}

Cut::Segments Cut::segments() const {
  const Pane &pane = host_.recordCellBean();
  // A snapshot lets callers loop over the segments while a later cut changes the pane's list; the
  // segments themselves are shared.
  return pane ? pane->sectionRecordFrameImageList.snapshot() : Segments{};
}

std::optional<Cut::Records> Cut::stripLevelRecords() const {
  // No value means the levels hold no records; an empty list means none fall within the current
  // level.
  if (!levels.hasRecords()) return std::nullopt;
  return dealVideoFile();
}

Cut::Records Cut::autoSearchFileList() const {
  return search_ ? search_->autoSearchFileList() : Records{};
}

bool Cut::isUpdateRecordFile() const { return search_ && search_->isUpdateRecordFile(); }

void Cut::stripScheduleSearch(zq_playback::ZQSectionRecordSearch::Window window,
                              std::function<void()> done) {
  // Without a search, which is the case until setUp finds a pane, the request is dropped and done
  // is not called.
  if (search_) search_->scheduleStripSearch(std::move(window), std::move(done));
}

Cut::Date Cut::deviceNow() const {
  return zq_playback::zqDevicePresentDate(host_.deviceInfoBean());
}

void Cut::stripAdjustmentShown(bool shown) { host_.stripAdjustmentShown(shown); }
