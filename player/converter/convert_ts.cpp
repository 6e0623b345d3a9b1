// TS forms of the converter: the multiplexer (chunks to TS packets) and the
// demultiplexer (TS packets, plain or in RTP, to chunks).
#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "player/converter/converter_internal.h"

namespace {

// PID table; row 0 means no stream.
struct TsPidRow {
    // The PMT PID of the video row serves the whole program when there is a video stream; the
    // audio row's is used only without one.
    u16 pmtPid;
    u16 videoPid;
    u8 videoType;
    u16 audioPid;
    u8 audioType;
};
// Video and audio pick their rows independently, so one program can mix rows. The type columns
// hold the same values that VideoCodecOf and AudioCodecOf turn back into codecs.
constexpr TsPidRow kPidTable[5] = {
    {0, 0, 0, 0, 0},
    {0x42, 0x45, 0x02, 0x44, 0x81},
    {0xFF, 0x100, 0x10, 0x101, 0x80},
    {0x62, 0x65, 0x1B, 0x64, 0x82},
    {0x82, 0x85, 0x90, 0x84, 0x03},
};
constexpr u16 kPrivatePid = 0xA4;
constexpr u8 kPrivateType = 0xA4;
// Room left for payload in a frame's first packet: 188 less 4 for the TS head, 1 adaptation
// length, 1 flags, 6 PCR, 2 private data and 19 PES head is 155. Audio and private frames carry no
// private data bytes, hence 157.
constexpr u32 kVideoFirstRoom = 155;
constexpr u32 kAudioFirstRoom = 157;
constexpr u32 kPrivateFirstRoom = 157;
// 188 less the 4-byte head, the adaptation length and the flags byte.
constexpr u32 kDataRoom = 182;
// PCR base, PTS and DTS are 33-bit counters, so larger values wrap.
constexpr u64 k33Bits = (1ULL << 33) - 1;

// Payload read from up to two pieces in a row (a carry or prefix, then the
// chunk's own bytes).
struct TsSource {
    // Both pieces are borrowed and must outlive the source. An empty first piece is fine: reading
    // then starts in the second.
    const u8 *a;
    u32 aLen;
    const u8 *b;
    u32 bLen;
    u32 pos = 0;
    u32 Total() const { return aLen + bLen; }
    u32 Left() const { return Total() - pos; }
    // Copies across the seam between the pieces. With 117 carried bytes and a new chunk, a request
    // for 182 takes 117 from the first piece and 65 from the second. n must not exceed Left():
    // past the end each step would be 0 and the loop would not finish.
    void Take(u8 *dst, u32 n) {
        while (n > 0) {
            const u8 *src;
            u32 avail;
            if (pos < aLen) {
                src = a + pos;
                avail = aLen - pos;
            } else {
                src = b + (pos - aLen);
                avail = bLen - (pos - aLen);
            }
            const u32 step = std::min(n, avail);
            std::memcpy(dst, src, step);
            dst += step;
            pos += step;
            n -= step;
        }
    }
};

// An output area of whole packets.
struct TsArea {
    u8 *base;
    u32 cap;
    u32 len = 0;
    u8 *last = nullptr;
    // Hands out the next 188-byte slot and remembers it, so that MarkEnd can still alter the
    // newest packet after its payload is written.
    u8 *Next() {
        // Callers count their packets first; this is the last line of defence.
        if (len + DRV_TS_PACKET > cap) {
            return nullptr;
        }
        last = base + len;
        len += DRV_TS_PACKET;
        return last;
    }
    void MarkEnd() {
        if (last != nullptr) {
            // This is the transport priority bit. The demultiplexer reads it on video packets as
            // the end of the frame, which is how DRV_FLAG_LAST crosses the transport stream.
            last[1] |= 0x20;
        }
    }
};

// Writes the counter's current value and then advances it modulo 16, so every packet of a PID must
// pass through here exactly once and in output order. Control 1 means payload only, 3 means an
// adaptation field comes first.
void WriteTsHead(u8 *p, u16 pid, bool start, u8 *cc, u8 control) {
    p[0] = 0x47;
    p[1] = static_cast<u8>((start ? 0x40 : 0) | ((pid >> 8) & 0x1F));
    p[2] = static_cast<u8>(pid & 0xFF);
    p[3] = static_cast<u8>((control << 4) | (*cc & 0x0F));
    *cc = static_cast<u8>((*cc + 1) & 0x0F);
}

// Packs the 33-bit base, six reserved one bits and the 9-bit extension into 6 bytes. The base's
// lowest bit lands in the top of p[4], and the extension's ninth bit in the bottom of it.
void WritePcr(u8 *p, u64 base, u32 ext) {
    base &= k33Bits;
    p[0] = static_cast<u8>(base >> 25);
    p[1] = static_cast<u8>(base >> 17);
    p[2] = static_cast<u8>(base >> 9);
    p[3] = static_cast<u8>(base >> 1);
    p[4] = static_cast<u8>(((base & 1) << 7) | 0x7E | ((ext >> 8) & 1));
    p[5] = static_cast<u8>(ext & 0xFF);
}

// Splits the 33 bits into groups of 3, 15 and 15, each closed by a marker bit of 1. ReadPesTime
// undoes this by shifting the markers out.
void WritePesTime(u8 *p, u8 prefix, u64 t) {
    t &= k33Bits;
    p[0] = static_cast<u8>((prefix << 4) | ((t >> 29) & 0x0E) | 1);
    p[1] = static_cast<u8>(t >> 22);
    p[2] = static_cast<u8>(((t >> 14) & 0xFE) | 1);
    p[3] = static_cast<u8>(t >> 7);
    p[4] = static_cast<u8>(((t << 1) & 0xFE) | 1);
}

u64 ReadPesTime(const u8 *p) {
    return (static_cast<u64>((p[0] >> 1) & 0x07) << 30) | (static_cast<u64>(p[1]) << 22) |
           (static_cast<u64>(p[2] >> 1) << 15) | (static_cast<u64>(p[3]) << 7) | (p[4] >> 1);
}

// Turns the time of day into a 90 kHz base and a 27 MHz remainder below 300. For 123 microseconds
// the base part is 123 * 9 / 100 = 11 and the extension is 3321 % 300 = 21, which agrees with 11 *
// 300 + 21 = 3321.
void WallClock(u64 *base, u32 *ext) {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    const u64 sec = static_cast<u64>(tv.tv_sec);
    const u64 usec = static_cast<u64>(tv.tv_usec);
    *base = (sec * 90000 + usec * 9 / 100) & k33Bits;
    *ext = static_cast<u32>((usec * 27) % 300);
}

// Frame times are doubled to reach 90 kHz units, and DRV_TsParsePacket halves them again. A frame
// time has no finer part, so its extension is 0.
void DRV_TsGetClock(const DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &head, u64 *base, u32 *ext) {
    if (s->useFrameTime != 0) {
        *base = (2ULL * head.dts) & k33Bits;
        *ext = 0;
    } else {
        WallClock(base, ext);
    }
}

// Fills exactly 19 bytes: 9 fixed ones and two 5-byte times. The first-packet rooms and the
// offsets in the callers depend on that size. A pesLen of 0 leaves the length open, since a frame
// may still be arriving in later chunks.
void WritePesHeader(u8 *p, u8 streamId, u16 pesLen, u64 pts, u64 dts) {
    p[0] = 0;
    p[1] = 0;
    p[2] = 1;
    p[3] = streamId;
    p[4] = static_cast<u8>(pesLen >> 8);
    p[5] = static_cast<u8>(pesLen & 0xFF);
    p[6] = 0x80;
    // Announces both PTS and DTS; the 10 below is their combined size.
    p[7] = 0xC0;
    p[8] = 10;
    WritePesTime(p + 9, 0x3, pts);
    WritePesTime(p + 14, 0x3, dts);
}

// A packet of `n` (at most 182) payload bytes behind a one-byte adaptation
// field, stuffed to full size.
void WriteDataPacket(u8 *p, u16 pid, u8 *cc, u8 afFlags, TsSource &src, u32 n) {
    // For n = 100 the stuffing is 82 bytes, the adaptation length 83, and the payload starts at
    // byte 88 and ends at 188. A larger n than 182 would make the unsigned subtraction wrap.
    WriteTsHead(p, pid, false, cc, 3);
    const u32 stuff = kDataRoom - n;
    p[4] = static_cast<u8>(1 + stuff);
    p[5] = afFlags;
    std::memset(p + 6, 0xFF, stuff);
    src.Take(p + 6 + stuff, n);
}

// Must run before DRV_TsWritePmt: both checksums are computed on the first pass, and the PMT
// writer then sets crcReady. The caller has already reserved the packet, so Next() is not checked.
void DRV_TsWritePat(DRV_TsMuxState *s, TsArea &area) {
    u8 *p = area.Next();
    const TsPidRow &row = kPidTable[s->videoIndex != 0 ? s->videoIndex : s->audioIndex];
    WriteTsHead(p, 0, true, &s->patCc, 1);
    u8 *sec = p + 5;
    // Pointer field of 0: the section begins right after it.
    p[4] = 0;
    const u8 body[12] = {0x00,
                         0xB0,
                         13,
                         0x00,
                         0x01,
                         0xC1,
                         0x00,
                         0x00,
                         0x00,
                         0x01,
                         static_cast<u8>(0xE0 | (row.pmtPid >> 8)),
                         static_cast<u8>(row.pmtPid & 0xFF)};
    std::memcpy(sec, body, sizeof(body));
    // The section bytes depend only on the stream indexes, which stay fixed after creation, so one
    // checksum serves every later PAT. Making the section variable would mean computing it each
    // time.
    if (!s->crcReady) {
        s->patCrc = DRV_Crc32(sec, 12);
    }
    sec[12] = static_cast<u8>(s->patCrc >> 24);
    sec[13] = static_cast<u8>(s->patCrc >> 16);
    sec[14] = static_cast<u8>(s->patCrc >> 8);
    sec[15] = static_cast<u8>(s->patCrc);
    std::memset(sec + 16, 0xFF, DRV_TS_PACKET - 5 - 16);
}

// Lists video, audio and private streams, in that order, as far as they exist. The clock PID is
// the video PID when there is video, otherwise the audio PID.
void DRV_TsWritePmt(DRV_TsMuxState *s, TsArea &area) {
    u8 *p = area.Next();
    const TsPidRow &vrow = kPidTable[s->videoIndex];
    const TsPidRow &arow = kPidTable[s->audioIndex];
    const u16 pmtPid = s->videoIndex != 0 ? vrow.pmtPid : arow.pmtPid;
    const u16 pcrPid = s->videoIndex != 0 ? vrow.videoPid : arow.audioPid;
    WriteTsHead(p, pmtPid, true, &s->pmtCc, 1);
    p[4] = 0;
    u8 *sec = p + 5;
    u32 n = 0;
    // Appends one 5-byte stream entry after the 12-byte section start; n also fixes where the
    // checksum goes. The upper bits of the PID and length fields are reserved ones.
    auto entry = [&](u8 type, u16 pid) {
        u8 *e = sec + 12 + 5 * n;
        e[0] = type;
        e[1] = static_cast<u8>(0xE0 | (pid >> 8));
        e[2] = static_cast<u8>(pid & 0xFF);
        e[3] = 0xF0;
        e[4] = 0x00;
        ++n;
    };
    if (s->videoIndex != 0) {
        entry(vrow.videoType, vrow.videoPid);
    }
    if (s->audioIndex != 0) {
        entry(arow.audioType, arow.audioPid);
    }
    // The private stream is declared only alongside video, because private chunks are refused
    // until a video key frame has been seen.
    if (s->videoIndex != 0) {
        entry(kPrivateType, kPrivatePid);
    }
    // Counts what follows the length field: 9 fixed bytes, the entries and 4 checksum bytes. With
    // all three streams that is 28, and the checksum sits at offset 27.
    const u32 secLen = 13 + 5 * n;
    sec[0] = 0x02;
    sec[1] = static_cast<u8>(0xB0 | (secLen >> 8));
    sec[2] = static_cast<u8>(secLen & 0xFF);
    sec[3] = 0x00;
    sec[4] = 0x01;
    sec[5] = 0xC1;
    sec[6] = 0x00;
    sec[7] = 0x00;
    sec[8] = static_cast<u8>(0xE0 | (pcrPid >> 8));
    sec[9] = static_cast<u8>(pcrPid & 0xFF);
    sec[10] = 0xF0;
    sec[11] = 0x00;
    const u32 crcAt = 12 + 5 * n;
    if (!s->crcReady) {
        s->pmtCrc = DRV_Crc32(sec, crcAt);
        // Set only here, after the PAT writer has had its turn, so both cached checksums become
        // valid together.
        s->crcReady = true;
    }
    sec[crcAt] = static_cast<u8>(s->pmtCrc >> 24);
    sec[crcAt + 1] = static_cast<u8>(s->pmtCrc >> 16);
    sec[crcAt + 2] = static_cast<u8>(s->pmtCrc >> 8);
    sec[crcAt + 3] = static_cast<u8>(s->pmtCrc);
    std::memset(sec + crcAt + 4, 0xFF, DRV_TS_PACKET - 5 - (crcAt + 4));
}

// Packets a frame start takes: the first packet, then 182-byte packets, then
// a stuffed one for a last chunk's remainder.
u32 CountStart(u32 total, u32 firstRoom, bool last) {
    // For 1000 bytes and a room of 155, 845 remain: four packets of 182 and 117 left over. That
    // makes 6 packets for a last chunk, or 5 when the 117 bytes go to the carry.
    if (total <= firstRoom) {
        return 1;
    }
    const u32 rest = total - firstRoom;
    return 1 + rest / kDataRoom + ((rest % kDataRoom) != 0 && last ? 1 : 0);
}

// The total includes bytes carried from the previous chunk. This must stay in step with WriteNext
// and WriteTail, since the writers rely on the count instead of checking each packet.
u32 CountNext(u32 total, bool last) {
    if (total <= kDataRoom) {
        return 1;
    }
    return total / kDataRoom + ((total % kDataRoom) != 0 && last ? 1 : 0);
}

// Packets of 182 bytes until under 182 remain, then the frame's end: marked
// when the chunk is its frame's last, the remainder stuffed into one more
// packet, or kept in the carry for the next chunk.
void WriteTail(TsArea &area, u16 pid, u8 *cc, u8 afFlags, TsSource &src, bool last,
               DRV_TsCarry *carry) {
    while (src.Left() >= kDataRoom) {
        WriteDataPacket(area.Next(), pid, cc, afFlags, src, kDataRoom);
    }
    if (src.Left() == 0) {
        // The payload ended exactly on a packet boundary, so the packet already written gets the
        // mark and no empty one is added.
        if (last) {
            area.MarkEnd();
        }
    } else if (last) {
        WriteDataPacket(area.Next(), pid, cc, afFlags, src, src.Left());
        area.MarkEnd();
    } else {
        u8 tmp[sizeof(carry->data)];
        // Fewer than 182 bytes remain here, so they fit the 184-byte carry.
        const u32 n = src.Left();
        src.Take(tmp, n);
        std::memcpy(carry->data, tmp, n);
        carry->count = n;
    }
}

// The first packet of a video or private frame and what follows it.
struct StartSpec {
    // Video and private starts differ only in these values. afBase, privByte and room must agree:
    // afBase counts the flags, the PCR and the optional two private bytes, and room is what these
    // leave.
    u16 pid;
    u8 *cc;
    u8 afBase;  // adaptation length without stuffing
    u8 afFlags;
    bool privByte;
    u8 privValue;
    u32 room;
    u8 streamId;
    u8 nextFlags;
};

// Layout is TS head, adaptation field with PCR, stuffing, PES head, payload. With 100 bytes of
// video the stuffing is 55 and the adaptation length 9 + 55 = 64, so 5 + 64 + 19 + 100 fills 188.
void WriteStart(TsArea &area, const StartSpec &spec, TsSource &src, u64 pcrBase, u32 pcrExt,
                u64 pts, u64 dts, bool last, DRV_TsCarry *carry) {
    u8 *p = area.Next();
    const u32 take = std::min(src.Total(), spec.room);
    const u32 stuff = spec.room - take;
    WriteTsHead(p, spec.pid, true, spec.cc, 3);
    p[4] = static_cast<u8>(spec.afBase + stuff);
    p[5] = spec.afFlags;
    WritePcr(p + 6, pcrBase, pcrExt);
    u32 pos = 12;
    if (spec.privByte) {
        // Private data of length 1 followed by its value; DRV_TsParsePacket looks for the value at
        // this same place behind the PCR.
        p[pos++] = 1;
        p[pos++] = spec.privValue;
    }
    std::memset(p + pos, 0xFF, stuff);
    pos += stuff;
    WritePesHeader(p + pos, spec.streamId, 0, pts, dts);
    pos += 19;
    src.Take(p + pos, take);
    // The stuffing has used up the packet, so nothing is left for WriteTail. An exact fit goes on
    // instead, because WriteTail then decides about the mark.
    if (src.Total() < spec.room) {
        area.MarkEnd();
        return;
    }
    WriteTail(area, spec.pid, spec.cc, spec.nextFlags, src, last, carry);
}

void WriteNext(TsArea &area, u16 pid, u8 *cc, u8 afFlags, TsSource &src, bool last,
               DRV_TsCarry *carry) {
    if (src.Total() <= kDataRoom) {
        WriteDataPacket(area.Next(), pid, cc, afFlags, src, src.Total());
        area.MarkEnd();
        return;
    }
    WriteTail(area, pid, cc, afFlags, src, last, carry);
}

// Type 0 is a key frame. The demultiplexer puts its own type back with the same shift of 2.
u32 FrameType(const DRV_FRAME_HEAD_S &h) { return (h.flags & DRV_FLAG_TYPE_MASK) >> 2; }

u32 DRV_TsWriteVideoStart(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload,
                          TsArea &area) {
    const bool key = FrameType(h) == 0;
    const bool last = (h.flags & DRV_FLAG_LAST) != 0;
    // The room is checked before anything is written, so a refused chunk uses up no continuity
    // counters. A key frame needs two more packets for its tables.
    if ((CountStart(h.length, kVideoFirstRoom, last) + (key ? 2 : 0)) * DRV_TS_PACKET > area.cap) {
        return DRV_ERR_NOMEM;
    }
    // Tables go ahead of each key frame so that a receiver can begin there. The demultiplexer also
    // relies on it: a PAT before a frame is how it tells a key frame.
    if (key) {
        DRV_TsWritePat(s, area);
        DRV_TsWritePmt(s, area);
    }
    u64 base = 0;
    u32 ext = 0;
    DRV_TsGetClock(s, h, &base, &ext);
    // Without usable frame times both stamps equal the wall-clock PCR base of this packet.
    const u64 pts = s->useFrameTime != 0 ? 2ULL * h.pts : base;
    const u64 dts = s->useFrameTime != 0 ? 2ULL * h.dts : base;
    // Packs flag bits 8 to 12 and 4 to 6 into one byte. Flags of 0x0350 give 3 * 8 + 5 = 29, which
    // the demultiplexer splits into val5 = 3 and val3 = 5.
    const u8 priv = static_cast<u8>(((h.flags >> 8) & 0x1F) * 8 + ((h.flags >> 4) & 0x07));
    StartSpec spec{kPidTable[s->videoIndex].videoPid,
                   &s->videoCc,
                   9,
                   static_cast<u8>(key ? 0x72 : 0x12),
                   true,
                   priv,
                   kVideoFirstRoom,
                   0xE0,
                   static_cast<u8>(key ? 0x20 : 0)};
    TsSource src{payload, h.length, nullptr, 0};
    WriteStart(area, spec, src, base, ext, pts, dts, last, &s->videoCarry);
    return DRV_OK;
}

u32 DRV_TsWriteVideoNext(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload,
                         TsArea &area) {
    const bool last = (h.flags & DRV_FLAG_LAST) != 0;
    // The carried bytes are copied out because WriteTail may refill the same carry from this
    // source.
    u8 carried[sizeof(s->videoCarry.data)];
    const u32 carriedLen = s->videoCarry.count;
    if (CountNext(carriedLen + h.length, last) * DRV_TS_PACKET > area.cap) {
        return DRV_ERR_NOMEM;
    }
    std::memcpy(carried, s->videoCarry.data, carriedLen);
    // Cleared only after the room check, so a refused chunk leaves the carried bytes in place.
    s->videoCarry.count = 0;
    TsSource src{carried, carriedLen, payload, h.length};
    // A continuation takes its key-frame flag from the type MuxVideo stored at the frame's first
    // chunk.
    WriteNext(area, kPidTable[s->videoIndex].videoPid, &s->videoCc, s->expType == 0 ? 0x20 : 0, src,
              last, &s->videoCarry);
    return DRV_OK;
}

u32 DRV_TsWriteAudio(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload,
                     TsArea &area) {
    // With video the tables travel with key frames. An audio-only stream has none, so they are
    // repeated before frames 0, 25, 50 and so on.
    const bool tables = s->videoIndex == 0 && (s->audioFrames % 25) == 0;
    // An audio chunk is treated as a whole frame, so its remainder always gets a packet and audio
    // needs no carry.
    if ((CountStart(h.length, kAudioFirstRoom, true) + (tables ? 2 : 0)) * DRV_TS_PACKET >
        area.cap) {
        return DRV_ERR_NOMEM;
    }
    if (s->videoIndex == 0) {
        if (tables) {
            DRV_TsWritePat(s, area);
            DRV_TsWritePmt(s, area);
        }
        ++s->audioFrames;
    }
    u64 base = 0;
    u32 ext = 0;
    DRV_TsGetClock(s, h, &base, &ext);
    const u16 pid = kPidTable[s->audioIndex].audioPid;
    u8 *p = area.Next();
    const u32 take = std::min<u32>(h.length, kAudioFirstRoom);
    const u32 stuff = kAudioFirstRoom - take;
    WriteTsHead(p, pid, true, &s->audioCc, 3);
    // The flags byte and the 6-byte PCR, plus stuffing for a short frame.
    p[4] = static_cast<u8>(7 + stuff);
    p[5] = 0x30;
    WritePcr(p + 6, base, ext);
    std::memset(p + 12, 0xFF, stuff);
    // The area holds far fewer than 65 522 payload bytes, so the length fits.
    WritePesHeader(p + 12 + stuff, 0xC0, static_cast<u16>(13 + h.length), 2ULL * h.pts,
                   2ULL * h.dts);
    TsSource src{payload, h.length, nullptr, 0};
    src.Take(p + 12 + stuff + 19, take);
    while (src.Left() > 0) {
        WriteDataPacket(area.Next(), pid, &s->audioCc, 0, src, std::min(src.Left(), kDataRoom));
    }
    area.MarkEnd();
    return DRV_OK;
}

u32 DRV_TsWritePrivateStart(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload,
                            TsArea &area) {
    const bool last = (h.flags & DRV_FLAG_LAST) != 0;
    // Three bytes go ahead of the payload and count towards its size. DRV_TsMuxFrame sends only
    // codecs from DRV_CODEC_PRIVATE up, so the difference cannot be negative.
    const u8 prefix[3] = {static_cast<u8>(h.codec - DRV_CODEC_PRIVATE), 0, 0};
    if (CountStart(3 + h.length, kPrivateFirstRoom, last) * DRV_TS_PACKET > area.cap) {
        return DRV_ERR_NOMEM;
    }
    // A new frame drops what an unfinished earlier one left; otherwise those bytes would be put in
    // front of its next chunk.
    s->privateCarry.count = 0;
    u64 base = 0;
    u32 ext = 0;
    DRV_TsGetClock(s, h, &base, &ext);
    const u64 pts = s->useFrameTime != 0 ? 2ULL * h.pts : base;
    const u64 dts = s->useFrameTime != 0 ? 2ULL * h.dts : base;
    StartSpec spec{kPrivatePid, &s->privateCc, 7, 0x10, false, 0, kPrivateFirstRoom, 0xFC, 0};
    TsSource src{prefix, 3, payload, h.length};
    WriteStart(area, spec, src, base, ext, pts, dts, last, &s->privateCarry);
    return DRV_OK;
}

u32 DRV_TsWritePrivateNext(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload,
                           TsArea &area) {
    const bool last = (h.flags & DRV_FLAG_LAST) != 0;
    u8 carried[sizeof(s->privateCarry.data)];
    const u32 carriedLen = s->privateCarry.count;
    if (CountNext(carriedLen + h.length, last) * DRV_TS_PACKET > area.cap) {
        return DRV_ERR_NOMEM;
    }
    std::memcpy(carried, s->privateCarry.data, carriedLen);
    s->privateCarry.count = 0;
    TsSource src{carried, carriedLen, payload, h.length};
    WriteNext(area, kPrivatePid, &s->privateCc, 0, src, last, &s->privateCarry);
    return DRV_OK;
}

// Admits video only in unbroken order. A key frame's first chunk sets the expected codec, frame
// number and chunk number. Any mismatch later clears haveKey, and video and private chunks are
// then refused until the next key frame, so no frame goes out whose reference was lost.
u32 MuxVideo(DRV_TsMuxState *s, const DRV_FRAME_HEAD_S &h, const u8 *payload, TsArea &area) {
    const u32 type = FrameType(h);
    if ((h.flags & DRV_FLAG_FIRST) != 0) {
        s->videoCarry.count = 0;
        if (type == 0) {
            s->expCodec = h.codec;
            s->expType = static_cast<u8>(type);
            s->expChunk = h.chunk;
            s->expFrameNo = static_cast<i32>(h.frameNo);
            s->haveKey = 1;
            // Decided once per key frame and then used for the clock of every stream, so it cannot
            // change between dependent frames.
            s->useFrameTime = h.codec > 7 ? 1 : 0;
        } else {
            if (s->haveKey == 0) {
                return DRV_ERR_TS_REFUSED;
            }
            // A first chunk may carry any chunk number, but its frame number must be exactly one
            // past the previous frame's.
            s->expFrameNo += 1;
            s->expChunk = h.chunk;
            s->expType = static_cast<u8>(type);
            if (h.codec != s->expCodec || static_cast<i32>(h.frameNo) != s->expFrameNo) {
                s->haveKey = 0;
                return DRV_ERR_TS_REFUSED;
            }
        }
        const u32 ret = DRV_TsWriteVideoStart(s, h, payload, area);
        if (ret != DRV_OK) {
            return ret;
        }
    } else {
        if (s->haveKey == 0) {
            return DRV_ERR_TS_REFUSED;
        }
        if (h.codec != s->expCodec || type != s->expType || h.chunk != s->expChunk ||
            static_cast<i32>(h.frameNo) != s->expFrameNo) {
            s->haveKey = 0;
            return DRV_ERR_TS_REFUSED;
        }
        const u32 ret = DRV_TsWriteVideoNext(s, h, payload, area);
        if (ret != DRV_OK) {
            return ret;
        }
    }
    // Reached only after the packets were written. The cast lets the 16-bit number wrap from 65535
    // to 0, as the chunk's own field does.
    s->expChunk = static_cast<u16>(s->expChunk + 1);
    return DRV_OK;
}

}  // namespace

