// The RTMP session layer as the media sessions call it, through one table
// so that tests can put a fake in its place (the built-in table holds the
// player's RTMP layer), the hand-over of units that arrive before a start
// knows its session number, and the log form of RTMP addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "player/rtmp/rtmp_sdk_func.h"

namespace ns_RirIRE {

struct CMediaRtmpCalls {
  int32_t (*TQRtmp_Init)(uint32_t maxSessions, TQRtmp_ReportCallBack reportCallBack,
                         TQRtmp_DataCallBack dataCallBack, TQRtmp_LogCallBack logCallBack);
  void (*TQRtmp_Cleanup)(void);
  int32_t (*TQRtmp_StartStream)(const char *url, int32_t lReserved1, const char *pszReserved2,
                                uint16_t usReserved3, int32_t lReserved4, void *pReserved5,
                                void *pReserved6, TQRtmp_ReportCallBack reportCallBack,
                                TQRtmp_DataCallBack dataCallBack, int32_t lReserved7,
                                void *pReserved8, uint32_t *pulSessionNo, void *pReserved9);
  void (*TQRtmp_StopStream)(uint32_t sessionNo);
};

// The table in use.
const CMediaRtmpCalls &MediaRtmpCalls();
// Installs `calls` (copied; a null member keeps the layer's function) and
// returns the table in use before. Null restores the built-in table. For
// start-up and tests, not while sessions run.
CMediaRtmpCalls SetMediaRtmpCalls(const CMediaRtmpCalls *calls);

// The RTMP layer starts a session's receive thread before it hands the
// session number back, so the first units (the FLV header and the decoder
// configurations, which a live server sends only once) can arrive before
// any media session owns the number. While a start runs, such units are
// held and then given to the session that claims the number.
class CRtmpUnclaimedUnits {
 public:
  // A media session is about to start an RTMP session.
  static void beginStart();
  // The start is over. For sessionNo >= 0 the units held for that number go
  // to `input` in arrival order, then `publish` makes the number known to
  // the data path, with no unit of that number passing in between. Units
  // held while no start runs any more are dropped.
  static void endStart(int64_t sessionNo, const std::function<void(uint8_t *, uint32_t)> &input,
                       const std::function<void()> &publish);
  // The data path: true with *port when `findPort` knows the unit's session
  // (the caller then delivers the unit); otherwise the unit is held while a
  // start runs, or dropped.
  static bool route(uint32_t sessionNo, const uint8_t *data, uint32_t length,
                    const std::function<bool(uint32_t *)> &findPort, uint32_t *port);
  // The RTMP session has stopped: anything held for its number goes, so a
  // later session given the same number cannot receive it.
  static void drop(uint32_t sessionNo);
  // Number of units held now; for tests.
  static size_t held();
};

}  // namespace ns_RirIRE
