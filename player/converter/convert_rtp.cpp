// RTP and PS forms of the converter: RTP elementary streams (H.264 and audio)
// to chunks, PS in RTP to chunks, and chunks to PS in RTP.
#include <algorithm>
#include <cstring>
#include <new>

#include "player/converter/converter_internal.h"

#include "player/base/byte_reader.h"

namespace {

// Turns RTP packets into chunks, each a DRV_FRAME_HEAD_S followed by data, and turns chunks back
// into RTP packets that carry PS. Video gathers in c->outBuf over several calls, with c->held
// counting the bytes behind the head, until a frame ends or room runs short; audio uses c->audio
// and leaves in the same call. A sequence gap sets c->waitKey, and video is then refused until a
// key picture or a stream map arrives. The PS path also holds one payload back in c->park, so that
// a finished chunk can leave before newer bytes are stored.
constexpr u32 kAudioMaxPacket = 2028;  // audio packets and payloads must stay under this
constexpr u32 kParkRoom = DRV_PARK_BUF_SIZE - DRV_FRAME_HEAD_LEN;
constexpr u32 kHandOutRoom = 8192;  // a chunk is cut when less room than this remains
constexpr u32 kPsPayload = 1408;
constexpr u32 kRtpHead = 12;

bool IsStartCode(const u8 *p, u32 n, u32 at, u8 id) {
    return at + 4 <= n && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 1 && p[at + 3] == id;
}

// Position of the next 00 00 01 xx at or after `from`, or n.
u32 FindStartCode(const u8 *p, u32 n, u32 from) {
    for (u32 i = from; i + 4 <= n; ++i) {
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
            return i;
        }
    }
    return n;
}

u32 FindCode(const u8 *p, u32 n, u8 id, u32 from) {
    for (u32 i = from; i + 4 <= n; ++i) {
        if (IsStartCode(p, n, i, id)) {
            return i;
        }
    }
    return n;
}

void ClearOut(u8 **ppOut, u32 *pOutLen) {
    *ppOut = nullptr;
    *pOutLen = 0;
}

// Chooses where chunks are assembled: the caller's buffer when it offers
// more than 8191 bytes, else the working chunk buffer with 8192 bytes of
// capacity. Returns true when bytes held in the previous buffer had to be
// dropped because the buffer changed.
bool PickOutput(StreamFormatConverter *c, u8 *offer, u32 offerLen) {
    u8 *buf = c->work;
    u32 cap = DRV_OWN_OUT_CAP;
    if (offer != nullptr && offerLen > DRV_OWN_OUT_CAP - 1) {
        buf = offer;
        cap = std::min(offerLen, DRV_MAX_CHUNK_BUF);
    }
    // Capacity counts as well as address: the same buffer offered with another usable length is a
    // change too, and assembly restarts at 0. A caller has to repeat its offer unaltered while a
    // frame is being built.
    if (buf == c->outBuf && cap == c->outCap) {
        return false;
    }
    const bool dropped = c->held > 0;
    c->outBuf = buf;
    c->outCap = cap;
    c->held = 0;
    return dropped;
}

// Copies the head in front of the assembled data and hands the chunk out.
void HandOut(StreamFormatConverter *c, DRV_FRAME_HEAD_S *h, u8 **ppOut, u32 *pOutLen) {
    // Opening a frame sets chunk to 0xFFFF, so this increment wraps and the first chunk of a frame
    // is number 0.
    h->chunk = static_cast<u16>(h->chunk + 1);
    h->length = static_cast<u16>(c->held);
    // The H.264 path keeps its head at the front of c->work, already in place when that is the
    // output buffer. The PS path keeps it in c->park, so there it is copied each time.
    if (reinterpret_cast<u8 *>(h) != c->outBuf) {
        std::memcpy(c->outBuf, h, sizeof(*h));
    }
    *ppOut = c->outBuf;
    *pOutLen = c->held + DRV_FRAME_HEAD_LEN;
    // Only the count is cleared; the bytes stay readable in outBuf until a later call assembles
    // over them.
    c->held = 0;
}

bool Append(StreamFormatConverter *c, const u8 *src, u32 n) {
    // The unsigned subtraction relies on held never passing outCap minus the head, which this test
    // preserves. A refusal copies nothing.
    if (n > c->outCap - DRV_FRAME_HEAD_LEN - c->held) {
        return false;
    }
    std::memcpy(c->outBuf + DRV_FRAME_HEAD_LEN + c->held, src, n);
    c->held += n;
    return true;
}

