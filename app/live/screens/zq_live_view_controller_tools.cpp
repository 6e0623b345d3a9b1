// The tools' actions and panels that come with their own features: each is
// declared once here and does nothing until that feature is built.
#include "app/live/screens/zq_live_view_controller.h"

// --- snapshot, recording, saved-file toast, sound

// --- remember, favourites, image settings, remote config, playback

// --- remind bar and held-back alerts

// --- PTZ control panel and presets

// --- voice intercom and the talk bar

// --- user-defined stream, alarm outputs
