// The byte reader is the wire toolkit's (wire/byte_reader.h); player code
// keeps including it from here, with the player's integer names beside it.
#pragma once

#include "player/base/player_types.h"
#include "wire/byte_reader.h"