u32 DRV_TsMuxCreate(u32 videoIndex, u32 audioIndex, DRV_TsMuxState **ppState) {
    // At least one stream is needed, and the limit of 4 keeps both indexes inside kPidTable.
    if (ppState == nullptr || videoIndex > 4 || audioIndex > 4 ||
        (videoIndex == 0 && audioIndex == 0)) {
        return DRV_ERR_TS_ARG;
    }
    // The parentheses zero the whole state: counters start at 0, the carries are empty, and no key
    // frame or checksum is held. The caller owns the result.
    auto *s = new (std::nothrow) DRV_TsMuxState();
    if (s == nullptr) {
        return DRV_ERR_NOMEM;
    }
    s->videoIndex = static_cast<u8>(videoIndex);
    s->audioIndex = static_cast<u8>(audioIndex);
    *ppState = s;
    return DRV_OK;
}

// Sends a chunk to the audio, video or private writer. Each has its own output area inside the
// state, so returned bytes last until the next chunk of that kind, and the caller must not free
// them.
u32 DRV_TsMuxFrame(DRV_TsMuxState *s, const u8 *chunk, u32 chunkLen, u8 **ppOut, u32 *pOutLen) {
    if (s == nullptr || chunk == nullptr || ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_TS_ARG;
    }
    *ppOut = nullptr;
    *pOutLen = 0;
    DRV_FRAME_HEAD_S h;
    // Must precede the length test below, whose unsigned subtraction would otherwise wrap.
    if (chunkLen < DRV_FRAME_HEAD_LEN) {
        return DRV_ERR_TS_ARG;
    }
    // Copied rather than cast, as the input need not be aligned for the structure.
    std::memcpy(&h, chunk, sizeof(h));
    // The head's length is the caller's word; it must not reach past the input.
    if (h.length > chunkLen - DRV_FRAME_HEAD_LEN) {
        return DRV_ERR_TS_ARG;
    }
    const u8 *payload = chunk + DRV_FRAME_HEAD_LEN;
    if ((h.flags & DRV_FLAG_AUDIO) != 0) {
        TsArea area{s->audioArea, DRV_TS_AUDIO_AREA};
        const u32 ret = DRV_TsWriteAudio(s, h, payload, area);
        if (ret != DRV_OK) {
            return ret;
        }
        s->audioLen = area.len;
        *ppOut = s->audioArea;
        *pOutLen = area.len;
        return DRV_OK;
    }
    if (h.codec < DRV_CODEC_PRIVATE) {
        TsArea area{s->videoArea, DRV_TS_VIDEO_AREA};
        const u32 ret = MuxVideo(s, h, payload, area);
        if (ret != DRV_OK) {
            return ret;
        }
        s->videoLen = area.len;
        *ppOut = s->videoArea;
        *pOutLen = area.len;
        return DRV_OK;
    }
    // Private data follows the video's state: before a key frame, or after a break in the video,
    // it is refused.
    if (s->haveKey == 0) {
        return DRV_ERR_TS_REFUSED;
    }
    TsArea area{s->privateArea, DRV_TS_PRIVATE_AREA};
    const u32 ret = (h.flags & DRV_FLAG_FIRST) != 0 ? DRV_TsWritePrivateStart(s, h, payload, area)
                                                    : DRV_TsWritePrivateNext(s, h, payload, area);
    if (ret != DRV_OK) {
        return ret;
    }
    s->privateLen = area.len;
    *ppOut = s->privateArea;
    *pOutLen = area.len;
    return DRV_OK;
}

