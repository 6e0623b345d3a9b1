// What the RTP depacketiser's files (module_rtp.cpp, module_rtp_jpeg.cpp,
// module_rtp_audio.cpp) share: the limits in force, a stream's profile and
// the room check and copy into its frame buffer.
#pragma once

#include <cstring>

#include "player/core/module_rtp.h"

namespace module_rtp {

inline RTP_LIMITS_S g_stLimits = RTP_DEFAULT_LIMITS;

inline const RTP_PROFILE_S &Profile(const RTP_STREAM_INFO_S *pstStream) {
    return pstStream->pstProfile != nullptr ? *pstStream->pstProfile : RTP_PLAYER_PROFILE;
}

inline u32 FrameLimit(const RTP_STREAM_INFO_S *pstStream, u32 ulLimit) {
    return pstStream->ulFrameBufSize < ulLimit ? pstStream->ulFrameBufSize : ulLimit;
}

inline u32 VideoFrameMax(const RTP_STREAM_INFO_S *pstStream) {
    const u32 ulOwn = Profile(pstStream).ulVideoFrameMax;
    return ulOwn != 0 ? ulOwn : g_stLimits.ulVideoFrameMax;
}

// Room check of a video frame, in 64-bit arithmetic so that no sum can wrap.
inline bool Fits(const RTP_STREAM_INFO_S *pstStream, size_t ulAdd) {
    return static_cast<u64>(pstStream->ulFrameLen) + ulAdd <=
           FrameLimit(pstStream, VideoFrameMax(pstStream));
}

inline void Append(RTP_STREAM_INFO_S *pstStream, const u8 *pucData, size_t ulLen) {
    if (ulLen > 0) {
        std::memcpy(pstStream->pcFrameBuf + pstStream->ulFrameLen, pucData, ulLen);
        pstStream->ulFrameLen += static_cast<u32>(ulLen);
    }
}

}  // namespace module_rtp

// The depacketiser's files use these as their own names, as when they were
// one file.
using module_rtp::Append;
using module_rtp::Fits;
using module_rtp::FrameLimit;
using module_rtp::g_stLimits;
using module_rtp::Profile;
using module_rtp::VideoFrameMax;
