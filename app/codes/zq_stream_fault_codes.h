#pragma once
// The code a live or playback pane shows for a stream that ended without
// being asked, named by its cause. The stream's fault alarms (RTSP client
// states 0, 1 and 4 as 401, 402 and 405; the RTMP layer's 0, 1 and 3 alike)
// would read "网络错误(401)", a number anyone takes for a refused login;
// the stream-ended exception (1539) carries the same state.

#include <cstdint>

namespace app {

// "网络连接已断开": the device's connection closed (it went off, the
// network went down).
constexpr std::int32_t kStreamNetworkLostCode = 1902;
// "长时间未收到码流": nothing came within the time-out.
constexpr std::int32_t kStreamNoDataCode = 1905;
// "媒体流已结束": the device stopped the stream.
constexpr std::int32_t kStreamEndedCode = 1539;
// "音频格式不支持": the stream's sound is in a format the player cannot
// decode. The stream plays on without it; the pane says so to whoever
// turns its sound on.
constexpr std::int32_t kStreamSoundUnplayableCode = 1522;
// "解码器不支持此画面格式": the stream's pictures come in a profile,
// sampling or bit depth the decoder refuses (H.265 4:4:4 12-bit, say), or
// in a codec it has no decoder for. Nothing of it will be shown: the pane
// stops it and says why.
constexpr std::int32_t kStreamPicturesUndecodableCode = 1545;
// "码流中没有视频": the stream's description lists sound and no video
// track (a camera set to send audio alone). Its start fails before any
// SETUP; the pane says why.
constexpr std::int32_t kStreamNoVideoCode = 2006;

// The code to show for a pane's stream alarm `type` (or the exception
// 1539), `state` being the stream client's state the exception names (-1
// when it names none); any other type stands as it is.
constexpr std::int32_t zqStreamFaultCode(std::int32_t type, std::int32_t state = -1) {
  switch (type) {
    case 401: return kStreamNetworkLostCode;
    case 402: return kStreamNoDataCode;
    case 405: return kStreamEndedCode;
    case kStreamEndedCode:
      return state == 0 ? kStreamNetworkLostCode
                        : (state == 1 ? kStreamNoDataCode : kStreamEndedCode);
    default: return type;
  }
}

}  // namespace app
