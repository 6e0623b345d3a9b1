// The screen's side of the snapshots and local recordings
// (ZQRecordingsPicturesPanel).
#include <QPointer>
#include <filesystem>
#include <system_error>

#include "app/files/zq_shutter_sound.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/side_menu_container.h"

// ---------------------------------------------------------------- pictures

namespace {

// Gives the pictures panel a view of the screen that is looked up at each call, so a snapshot
// asked for after another pane is selected gets that pane and its cell.
class RecordingsPicturesHost : public ZQRecordingsPicturesHost {
 public:
  explicit RecordingsPicturesHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  // Pane and cell come from two separate calls, so a caller that needs the two to match must take
  // both before the selection can change.
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQLiveCollectionViewCell *selectedCell() override { return s_.selectedCell_(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The caller owns the host, which refers to the screen without owning it and so must be gone
// before the screen is.
std::unique_ptr<ZQRecordingsPicturesHost> zqRecordingsPicturesHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsPicturesHost>(screen);
}
