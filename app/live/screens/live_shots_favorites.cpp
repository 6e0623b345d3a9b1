// The live screen's shots of remember, favourites, image settings, remote configuration, playback.
#include "app/live/screens/live_screens.h"

void registerLiveFavoritesShots() {}
