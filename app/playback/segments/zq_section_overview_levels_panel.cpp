// The segment overview's zoom levels: cut again, the count buttons' cut
// in place, back and close along the levels, and the segment buttons.
#include "app/playback/segments/zq_section_overview_levels_panel.h"

#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/zq_section_strip_scale.h"

using Levels = ZQSectionOverviewLevelsPanel;
using Segments = zq_playback::ZQSectionSegments;
using Segment = std::shared_ptr<ZQPlayDataBean>;

Levels::ZQSectionOverviewLevelsPanel(QObject *parent, ZQSectionOverviewLevelsHost &host)
    : QObject(parent), host_(host) {}

// ------------------------------------------------------------ bar state

void Levels::updateBarStatus() {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  const auto state = zq_playback::zqSectionBarState(cut.segments(), cut.selectedRow(),
                                                    static_cast<uint32_t>(cut.segmentCount()));
  if (!state) return;
  // While a pass runs the count and cut-again buttons would start a second
  // pass or a level on an unfinished one: they wait for it.
  const bool passing = !cut.passEnded();
  ZQSectionTabBarCalls &bar = *peers_.tabBar;
  bar.saveButton()->setEnabled(state->save);
  bar.againButton()->setEnabled(state->cutAgain && !passing);
  bar.playButton()->setEnabled(state->play);
  QPushButton *other = peers_.count->otherButton();
  other->setEnabled(state->otherCount && !passing);
  updateSectionAgainAndScreenButtonState();
}

void Levels::updateSectionAgainAndScreenButtonState() {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  if (zq_playback::zqSectionSegmentsAreOneMinute(cut.segments(),
                                                 static_cast<uint32_t>(cut.segmentCount())))
    peers_.tabBar->againButton()->setEnabled(false);
}

// --------------------------------------------------------- count buttons

void Levels::clickScreenButtonWithScreenNumberState(uint64_t n) {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  const Segments list = cut.segments();
  if (list.empty()) return;
  // A re-cut while the pictures are taken would start a second pass.
  if (!cut.passEnded()) {
    peers_.count->updateButtonSelectedStatus();
    return;
  }
  const zq_playback::ZQSectionRange range =
      zq_playback::zqSectionRecountRange(list, static_cast<uint32_t>(n));
  screenButtonClickOfCommonWithScreenNumberState(n);
  if (!cut.cutLevels().hasRecords()) return;
  cut.setFourOrNineSection(true);
  for (const Segment &segment : list) segment->freeYUVBuff();
  cut.setRange(range.start, range.end);
  cut.setSectionRecordFrameImageList(cut.cutLevels().firstLevelRecords(), range.start, range.end);
}

void Levels::screenButtonClickOfCommonWithScreenNumberState(uint64_t n) {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  cut.setSegmentCount(n);
  host_.screenState().setPaneCount(n);
  peers_.count->updateButtonSelectedStatus();
  host_.overviewGrid()->reloadData();
}

// -------------------------------------------------------------- cut again

void Levels::onSectionAgainButtonClick(QPushButton *) {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  const Segments list = cut.segments();
  const int64_t row = cut.selectedRow();
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  const auto n = static_cast<uint32_t>(cut.segmentCount());
  // Refused while the pictures are taken, and once a segment lasts a minute.
  if (!cut.passEnded() || zq_playback::zqSectionSegmentsAreOneMinute(list, n)) return;
  const auto span = zq_playback::zqSectionCutAgainSpan(*list[static_cast<size_t>(row)], n,
                                                       cut.cutLevels().firstLevelRecords());
  host_.overviewCloseButton()->show();
  cut.setFourOrNineSection(false);
  cut.setRange(span.range.start, span.range.end);
  peers_.range->setTimeSelectButtonTitleColorWithTitle(
      zq_playback::zqSectionRangeTitle(span.range.start, span.range.end));
  cut.setSectionRecordFrameImageList(span.records, span.range.start, span.range.end);
}

// ------------------------------------------------------ back and close

void Levels::showLevel_(const zq_playback::ZQSectionLevels::Shown &shown) {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  ZQSectionStripCalls &strip = *peers_.strip;
  host_.recordCellBean()->sectionRecordFrameImageList.resetObjectsFromArray(shown.segments);
  cut.setSegmentCount(shown.segments.size() == 9 ? 9 : 4);
  host_.screenState().setPaneCount(cut.segmentCount());
  peers_.count->updateButtonSelectedStatus();
  host_.overviewGrid()->reloadData();
  host_.didSelectedCellWithIndexPath({0, shown.row});
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(shown.segments);
  cut.setRange(range.start, range.end);
  strip.updateRecordFileViewHalfHourWidthAndGradutionState();
  if (shown.segments.size() < 2 || shown.row >= static_cast<int64_t>(shown.segments.size())) return;
  strip.setMiddleDate(strip.middleDateFromFirstPlayDataBeanAndLastPlayDataBean());
  strip.timeToSpaceWithSelectPlayDataBean(shown.segments[static_cast<size_t>(shown.row)], true,
                                          false, false);
  cut.setPassEnded(true);
  updateBarStatus();
}

bool Levels::back() {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  const auto shown = cut.cutLevels().back();
  if (!shown) return false;
  showLevel_(*shown);
  if (cut.cutLevels().count() == 1) updateTimeSelectButtonAndNavigationRightButton();
  return true;
}

void Levels::close() {
  const auto shown = peers_.cut->cutLevels().close();
  updateTimeSelectButtonAndNavigationRightButton();
  if (shown) showLevel_(*shown);
}

void Levels::updateTimeSelectButtonAndNavigationRightButton() {
  ZQSectionOverviewCutCalls &cut = *peers_.cut;
  host_.overviewCloseButton()->hide();
  if (cut.cutLevels().count() == 0) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(cut.segments());
  peers_.range->setTimeSelectButtonTitleColorWithTitle(
      zq_playback::zqSectionRangeTitle(range.start, range.end));
}
