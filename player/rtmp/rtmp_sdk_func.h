// RTMP pull sessions: each session owns one librtmp connection, one receive
// thread and one FLV tag reader; whole FLV units go to the data callback,
// streams that keep failing are reported through the report callback.
#pragma once

#include <cstdint>

// Report codes handed to TQRtmp_ReportCallBack.
enum : uint32_t {
    TQRTMP_REPORT_READ_FAIL = 1,  // reads kept failing after three reconnects
    // a reconnect could not reach the server or the stream, or the server
    // took the play request and the stream never came
    TQRTMP_REPORT_CONNECT_FAIL = 4,
    TQRTMP_REPORT_SETUP_FAIL = 5,  // a reconnect could not set the connection up from the URL
};

// Result codes of the TQRtmp_ functions.
enum : int32_t {
    TQRTMP_OK = 0,
    TQRTMP_ERR_REPORT = 1,
    TQRTMP_ERR_PARAM = 2,
    TQRTMP_ERR_NOMEM = 3,
    TQRTMP_ERR_NO_SESSION = 5,
    TQRTMP_ERR_CONNECT = 6,
    TQRTMP_ERR_THREAD = 7,
};

// Largest number of sessions the layer serves.
constexpr uint32_t TQRTMP_MAX_SESSIONS = 128;

// One whole FLV unit: the 13-byte FLV file header, or "FLV" followed by one
// complete tag (header, data, previous-tag size). Valid only during the call.
typedef void (*TQRtmp_DataCallBack)(uint32_t sessionNo, uint8_t *data, uint32_t length);
// The session's receive thread has stopped for the reason `code`.
typedef void (*TQRtmp_ReportCallBack)(uint32_t sessionNo, uint32_t code);
// One finished log line; the layer always calls it with the format "%s" and
// the finished text, so printf-style consumers can format it as they stand.
typedef void (*TQRtmp_LogCallBack)(int level, const char *file, int line, const char *format, ...);

// Sets the layer up for at most maxSessions sessions (capped at 128) on the
// first call; later calls only count and replace the callbacks.
int32_t TQRtmp_Init(uint32_t maxSessions, TQRtmp_ReportCallBack reportCallBack,
                    TQRtmp_DataCallBack dataCallBack, TQRtmp_LogCallBack logCallBack);

// Counts an initialisation down; the last one frees every session.
void TQRtmp_Cleanup(void);

// Opens url on a new session and starts its receive thread. Only url,
// reportCallBack, dataCallBack and pulSessionNo are used; the other
// arguments are accepted for the caller's convenience and ignored.
int32_t TQRtmp_StartStream(const char *url, int32_t lReserved1, const char *pszReserved2,
                           uint16_t usReserved3, int32_t lReserved4, void *pReserved5,
                           void *pReserved6, TQRtmp_ReportCallBack reportCallBack,
                           TQRtmp_DataCallBack dataCallBack, int32_t lReserved7, void *pReserved8,
                           uint32_t *pulSessionNo, void *pReserved9);

// Stops the session's receive thread, closes its connection and frees it.
void TQRtmp_StopStream(uint32_t sessionNo);

// How long a connection made from now on waits on a silent server before a
// read fails (10 s; 0 or less restores that). A session gives up after three
// such failures, so tests shorten it to see a server gone quiet sooner.
void TQRtmp_SetLinkTimeout(int32_t seconds);
