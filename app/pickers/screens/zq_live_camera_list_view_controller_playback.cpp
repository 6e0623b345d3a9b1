// The channel picker's playback options, its start-time and event-type
// panels, and what they ask of the picker.

#include "app/pickers/screens/zq_live_camera_list_view_controller.h"

namespace {

// The open list pushes the tree down.
class EventTypesHost : public ZQLiveCameraListEventTypesPanel::Host {
 public:
  explicit EventTypesHost(ZQLiveCameraListViewController &screen) : s_(screen) {}
  void eventListToggled() override { s_.layoutFor(s_.isLandScreen); }

 private:
  ZQLiveCameraListViewController &s_;
};

// The month search asks the channels the hand-off would play.
class StartTimeHost : public ZQLiveCameraListStartTimePanel::Host {
 public:
  explicit StartTimeHost(ZQLiveCameraListViewController &screen) : s_(screen) {}
  bool hasCheckedChannels() override { return !s_.checkBoxArray.empty(); }
  std::vector<zqdevices::ZQMonthChannel> monthChannels() override { return s_.channelInfoList; }
  bool allTypesSelected() override {
    return s_.eventTypesPanel && s_.eventTypesPanel->allTypesSelected();
  }
  bool isLandscape() override { return s_.isLandScreen; }
  void applyLandscapeFrames() override { s_.setLandFrame(); }
  void layOutAgain() override { s_.layoutFor(s_.isLandScreen); }
  void setTreeTakesTouches(bool takes) override {
    s_.containView->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
  }

 private:
  ZQLiveCameraListViewController &s_;
};

}  // namespace

void ZQLiveCameraListViewController::buildPlaybackOptions_() {
  startTimePanel = std::make_unique<ZQLiveCameraListStartTimePanel>(
      this, std::make_unique<StartTimeHost>(*this));
  eventTypesPanel = std::make_unique<ZQLiveCameraListEventTypesPanel>(
      containView, std::make_unique<EventTypesHost>(*this));
}
