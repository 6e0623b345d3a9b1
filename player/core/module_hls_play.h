// The time line of a port's HLS cloud playback: one list of segment time
// nodes per port number, refreshed from each new play list, and the lookup
// that tells whether a wanted time is covered.
#pragma once

#include "player/core/player_types.h"
#include "player/formats/module_hls.h"

// Empties the port number's list (the port is freed or its stream closed).
void Player_ClearHlsList(u32 ulPort);
// A copy of the port number's list, for inspection.
HLS_NODE_LIST Player_GetHlsList(u32 ulPort);