// Completes an audio packet in one call: the RTP header and the two bytes after it are dropped,
// and the rest becomes the chunk. The sequence number is not looked at, so audio has no waiting
// state.
u32 DRV_RtpAudioToFrame(StreamFormatConverter *c, const u8 *in, u32 inLen, u8 **ppOut,
                        u32 *pOutLen) {
    if (inLen >= kAudioMaxPacket) {
        return DRV_ERR_ARG;
    }
    const u32 head = DRV_RtpHeaderLength(in, inLen);
    if (head == 0 || inLen - head < 2) {
        return DRV_ERR_ARG;
    }
    const u32 n = inLen - head - 2;
    std::memcpy(c->audio + DRV_FRAME_HEAD_LEN, in + head + 2, n);
    DRV_FRAME_HEAD_S *h = DRV_Head(c->audio);
    h->length = static_cast<u16>(n);
    // Sets bits 0, 1, 4 and 7 and clears 2, 3, 5 and 6, whatever the previous packet left there.
    h->flags = static_cast<u16>((h->flags | 0x93) & ~0x6C);
    switch (in[1] & 0x7F) {
        case 0: h->codec = DRV_CODEC_AUDIO_1; break;
        case 9: h->codec = DRV_CODEC_AUDIO_2; break;
        case 121: h->codec = DRV_CODEC_AUDIO_121; break;
        default: h->codec = DRV_CODEC_AUDIO_0; break;
    }
    // Time follows the bytes seen, not the RTP timestamp: 160 bytes advance the clock by 1760, so
    // the next chunk is stamped 880 later.
    h->dts = h->pts = c->clock / 2;
    c->clock += 11 * n;
    *ppOut = c->audio;
    *pOutLen = n + DRV_FRAME_HEAD_LEN;
    return DRV_OK;
}

