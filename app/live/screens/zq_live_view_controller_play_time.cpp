// The play-time limit's alerts as the live screen answers them, and the
// launch advertisement's jump to a web page.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::initPlayTimeCount() {}
void ZQLiveViewController::advertisementJumpWebView() {}
