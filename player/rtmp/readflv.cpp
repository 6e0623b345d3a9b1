// FLV unit reassembly over two fixed buffers per session: a unit always
// starts at the beginning of `data`; what follows it moves once to `spare`
// and the two swap roles.
#include "player/rtmp/readflv.h"

#include <librtmp/rtmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "player/base/byte_reader.h"
#include "player/rtmp/rtmp_log.h"

namespace {

constexpr int32_t kPrefix = 3;
constexpr int32_t kMaxDroppedShown = 9;

bool IsTagType(uint8_t b) { return b == 8 || b == 9 || b == 18; }

int RtmpReadSource(void *source, char *buf, int room) {
    return RTMP_Read(static_cast<RTMP *>(source), buf, room);
}

int32_t ReadMore(TQRTMP_READFLV_S *reader, TQRtmp_ReadFn read, void *source) {
    const int n = read(source, reinterpret_cast<char *>(reader->data + reader->held),
                       reader->capacity - reader->held);
    if (n <= 0) {
        return TQRTMP_READ_FAIL;
    }
    reader->held += n;
    return TQRTMP_READ_MORE;
}

// Moves data[from, held) to the start of spare, to become data next call.
void Carry(TQRTMP_READFLV_S *reader, int32_t from) {
    reader->carry = reader->held - from;
    if (reader->carry > 0) {
        std::memmove(reader->spare, reader->data + from, static_cast<size_t>(reader->carry));
    } else {
        reader->carry = 0;
    }
    reader->held = 0;
}

}  // namespace

int32_t TQRtmp_CreateReadFlvHandle(TQRTMP_READFLV_S *reader) {
    if (reader == nullptr) {
        return TQRTMP_READ_NOMEM;
    }
    reader->capacity = TQRTMP_READFLV_CAPACITY;
    const size_t block = static_cast<size_t>(reader->capacity) + kPrefix;
    auto *a = static_cast<uint8_t *>(std::malloc(block));
    auto *b = static_cast<uint8_t *>(std::malloc(block));
    if (a == nullptr || b == nullptr) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_CreateReadFlvHandle, malloc (size:%d) failed",
                   static_cast<int>(block));
        std::free(a);
        std::free(b);
        reader->data = nullptr;
        reader->spare = nullptr;
        return TQRTMP_READ_NOMEM;
    }
    std::memcpy(a, "FLV", kPrefix);
    std::memcpy(b, "FLV", kPrefix);
    reader->data = a + kPrefix;
    reader->spare = b + kPrefix;
    reader->held = 0;
    reader->carry = 0;
    return TQRTMP_READ_OK;
}

void TQRtmp_FreeReadFlvHandle(TQRTMP_READFLV_S *reader) {
    if (reader == nullptr) {
        return;
    }
    if (reader->data != nullptr) {
        std::free(reader->data - kPrefix);
    }
    if (reader->spare != nullptr) {
        std::free(reader->spare - kPrefix);
    }
    reader->data = nullptr;
    reader->spare = nullptr;
    reader->held = 0;
    reader->carry = 0;
}

int32_t TQRtmp_GetOneTag(const uint8_t *bytes, int32_t held, int32_t *unitLength,
                         int32_t *isHeader) {
    if (held <= 0) {
        return TQRTMP_READ_MORE;
    }
    if (IsTagType(bytes[0])) {
        if (held < 4) {
            return TQRTMP_READ_MORE;
        }
        ByteReader stHeld(bytes, static_cast<size_t>(held));
        const uint32_t size = stHeld.Be24(1);
        if (size + 15 > static_cast<uint32_t>(TQRTMP_READFLV_CAPACITY)) {
            TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_GetOneTag, DataSize(0x%x) out limit", size);
            return TQRTMP_READ_NOT_UNIT;
        }
        if (static_cast<uint32_t>(held) < size + 15) {
            return TQRTMP_READ_MORE;
        }
        if (stHeld.Be32(size + 11) != size + 11) {
            return TQRTMP_READ_NOT_UNIT;
        }
        *unitLength = static_cast<int32_t>(size + 15);
        *isHeader = 0;
        return TQRTMP_READ_OK;
    }
    if (bytes[0] == 'F') {
        const int32_t have = held < 3 ? held : 3;
        if (std::memcmp(bytes, "FLV", static_cast<size_t>(have)) != 0) {
            return TQRTMP_READ_NOT_UNIT;
        }
        if (held < TQRTMP_FLV_HEADER_LEN) {
            return TQRTMP_READ_MORE;
        }
        *unitLength = TQRTMP_FLV_HEADER_LEN;
        *isHeader = 1;
        return TQRTMP_READ_OK;
    }
    return TQRTMP_READ_NOT_UNIT;
}

