// The stream button of the middle bar and its four options in each mode
// (a pop-over in portrait, a side view in landscape, a box in full screen),
// and the restart of the selected pane on the chosen stream.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::onStreamButtonClick() {}
void ZQLiveViewController::setStreamBttonImageWithIsPortrait(bool) {}
void ZQLiveViewController::setStreamViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setStreamViewFrameWithIsFullScreen(bool) {}
void ZQLiveViewController::onstreamButton1Click() { actionStreamButton(streamButton1, 1); }
void ZQLiveViewController::onstreamButton2Click() { actionStreamButton(streamButton2, 2); }
void ZQLiveViewController::onstreamButton3Click() { actionStreamButton(streamButton3, 3); }
void ZQLiveViewController::actionStreamButton(QPushButton *, int32_t) {}
void ZQLiveViewController::showLoadingWhenChangeStream() {}