// Wraps DRV_TsMuxFrame so that any failure also leaves the outputs empty. A null state or input is
// turned down by the inner call.
u32 DRV_FrameToTs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen) {
    if (conv == nullptr || ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_TS_ARG;
    }
    const u32 ret =
        DRV_TsMuxFrame(static_cast<DRV_TsMuxState *>(conv->state), in, inLen, ppOut, pOutLen);
    if (ret != DRV_OK) {
        *ppOut = nullptr;
        *pOutLen = 0;
    }
    return ret;
}

// ---- demultiplexer ----

namespace {

enum class TsKind { Pat, Pmt, Video, Audio };

struct TsPacketInfo {
    TsKind kind;
    bool start;
    bool priority;
    u8 cc;
    const u8 *payload;
    u32 payloadLen;
    u32 dts;
    u32 pts;
};

// Returns false for types it does not know and leaves *codec alone, so the PMT parser can try
// audio next and then ignore the entry.
bool VideoCodecOf(u8 type, u8 *codec) {
    switch (type) {
        case 0x02: *codec = DRV_CODEC_MPEG2; return true;
        case 0x10: *codec = DRV_CODEC_MPEG4; return true;
        case 0x1B: *codec = DRV_CODEC_H264; return true;
        case 0x90: *codec = DRV_CODEC_VIDEO_90; return true;
        default: return false;
    }
}

bool AudioCodecOf(u8 type, u8 *codec) {
    switch (type) {
        case 0x81: *codec = DRV_CODEC_AUDIO_0; return true;
        case 0x80: *codec = DRV_CODEC_AUDIO_1; return true;
        case 0x82: *codec = DRV_CODEC_AUDIO_2; return true;
        case 0x03: *codec = DRV_CODEC_MPEG_AUDIO; return true;
        default: return false;
    }
}

bool DRV_TsParsePmt(DRV_TsDemuxState *s, const u8 *payload, u32 len) {
    if (len < 1) {
        return false;
    }
    // Skips the pointer field and whatever it jumps over.
    const u32 secAt = 1 + payload[0];
    if (secAt + 12 > len) {
        return false;
    }
    const u8 *sec = payload + secAt;
    const u32 secLen = (static_cast<u32>(sec[1] & 0x0F) << 8) | sec[2];
    // 13 is the length of a section without entries; a smaller value would wrap in the subtraction
    // below.
    if (secLen < 13) {
        return false;
    }
    // A length of 23 gives (23 - 13) / 5 = 2 entries.
    const u32 count = (secLen - 13) / 5;
    // The entries are read from this one packet only.
    if (secAt + 12 + 5 * count > len) {
        return false;
    }
    const i16 pcrPid = static_cast<i16>(((sec[8] & 0x1F) << 8) | sec[9]);
    for (u32 i = 0; i < count; ++i) {
        const u8 *e = sec + 12 + 5 * i;
        // PIDs have 13 bits, so they stay positive in an i16 and 0 can stand for not known yet.
        const i16 pid = static_cast<i16>(((e[1] & 0x1F) << 8) | e[2]);
        u8 codec = 0;
        if (VideoCodecOf(e[0], &codec)) {
            s->videoPid = pid;
            s->videoCodec = codec;
        } else if (AudioCodecOf(e[0], &codec)) {
            s->audioPid = pid;
            s->audioCodec = codec;
        }
    }
    s->pcrPid = pcrPid;
    // The PCR must belong to a stream that was recognised, since the private byte is looked for
    // only on that PID. The PIDs are stored even when this fails.
    return pcrPid == s->videoPid || pcrPid == s->audioPid;
}

// Besides describing the packet, this updates the state: a PAT sets the PMT PID, a PMT the stream
// PIDs, so tables must come before the streams they announce. A packet on any other PID fails, and
// DRV_TsDemuxData then gives up the call.
bool DRV_TsParsePacket(DRV_TsDemuxState *s, const u8 *p, TsPacketInfo *info) {
    if (p[0] != 0x47) {
        return false;
    }
    info->start = (p[1] & 0x40) != 0;
    info->priority = (p[1] & 0x20) != 0;
    const i16 pid = static_cast<i16>(((p[1] & 0x1F) << 8) | p[2]);
    info->cc = p[3] & 0x0F;
    const u8 control = (p[3] >> 4) & 0x03;
    // These packets carry no payload.
    if (control == 0 || control == 2) {
        return false;
    }
    u32 off = 4;
    u32 afLen = 0;
    if (control == 3) {
        afLen = p[4];
        // 183 is the largest field that fits after the 5 leading bytes; it leaves a payload of
        // length 0.
        if (afLen < 1 || afLen > 183) {
            return false;
        }
        off = 5 + afLen;
    }
    info->payload = p + off;
    info->payloadLen = DRV_TS_PACKET - off;
    info->dts = info->pts = 0;
    if (pid == 0) {
        const u8 *pl = info->payload;
        const u32 len = info->payloadLen;
        // The section must reach at least as far as its first program's PID, which is read just
        // below.
        if (len < 1 || 1u + pl[0] + 12 > len) {
            return false;
        }
        const u8 *sec = pl + 1 + pl[0];
        s->pmtPid = static_cast<i16>(((sec[10] & 0x1F) << 8) | sec[11]);
        info->kind = TsKind::Pat;
        return true;
    }
    if (s->pmtPid != 0 && pid == s->pmtPid) {
        info->kind = TsKind::Pmt;
        return DRV_TsParsePmt(s, info->payload, info->payloadLen);
    }
    if (s->videoPid != 0 && pid == s->videoPid) {
        info->kind = TsKind::Video;
    } else if (s->audioPid != 0 && pid == s->audioPid) {
        info->kind = TsKind::Audio;
    } else {
        return false;
    }
    // Walks over the optional PCR, OPCR and splice countdown to reach the private data. For a
    // video start from the multiplexer only the PCR is present, so the length is at byte 12 and
    // the value at byte 13.
    if (control == 3 && pid == s->pcrPid) {
        const u8 flags = p[5];
        u32 at = 6;
        if ((flags & 0x10) != 0) {
            at += 6;
        }
        if ((flags & 0x08) != 0) {
            at += 6;
        }
        if ((flags & 0x04) != 0) {
            at += 1;
        }
        // The private byte follows its length byte, inside the adaptation field.
        if ((flags & 0x02) != 0 && at + 1 < 5 + afLen) {
            const u8 b = p[at + 1];
            s->val3 = b & 0x07;
            s->val5 = static_cast<u8>(b >> 3);
        }
    }
    if (info->start) {
        const u8 *pes = info->payload;
        const u32 len = info->payloadLen;
        if (len < 9 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1) {
            return false;
        }
        const u8 ptsFlags = pes[7] >> 6;
        const u32 headLen = pes[8];
        // A time stamp is required, and the PES head must end within this packet because it is
        // never gathered from several.
        if ((ptsFlags & 0x02) == 0 || headLen < 5 || 9 + headLen > len) {
            return false;
        }
        if (ptsFlags == 3 && headLen >= 10) {
            // Halving undoes the multiplexer's doubling and fits 33 bits into 32: the largest
            // value, 8589934591, becomes 4294967295.
            info->pts = static_cast<u32>(ReadPesTime(pes + 9) / 2);
            info->dts = static_cast<u32>(ReadPesTime(pes + 14) / 2);
        }
        s->lastPts = info->pts;
        s->lastDts = info->dts;
        info->payload = pes + 9 + headLen;
        info->payloadLen = len - 9 - headLen;
    }
    return true;
}

// Writes the head into the space kept free at the front of the buffer, then starts the next chunk.
// Data handed out is overwritten by the video that follows, so the caller must use it first.
void HandOutVideo(DRV_TsDemuxState *s, u8 **ppOut, u32 *pOutLen) {
    s->videoHead.chunk = static_cast<u16>(s->videoHead.chunk + 1);
    // Fits 16 bits because the buffer's capacity is limited to DRV_MAX_CHUNK_BUF.
    s->videoHead.length = static_cast<u16>(s->videoPos - DRV_FRAME_HEAD_LEN);
    std::memcpy(s->out, &s->videoHead, sizeof(s->videoHead));
    *ppOut = s->out;
    *pOutLen = s->videoPos;
    s->videoPos = DRV_FRAME_HEAD_LEN;
}

}  // namespace

