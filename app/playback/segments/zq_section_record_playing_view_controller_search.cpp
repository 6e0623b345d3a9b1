// The segment playing screen's loading (the search is
// zq_section_records_panel.h's), its appearing and leaving handed to the
// life cycle panel (zq_section_life_cycle_panel.h), and its rotations.
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"

// ----------------------------------------------------------------- loading

void ZQSectionRecordPlayingViewController::loadData() {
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
  return false;
}

void ZQSectionRecordPlayingViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!isViewLoaded()) return;
  const platform::ui::Orientation was = layout_->laidOutOrientation_;
  zq_live_orientation::turnByWindowShape(*layout_, was);
  const bool resized = laidOutSize_.isValid() && size() != laidOutSize_;
  laidOutSize_ = size();
  // A new size without a turn (a landscape window widened): the layout on
  // show runs again for it.
  if (resized && layout_->laidOutOrientation_ == was && was != platform::ui::Orientation::Unknown) {
    if (screenState.fullScreen())
      layout_->setFullScreenFrame();
    else if (screenState.landscape())
      layout_->setLandFrame();
    else
      layout_->setFrame();
  }
}