// Adds one packet to the frame in progress. The two output parameters come in as the caller's
// buffer offer and go out as the chunk, or as null and 0 when none is ready, so DRV_OK alone does
// not mean there is output. The head in c->work carries flags, frame number and times from call to
// call, even when the data is assembled in the caller's buffer.
u32 DRV_RtpH264ToFrame(StreamFormatConverter *c, const u8 *in, u32 inLen, u8 **ppOut,
                       u32 *pOutLen) {
    DRV_FRAME_HEAD_S *h = DRV_Head(c->work);
    if (PickOutput(c, *ppOut, *pOutLen)) {
        // The frame in progress stayed behind in the other buffer.
        c->waitKey = 1;
        h->flags |= DRV_FLAG_LAST;
    }
    ClearOut(ppOut, pOutLen);
    // This return leaves c->lastSeq as it was, so the next packet in order looks like a gap and
    // the frame is given up instead of continuing with a hole.
    if (static_cast<u64>(inLen) + c->held >= c->outCap - DRV_FRAME_HEAD_LEN) {
        c->held = 0;
        return DRV_ERR_ARG;
    }
    const u32 head = DRV_RtpHeaderLength(in, inLen);
    if (head == 0) {
        return DRV_ERR_ARG;
    }
    const u8 *pl = in + head;
    const u32 plen = inLen - head;
    const u8 nal = pl[0] & 0x1F;
    // Accepts single NAL units (1 to 23) and FU-A fragments (28); aggregation packets such as
    // STAP-A (24) are refused.
    if (!((nal >= 1 && nal <= 23) || nal == 28)) {
        return DRV_ERR_ARG;
    }
    const u16 seq = static_cast<u16>(ByteReader(in, inLen).Be16(2));
    const bool marker = (in[1] & 0x80) != 0;
    // The cast makes 0 the successor of 65535. LAST is set as well because a frame can be opened
    // only while that flag is set.
    if (seq != static_cast<u16>(c->lastSeq + 1)) {
        c->held = 0;
        c->waitKey = 1;
        h->flags |= DRV_FLAG_LAST;
    }
    c->lastSeq = seq;
    // An empty buffer at this point means the chunk would continue a frame; if this packet opens
    // one, FIRST is set again below.
    if (c->held == 0) {
        h->flags &= static_cast<u16>(~DRV_FLAG_FIRST);
    }
    static constexpr u8 kStart[3] = {0, 0, 1};
    bool begins = false;
    bool ends = false;
    bool single = false;
    bool key = false;
    if (nal == 28) {
        if (plen < 2) {
            return DRV_ERR_ARG;
        }
        const u8 fuHdr = pl[1];
        if ((fuHdr & 0x80) != 0) {
            // Rebuilds the NAL header that fragmentation split up: indicator 0x7C and FU header
            // 0x85 give 0x60 | 0x05 = 0x65, an IDR slice.
            const u8 recon = static_cast<u8>((pl[0] & 0x60) | (fuHdr & 0x1F));
            // A fragment without a header carries start-code data of its own.
            const bool raw = recon == 0;
            if (raw) {
                // The two tests fit a four-byte and a three-byte start code behind the two FU
                // bytes, each followed by 0x67, a sequence parameter set.
                key = (plen >= 7 && pl[5] == 0x01 && pl[6] == 0x67) ||
                      (plen >= 6 && pl[4] == 0x01 && pl[5] == 0x67);
            } else {
                key = (fuHdr & 0x1F) == 5;
            }
            if (key) {
                c->waitKey = 0;
            }
            if (c->waitKey != 0) {
                c->held = 0;
                return DRV_ERR_ARG;
            }
            if (!raw && (!Append(c, kStart, 3) || !Append(c, &recon, 1))) {
                c->held = 0;
                return DRV_ERR_ARG;
            }
            begins = true;
        } else if (c->waitKey != 0) {
            // Joining a NAL unit after its first fragment would leave it without a beginning, so
            // these fragments cannot end the wait.
            c->held = 0;
            return DRV_ERR_ARG;
        }
        if (!Append(c, pl + 2, plen - 2)) {
            c->held = 0;
            return DRV_ERR_ARG;
        }
        ends = (fuHdr & 0x40) != 0;
    } else {
        if (c->waitKey != 0) {
            c->held = 0;
            if (nal != 7 && nal != 5) {
                return DRV_ERR_ARG;
            }
            c->waitKey = 0;
        }
        if (nal == 6) {
            // SEI units never reach the output, and a marker bit on one has no effect.
            return DRV_OK;
        }
        if (nal == 7 || nal == 8 || nal == 9) {
            // Parameter sets between frames open the next frame; inside a
            // frame they are dropped.
            if ((h->flags & DRV_FLAG_LAST) != 0 &&
                (!Append(c, kStart, 3) || !Append(c, pl, plen))) {
                c->held = 0;
                return DRV_ERR_ARG;
            }
            // The stored sets count in c->held but open no frame; the slice that follows sets
            // FIRST on the chunk containing them.
            return DRV_OK;
        }
        if (!Append(c, kStart, 3) || !Append(c, pl, plen)) {
            c->held = 0;
            return DRV_ERR_ARG;
        }
        // A slice sent in one packet closes the frame with or without a marker bit. It also opens
        // one unless a frame is already in progress.
        begins = ends = single = true;
        key = nal == 5;
    }
    // The first fragment of a further slice finds LAST clear and leaves the head alone, so a frame
    // of several fragmented slices keeps one number and one time.
    if (begins && (h->flags & DRV_FLAG_LAST) != 0) {
        h->flags = static_cast<u16>(DRV_FLAG_FIRST | ((key ? 0 : 1) << 2));
        h->codec = DRV_CODEC_H264;
        h->frameNo += 1;
        h->chunk = 0xFFFF;
        c->clock = ByteReader(in, inLen).Be32(4);
        // Chunk times are half the RTP timestamp: 90000 becomes 45000.
        h->dts = h->pts = c->clock / 2;
    }
    if (ends || marker) {
        // While markerTrust is set, the end of a fragmented NAL unit without a marker bit keeps
        // the frame open, since more slices may follow, and is counted. Once it is 0, each NAL end
        // closes the frame.
        if (c->markerTrust == 0) {
            h->flags |= DRV_FLAG_LAST;
        } else if (marker || single) {
            h->flags |= DRV_FLAG_LAST;
            c->endsWithoutMarker = 0;
        } else {
            ++c->endsWithoutMarker;
            h->flags &= static_cast<u16>(~DRV_FLAG_LAST);
        }
    } else {
        h->flags &= static_cast<u16>(~DRV_FLAG_LAST);
    }
    h->length = static_cast<u16>(c->held);
    // With the working buffer's 8192 bytes the room left is below kHandOutRoom from the start, so
    // each stored slice packet leaves as its own chunk. Larger offers collect several packets
    // first.
    if ((h->flags & DRV_FLAG_LAST) != 0 ||
        c->outCap - DRV_FRAME_HEAD_LEN - c->held < kHandOutRoom) {
        HandOut(c, h, ppOut, pOutLen);
    }
    // A marker or a single-packet slice resets the count, so it takes 20 unmarked ends in a row.
    // The frame in progress is then abandoned, and LAST lets the next key unit open a new one.
    if (c->markerTrust != 0 && c->endsWithoutMarker >= 20) {
        // This sender never marks frame ends: cut frames at every NAL end.
        c->markerTrust = 0;
        c->waitKey = 1;
        h->flags |= DRV_FLAG_LAST;
    }
    return DRV_OK;
}

