// Converter object: creation, the operations of each pair, and release.
#include "player/converter/stream_format_converter.h"

#include <cstdlib>
#include <cstring>

#include "player/base/byte_reader.h"
#include "player/converter/converter_internal.h"

namespace {

// Chooses the operations and working state for a (source, target) pair when a converter is made,
// and releases that state with it. DRV_ConvertPktInit stores the pair in zeroed memory and runs
// the set-up; DRV_ConvertPktUninit runs the teardown and then frees the object. The teardown works
// out the concrete type behind the untyped state pointer from source and target, so both fields
// must stay unchanged while the converter lives, and a new pair that owns state needs a branch in
// both functions. The section CRC and the RTP head measurement at the end use no converter state.
bool IsRtpForm(u32 source, u32 target) {
    return (source == DRV_PKT_RTP && (target == DRV_PKT_FRAME || target == DRV_PKT_TS)) ||
           (source == DRV_PKT_RTP_PS && target == DRV_PKT_FRAME);
}

// Nulls the pointers so that a second run does nothing. That happens when the multiplexer cannot
// be made: the set-up frees the buffers, then DRV_ConvertPktInit runs the teardown, which comes
// here again.
void FreeRtpBuffers(StreamFormatConverter *conv) {
    std::free(conv->work);
    std::free(conv->park);
    std::free(conv->audio);
    conv->work = conv->park = conv->audio = nullptr;
}

// Installs the pair's operations; 3 when its working state cannot be made
// (the converter then holds no operation).
u32 DRV_ConvertPktSetup(StreamFormatConverter *conv) {
    const u32 src = conv->source;
    const u32 dst = conv->target;
    if ((src == DRV_PKT_TS || src == DRV_PKT_RTP_TS) && dst == DRV_PKT_FRAME) {
        DRV_TsDemuxState *demux = nullptr;
        const u32 ret = DRV_TsDemuxCreate(&demux);
        if (ret != DRV_OK) {
            return ret;
        }
        conv->state = demux;
        conv->convert = DRV_TsToFrame;
        conv->flush = DRV_TsDemuxFlush;
        return DRV_OK;
    }
    if (IsRtpForm(src, dst)) {
        conv->work = static_cast<u8 *>(std::calloc(1, DRV_WORK_BUF_SIZE));
        conv->park = static_cast<u8 *>(std::calloc(1, DRV_PARK_BUF_SIZE));
        conv->audio = static_cast<u8 *>(std::calloc(1, DRV_AUDIO_BUF_SIZE));
        // One test covers the three allocations because free accepts null for those that failed.
        if (conv->work == nullptr || conv->park == nullptr || conv->audio == nullptr) {
            FreeRtpBuffers(conv);
            return DRV_ERR_NOMEM;
        }
        conv->waitKey = 1;
        DRV_Head(conv->work)->flags |= DRV_FLAG_LAST;
        if (src == DRV_PKT_RTP && dst == DRV_PKT_FRAME) {
            conv->convert = DRV_RtpToFrame;
            conv->flush = DRV_RtpFlush;
        } else if (src == DRV_PKT_RTP) {
            DRV_TsMuxState *mux = nullptr;
            const u32 ret = DRV_TsMuxCreate(3, 2, &mux);
            if (ret != DRV_OK) {
                FreeRtpBuffers(conv);
                return ret;
            }
            conv->state = mux;
            conv->convert = DRV_RtpToTs;
        } else {
            DRV_FRAME_HEAD_S *audio = DRV_Head(conv->audio);
            // 0x93 is audio (0x01), first (0x02), last (0x80) and the value 1 in the 3-bit field
            // (0x10); the high byte is kept.
            audio->flags = static_cast<u16>((audio->flags & 0xFF00) | 0x93);
            audio->tag = 1;
            audio->codec = 0;
            DRV_FRAME_HEAD_S *work = DRV_Head(conv->work);
            DRV_FRAME_HEAD_S *park = DRV_Head(conv->park);
            work->flags |= DRV_FLAG_AUDIO | DRV_FLAG_LAST;
            work->tag = 1;
            park->flags |= DRV_FLAG_AUDIO | DRV_FLAG_LAST;
            park->tag = 1;
            conv->packCounter = 0;
            conv->newPack = 1;
            conv->convert = DRV_RtpPsToFrame;
            conv->flush = DRV_RtpPsFlush;
        }
        return DRV_OK;
    }
    if (src == DRV_PKT_FRAME && dst == DRV_PKT_TS) {
        DRV_TsMuxState *mux = nullptr;
        const u32 ret = DRV_TsMuxCreate(3, 2, &mux);
        if (ret != DRV_OK) {
            return ret;
        }
        conv->state = mux;
        conv->convert = DRV_FrameToTs;
        return DRV_OK;
    }
    if (src == DRV_PKT_FRAME && dst == DRV_PKT_RTP_PS) {
        DRV_PsPackerState *packer = nullptr;
        const u32 ret = DRV_RtpPsPackerCreate(&packer);
        if (ret != DRV_OK) {
            return ret;
        }
        conv->state = packer;
        conv->convert = DRV_FrameToRtpPs;
        return DRV_OK;
    }
    // Reached by accepted codes without a conversion, such as 4 to 5. The result is success with
    // convert and flush still null, so a caller must test them before calling.
    return DRV_OK;
}

// Frees exactly what the set-up of the pair made.
void DRV_ConvertPktTeardown(StreamFormatConverter *conv) {
    const u32 src = conv->source;
    const u32 dst = conv->target;
    if ((src == DRV_PKT_TS || src == DRV_PKT_RTP_TS) && dst == DRV_PKT_FRAME) {
        // The cast must name the type the set-up stored, or the wrong destructor would run. After
        // a failed creation state is still null, which delete accepts.
        delete static_cast<DRV_TsDemuxState *>(conv->state);
    } else if ((src == DRV_PKT_FRAME || src == DRV_PKT_RTP) && dst == DRV_PKT_TS) {
        delete static_cast<DRV_TsMuxState *>(conv->state);
    } else if (src == DRV_PKT_FRAME && dst == DRV_PKT_RTP_PS) {
        delete static_cast<DRV_PsPackerState *>(conv->state);
    }
    conv->state = nullptr;
    // Separate from the chain above because RTP to TS owns both a multiplexer and the three
    // buffers.
    if (IsRtpForm(src, dst)) {
        FreeRtpBuffers(conv);
    }
    conv->convert = nullptr;
    conv->flush = nullptr;
}

}  // namespace

