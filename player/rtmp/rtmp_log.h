// The RTMP layer's own log writer: every line goes to the caller's log
// callback (nothing is written while none is installed).
#pragma once

#include <cstdarg>

#include "player/rtmp/rtmp_sdk_func.h"

enum { TQRTMP_LOG_INFO = 2, TQRTMP_LOG_WARN = 3, TQRTMP_LOG_ERROR = 4, TQRTMP_LOG_FATAL = 5 };

void TQRtmp_SetLogCallBack(TQRtmp_LogCallBack logCallBack);
void TQRtmp_Log(int level, const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void TQRtmp_LogBridge(int librtmpLevel, const char *format, va_list args);

#define TQRTMP_LOG(level, ...) TQRtmp_Log((level), __FILE_NAME__, __LINE__, __VA_ARGS__)