// An audio PES at the start of `p`: handed out at once as an audio chunk.
u32 PsAudio(StreamFormatConverter *c, const u8 *p, u32 n, u8 **ppOut, u32 *pOutLen) {
    if (n < 9 || 9u + p[8] > n) {
        return DRV_ERR_PS_SYNC;
    }
    // Byte 8 of a PES header is the length of its optional part: with 5 there, the data starts at
    // byte 14.
    const u32 skip = 9u + p[8];
    const u32 an = n - skip;
    if (an > DRV_AUDIO_BUF_SIZE - DRV_FRAME_HEAD_LEN) {
        return DRV_ERR_NOMEM;
    }
    DRV_FRAME_HEAD_S *ah = DRV_Head(c->audio);
    ah->length = static_cast<u16>(an);
    ah->frameNo = static_cast<u32>(c->packCounter);
    ah->dts = ah->pts = c->clock / 2;
    // Audio pushes the shared clock forward by its size until the next new pack sets it from an
    // RTP timestamp.
    c->clock += 11 * an;
    std::memcpy(c->audio + DRV_FRAME_HEAD_LEN, p + skip, an);
    *ppOut = c->audio;
    *pOutLen = an + DRV_FRAME_HEAD_LEN;
    return DRV_OK;
}

// Keeps one payload for the next call, replacing what was parked before. It goes behind the head
// area because the front of c->park is the running head of the PS video frame.
u32 Park(StreamFormatConverter *c, const u8 *rest, u32 n) {
    if (n > kParkRoom) {
        return DRV_ERR_NOMEM;
    }
    std::memcpy(c->park + DRV_FRAME_HEAD_LEN, rest, n);
    c->parked = n;
    return DRV_OK;
}

// Reads the headers at the start of a PS payload; `*restAt` is where the
// elementary data begins. Returns 0, an error, or kAudioHandled.
constexpr u32 kAudioHandled = 0xFFFFFFFFu;

u32 PsParseStart(StreamFormatConverter *c, const u8 *pl, u32 n, u32 *restAt, u8 **ppOut,
                 u32 *pOutLen) {
    *restAt = 0;
    if (IsStartCode(pl, n, 0, 0xC0)) {
        const u32 ret = PsAudio(c, pl, n, ppOut, pOutLen);
        return ret == DRV_OK ? kAudioHandled : ret;
    }
    if (IsStartCode(pl, n, 0, 0xE0)) {
        if (n < 9 || 9u + pl[8] > n) {
            return DRV_ERR_PS_SYNC;
        }
        *restAt = 9u + pl[8];
        return DRV_OK;
    }
    if (!IsStartCode(pl, n, 0, 0xBA)) {
        return DRV_OK;  // the whole payload continues the current PES
    }
    if (n < 14) {
        return DRV_ERR_PS_SHORT;
    }
    // A pack header equal to the last one counts as a repeat, not as a new frame, so neither
    // packKey nor packCounter changes for it.
    c->newPack = std::memcmp(pl, c->lastPack, sizeof(c->lastPack)) != 0 ? 1 : 0;
    std::memcpy(c->lastPack, pl, sizeof(c->lastPack));
    // The low three bits of byte 13 count stuffing bytes: a value of 2 moves the search start from
    // 14 to 16.
    u32 at = 14u + (pl[13] & 0x07);
    if (at + 4 > n) {
        return DRV_ERR_PS_SHORT;
    }
    at = FindStartCode(pl, n, at);
    if (at >= n) {
        return DRV_ERR_PS_SHORT;
    }
    const u8 id = pl[at + 3];
    if (id == 0xBB || id == 0xBC) {
        const u32 map = FindCode(pl, n, 0xBC, at);
        if (map + 13 > n) {
            return DRV_ERR_PS_SHORT;
        }
        // The first stream type sits 12 bytes into the map plus the length of the descriptors
        // before it. In the map DRV_PsWritePsm writes, that length is 0 and the type is byte 12;
        // its length field of 18 puts the end at 6 + 18 = 24.
        const u32 typeAt = map + 12 + ByteReader(pl, n).Be16(map + 8);
        if (typeAt >= n) {
            return DRV_ERR_PS_SHORT;
        }
        if (c->newPack != 0) {
            // A pack with a map is a key picture, and the codec is learned only here. A pack that
            // goes straight to video is a non-key picture and keeps the earlier packCodec.
            c->packKey = 1;
            c->packCodec = pl[typeAt] == 0x1B ? DRV_CODEC_H264 : DRV_CODEC_PS_MPEG4;
            ++c->packCounter;
        }
        const u32 mapEnd = map + 6 + ByteReader(pl, n).Be16(map + 4);
        at = FindStartCode(pl, n, std::min(mapEnd, n));
    } else if (id == 0xE0) {
        if (c->newPack != 0) {
            c->packKey = 0;
            ++c->packCounter;
        }
    } else {
        return DRV_ERR_PS_START;
    }
    if (IsStartCode(pl, n, at, 0xC0)) {
        // newPack stays set when audio follows the pack headers, so a video PES in the next
        // payload still opens the frame.
        const u32 ret = PsAudio(c, pl + at, n - at, ppOut, pOutLen);
        return ret == DRV_OK ? kAudioHandled : ret;
    }
    if (at + 9 > n || at + 9 + pl[at + 8] > n) {
        return DRV_ERR_PS_SYNC;
    }
    *restAt = at + 9 + pl[at + 8];
    return DRV_OK;
}

