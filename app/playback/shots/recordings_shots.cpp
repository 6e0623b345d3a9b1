#include "app/playback/shots/recordings_shots.h"

#include "app/playback/shots/segment_playing_shots_support.h"

void registerRecordingsShots() {
  registerRecordingsSpineShots();
  registerRecordingsLayoutShots();
  registerRecordingsRenderShots();
  registerRecordingsGridShots();
  registerRecordingsTimelineShots();
  registerRecordingsPickerShots();
  registerRecordingsToolbarShots();
  registerRecordingsPanelsShots();
  registerRecordingsStatusShots();
  registerRecordingsPicturesShots();
  registerRecordingsControlsShots();
  registerRecordingsFisheyeShots();
  registerRecordingsCamlistShots();
  registerRecordingsFilterShots();
  registerCalendarShots();
  registerTimeLineShots();
  registerRecordFileShots();
  registerSegmentPlayingLayoutShots();
  registerSegmentPlayingPanesShots();
  registerSegmentPlayingControlsShots();
  registerSegmentPlayingBarsShots();
  registerTimeSelectShots();
  registerSectionRecordingShots();
  registerRecordBarsShots();
}
