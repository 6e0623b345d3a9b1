// Cuts the FLV byte stream that librtmp yields into whole units: the 13-byte
// FLV file header once, then one complete tag at a time, each tag preceded by
// "FLV" so that every unit the player receives begins with the FLV mark.
#pragma once

#include <cstdint>

typedef struct RTMP RTMP;

enum : int32_t {
    TQRTMP_READ_OK = 0,
    TQRTMP_READ_NOMEM = 3,
    TQRTMP_READ_MORE = 8,
    TQRTMP_READ_FAIL = 9,
    TQRTMP_READ_NOT_UNIT = 10,
};

constexpr int32_t TQRTMP_READFLV_CAPACITY = 1048576;
constexpr int32_t TQRTMP_FLV_HEADER_LEN = 13;

typedef struct {
    uint8_t *data;   // working buffer; the 3 bytes before it hold "FLV"
    uint8_t *spare;  // second buffer, same layout
    int32_t capacity;
    int32_t held;   // bytes at the start of data
    int32_t carry;  // bytes at the start of spare that become data next
} TQRTMP_READFLV_S;

// Reads up to `room` bytes of the stream into `buf`; <= 0 on failure or end.
typedef int (*TQRtmp_ReadFn)(void *source, char *buf, int room);

int32_t TQRtmp_CreateReadFlvHandle(TQRTMP_READFLV_S *reader);
void TQRtmp_FreeReadFlvHandle(TQRTMP_READFLV_S *reader);

// One step: 0 a unit is ready (valid until the next call), 8 call again,
// 9 the read gave nothing.
int32_t TQRtmp_MakeOutData(TQRTMP_READFLV_S *reader, RTMP *rtmp, uint8_t **outData,
                           uint32_t *outLen);
// The same step over any byte source (tests feed it directly).
int32_t TQRtmp_MakeOutDataFrom(TQRTMP_READFLV_S *reader, TQRtmp_ReadFn read, void *source,
                               uint8_t **outData, uint32_t *outLen);

int32_t TQRtmp_GetOneTag(const uint8_t *bytes, int32_t held, int32_t *unitLength,
                         int32_t *isHeader);
int32_t TQRtmp_FindTagHead(const uint8_t *bytes, int32_t held, int32_t *offset);