// Spreads a 33-bit time over five bytes in groups of 3, 15 and 15 bits, each closed by a marker
// bit of 1. With prefix 3, 90000 becomes 31 00 05 BF 21.
void PutTime(u8 *p, u8 prefix, u64 t) {
    p[0] = static_cast<u8>((prefix << 4) | ((t >> 29) & 0x0E) | 1);
    p[1] = static_cast<u8>(t >> 22);
    p[2] = static_cast<u8>(((t >> 14) & 0xFE) | 1);
    p[3] = static_cast<u8>(t >> 7);
    p[4] = static_cast<u8>(((t << 1) & 0xFE) | 1);
}

}  // namespace

// Picks the path by payload type: 0 to 18 and 121 are audio, the rest is treated as H.264. Only
// the H.264 path receives the caller's buffer offer; for audio it is cleared first.
u32 DRV_RtpToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen) {
    if (ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    if (conv == nullptr || in == nullptr || conv->work == nullptr) {
        ClearOut(ppOut, pOutLen);
        return DRV_ERR_ARG;
    }
    if (inLen < 2) {
        ClearOut(ppOut, pOutLen);
        return DRV_ERR_ARG;
    }
    const u8 pt = in[1] & 0x7F;
    if (pt <= 18 || pt == 121) {
        ClearOut(ppOut, pOutLen);
        return DRV_RtpAudioToFrame(conv, in, inLen, ppOut, pOutLen);
    }
    return DRV_RtpH264ToFrame(conv, in, inLen, ppOut, pOutLen);
}

// Hands out the bytes gathered in the caller's buffer, so the caller can have it back. LAST is not
// set here, and bytes held in c->work stay for the next packet.
u32 DRV_RtpFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen) {
    if (conv == nullptr || ppOut == nullptr || pOutLen == nullptr || conv->work == nullptr) {
        return DRV_ERR_ARG;
    }
    ClearOut(ppOut, pOutLen);
    if (conv->outBuf != nullptr && conv->outBuf != conv->work && conv->held > 0) {
        HandOut(conv, DRV_Head(conv->work), ppOut, pOutLen);
    }
    return DRV_OK;
}

