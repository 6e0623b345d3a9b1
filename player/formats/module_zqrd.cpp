/*
 * Turns the data packets that the record parser reads from a ZQRD file into whole video and audio
 * frames stamped in 90 kHz ticks. ZQRD_GetZqrdInfo opens the file, after which
 * ZQRD_GetOneFrameData prepares the parser for the read mode, ZQRD_SpellFrame pulls packets, and
 * ZQRD_SpellPacket_R1R3 appends them to the caller's buffer until one carries the end flag. The
 * assembly state lives in the parser's stSpell, so clocks, sequence numbers and codecs carry over
 * between frames. Audio is stamped relative to the last video frame and is dropped until a first
 * video frame is complete.
 */
#include "player/formats/module_zqrd.h"

#include <cstring>
#include <new>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/base/module_file_types.h"

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "module_zqrd"

namespace {

// Audio kinds as far as their frame duration is concerned. The codes are
// those of the payload table (0 A-law, 1 mu-law, 6 AAC) plus the older
// recorders' 2 (G.711) and 4 (ADTS AAC).
bool IsG711Audio(u32 codec) { return codec == 0 || codec == 1 || codec == 2; }
bool IsAdtsAudio(u32 codec) { return codec == 4 || codec == 6; }

constexpr u32 kAudioFrameSamples = 1024;
// Also the rate assumed for an ADTS frame whose header yields none.
constexpr u32 kG711Rate = 8000;
// Held in 64 bits so that a length times the clock cannot overflow before the division.
constexpr u64 kClock = 90000;
// Counted over one ZQRD_SpellFrame call; good reads in between do not reset the count.
constexpr u32 kMaxFailedReads = 10;

// Outcome of scanning a frame for its first picture-relevant NAL unit.
enum class Marked { Keep, Drop };

// Steps from one 00 00 01 start code to the next and decides at the first unit that is the marker
// or a listed slice type. The marker counts only ahead of such a slice, and a frame with neither
// is dropped. A four-byte start code is matched from its second zero.
Marked ScanForMarker(const u8 *d, u32 len, u32 payload) {
    u32 i = 0;
    while (i + 3 <= len) {
        if (d[i] != 0 || d[i + 1] != 0 || d[i + 2] != 1) {
            ++i;
            continue;
        }
        const u32 j = i + 3;
        if (j >= len) {
            break;
        }
        if (payload == TQPLAYER_PAYLOAD_H264) {
            if (j + 1 < len && d[j] == 0x06 && d[j + 1] == 0x21) {
                return Marked::Keep;
            }
            // The type is the low five bits: 0x65 gives 5 and ends the scan, while 0x67 gives 7, a
            // parameter set, and is stepped over.
            const u32 type = d[j] & 0x1F;
            if (type == 5 || type == 1) {
                return Marked::Drop;
            }
        } else {
            if (j + 2 < len && d[j] == 0x4E && d[j + 1] == 0x01 && d[j + 2] == 0xE6) {
                return Marked::Keep;
            }
            // HEVC keeps the type in bits 1 to 6: 0x26 gives 19 and ends the scan, 0x40 gives 32,
            // a parameter set, and the scan goes on.
            const u32 type = (d[j] >> 1) & 0x3F;
            if (type >= 1 && type <= 21) {
                return Marked::Drop;
            }
        }
        i = j + 1;
    }
    return Marked::Drop;
}

}  // namespace

// Does not report a path that cannot be opened; that comes from ZQRD_GetZqrdInfo, which does the
// opening.
ZQRD_PARSER_S *ZQRD_CreateZqrdParser(const char *pcPath, u64 u64BaseOffset) {
    ZQRD_PARSER_S *p = Zqrd_createParser(pcPath, u64BaseOffset);
    if (p == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "No Memory Create Zqrd Parser, Error:[0x%x].", FILE_ERR_NOMEM);
    }
    return p;
}

void ZQRD_DestroyZqrdParser(ZQRD_PARSER_S *pstParser) { Zqrd_releaseParser(pstParser); }

