// What a server's answers to a start must hold for the start to go on from
// them. A camera whose stream service came back half up answers "200 OK"
// to every request with nothing a stream can start from: a description
// whose video track names no payload the client can read, a SETUP reply
// that names neither the transport its media come by nor the session they
// belong to. Taken as started, such a session shows nothing until the
// silence rule ends it; refused here, the start fails at once and says why.
#pragma once

#include "player/rtsp/rm_core.h"

// Why the description's video track cannot be played: the first payload
// of its m= line is a dynamic number (96 to 127) that no a=rtpmap names
// with an encoding and a clock rate, or the m= line names no payload.
// null when the track is usable (a static number names its codec by
// itself) or the description has no video track.
const char *RM_UnusableVideoTrack(const char *pcSdp);

// Why a 200 reply to the session's DESCRIBE or SETUP (its state says which
// it answers) cannot be started from; null when it can, and for any other
// reply. A SETUP reply must name the transport; the first SETUP of a
// session, which has no identifier yet, must name the session too.
const char *RM_UnusableStartReply(const tagRtspSessionS *pstSession, const tagRtspMsgInfoS *pstInfo,
                                  bool bWantsVideo);