// Chains two steps: the caller's buffer serves only to assemble the chunk, and the result comes
// from the TS muxer kept in conv->state. A frame still in progress gives the first step's result
// and no output.
u32 DRV_RtpToTs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen) {
    if (conv == nullptr || ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    u8 *chunk = *ppOut;
    u32 chunkLen = *pOutLen;
    ClearOut(ppOut, pOutLen);
    const u32 ret = DRV_RtpToFrame(conv, in, inLen, &chunk, &chunkLen);
    if (ret != DRV_OK || chunk == nullptr) {
        return ret;
    }
    return DRV_TsMuxFrame(static_cast<DRV_TsMuxState *>(conv->state), chunk, chunkLen, ppOut,
                          pOutLen);
}

// Cuts video PES headers out of the data in place and returns how many bytes went, which callers
// subtract from the length they add to held.
u32 DRV_StripPesHeaders(u8 *bytes, u32 n) {
    u32 removed = 0;
    u32 i = 0;
    while (i + 4 <= n) {
        if (!IsStartCode(bytes, n, i, 0xE0)) {
            ++i;
            continue;
        }
        // A header cut off by the end of the data is removed up to that end. The position does not
        // advance after a removal, so a header directly behind it is found too.
        u32 len = i + 9 <= n ? 9u + bytes[i + 8] : n - i;
        len = std::min(len, n - i);
        std::memmove(bytes + i, bytes + i + len, n - i - len);
        n -= len;
        removed += len;
    }
    return removed;
}

// Adds one payload of a PS stream to the current frame. A frame's end shows only when the next new
// pack arrives, so its final chunk comes out of the call that brings the following frame.
u32 DRV_RtpPsToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut,
                     u32 *pOutLen) {
    if (ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    if (conv == nullptr || in == nullptr || conv->park == nullptr) {
        ClearOut(ppOut, pOutLen);
        return DRV_ERR_ARG;
    }
    StreamFormatConverter *c = conv;
    u8 *offer = *ppOut;
    const u32 offerLen = *pOutLen;
    ClearOut(ppOut, pOutLen);
    const u32 head = DRV_RtpHeaderLength(in, inLen);
    if (head == 0) {
        return DRV_ERR_ARG;
    }
    const u8 *pl = in + head;
    const u32 n = inLen - head;
    const u16 seq = static_cast<u16>(ByteReader(in, inLen).Be16(2));
    if (seq != static_cast<u16>(c->lastSeq + 1)) {
        c->waitKey = 1;
    }
    c->lastSeq = seq;
    DRV_FRAME_HEAD_S *ph = DRV_Head(c->park);
    if (c->waitKey != 0) {
        // After a gap, or while waiting at the start, only a payload holding a stream map is let
        // in, since the map names the codec and marks a key picture.
        if (FindCode(pl, n, 0xBC, 0) >= n) {
            return DRV_ERR_PS_SYNC;
        }
        c->waitKey = 0;
        c->markerTrust = 1;
        c->packCounter = 0;
        c->held = 0;
        c->parked = 0;
        c->newPack = 0;
        ph->flags |= DRV_FLAG_AUDIO;  // no frame pending
    }
    u32 restAt = 0;
    const u32 parsed = PsParseStart(c, pl, n, &restAt, ppOut, pOutLen);
    if (parsed == kAudioHandled) {
        return DRV_OK;
    }
    if (parsed != DRV_OK) {
        return parsed;
    }
    const u8 *rest = pl + restAt;
    const u32 rn = n - restAt;
    // Chosen only after parsing, so audio and refused payloads leave the frame being built and its
    // buffer alone.
    PickOutput(c, offer, offerLen);
    const bool pending = (ph->flags & DRV_FLAG_AUDIO) == 0;
    if (c->parked > 0) {
        if (!pending) {
            c->parked = 0;  // bytes that belong to no frame
        } else {
            if (c->held + c->parked + DRV_FRAME_HEAD_LEN > c->outCap) {
                return DRV_ERR_NOMEM;
            }
            u8 *dst = c->outBuf + DRV_FRAME_HEAD_LEN + c->held;
            std::memmove(dst, c->park + DRV_FRAME_HEAD_LEN, c->parked);
            // Headers are stripped after the copy, so held grows only by the elementary bytes that
            // remain.
            c->held += c->parked - DRV_StripPesHeaders(dst, c->parked);
            c->parked = 0;
            // The current payload is parked before the hand-out because the buffer now belongs to
            // the chunk. A new pack skips this: its hand-out below must also set LAST.
            if (c->outCap - DRV_FRAME_HEAD_LEN - c->held < kHandOutRoom && c->newPack == 0) {
                const u32 ret = Park(c, rest, rn);
                if (ret != DRV_OK) {
                    return ret;
                }
                HandOut(c, ph, ppOut, pOutLen);
                // HandOut has already copied the head into the output, so clearing FIRST affects
                // only later chunks.
                ph->flags &= static_cast<u16>(~DRV_FLAG_FIRST);
                return DRV_OK;
            }
        }
    }
    if (c->newPack != 0) {
        // Tested before anything is handed out, so that the Park call below cannot fail halfway
        // through the change of frames.
        if (rn > kParkRoom) {
            return DRV_ERR_NOMEM;
        }
        c->newPack = 0;
        if (pending) {
            ph->flags |= DRV_FLAG_LAST;
            HandOut(c, ph, ppOut, pOutLen);
            ph->flags &= static_cast<u16>(~DRV_FLAG_FIRST);
        } else {
            // Bytes gathered while no frame was pending belong to none.
            c->held = 0;
        }
        // The old frame may still be on its way out in outBuf, so the new frame's first bytes wait
        // in c->park until the next call.
        Park(c, rest, rn);
        ph->flags = static_cast<u16>(DRV_FLAG_FIRST | ((c->packKey != 0 ? 0 : 1) << 2));
        ph->chunk = 0xFFFF;
        // A non-key pack names no codec, so the head keeps the one from the last key picture.
        if (c->packKey != 0) {
            ph->codec = c->packCodec;
        }
        ph->frameNo = static_cast<u32>(c->packCounter);
        c->clock = ByteReader(in, inLen).Be32(4);
        ph->dts = ph->pts = c->clock / 2;
        return DRV_OK;
    }
    if (c->parked == 0) {
        if (!pending) {
            return DRV_OK;
        }
        // Keeps kHandOutRoom free behind the new data. With 8192 bytes of capacity that never
        // holds, so each payload is parked and leaves one call later.
        if (c->outCap - DRV_FRAME_HEAD_LEN - c->held < static_cast<u64>(rn) + kHandOutRoom) {
            return Park(c, rest, rn);
        }
        if (c->held + rn + DRV_FRAME_HEAD_LEN > c->outCap) {
            return DRV_ERR_NOMEM;
        }
        u8 *dst = c->outBuf + DRV_FRAME_HEAD_LEN + c->held;
        std::memcpy(dst, rest, rn);
        c->held += rn - DRV_StripPesHeaders(dst, rn);
    }
    return DRV_OK;
}

// Gives up the bytes in the caller's buffer while the frame stays open: LAST is not set, and
// clearing FIRST marks what follows as a continuation.
u32 DRV_RtpPsFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen) {
    if (conv == nullptr || ppOut == nullptr || pOutLen == nullptr || conv->park == nullptr) {
        return DRV_ERR_ARG;
    }
    StreamFormatConverter *c = conv;
    ClearOut(ppOut, pOutLen);
    if (c->outBuf == nullptr) {
        return DRV_OK;
    }
    if (c->parked == 0 && c->held > 0) {
        // The last bytes may be the start of a start code: they open the next chunk.
        const u32 k = std::min<u32>(4, c->held);
        std::memcpy(c->park + DRV_FRAME_HEAD_LEN, c->outBuf + DRV_FRAME_HEAD_LEN + c->held - k, k);
        c->parked = k;
        c->held -= k;
    }
    if (c->outBuf != c->work && c->held > 0) {
        DRV_FRAME_HEAD_S *ph = DRV_Head(c->park);
        HandOut(c, ph, ppOut, pOutLen);
        ph->flags &= static_cast<u16>(~DRV_FLAG_FIRST);
    }
    return DRV_OK;
}