// On failure pstInfo keeps its old contents; on success the two reserved fields are still left
// alone.
u32 ZQRD_GetZqrdInfo(ZQRD_PARSER_S *p, ZQRD_INFO_S *pstInfo) {
    if (p == nullptr || pstInfo == nullptr) {
        return FILE_ERR_PARAM;
    }
    const u32 r = Zqrd_openFile(p);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Zqrd File Parser Failed, Error:[0x%x].", r);
        return r;
    }
    pstInfo->u64StartTime = 0;
    pstInfo->ulTotalTime = static_cast<u32>(p->lTotalTime);
    pstInfo->ulFrameRate = p->ulFrameRate;
    pstInfo->ulCodec = p->ulCodec;
    pstInfo->ulGopRead = p->ulGopRead;
    return 0;
}

u32 ZQRD_GetPlayTime(ZQRD_PARSER_S *p, u32 *pulSeconds) {
    if (p == nullptr || pulSeconds == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ZQRD_GetPlayTime Input Param Invaild, Error:[0x%x].",
                   FILE_ERR_PARAM);
        return FILE_ERR_PARAM;
    }
    return Zqrd_getPlayTime(p, pulSeconds);
}

// Only hands the request to the parser, so a result of 0 does not mean that the second exists in
// the recording.
u32 ZQRD_SetPlayTime(ZQRD_PARSER_S *p, u32 ulSeconds) {
    // Second 0 is the beginning of the recording, a seek like any other.
    if (p == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ZQRD_SetPlayTime Input Param Invaild");
        return FILE_ERR_PARAM;
    }
    Zqrd_requestJump(p, static_cast<i64>(ulSeconds));
    return 0;
}

// Reads the rate from an ADTS header; 0 means that none could be found, and callers need their own
// fallback.
u32 getBbcSampleRate(const u8 *pucFrame, u32 ulLen) {
    static const u32 kRates[12] = {96000, 88200, 64000, 48000, 44100, 32000,
                                   24000, 22050, 16000, 12000, 11025, 8000};
    if (pucFrame == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] getBbcSampleRate: Frame Buffer is Null.");
        return 0;
    }
    if (ulLen < 3) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] getBbcSampleRate: Frame Length %u is too Short.",
                   ulLen);
        return 0;
    }
    if (pucFrame[0] == 0xFF && (pucFrame[1] & 0xF0) == 0xF0) {
        // The rate index is bits 2 to 5 of the third byte: 0x50 gives 4, hence 44100, while 0x30
        // gives 12, which is past the table.
        const u32 index = (pucFrame[2] >> 2) & 0x0F;
        if (index <= 11) {
            return kRates[index];
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] getBbcSampleRate: Sample Rate Index %u is Invalid.",
                   index);
        return 0;
    }
    PLAYER_LOG(
        PLAYER_LOG_ERROR,
        "[ERROR] getBbcSampleRate: Get Bbc Sample Rate Failed pucAudioFrameBuffer[0] = 0x%x, "
        "pucAudioFrameBuffer[1] = 0x%x.",
        pucFrame[0], pucFrame[1]);
    return 0;
}

// Codes overlap between the two kinds, 1 being H.265 for video but mu-law for audio, so
// ulLastIsVideo has to describe the same frame as usCodec.
u32 ZQRD_CodecToPayload(const ZQRD_SPELL_STATE_S *s, u16 usCodec) {
    if (s->ulLastIsVideo != 0) {
        switch (usCodec) {
            case 1: return TQPLAYER_PAYLOAD_H265;
            case 6: return TQPLAYER_PAYLOAD_H264;
            case 7: return TQPLAYER_PAYLOAD_MJPEG;
            default: return TQPLAYER_PAYLOAD_NONE;
        }
    }
    switch (usCodec) {
        case 0: return TQPLAYER_PAYLOAD_G711A;
        case 1: return TQPLAYER_PAYLOAD_G711U;
        case 6: return TQPLAYER_PAYLOAD_AAC;
        default: return TQPLAYER_PAYLOAD_NONE;
    }
}