u32 DRV_TsDemuxCreate(DRV_TsDemuxState **ppState) {
    if (ppState == nullptr) {
        return DRV_ERR_TS_ARG;
    }
    auto *s = new (std::nothrow) DRV_TsDemuxState();
    if (s == nullptr) {
        return DRV_ERR_NOMEM;
    }
    // 255 cannot match a 4-bit counter, so video is refused until a PAT allows synchronising.
    s->videoCc = 255;
    s->audioCc = 255;
    s->videoPos = DRV_FRAME_HEAD_LEN;
    s->audioPos = DRV_FRAME_HEAD_LEN;
    s->out = s->videoBuf;
    s->outCap = sizeof(s->videoBuf);
    *ppState = s;
    return DRV_OK;
}

// Gathers payload from whole TS packets into chunks and hands out at most one per call. Success
// with an empty output means that more input is needed. It returns at a frame's end without
// reading the packets after it, so an input should not run past that end.
u32 DRV_TsDemuxData(DRV_TsDemuxState *s, const u8 *ts, u32 len, u8 **ppOut, u32 *pOutLen) {
    if (s == nullptr || ts == nullptr || ppOut == nullptr || pOutLen == nullptr ||
        len % DRV_TS_PACKET != 0) {
        return DRV_ERR_TS_ARG;
    }
    u8 *out = s->videoBuf;
    u32 cap = sizeof(s->videoBuf);
    // On entry the outputs may offer a buffer, taken only if it holds a head and 8192 bytes. The
    // state keeps the pointer between calls, so the buffer must stay valid until its chunk is
    // handed out or another buffer replaces it.
    if (*ppOut != nullptr && *pOutLen > DRV_FRAME_HEAD_LEN + DRV_TS_CHUNK_DATA - 1) {
        out = *ppOut;
        cap = std::min(*pOutLen, DRV_MAX_CHUNK_BUF);
    }
    if (out != s->out || cap != s->outCap) {
        // A partial chunk lives in the buffer it was begun in; another
        // buffer starts empty.
        s->out = out;
        s->outCap = cap;
        s->videoPos = DRV_FRAME_HEAD_LEN;
    }
    *ppOut = nullptr;
    *pOutLen = 0;
    // A chunk that starts empty is not its frame's first unless a start packet below says so;
    // without this, later chunks would inherit the flags of the one handed out before.
    if (s->videoPos <= DRV_FRAME_HEAD_LEN) {
        s->videoHead.flags &= static_cast<u16>(~(DRV_FLAG_FIRST | DRV_FLAG_LAST));
    }
    const u32 count = len / DRV_TS_PACKET;
    bool resync = false;
    bool audioBegun = false;
    for (u32 i = 0; i < count; ++i) {
        const u8 *pkt = ts + i * DRV_TS_PACKET;
        const bool lastPacket = i + 1 == count;
        TsPacketInfo info{};
        if (!DRV_TsParsePacket(s, pkt, &info)) {
            return DRV_ERR_TS_PACKET;
        }
        if (info.kind == TsKind::Pat) {
            s->patSeen = 1;
            // This lasts for the current call only, so after a loss the PAT and the next video
            // packet must arrive in the same input. patSeen, in contrast, waits in the state for
            // the next frame start.
            resync = true;
            continue;
        }
        if (info.kind == TsKind::Pmt) {
            continue;
        }
        if (info.kind == TsKind::Video) {
            if (resync) {
                s->videoCc = info.cc;
                resync = false;
            }
            // A gap drops synchronisation, and later video fails until a PAT comes.
            if (s->videoCc == 255 || info.cc != s->videoCc) {
                s->videoCc = 255;
                return DRV_ERR_TS_CC;
            }
            s->videoCc = static_cast<u8>((info.cc + 1) & 0x0F);
            DRV_FRAME_HEAD_S &h = s->videoHead;
            if (info.start) {
                // A new frame discards any partial chunk still waiting.
                s->videoPos = DRV_FRAME_HEAD_LEN;
                // A PAT since the last frame start marks a key frame; others get type 1.
                const u16 type = s->patSeen != 0 ? 0 : 1;
                s->patSeen = 0;
                h.flags = static_cast<u16>(DRV_FLAG_FIRST | (type << 2) | ((s->val3 & 0x07) << 4) |
                                           ((s->val5 & 0x1F) << 8));
                // HandOutVideo adds one first, so the frame's first chunk becomes number 0.
                h.chunk = 0xFFFF;
                h.codec = s->videoCodec;
                h.tag = 0;
                h.frameNo = static_cast<u32>(++s->videoFrameNo);
                h.dts = info.dts;
                h.pts = info.pts;
            }
            if (info.payloadLen > s->outCap - s->videoPos) {
                return DRV_ERR_NOMEM;
            }
            std::memcpy(s->out + s->videoPos, info.payload, info.payloadLen);
            s->videoPos += info.payloadLen;
            if (info.priority) {
                h.flags |= DRV_FLAG_LAST;
            }
            // A chunk leaves at the frame's end, or at the end of the input when less than a full
            // chunk's room remains. The internal buffer has no more room than that, so it is
            // emptied after every input that ends in video, while a larger offered buffer fills
            // over several calls.
            if ((h.flags & DRV_FLAG_LAST) != 0 ||
                (lastPacket && s->outCap - s->videoPos < DRV_FRAME_HEAD_LEN + DRV_TS_CHUNK_DATA)) {
                HandOutVideo(s, ppOut, pOutLen);
                return DRV_OK;
            }
            continue;
        }
        // Audio: one input buffer carries one audio frame.
        DRV_FRAME_HEAD_S *ah = DRV_Head(s->audioBuf);
        // Each input starts afresh: the first audio packet must begin a PES and sets the expected
        // counter, so a gap between two audio frames goes unnoticed but one inside a frame is an
        // error.
        if (!audioBegun) {
            if (!info.start) {
                return DRV_ERR_TS_PACKET;
            }
            audioBegun = true;
            s->audioPos = DRV_FRAME_HEAD_LEN;
            ah->flags = 0x93;
            ah->chunk = 0;
            ah->tag = 0;
            ah->codec = s->audioCodec;
            ah->frameNo = static_cast<u32>(s->audioFrameNo);
            ah->dts = info.dts;
            ah->pts = info.pts;
            s->audioCc = info.cc;
        }
        if (info.cc != s->audioCc) {
            return DRV_ERR_TS_CC;
        }
        s->audioCc = static_cast<u8>((info.cc + 1) & 0x0F);
        if (info.payloadLen > sizeof(s->audioBuf) - s->audioPos) {
            return DRV_ERR_TS_AUDIO;
        }
        std::memcpy(s->audioBuf + s->audioPos, info.payload, info.payloadLen);
        s->audioPos += info.payloadLen;
        if (lastPacket) {
            // Advanced only for a finished frame, so a failed one leaves its number to the next.
            ++s->audioFrameNo;
            ah->length = static_cast<u16>(s->audioPos - DRV_FRAME_HEAD_LEN);
            *ppOut = s->audioBuf;
            *pOutLen = s->audioPos;
            return DRV_OK;
        }
    }
    return DRV_OK;
}