// ---- chunks to PS in RTP ----

u32 DRV_RtpPsPackerCreate(DRV_PsPackerState **ppState) {
    if (ppState == nullptr) {
        return DRV_ERR_ARG;
    }
    auto *s = new (std::nothrow) DRV_PsPackerState();
    if (s == nullptr) {
        return DRV_ERR_NOMEM;
    }
    // The first RTP packet will carry sequence number 1. The new state passes to the caller, and
    // *ppState is written only on success.
    s->seq = 1;
    *ppState = s;
    return DRV_OK;
}

namespace {

struct PsHeaders {
    // The largest set, for the first chunk of a key picture, is 14 + 18 + 24 + 19 = 75 bytes. The
    // writers below check no bounds and rely on this.
    u8 bytes[80];
    u32 len = 0;
};

// The clock reference is split by marker bits, which is why its shifts overlap byte borders. Byte
// 13 announces no stuffing, so the next header starts right at byte 14.
void DRV_PsWritePackHeader(PsHeaders &out, u64 scr) {
    u8 *p = out.bytes + out.len;
    scr &= (1ULL << 33) - 1;
    p[0] = 0;
    p[1] = 0;
    p[2] = 1;
    p[3] = 0xBA;
    p[4] = static_cast<u8>(0x40 | ((scr >> 27) & 0x38) | 0x04 | ((scr >> 28) & 0x03));
    p[5] = static_cast<u8>(scr >> 20);
    p[6] = static_cast<u8>(((scr >> 12) & 0xF8) | 0x04 | ((scr >> 13) & 0x03));
    p[7] = static_cast<u8>(scr >> 5);
    p[8] = static_cast<u8>(((scr << 3) & 0xF8) | 0x04);
    p[9] = 0x01;
    p[10] = 0x00;
    p[11] = 0x3C;
    p[12] = 0x03;
    p[13] = 0x00;
    out.len += 14;
}

void DRV_PsWriteSystemHeader(PsHeaders &out) {
    static constexpr u8 kSys[18] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x0C, 0x80, 0x1E, 0x01,
                                    0x04, 0xE1, 0x7F, 0xE0, 0xE1, 0x00, 0xC0, 0xC0, 0x10};
    std::memcpy(out.bytes + out.len, kSys, sizeof(kSys));
    out.len += sizeof(kSys);
}

// Writes the stream map that a receiver needs to learn the codec. An unknown codec is refused
// before out.len moves, so nothing counts as written.
u32 DRV_PsWritePsm(PsHeaders &out, const DRV_FRAME_HEAD_S &h) {
    u8 videoType = 0;
    if (h.codec == DRV_CODEC_H264) {
        videoType = 0x1B;
    } else if (h.codec == DRV_CODEC_PS_MPEG4) {
        videoType = 0x10;
    } else {
        return DRV_ERR_ARG;
    }
    u8 *p = out.bytes + out.len;
    const u8 map[20] = {0x00, 0x00, 0x01,      0xBC, 0x00, 18,   0x81, 0x01, 0x00, 0x00,
                        0x00, 0x08, videoType, 0xE0, 0x00, 0x00, 0x90, 0xC0, 0x00, 0x00};
    std::memcpy(p, map, sizeof(map));
    // The checksum covers the first 20 bytes and follows them with its high byte first.
    const u32 crc = DRV_Crc32(p, sizeof(map));
    p[20] = static_cast<u8>(crc >> 24);
    p[21] = static_cast<u8>(crc >> 16);
    p[22] = static_cast<u8>(crc >> 8);
    p[23] = static_cast<u8>(crc);
    out.len += 24;
    return DRV_OK;
}

