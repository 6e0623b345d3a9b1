// Stand-ins for the operations of player modules that have not joined yet.
// Each keeps the port life cycle sound: threads idle until their run flag is
// cleared, opens of missing stream kinds answer "not supported", closes and
// releases succeed and leave the port as a close would.
#include "player/core/player_seams.h"


#include "player/core/module_hls_play.h"
#include "player/core/player_manager.h"
#include "player/core/stream_formats.h"

// The fisheye operations live in module_fisheye.cpp.

// The multi-block operations live in module_block.cpp.

// Recording lives in module_record.cpp.

// Local file playback lives in module_fileplay.cpp, the HLS time line in
// module_hls_play.cpp.

// The talk channel lives in module_talk.cpp.

void Player_InitPortModules(tagPlayerPortS *) {}
void Player_ReleasePortModules(tagPlayerPortS *pstPort) {
    Player_ReleaseFlvParser(pstPort);
    // The port number's HLS time line must not carry over to the next user
    // of the number.
    Player_ClearHlsList(pstPort->ulPort);
}