int32_t TQRtmp_FindTagHead(const uint8_t *bytes, int32_t held, int32_t *offset) {
    ByteReader stHeld(bytes, held > 0 ? static_cast<size_t>(held) : 0);
    for (int32_t i = 0; i < held; ++i) {
        if (!IsTagType(bytes[i])) {
            continue;
        }
        const int32_t left = held - i;
        if (left < 4) {
            // Its size is not here yet: keep it as a candidate.
            *offset = i;
            return TQRTMP_READ_MORE;
        }
        const uint32_t size = stHeld.Be24(static_cast<size_t>(i) + 1);
        if (size + 15 > static_cast<uint32_t>(TQRTMP_READFLV_CAPACITY)) {
            continue;
        }
        if (static_cast<uint32_t>(left) < size + 15) {
            *offset = i;
            return TQRTMP_READ_MORE;
        }
        if (stHeld.Be32(static_cast<size_t>(i) + size + 11) == size + 11) {
            *offset = i;
            return TQRTMP_READ_OK;
        }
    }
    *offset = held;
    return TQRTMP_READ_OK;
}

int32_t TQRtmp_MakeOutDataFrom(TQRTMP_READFLV_S *reader, TQRtmp_ReadFn read, void *source,
                               uint8_t **outData, uint32_t *outLen) {
    if (reader->carry > 0) {
        std::swap(reader->data, reader->spare);
        reader->held = reader->carry;
        reader->carry = 0;
    }
    if (reader->held <= 0) {
        reader->held = 0;
        return ReadMore(reader, read, source);
    }
    int32_t unit = 0;
    int32_t isHeader = 0;
    const int32_t r = TQRtmp_GetOneTag(reader->data, reader->held, &unit, &isHeader);
    if (r == TQRTMP_READ_OK) {
        if (isHeader != 0) {
            *outData = reader->data;
            *outLen = static_cast<uint32_t>(unit);
        } else {
            *outData = reader->data - kPrefix;
            *outLen = static_cast<uint32_t>(unit + kPrefix);
        }
        Carry(reader, unit);
        return TQRTMP_READ_OK;
    }
    if (r == TQRTMP_READ_MORE) {
        return ReadMore(reader, read, source);
    }
    int32_t offset = 0;
    TQRtmp_FindTagHead(reader->data, reader->held, &offset);
    if (offset < 1) {
        offset = 1;  // the held start is no unit: always move past it
    }
    if (offset >= 10) {
        TQRTMP_LOG(TQRTMP_LOG_WARN,
                   "TQRtmp_MakeOutData warm, need find new tag head, len(%d), offset(%d)",
                   reader->held, offset);
    } else {
        char dropped[kMaxDroppedShown * 5 + 1] = {0};
        for (int32_t i = 0; i < offset && i < kMaxDroppedShown; ++i) {
            std::snprintf(dropped + i * 5, 6, "0x%02x ", reader->data[i]);
        }
        TQRTMP_LOG(TQRTMP_LOG_WARN,
                   "TQRtmp_MakeOutData warm, need find new tag head, len(%d), offset(%d), data:%s",
                   reader->held, offset, dropped);
    }
    if (offset < reader->held) {
        Carry(reader, offset);
    } else {
        reader->held = 0;
    }
    return TQRTMP_READ_MORE;
}

int32_t TQRtmp_MakeOutData(TQRTMP_READFLV_S *reader, RTMP *rtmp, uint8_t **outData,
                           uint32_t *outLen) {
    return TQRtmp_MakeOutDataFrom(reader, RtmpReadSource, rtmp, outData, outLen);
}