void DRV_PsWritePesHeader(PsHeaders &out, u64 t, const DRV_FRAME_HEAD_S &h) {
    u8 *p = out.bytes + out.len;
    const bool audio = (h.flags & DRV_FLAG_AUDIO) != 0;
    // The 13 are the three bytes after the length field plus ten bytes of times: 1000 data bytes
    // give 1013. The field has 16 bits, so a larger sum is capped at 65535.
    u32 pesLen = static_cast<u32>(h.length) + 13;
    if (pesLen > 0xFFFF) {
        pesLen = 0xFFFF;
    }
    p[0] = 0;
    p[1] = 0;
    p[2] = 1;
    p[3] = audio ? 0xC0 : 0xE0;
    p[4] = static_cast<u8>(pesLen >> 8);
    p[5] = static_cast<u8>(pesLen);
    p[6] = 0x84;
    p[7] = 0xC0;
    p[8] = 10;
    t &= (1ULL << 33) - 1;
    // Both time fields carry the same value; the prefixes 3 and 1 tell presentation from decoding
    // time.
    PutTime(p + 9, 0x3, t);
    PutTime(p + 14, 0x1, t);
    out.len += 19;
}

}  // namespace

// Wraps one chunk in PS headers and splits it into RTP packets, written back to back in s->buf.
// The output stays valid only until the next call, which starts again at the front of that buffer.
u32 DRV_FrameToRtpPs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut,
                     u32 *pOutLen) {
    if (ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    ClearOut(ppOut, pOutLen);
    if (conv == nullptr || in == nullptr || conv->state == nullptr || inLen >= 65536) {
        return DRV_ERR_ARG;
    }
    auto *s = static_cast<DRV_PsPackerState *>(conv->state);
    DRV_FRAME_HEAD_S h;
    std::memcpy(&h, in, sizeof(h));
    // The input length names the payload; the head must say the same.
    if (h.length != inLen) {
        return DRV_ERR_ARG;
    }
    const u8 *payload = in + DRV_FRAME_HEAD_LEN;
    // Undoes the halving done when chunks are made. The product is 64 bits wide because doubling a
    // large dts needs a 33rd bit for the PS times; the RTP header takes the low 32.
    const u64 t = 2ULL * h.dts;
    PsHeaders hdrs;
    const bool video = (h.flags & DRV_FLAG_AUDIO) == 0;
    if (video && (h.flags & DRV_FLAG_FIRST) != 0) {
        DRV_PsWritePackHeader(hdrs, t);
        // Type 0 is a key picture; the map sent with it is what DRV_RtpPsToFrame looks for when it
        // has to start over.
        if (((h.flags & DRV_FLAG_TYPE_MASK) >> 2) == 0) {
            DRV_PsWriteSystemHeader(hdrs);
            if (DRV_PsWritePsm(hdrs, h) != DRV_OK) {
                return DRV_ERR_ARG;
            }
        }
    }
    DRV_PsWritePesHeader(hdrs, t, h);
    s->writePos = 0;
    s->readPos = 0;
    s->room = DRV_PS_RTP_BUF_SIZE;
    u8 *lastPacket = nullptr;
    bool first = true;
    while (first || (s->readPos < inLen && s->room > inLen - s->readPos + kRtpHead)) {
        const u32 hdrLen = first ? hdrs.len : 0;
        // The headers use up part of the first packet: with 75 header bytes and 3000 of data, the
        // packets take 1333, 1408 and 259 bytes. An empty chunk still yields one packet, with
        // headers alone.
        const u32 take = std::min(kPsPayload - hdrLen, inLen - s->readPos);
        if (kRtpHead + hdrLen + take > s->room) {
            break;
        }
        u8 *p = s->buf + s->writePos;
        const u16 seq = static_cast<u16>(s->seq);
        p[0] = 0x80;
        p[1] = 96;
        p[2] = static_cast<u8>(seq >> 8);
        p[3] = static_cast<u8>(seq);
        p[4] = static_cast<u8>(t >> 24);
        p[5] = static_cast<u8>(t >> 16);
        p[6] = static_cast<u8>(t >> 8);
        p[7] = static_cast<u8>(t);
        std::memset(p + 8, 0, 4);
        std::memcpy(p + kRtpHead, hdrs.bytes, hdrLen);
        std::memcpy(p + kRtpHead + hdrLen, payload + s->readPos, take);
        // Counting in u16 makes 65535 wrap to 0 even though the field is signed.
        s->seq = static_cast<i16>(static_cast<u16>(seq + 1));
        s->readPos += take;
        s->writePos += kRtpHead + hdrLen + take;
        s->room = DRV_PS_RTP_BUF_SIZE - s->writePos;
        lastPacket = p;
        first = false;
    }
    // The marker bit goes on the final packet, and only if this chunk ends its frame.
    if (lastPacket != nullptr && (h.flags & DRV_FLAG_LAST) != 0) {
        lastPacket[1] |= 0x80;
    }
    *ppOut = s->buf;
    *pOutLen = s->writePos;
    return DRV_OK;
}
