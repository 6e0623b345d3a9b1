// The segment playing screen's loading (the search is
// zq_section_records_panel.h's), its appearing and leaving handed to the
// life cycle panel (zq_section_life_cycle_panel.h), and its rotations.
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"

// ----------------------------------------------------------------- loading

void ZQSectionRecordPlayingViewController::loadData() {
  // The base class loads first; the records panel's load comes on top of it.
  ZQBaseHomeViewController::loadData();
  records_->load();
}

// -------------------------------------------------------------- life cycle

void ZQSectionRecordPlayingViewController::viewWillAppear(bool animated) {
  ZQBaseHomeViewController::viewWillAppear(animated);
  lifeCycle_->appear();
}

void ZQSectionRecordPlayingViewController::viewWillDisappear(bool animated) {
  ZQBaseHomeViewController::viewWillDisappear(animated);
  lifeCycle_->disappear();
}

// ---------------------------------------------------------------- rotation

bool ZQSectionRecordPlayingViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *) {
  // Refuses the pop gesture in every state, so a swipe does not take the user off this screen.
  return false;
}

void ZQSectionRecordPlayingViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // A layout pass can come before the view is loaded, when there are no views to place yet.
  if (!isViewLoaded()) return;
  // Copied before the call below, which may change laidOutOrientation_; the check after it needs
  // the orientation from before this pass.
  const platform::ui::Orientation was = layout_->laidOutOrientation_;
  zq_live_orientation::turnByWindowShape(*layout_, was);
  if (zq_live_orientation::resizedWithoutTurn(*layout_, was, laidOutSize_, size())) {
    // Only for a new size in the same orientation, such as 390 by 844 becoming 400 by 800. Full
    // screen is asked first, so it wins when the screen is landscape as well.
    if (screenState.fullScreen())
      layout_->setFullScreenFrame();
    else if (screenState.landscape())
      layout_->setLandFrame();
    else
      layout_->setFrame();
  }
}