// Appends one packet to the frame in pucFrameBuf and sets ulFrameComplete once the end flag
// arrives. The caller has to clear the lengths after taking a frame, otherwise the next one is
// appended behind it.
u32 ZQRD_SpellPacket_R1R3(ZQRD_SPELL_STATE_S *s, const u8 *pkt, u32 ulLen) {
    if (ulLen > ZQRD_SPELL_MAX_PACKET || ulLen < ZQRD_PACKET_SUBHEAD_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] DSP_PlayRT_R1R3: Zqrd Packet Len %u Out Size\n",
                   ulLen);
        return ZQRD_ERR_PACKET_LEN;
    }
    const u32 n = ulLen - ZQRD_PACKET_SUBHEAD_SIZE;
    const u8 *data = pkt + ZQRD_PACKET_SUBHEAD_SIZE;
    ByteReader stPkt(pkt, ulLen);
    // Bit 0 marks audio, bit 1 a frame's start, bits 2 and 3 the frame type, bit 7 the frame's end
    // and bits 8 to 12 the frame rate.
    const u32 flags = stPkt.Le32(8);
    const u32 codec = pkt[13] & 0x7;
    const u32 seq = stPkt.Le32(16);
    s->ulFrameComplete = 0;

    if ((flags & 1) != 0) {
        if (codec != s->ulAudioCodec) {
            s->ulAudioCodec = codec;
            PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] DSP_PlayRT_R1R3: Change Audiotype to %u.", codec);
        }
        // Without a video frame there is no time to count audio from, so the packet is dropped
        // without an error.
        if (s->ulVideoSeen == 0) {
            return 0;
        }
        // An audio frame spread over several packets is kept whole: its
        // packets are appended in the frame buffer.
        if (static_cast<u64>(s->ulAudioDataLen) + n >= ZQRD_FRAME_BUF_SIZE) {
            s->ulAudioDataLen = 0;
            s->ulFrameLen = 0;
            return ZQRD_ERR_FRAME_OVER;
        }
        if (s->ulAudioDataLen == 0) {
            memset(s->pucFrameBuf, 0, ZQRD_PACKET_MAX_DATA);
        }
        memcpy(s->pucFrameBuf + s->ulAudioDataLen, data, n);
        s->ulAudioDataLen += n;
        // The first audio packet after a video frame restarts the audio clock at that frame's
        // stamp; later ones go on from the sum reached so far.
        if (s->ulAudioSinceVideo == 0) {
            s->u64AudioTimeStamp = s->u64VideoTimeStamp;
        }
        ++s->ulAudioSinceVideo;
        if ((flags & 0x80) != 0) {
            s->ulSampleRate = kG711Rate;
            s->ulFrameLen = s->ulAudioDataLen;
            s->usCodec = static_cast<u16>(s->ulAudioCodec);
            // Durations are added in the video clock's 90 kHz ticks so that
            // audio and video stamps stay comparable.
            if (IsG711Audio(s->ulAudioCodec)) {
                // G.711 has one byte per sample, so the length is the sample count: 160 bytes add
                // 160 * 90000 / 8000 = 1800 ticks.
                s->u64AudioTimeStamp += static_cast<u64>(s->ulAudioDataLen) * kClock / kG711Rate;
            } else if (IsAdtsAudio(s->ulAudioCodec)) {
                u32 rate = getBbcSampleRate(s->pucFrameBuf, s->ulAudioDataLen);
                if (rate == 0) {
                    rate = kG711Rate;
                }
                s->ulSampleRate = rate;
                s->u64AudioTimeStamp += static_cast<u64>(kAudioFrameSamples) * kClock / rate;
            }
            s->ulFrameComplete = 1;
            s->ulLastIsVideo = 0;
        }
        return 0;
    }

    s->ulFrameType = (flags >> 2) & 0x3;
    // A key frame that starts while the previous frame lacks its end packet replaces the half
    // frame; otherwise both would be joined into one.
    if (s->ulFrameType == 0 && (flags & 0x2) != 0 && s->ucLastPacketEnded == 0) {
        s->ulFrameLen = 0;
    }
    // The first sequence number seen becomes time zero of the video stamps.
    if (s->ulFirstFrameSeqSet == 0) {
        s->ulFirstFrameSeq = seq;
        s->ulMaxFrameSeq = seq;
        s->ulFirstFrameSeqSet = 1;
    }
    if (seq > s->ulMaxFrameSeq) {
        s->ulMaxFrameSeq = seq;
    }
    s->ucLastPacketEnded = static_cast<u8>((flags >> 7) & 1);
    u32 result = 0;
    if (static_cast<u64>(s->ulFrameLen) + n >= ZQRD_FRAME_BUF_SIZE) {
        // The sum must stay below the buffer size, so the longest frame is 0x1FFFFF bytes.
        // Clearing the lengths lets the next packet start afresh.
        s->ulFrameLen = 0;
        s->ulAudioDataLen = 0;
        return ZQRD_ERR_FRAME_OVER;
    }
    memcpy(s->pucFrameBuf + s->ulFrameLen, data, n);
    s->ulFrameLen += n;
    if ((flags & 0x80) != 0) {
        s->ulFrameComplete = 1;
        s->ulLastIsVideo = 1;
        s->ulVideoSeen = 1;
        s->usCodec = static_cast<u16>(codec);
        if (s->ulFrameLen == 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "[ERROR] ZQRD_SpellPacket_R1R3: Frame Length is Zero");
            return FILE_ERR_GENERAL;
        }
        s->ulFrameRate = (flags >> 8) & 0x1F;
        s->ulAudioSinceVideo = 0;
        // Counting from the first number keeps rounding from adding up: 9 frames at 7 per second
        // give 810000 / 7 = 115714. A rate of 0 leaves the previous stamp in place.
        if (s->ulFrameRate != 0 && s->ulMaxFrameSeq >= s->ulFirstFrameSeq) {
            s->u64VideoTimeStamp =
                static_cast<u64>(s->ulMaxFrameSeq - s->ulFirstFrameSeq) * kClock / s->ulFrameRate;
        }
    }
    return result;
}

