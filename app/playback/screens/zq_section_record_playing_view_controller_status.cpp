// The segment playing screen's pane status on every render tick: the
// pane's covers and texts (zq_record_pane_status.h), and the pane's
// controls taken away while it shows an error and given back once it
// plays again.
#include <QLabel>

#include "app/playback/screens/zq_record_pane_status.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

void ZQSectionRecordPlayingViewController::errorLabel(ZQLiveCollectionViewCell *cell,
                                                      const Pane &pane) {
  if (!cell || !pane) return;
  // The segment screen has no protocol switch and no inactivity pause.
  zq_playback_screens::showRecordPaneStatus(cell, pane, {nullptr, false});
  const Channel channel = pane->channelInfo;
  if (!channel) return;
  const auto setControls = [this, &pane](bool on) {
    pane->isEnable = on;
    pane->isSectionPlaying = on;
    pane->isSectionEnable = on;
    updateBarStatus();
  };
  const bool online = zq_playback_screens::recordPaneChannelOnline(*channel) ||
                      channel->channelDetailInfo()->isDemo();
  const bool anyOn =
      pane->isEnable.load() || pane->isSectionPlaying.load() || pane->isSectionEnable.load();
  if (!online) {
    // Every tick asks again: the bar changes only when a control was on.
    if (anyOn) setControls(false);
    return;
  }
  if (!cell->errorLabel->text().isEmpty()) {
    if (pane->isEnable.load()) setControls(false);
  } else if (!pane->isEnable.load() && deviceInfoBean && deviceInfoBean->isDeviceSDKLoggedIn()) {
    setControls(true);
  }
}
