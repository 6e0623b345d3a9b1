// What the player's stream parsing takes from the container module (MPEG-TS
// and FLV readers).
#pragma once

#include "player/base/player_types.h"
#include "player/formats/module_flv.h"
#include "player/formats/module_ts.h"

// MPEG-TS reader context: the demultiplexer's state. The player sets
// pucOutBuf to the port's 2 MiB frame buffer with ulOutLen 0 when TS data
// start, and takes a frame when ulOutLen is non-zero, then sets it to 0.
typedef TS_DEMUX_S TS_PARSER_CTX_S;

struct tagPlayerPortS;
// Frees the port's FLV parser (made at its first FLV unit), if any.
void Player_ReleaseFlvParser(tagPlayerPortS *pstPort);