// Reads packets until one frame is complete and hands it out in the buffer that f->pucData points
// to on entry.
u32 ZQRD_SpellFrame(ZQRD_PARSER_S *p, ZQRD_FRAME_S *f) {
    u8 *buf = new (std::nothrow) u8[ZQRD_PACKET_BUF_SIZE];
    if (buf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "No Memory for Save a Data Packet");
        return FILE_ERR_NOMEM;
    }
    ZQRD_SPELL_STATE_S *s = &p->stSpell;
    s->pucFrameBuf = f->pucData;
    u32 result = 0;
    u32 failures = 0;
    for (;;) {
        // Set up anew for each read, because ulLen goes in as the buffer's room and comes back as
        // the packet's length.
        ZQRD_PACKET_S pkt = {0, ZQRD_PACKET_BUF_SIZE, buf};
        const u32 r = Zqrd_readDataPacket(p, &pkt);
        if (r != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Zqrd_readDataPacket Failed,Error:[0x%x]", r);
            // Past the end (or with no file) no later read can bring a packet.
            const bool ended = pkt.ulLen == 0 && (r == ZQRD_ERR_COMPLETE || r == ZQRD_ERR_NOT_OPEN);
            // Other failures are retried, and the tenth one gives up. Both lengths are cleared so
            // that no partial frame leaks into a later call.
            if (ended || ++failures >= kMaxFailedReads) {
                delete[] buf;
                s->ulFrameLen = 0;
                s->ulAudioDataLen = 0;
                return FILE_ERR_READ_END;
            }
        }
        if (pkt.ulLen == 0) {
            continue;
        }
        // Dropped before the assembler sees it, so skipped audio does not advance the audio clock.
        if (pkt.ulKind == ZQRD_PACKET_AUDIO && p->lSkipAudio != 0) {
            continue;
        }
        const u32 rs = ZQRD_SpellPacket_R1R3(s, buf, pkt.ulLen);
        if (rs != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "ZQRD_SpellPacket_R1R3 Failed,Error:[0x%x]", rs);
            // The frame's fields are still filled in below, so the caller has to check the result
            // before using them.
            result = rs;
            break;
        }
        if (s->ulFrameComplete != 0) {
            break;
        }
    }
    f->u64TimeStamp = s->ulLastIsVideo != 0 ? s->u64VideoTimeStamp : s->u64AudioTimeStamp;
    f->pucData = s->pucFrameBuf;
    f->ulLen = s->ulFrameLen;
    f->ulFrameRate = s->ulFrameRate;
    f->ulFrameType = s->ulFrameType;
    f->ulPayloadType = ZQRD_CodecToPayload(s, s->usCodec);
    // The next call may bring another buffer, so assembly has to start again at offset 0.
    s->ulFrameLen = 0;
    s->ulAudioDataLen = 0;
    delete[] buf;
    return result;
}