// Hands out video still gathered when the input ends. The chunk keeps the flags it had, so it is
// not marked as last. Audio needs no flush because it never waits for another call.
u32 DRV_TsDemuxFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen) {
    if (conv == nullptr || conv->state == nullptr || ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    auto *s = static_cast<DRV_TsDemuxState *>(conv->state);
    *ppOut = nullptr;
    *pOutLen = 0;
    if (s->videoPos > DRV_FRAME_HEAD_LEN) {
        HandOutVideo(s, ppOut, pOutLen);
    }
    return DRV_OK;
}

u32 DRV_TsToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen) {
    if (ppOut == nullptr || pOutLen == nullptr) {
        return DRV_ERR_ARG;
    }
    if (conv == nullptr || in == nullptr) {
        *ppOut = nullptr;
        *pOutLen = 0;
        return DRV_ERR_ARG;
    }
    if (conv->source == DRV_PKT_RTP_TS) {
        // After the RTP head a whole number of TS packets must remain: 1328 bytes with a 12-byte
        // head leave 1316, which is 7 * 188.
        const u32 head = DRV_RtpHeaderLength(in, inLen);
        if (head == 0) {
            *ppOut = nullptr;
            *pOutLen = 0;
            return DRV_ERR_ARG;
        }
        in += head;
        inLen -= head;
    }
    const u32 ret =
        DRV_TsDemuxData(static_cast<DRV_TsDemuxState *>(conv->state), in, inLen, ppOut, pOutLen);
    if (ret != DRV_OK) {
        // A failed call hands out nothing, not even the buffer it was offered.
        *ppOut = nullptr;
        *pOutLen = 0;
    }
    return ret;
}