u32 DRV_ConvertPktInit(StreamFormatConverter **ppConv, u32 source, u32 target) {
    // This error returns before *ppConv is written, so the caller's pointer keeps its old value;
    // later failures leave it null.
    if (ppConv == nullptr || source > DRV_PKT_MAX || target > DRV_PKT_MAX) {
        return DRV_ERR_ARG;
    }
    *ppConv = nullptr;
    auto *conv =
        static_cast<StreamFormatConverter *>(std::calloc(1, sizeof(StreamFormatConverter)));
    if (conv == nullptr) {
        return DRV_ERR_NOMEM;
    }
    conv->source = source;
    conv->target = target;
    conv->markerTrust = 1;
    const u32 ret = DRV_ConvertPktSetup(conv);
    if (ret != DRV_OK) {
        // A converter whose working state could not be made is useless to
        // the caller: report it instead of handing out one without operations.
        DRV_ConvertPktTeardown(conv);
        std::free(conv);
        return ret;
    }
    *ppConv = conv;
    return DRV_OK;
}

u32 DRV_ConvertPktUninit(StreamFormatConverter *conv) {
    if (conv == nullptr) {
        return DRV_ERR_ARG;
    }
    DRV_ConvertPktTeardown(conv);
    std::free(conv);
    return DRV_OK;
}

u32 DRV_Crc32(const u8 *data, u32 len) {
    u32 crc = 0xFFFFFFFFu;
    for (u32 i = 0; i < len; ++i) {
        crc ^= static_cast<u32>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Gives the payload offset, or 0 when no payload byte follows the head. With the extension bit
// set, the word count at offset 14 adds 4 bytes plus 4 per word: a count of 2 gives 12 + 4 + 8 =
// 24, so a 24-byte packet yields 0 and a 25-byte one yields 24.
u32 DRV_RtpHeaderLength(const u8 *pkt, u32 len) {
    if (pkt == nullptr || len <= 12) {
        return 0;
    }
    u32 head = 12;
    if ((pkt[0] & 0x10) != 0) {
        if (len < 16) {
            return 0;
        }
        head += 4 + 4 * ByteReader(pkt, len).Be16(14);
    }
    return len > head ? head : 0;
}
