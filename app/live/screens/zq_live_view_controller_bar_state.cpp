// Keeps the tools in step with the panes: which are enabled and selected,
// and which icon set the sound and talk buttons wear.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::updateStreamAndBottomBarStatus() {}
void ZQLiveViewController::updateBarStatus() {}
void ZQLiveViewController::updateStreamButtonStyle() {}
void ZQLiveViewController::checkSoundButtonState() {}
void ZQLiveViewController::noSoundStateSoundImage() {}
void ZQLiveViewController::focusStateSoundImage() {}
void ZQLiveViewController::overallSituationSoundImage() {}
void ZQLiveViewController::checkVoiceIntercomButtonState() {}
void ZQLiveViewController::emptyStateVoiceIntercomImage() {}
void ZQLiveViewController::focusStateVoiceIntercomImage() {}
void ZQLiveViewController::overallSituationVoiceIntercomImage() {}
void ZQLiveViewController::startDeviceIntercomImage() {}
void ZQLiveViewController::setVoiceStateWithFirstOpenView() {}
void ZQLiveViewController::updateVoiceIntercomStatus() {}
void ZQLiveViewController::updateRemberButtonStatus() {}