u32 ZQRD_GetOneFrameData(ZQRD_PARSER_S *p, i32 lReadMode, ZQRD_FRAME_S *f) {
    if (p == nullptr || f == nullptr || f->pucData == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ZQRD_GetOneFrameData Input Param Invaild, Error:[0x%x].",
                   FILE_ERR_PARAM);
        return FILE_ERR_PARAM;
    }
    const u32 mode = static_cast<u32>(lReadMode);
    if (mode == READ_NEXT_KEY_OR_MARKED) {
        // The frame type is set by video packets only; an audio frame would carry that of the
        // video before it and could pass as a key frame.
        p->lSkipAudio = 1;
        for (;;) {
            const u32 r = ZQRD_SpellFrame(p, f);
            if (r != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "ZQRD_GetOneFrameData Failed, ZQRD_SpellFrame Failed, Error:[0x%x].", r);
                return r;
            }
            if (f->ulFrameType == 0) {
                return 0;
            }
            // Only frames that are not key frames get here, and the marker scan knows just these
            // two formats.
            if (f->ulPayloadType != TQPLAYER_PAYLOAD_H264 &&
                f->ulPayloadType != TQPLAYER_PAYLOAD_H265) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "ZQRD_GetOneFrameData Failed, Unknow PayLoad[%d] Failed, Error:[0x%x].",
                           static_cast<int>(f->ulPayloadType), FILE_ERR_GENERAL);
                return FILE_ERR_GENERAL;
            }
            if (ScanForMarker(f->pucData, f->ulLen, f->ulPayloadType) == Marked::Keep) {
                return 0;
            }
        }
    }
    if (mode == READ_NEXT_SYNC) {
        const u32 r = Zqrd_stepGop(p, 1);
        if (r == ZQRD_ERR_COMPLETE) {
            PLAYER_LOG(PLAYER_LOG_INFO, "ZQRD_GetOneFrameData Info, File Read Complete");
            return FILE_ERR_READ_END;
        }
        // Damage does not end the call: lResync is set for the parser and the read below goes on.
        if (r == ZQRD_ERR_DAMAGED) {
            p->lResync = 1;
        }
        p->lSkipAudio = 1;
    } else if (mode == READ_PREV_SYNC) {
        // A damaged GOP on the way back is passed over like on the way forward.
        u32 r;
        // The loop ends only because a damaged result still moves the parser further back.
        do {
            r = Zqrd_stepGop(p, 0);
        } while (r == ZQRD_ERR_DAMAGED);
        if (r == FILE_ERR_READ_HEAD) {
            PLAYER_LOG(PLAYER_LOG_INFO, "ZQRD_GetOneFrameData Info, File Read Head.");
            return FILE_ERR_READ_HEAD;
        }
        p->lSkipAudio = 1;
    } else if (mode == READ_NEXT_VIDEO) {
        p->lSkipAudio = 1;
    } else {
        // lSkipAudio outlives the call, so plain reading has to switch audio on again after a
        // video-only mode.
        p->lSkipAudio = 0;
    }
    return ZQRD_SpellFrame(p, f);
}
