// The recordings screen's side of its render tick and gestures: what the
// panel reads on the screen, and the touches and layouts the screen gets.
#include <QMouseEvent>

#include "app/foundation/zq_app_storage.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsRenderHost : public ZQRecordingsRenderHost {
 public:
  explicit RecordingsRenderHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsRenderHost> zqRecordingsRenderHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsRenderHost>(screen);
}

// The render tick redraws every pane anyway.
void ZQRecordingsViewController::handlePinchAction(ZQPinchGestureRecognizer &gesture) {
  render.handlePinchAction(gesture);
}

void ZQRecordingsViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fisheye.hideFishEyeViewWithTouch(event->position());
}

void ZQRecordingsViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (isViewLoaded()) render.viewDidLayoutSubviews();
}
