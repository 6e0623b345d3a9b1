// The time line of a port's HLS cloud playback: one list of segment time
// nodes per port number, refreshed from each new play list, and the lookup
// that tells whether a wanted time is covered.
#pragma once

#include "player/base/player_types.h"
#include "player/formats/module_hls.h"

// Takes a new play list for the port's HLS stream at the given time.
u32 Player_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime);
u32 Player_CloseHlsStream(u32 ulPort);
// Empties the port number's list (the port is freed or its stream closed).
void Player_ClearHlsList(u32 ulPort);
// A copy of the port number's list, for inspection.
HLS_NODE_LIST Player_GetHlsList(u32 ulPort);
