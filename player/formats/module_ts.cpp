// MPEG transport stream demultiplexer, file reader, probe and multiplexer of
// the player's own TS flavour. Every offset taken from a packet or a section
// is checked against the packet or section end before use, and no frame may
// grow past the buffer it is gathered in: both come from files and streams
// that anyone can craft.
#include "player/formats/module_ts.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/base/jqp_public.h"

namespace {

// Turns elementary frames into 188-byte transport packets and back, and finds frames, clocks and
// seek positions in files of such packets. For writing, TS_CreatePAT and TS_CreatePMT build the
// table templates once, then each frame takes one TS_PackFirstPacket and TS_PackNextPacket calls
// for as long as FILE_ERR_MORE_PACKETS comes back. For reading, TS_GetOneFrameData gathers the
// packets of one frame, and TS_ParseData unpacks them through TS_ParsePacket, TS_AppendPayload and
// TS_FinishFrame. TS_DEMUX_S and TS_MUX_S carry PIDs, counters and buffer fill between calls. Both
// directions rest on one mark, bit 0x20 of packet byte 1, which ends a frame.
struct TsPayloadRow {
    u16 usPmtPid;
    u16 usEsPid;
    u8 ucStreamType;
};

// Indexed by payload type 0..8.
constexpr TsPayloadRow kPayloadRows[] = {
    {0x00FF, 0x0101, 0x80}, {0x0082, 0x0084, 0x03}, {0x0092, 0x0094, 0x0F},
    {0x0062, 0x0065, 0x1B}, {0x0082, 0x0085, 0x90}, {0x0042, 0x0044, 0x81},
    {0x00A3, 0x00A5, 0xA4}, {0x0102, 0x0095, 0x86}, {0x0066, 0x0068, 0x24},
};

// The range must match the rows of kPayloadRows, because callers index the table right after this
// check; a new row needs a new upper bound here.
bool ValidPayload(i32 lPayload) { return lPayload >= 0 && lPayload <= 8; }

// Unlike IsAvcHevc this includes MJPEG, which shares the video counter and may trigger tables, but
// gets neither a decode time of its own nor the video stream id.
bool IsVideoPayload(i32 lPayload) {
    return lPayload == TQPLAYER_PAYLOAD_H264 || lPayload == TQPLAYER_PAYLOAD_H265 ||
           lPayload == TQPLAYER_PAYLOAD_MJPEG;
}

bool IsAvcHevc(i32 lPayload) {
    return lPayload == TQPLAYER_PAYLOAD_H264 || lPayload == TQPLAYER_PAYLOAD_H265;
}

// Lines about unknown stream types are few per process whatever the input.
std::atomic<u32> g_ulUnknownTypeLogs{0};
// The counter is process-wide and atomic, so several demultiplexers share one allowance of ten
// lines.
constexpr u32 kUnknownTypeLogMax = 10;

// The fields of one whole packet, read within it.
ByteReader PacketReader(const u8 *pucPacket) { return ByteReader(pucPacket, TS_PACKET_SIZE); }

// The PID is 13 bits over bytes 1 and 2; the mask drops the three flag bits above it, so bytes
// 0x41 0x01 give 0x0101.
u16 PacketPid(const u8 *pucPacket) {
    return static_cast<u16>(PacketReader(pucPacket).Be16(1) & 0x1FFF);
}

// The unit-start bit tells that a PES header or a table section begins in this packet.
u32 PacketPusi(const u8 *pucPacket) { return (pucPacket[1] & 0x40) != 0 ? 1 : 0; }

// The 12-bit length sits at bytes 6 and 7 only when pointer_field (byte 4) is 0. It counts from
// byte 8 and includes the CRC, which is why the parsers add 8 to get the section end.
u32 SectionLength(const u8 *pucPacket) { return PacketReader(pucPacket).Be16(6) & 0x0FFF; }

// A capacity of 0 stands for the default size, so a caller that supplies a smaller buffer has to
// set ulOutCap.
u32 OutCapacity(const TS_DEMUX_S *pstState) {
    return pstState->ulOutCap != 0 ? pstState->ulOutCap : FILE_FRAME_BUF_SIZE;
}

// Continuity runs per PID, so video, metadata and audio must count apart. The reference lets
// NextCounter advance the stored value in place.
u8 &StreamCounter(TS_MUX_S *pstMux, i32 lPayload) {
    if (IsVideoPayload(lPayload)) {
        return pstMux->ucVideoCounter;
    }
    if (lPayload == TQPLAYER_PAYLOAD_METADATA) {
        return pstMux->ucMetaCounter;
    }
    return pstMux->ucAudioCounter;
}

// Returns the value to write now and leaves the next one stored; the counter has four bits, so 15
// is followed by 0.
u8 NextCounter(u8 &ucCounter) {
    const u8 ucNow = ucCounter;
    ucCounter = static_cast<u8>((ucCounter + 1) & 0x0F);
    return ucNow;
}

// Spreads a 33-bit time over five bytes in groups of 3, 15 and 15 bits, each group closed by a
// marker bit of 1. For example, prefix 3 and time 180000 give 31 00 0B 7E 41 in hex.
void WriteTimeStamp(u8 *pucOut, u8 ucPrefix, u64 ullTs) {
    pucOut[0] = static_cast<u8>((ucPrefix << 4) | ((ullTs >> 29) & 0x0E) | 0x01);
    pucOut[1] = static_cast<u8>(ullTs >> 22);
    pucOut[2] = static_cast<u8>(((ullTs >> 14) & 0xFE) | 0x01);
    pucOut[3] = static_cast<u8>(ullTs >> 7);
    pucOut[4] = static_cast<u8>(((ullTs << 1) & 0xFE) | 0x01);
}

// Bytes the packer needs for a frame of ulLen bytes, PAT and PMT included.
u64 PackedSize(u32 ulLen) {
    // 151 is the smaller of the two first-packet capacities in TS_PackFirstPacket, so the result
    // is exact or slightly high, never low. A frame of 500 bytes leaves 349, which needs two more
    // packets: 564 + 376 = 940 bytes.
    const u64 ullRest = ulLen > 151 ? ulLen - 151 : 0;
    return 3ULL * TS_PACKET_SIZE + (ullRest + 181) / 182 * TS_PACKET_SIZE;
}

}  // namespace

// An unknown payload gives 0, which is the PID of the PAT and so cannot belong to a stream.
u16 TS_ElementaryPid(i32 lPayload) {
    return ValidPayload(lPayload) ? kPayloadRows[lPayload].usEsPid : 0;
}

// ---------------------------------------------------------------- packets

u32 TS_IsSyncByte(const u8 *pucPacket) { return pucPacket[0] == TS_SYNC_BYTE ? 1 : 0; }

// In the standard this bit is the transport priority; here the multiplexer sets it on the last
// packet of a frame, and the readers depend on it to find frame borders.
u32 TS_IsFrameEnd(const u8 *pucPacket) { return (pucPacket[1] & 0x20) != 0 ? 1 : 0; }

u32 TS_IsPatPacket(const u8 *pucPacket) { return PacketPid(pucPacket) == 0 ? 1 : 0; }

// Returns 0 when a clock was read and 1 otherwise, so the result reads the other way round from
// the TS_Is functions. Only packets that start a unit are considered. The value is the 33-bit base
// in 90 kHz ticks; the 27 MHz extension is ignored.
u32 TS_GetPCR(const u8 *pucPacket, u16 *pusBoundPid, u64 *pullPcr) {
    if (pucPacket == nullptr || pullPcr == nullptr) {
        return 1;
    }
    // A PCR needs the flags byte and six bytes behind it inside the field.
    if (PacketPusi(pucPacket) == 0 || (pucPacket[3] & 0x20) == 0 || pucPacket[4] < 7 ||
        (pucPacket[5] & 0x10) == 0) {
        return 1;
    }
    const u16 usPid = PacketPid(pucPacket);
    if (pusBoundPid != nullptr) {
        // A bound PID of 0 means none chosen yet: the first packet with a clock binds it, and
        // later packets on another PID are refused, so clocks of different streams are not mixed.
        if (*pusBoundPid == 0) {
            *pusBoundPid = usPid;
        } else if (*pusBoundPid != usPid) {
            return 1;
        }
    }
    *pullPcr = (static_cast<u64>(pucPacket[6]) << 25) | (static_cast<u64>(pucPacket[7]) << 17) |
               (static_cast<u64>(pucPacket[8]) << 9) | (static_cast<u64>(pucPacket[9]) << 1) |
               (pucPacket[10] >> 7);
    return 0;
}

// The window must hold at least twice ulStride bytes, since each candidate is confirmed by a
// second sync byte one stride later. On failure the offset is set to 0xFFFF, which is no usable
// position.
u32 TS_FindSyncOffset(const u8 *pucWindow, u32 ulStride, u32 *pulOffset) {
    for (u32 i = 0; i < ulStride; ++i) {
        if (pucWindow[i] == TS_SYNC_BYTE && pucWindow[i + ulStride] == TS_SYNC_BYTE) {
            *pulOffset = i;
            return 0;
        }
    }
    *pulOffset = 0xFFFF;
    return 1;
}

// ----------------------------------------------------------- demultiplexer

void TS_ResetContinuity(TS_DEMUX_S *pstState) {
    for (u32 k = TS_KIND_PAT; k <= TS_KIND_AUDIO2; ++k) {
        pstState->astContinuity[k].ucSeen = 0;
        pstState->astContinuity[k].ucLastCounter = 0;
    }
}

u32 TS_ParsePAT(const u8 *pucPacket, TS_DEMUX_S *pstState) {
    // One section in one packet with pointer_field 0: the first program entry
    // and the CRC must lie inside both the section and the packet.
    const u32 ulSectionEnd = 8 + SectionLength(pucPacket);
    // The smallest section ends at 21: five header bytes at 8 to 12, one program entry at 13 to 16
    // and the CRC at 17 to 20. That equals a section length of 13.
    if (pucPacket[4] != 0 || ulSectionEnd > TS_PACKET_SIZE || ulSectionEnd < 21) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_ParsePAT Failed, Bad Section Length[%u].", ulSectionEnd);
        return TS_ERR_BROKEN;
    }
    ByteReader stPacket = PacketReader(pucPacket);
    const u16 usProgram = static_cast<u16>(stPacket.Be16(13));
    // Program number 0 announces the network table instead of a PMT, so the known PMT PID stays as
    // it was. Only the first entry is looked at.
    if (usProgram != 0) {
        pstState->usPmtPid = static_cast<u16>(stPacket.Be16(15) & 0x1FFF);
    }
    return PLAYER_OK;
}

// Maps stream types to PIDs and payload numbers in pstState. The numbers are the row indexes of
// kPayloadRows, so type 0x1B gives 3 and row 3 holds 0x1B. The types 0x82, 0x83 and 0x85 fill the
// second audio slot with payloads 0, 5 and 2.
u32 TS_ParsePMT(const u8 *pucPacket, TS_DEMUX_S *pstState) {
    const u32 ulSectionEnd = 8 + SectionLength(pucPacket);
    if (pucPacket[4] != 0 || ulSectionEnd > TS_PACKET_SIZE || ulSectionEnd < 21) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_ParsePMT Failed, Bad Section Length[%u].", ulSectionEnd);
        return TS_ERR_BROKEN;
    }
    const u32 ulEntriesEnd = ulSectionEnd - 4;  // the CRC
    ByteReader stPacket = PacketReader(pucPacket);
    const u32 ulInfoLen = stPacket.Be16(15) & 0x0FFF;
    // Program descriptors lie between the fixed part and the stream entries and are skipped by
    // length. With none, the entries begin at byte 17, as TS_CreatePMT writes them.
    u32 ulPos = 17 + ulInfoLen;
    if (ulPos > ulEntriesEnd) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_ParsePMT Failed, Bad Program Info Length[%u].", ulInfoLen);
        return TS_ERR_BROKEN;
    }
    bool bSawAvc = false;
    // Each entry has five fixed bytes followed by its descriptors. With two plain entries the
    // section length is 23, the section ends at 31 and the entries at 27, so the loop reads at 17
    // and 22 and stops.
    while (ulPos + 5 <= ulEntriesEnd) {
        const u8 ucType = pucPacket[ulPos];
        const u16 usPid = static_cast<u16>(stPacket.Be16(ulPos + 1) & 0x1FFF);
        const u32 ulEsInfo = stPacket.Be16(ulPos + 3) & 0x0FFF;
        // The descriptor length comes from the packet, so it is checked before ulPos moves past
        // it; entries already read stay in pstState even when a later one fails.
        if (ulPos + 5 + ulEsInfo > ulEntriesEnd) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "TS_ParsePMT Failed, Bad ES Info Length[%u].", ulEsInfo);
            return TS_ERR_BROKEN;
        }
        switch (ucType) {
            case 0x03:
                pstState->usAudioPid = usPid;
                pstState->lAudioPayload = 1;
                break;
            case 0x0F:
                pstState->usAudioPid = usPid;
                pstState->lAudioPayload = 2;
                break;
            case 0x1B:
                pstState->usVideoPid = usPid;
                pstState->lVideoPayload = 3;
                bSawAvc = true;
                break;
            case 0x24:
                pstState->usVideoPid = usPid;
                pstState->lVideoPayload = 8;
                break;
            case 0x80:
                pstState->usAudioPid = usPid;
                pstState->lAudioPayload = 0;
                break;
            case 0x81:
                pstState->usAudioPid = usPid;
                pstState->lAudioPayload = 5;
                break;
            case 0x82:
                pstState->usAudio2Pid = usPid;
                pstState->lAudio2Payload = 0;
                break;
            case 0x83:
                pstState->usAudio2Pid = usPid;
                pstState->lAudio2Payload = 5;
                break;
            case 0x85:
                pstState->usAudio2Pid = usPid;
                pstState->lAudio2Payload = 2;
                break;
            case 0x86:
                pstState->usAudioPid = usPid;
                pstState->lAudioPayload = 7;
                break;
            case 0x90:
                // Type 0x90 counts as the picture stream only if no 0x1B entry came before it; a
                // 0x1B entry that follows replaces it through its own case.
                if (!bSawAvc) {
                    pstState->usVideoPid = usPid;
                    pstState->lVideoPayload = 4;
                }
                break;
            case 0xA4:
                pstState->usMetaPid = usPid;
                pstState->lMetaPayload = 6;
                break;
            default:
                if (g_ulUnknownTypeLogs.fetch_add(1) < kUnknownTypeLogMax) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "Unknown Elementary_PID:[%d].", ucType);
                }
                return PLAYER_OK;
        }
        ulPos += 5 + ulEsInfo;
    }
    return PLAYER_OK;
}

// Classifies one packet, updates the PIDs, counters and clock in pstState, and reports where
// payload starts. *pulStart stays at TS_PACKET_SIZE, meaning nothing to copy, for tables, for
// packets with no payload and on every error return.
u32 TS_ParsePacket(const u8 *pucPacket, TS_DEMUX_S *pstState, u32 *pulKind, u32 *pulStart) {
    const u32 bStart = PacketPusi(pucPacket);
    const u16 usPid = PacketPid(pucPacket);
    *pulStart = TS_PACKET_SIZE;
    if (usPid == 0) {
        *pulKind = TS_KIND_PAT;
        // The multiplexer puts a PAT ahead of key pictures, so a PAT marks the coming frame as
        // type 0. bKeyPending keeps that mark if the picture itself arrives in a later
        // TS_ParseData call.
        pstState->lFrameType = 0;
        pstState->bKeyPending = 1;
        return TS_ParsePAT(pucPacket, pstState);
    }
    // This relies on a PAT having been parsed earlier, since only TS_ParsePAT sets the PMT PID
    // here. The stream PIDs compared below come from TS_ParsePMT in the same way.
    if (usPid == pstState->usPmtPid) {
        *pulKind = TS_KIND_PMT;
        return TS_ParsePMT(pucPacket, pstState);
    }
    u32 ulKind = TS_KIND_OTHER;
    if (usPid == pstState->usVideoPid && usPid != 0) {
        ulKind = TS_KIND_VIDEO;
    } else if (usPid == pstState->usAudioPid && usPid != 0) {
        ulKind = TS_KIND_AUDIO;
        pstState->lFrameType = 0;
    } else if (usPid == pstState->usMetaPid && usPid != 0) {
        ulKind = TS_KIND_META;
    } else if (usPid == pstState->usAudio2Pid && usPid != 0) {
        ulKind = TS_KIND_AUDIO2;
        pstState->lFrameType = 4;
    }
    *pulKind = ulKind;
    if (ulKind == TS_KIND_OTHER) {
        return TS_ERR_UNKNOWN_STREAM;
    }

    TS_CONTINUITY_S &stCc = pstState->astContinuity[ulKind];
    const u8 ucCounter = pucPacket[3] & 0x0F;
    // The difference is taken modulo 16, so going from 15 to 0 gives 1 and is in order. Going from
    // 3 to 5 gives 2, and a repeated counter gives 0; both count as a break.
    const u8 ucGap = static_cast<u8>((ucCounter - stCc.ucLastCounter) & 0x0F);
    // A gap matters only inside a frame: a packet that starts a unit may carry any counter, since
    // frames before it may have been skipped.
    if (ucGap != 1 && stCc.ucSeen != 0 && bStart == 0) {
        stCc.ucSeen = 0;
        // Sound goes on after a gap with whatever arrives, while other kinds give up the frame.
        // Because ucSeen was cleared, the next packet of that kind is accepted and sets the
        // counter anew.
        if (ulKind == TS_KIND_AUDIO) {
            PLAYER_LOG(PLAYER_LOG_WARN, "Loss of Audio Data");
        } else {
            return TS_ERR_BROKEN;
        }
    }
    stCc.ucLastCounter = ucCounter;
    stCc.ucSeen = 1;

    u32 ulStart = 4;
    if ((pucPacket[3] & 0x20) != 0) {
        // The length byte does not count itself, so payload begins at 5 plus the length; a length
        // of 7 puts it at byte 12.
        const u32 ulAdaptLen = pucPacket[4];
        if (5 + ulAdaptLen > TS_PACKET_SIZE) {
            return TS_ERR_BROKEN;
        }
        ulStart = 5 + ulAdaptLen;
        // Seven bytes are the flags byte and the six clock bytes. The same 33-bit base as in
        // TS_GetPCR becomes the time stamp of the frame.
        if (ulAdaptLen >= 7 && (pucPacket[5] & 0x10) != 0) {
            pstState->u64TimeStamp = (static_cast<u64>(pucPacket[6]) << 25) |
                                     (static_cast<u64>(pucPacket[7]) << 17) |
                                     (static_cast<u64>(pucPacket[8]) << 9) |
                                     (static_cast<u64>(pucPacket[9]) << 1) | (pucPacket[10] >> 7);
        }
    }
    if ((pucPacket[3] & 0x10) == 0) {
        ulStart = TS_PACKET_SIZE;  // adaptation field only
    }
    if (bStart != 0) {
        // PES header: start code, stream id, length, two flag bytes and the
        // header data length, all inside this packet.
        if (ulStart + 9 > TS_PACKET_SIZE || pucPacket[ulStart] != 0 ||
            pucPacket[ulStart + 1] != 0 || pucPacket[ulStart + 2] != 1) {
            return TS_ERR_BROKEN;
        }
        // Byte 8 of the PES header gives the length of its optional part. With payload at byte 12
        // and ten bytes of time stamps, the frame data begins at 12 + 9 + 10 = 31.
        const u32 ulFrameStart = ulStart + 9 + pucPacket[ulStart + 8];
        if (ulFrameStart > TS_PACKET_SIZE) {
            return TS_ERR_BROKEN;
        }
        ulStart = ulFrameStart;
    }
    *pulStart = ulStart;
    return PLAYER_OK;
}

// Copies the rest of the packet behind the bytes gathered so far. Tables and packets without
// payload succeed and add nothing, so TS_ParseData can call it after every parsed packet.
u32 TS_AppendPayload(const u8 *pucPacket, u32 ulStart, u32 ulKind, TS_DEMUX_S *pstState) {
    if (ulKind < TS_KIND_VIDEO || ulKind > TS_KIND_AUDIO2 || ulStart >= TS_PACKET_SIZE) {
        return PLAYER_OK;
    }
    const u32 ulBytes = TS_PACKET_SIZE - ulStart;
    if (pstState->pucOutBuf == nullptr) {
        return FILE_ERR_PARAM;
    }
    // The subtraction is unsigned and would wrap if ulOutLen were already past the capacity; the
    // second test covers that case, and both run before the copy.
    if (ulBytes > OutCapacity(pstState) - pstState->ulOutLen ||
        pstState->ulOutLen > OutCapacity(pstState)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_AppendPayload Failed, Frame Over Buffer[%u].",
                   OutCapacity(pstState));
        return TS_ERR_BROKEN;
    }
    std::memcpy(pstState->pucOutBuf + pstState->ulOutLen, pucPacket + ulStart, ulBytes);
    pstState->ulOutLen += ulBytes;
    return PLAYER_OK;
}

// Publishes the payload number of the stream that ended. A picture keeps the frame type already
// set, 0 for key or 1 for other; sound gets 0, metadata -1 and second audio 4.
u32 TS_FinishFrame(u32 ulKind, TS_DEMUX_S *pstState) {
    switch (ulKind) {
        case TS_KIND_VIDEO:
            pstState->enPayloadType = static_cast<u32>(pstState->lVideoPayload);
            return PLAYER_OK;
        case TS_KIND_AUDIO:
            pstState->enPayloadType = static_cast<u32>(pstState->lAudioPayload);
            pstState->lFrameType = 0;
            return PLAYER_OK;
        case TS_KIND_META:
            pstState->enPayloadType = static_cast<u32>(pstState->lMetaPayload);
            pstState->lFrameType = -1;
            return PLAYER_OK;
        case TS_KIND_AUDIO2:
            pstState->enPayloadType = static_cast<u32>(pstState->lAudio2Payload);
            pstState->lFrameType = 4;
            return PLAYER_OK;
        default: return TS_ERR_UNKNOWN_STREAM;
    }
}

// Unpacks whole packets of one frame, which may be spread over several calls. TS_ERR_INCOMPLETE
// keeps the gathered bytes so the next call can continue, and PLAYER_OK means the frame is
// complete in pucOutBuf. Bytes after the last whole packet are ignored, so the caller must pass
// them again.
u32 TS_ParseData(const u8 *pucData, i32 lLen, TS_DEMUX_S *pstState) {
    if (pucData == nullptr || pstState == nullptr || lLen < 0) {
        return FILE_ERR_PARAM;
    }
    const u32 ulPackets = static_cast<u32>(lLen) / TS_PACKET_SIZE;
    // Only the first packet of a call is tested for a new frame, so a frame has to begin at the
    // start of the data; this is also the only place here where ulOutLen goes back to 0.
    if (ulPackets > 0 && PacketPusi(pucData) != 0) {
        pstState->bFrameInProgress = 1;
        pstState->lFrameType = pstState->bKeyPending != 0 ? 0 : 1;
        pstState->ulOutLen = 0;
    }
    // Without a frame start there is nothing to append to; after an error, data is refused until a
    // call begins with a unit start.
    if (pstState->bFrameInProgress == 0) {
        return TS_ERR_BROKEN;
    }
    u32 ulKind = TS_KIND_OTHER;
    for (u32 i = 0; i < ulPackets; ++i) {
        const u8 *pucPacket = pucData + static_cast<size_t>(i) * TS_PACKET_SIZE;
        u32 ulStart = TS_PACKET_SIZE;
        u32 ulRet = TS_ParsePacket(pucPacket, pstState, &ulKind, &ulStart);
        if (ulRet == PLAYER_OK) {
            ulRet = TS_AppendPayload(pucPacket, ulStart, ulKind, pstState);
        }
        // A broken packet ends the whole frame: clearing both flags keeps later packets from
        // joining a damaged frame and drops the pending key mark.
        if (ulRet != PLAYER_OK) {
            pstState->bFrameInProgress = 0;
            pstState->bKeyPending = 0;
            return ulRet;
        }
    }
    if (ulPackets == 0) {
        return TS_ERR_INCOMPLETE;
    }
    const u8 *pucLast = pucData + static_cast<size_t>(ulPackets - 1) * TS_PACKET_SIZE;
    // Only the last packet is asked for the end mark, and ulKind also comes from it, so the stream
    // of the last packet names the frame.
    if (TS_IsFrameEnd(pucLast) == 0) {
        return TS_ERR_INCOMPLETE;
    }
    const u32 ulRet = TS_FinishFrame(ulKind, pstState);
    pstState->bFrameInProgress = 0;
    pstState->bKeyPending = 0;
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // The next video packet is then accepted with any counter, even if it does not start a unit.
    pstState->astContinuity[TS_KIND_VIDEO].ucSeen = 0;
    return PLAYER_OK;
}

// -------------------------------------------------------------- file reader

namespace {

// Reads one whole packet at the current position.
u32 ReadPacket(FILE *pFile, u8 *pucOut) {
    u32 ulLen = TS_PACKET_SIZE;
    const u32 ulRet = JQP_FileRead(pFile, pucOut, &ulLen);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    if (ulLen != TS_PACKET_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "read data != 188, read len = %lu",
                   static_cast<unsigned long>(ulLen));
        return FILE_ERR_UNIT_READ;
    }
    return TS_IsSyncByte(pucOut) != 0 ? static_cast<u32>(PLAYER_OK) : 1U;
}

// The refresh-marker SEI ahead of the first picture slice.
bool HasRefreshMarker(const u8 *pucBuf, u32 ulLen) {
    const u16 usPid = PacketPid(pucBuf);
    const u8 ucLow = static_cast<u8>(usPid & 0xFF);
    if (ucLow != 0x65 && ucLow != 0x68) {
        return false;
    }
    for (u32 i = 0; i + 3 < ulLen; ++i) {
        if (pucBuf[i] != 0 || pucBuf[i + 1] != 0 || pucBuf[i + 2] != 1) {
            continue;
        }
        const u32 n = i + 3;
        if (ucLow == 0x65) {
            if (n + 1 < ulLen && pucBuf[n] == 0x06 && pucBuf[n + 1] == 0x21) {
                return true;
            }
            if (pucBuf[n] == 0x65 || pucBuf[n] == 0x61) {
                return false;
            }
        } else {
            // HEVC unit headers are two bytes long, so both are compared; the H.264 branch needs
            // only the first byte to recognise a slice.
            if (n + 2 < ulLen && pucBuf[n] == 0x4E && pucBuf[n + 1] == 0x01 &&
                pucBuf[n + 2] == 0xE6) {
                return true;
            }
            if (n + 1 < ulLen && (pucBuf[n] == 0x26 || pucBuf[n] == 0x02) &&
                pucBuf[n + 1] == 0x01) {
                return false;
            }
        }
    }
    return false;
}

// Judges a gathered frame by its first packet. Control 4 takes only frames led by a PAT, 0 adds
// the two video PIDs, 5 adds frames with the refresh marker, and any other value takes everything.
bool Accepted(u32 ulFrameCtrl, const u8 *pucBuf, u32 ulCount) {
    const bool bPat = TS_IsPatPacket(pucBuf) != 0;
    const u8 ucLow = static_cast<u8>(PacketPid(pucBuf) & 0xFF);
    switch (ulFrameCtrl) {
        case 4: return bPat;
        case 0: return bPat || ucLow == 0x65 || ucLow == 0x68;
        case 5: return bPat || HasRefreshMarker(pucBuf, ulCount);
        default: return true;
    }
}

}  // namespace

// Gathers packets up to an end mark and repeats until Accepted agrees, skipping refused frames.
// pucBuf must hold FILE_FRAME_BUF_SIZE bytes. After an error *pulCount may be above 0 and then
// covers an unfinished frame, so it is meaningful only with PLAYER_OK.
u32 TS_GetOneFrameData(FILE *pFile, u32 ulFrameCtrl, u8 *pucBuf, u32 *pulCount) {
    if (pFile == nullptr || pucBuf == nullptr || pulCount == nullptr) {
        return FILE_ERR_PARAM;
    }
    *pulCount = 0;
    long lFrameStart = -1;
    // Control 3 plays backwards: it steps one packet at a time towards the file start until it
    // meets a PAT. The position must therefore lie on a packet border.
    if (ulFrameCtrl == 3) {
        for (;;) {
            const long lPos = std::ftell(pFile);
            if (lPos < static_cast<long>(TS_PACKET_SIZE)) {
                PLAYER_LOG(PLAYER_LOG_INFO, "TS_GetOneFrameData Info, File Read Head.");
                return FILE_ERR_READ_HEAD;
            }
            std::fseek(pFile, lPos - static_cast<long>(TS_PACKET_SIZE), SEEK_SET);
            const u32 ulRet = ReadPacket(pFile, pucBuf);
            if (ulRet != PLAYER_OK) {
                return ulRet;
            }
            // Reading moved the position forward again, so it is set back to the packet start.
            // From 1880 the packet at 1692 is read and the position stays at 1692, ready for the
            // next step or for gathering.
            std::fseek(pFile, lPos - static_cast<long>(TS_PACKET_SIZE), SEEK_SET);
            if (TS_IsPatPacket(pucBuf) != 0) {
                lFrameStart = lPos - static_cast<long>(TS_PACKET_SIZE);
                break;
            }
        }
    }
    // A frame too big for the buffer is dropped up to its end marker and the
    // next frame is gathered instead.
    bool bDropping = false;
    for (;;) {
        // Checked before each read, so a packet is written only where it fits whole.
        if (*pulCount + TS_PACKET_SIZE > FILE_FRAME_BUF_SIZE) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "TS_GetOneFrameData Failed, Frame Over Buffer[%u].",
                       FILE_FRAME_BUF_SIZE);
            bDropping = true;
            *pulCount = 0;
        }
        const u32 ulRet = ReadPacket(pFile, pucBuf + *pulCount);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        const bool bEnd = TS_IsFrameEnd(pucBuf + *pulCount) != 0;
        *pulCount += TS_PACKET_SIZE;
        if (!bEnd) {
            continue;
        }
        // The end mark just read belongs to the dropped frame, so the tail gathered since the
        // overflow is thrown away and gathering starts afresh.
        if (bDropping) {
            bDropping = false;
            *pulCount = 0;
            continue;
        }
        if (Accepted(ulFrameCtrl, pucBuf, *pulCount)) {
            break;
        }
        *pulCount = 0;
    }
    // Leaving the position at the PAT makes the next backward call find the frame before this one
    // instead of the same frame again.
    if (lFrameStart >= 0) {
        std::fseek(pFile, lFrameStart, SEEK_SET);
    }
    return PLAYER_OK;
}

// Returns 1 and the offset of the first packet for a transport stream, otherwise 0. It moves the
// file position and does not restore it.
u32 TS_ProbeFile(FILE *pFile, u64 *pullFirstOffset) {
    if (pFile == nullptr || pullFirstOffset == nullptr) {
        return 0;
    }
    constexpr u32 kWindow = 3 * TS_PACKET_SIZE;
    u8 aucWin[kWindow];
    // The system's AVI recordings can hold PCR-like bytes; they are never TS.
    std::fseek(pFile, 0, SEEK_SET);
    u32 ulHead = 12;
    if (JQP_FileRead(pFile, aucWin, &ulHead) == PLAYER_OK && ulHead == 12 &&
        std::memcmp(aucWin, "RIFF", 4) == 0 && std::memcmp(aucWin + 8, "AVI ", 4) == 0) {
        std::fseek(pFile, 0, SEEK_SET);
        return 0;
    }
    u64 ullOffset = 0;
    for (;;) {
        if (std::fseek(pFile, static_cast<long>(ullOffset), SEEK_SET) != 0) {
            return 0;
        }
        u32 ulLen = kWindow;
        if (JQP_FileRead(pFile, aucWin, &ulLen) != PLAYER_OK) {
            return 0;
        }
        if (ulLen != kWindow) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Read Data != %d, Read Len = %lu", kWindow,
                       static_cast<unsigned long>(ulLen));
            return 0;
        }
        // Three sync bytes a packet apart, not one stray 0x47.
        u32 i = 0;
        // The window of 564 bytes just covers every candidate: the last one, 187, has its third
        // sync byte at 187 + 376 = 563.
        for (; i < TS_PACKET_SIZE; ++i) {
            if (aucWin[i] == TS_SYNC_BYTE && aucWin[i + TS_PACKET_SIZE] == TS_SYNC_BYTE &&
                aucWin[i + 2 * TS_PACKET_SIZE] == TS_SYNC_BYTE) {
                break;
            }
        }
        if (i == TS_PACKET_SIZE) {
            // The step is one packet and not the whole window, because only the first 188 offsets
            // were tested. The loop ends at the file end, where a short read returns 0.
            ullOffset += TS_PACKET_SIZE;
            continue;
        }
        // Packets aligned with the tested offset are accepted at once. A shifted match must also
        // lead to a readable clock, as leading foreign bytes make a chance match more likely.
        if (i == 0) {
            *pullFirstOffset = ullOffset;
            return 1;
        }
        std::fseek(pFile, static_cast<long>(ullOffset + i), SEEK_SET);
        u16 usPid = 0;
        u64 ullPcr = 0;
        u64 ullPos = 0;
        if (File_GetPCR(pFile, 0, &usPid, &ullPcr, &ullPos) != PLAYER_OK) {
            return 0;
        }
        *pullFirstOffset = ullOffset + i;
        return 1;
    }
}

// ------------------------------------------------------------ file searching

namespace {

constexpr u64 kSeekWindowTicks = 180000;  // a seek may land up to 2 s late
constexpr u32 kSeekMaxProbes = 999;

}  // namespace

// Direction 1 starts at the last packet of the file and goes back; other values start at the
// current position and go forward. *pullPos is the offset just behind the packet with the clock,
// not its start. pusPcrPid may be null, in which case any PID will do.
u32 File_GetPCR(FILE *pFile, u32 ulDirection, u16 *pusPcrPid, u64 *pullPcr, u64 *pullPos) {
    if (pFile == nullptr || pullPcr == nullptr || pullPos == nullptr) {
        return FILE_ERR_PARAM;
    }
    i64 llCur = 0;
    if (ulDirection == 1) {
        llCur = static_cast<i64>(JQP_FileSize(pFile)) - static_cast<i64>(TS_PACKET_SIZE);
    } else {
        llCur = std::ftell(pFile);
    }
    u8 aucWin[TS_PACKET_SIZE];
    for (;;) {
        if (llCur < 0) {
            return FILE_ERR_READ_HEAD;
        }
        if (std::fseek(pFile, static_cast<long>(llCur), SEEK_SET) != 0) {
            return FILE_ERR_UNIT_READ;
        }
        u32 ulLen = TS_PACKET_SIZE;
        const u32 ulRet = JQP_FileRead(pFile, aucWin, &ulLen);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        if (ulLen != TS_PACKET_SIZE) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Read Data != %d, Read Len = %lu",
                       static_cast<int>(TS_PACKET_SIZE), static_cast<unsigned long>(ulLen));
            return FILE_ERR_UNIT_READ;
        }
        if (aucWin[0] == TS_SYNC_BYTE) {
            if (TS_GetPCR(aucWin, pusPcrPid, pullPcr) == 0) {
                *pullPos = static_cast<u64>(llCur) + TS_PACKET_SIZE;
                return PLAYER_OK;
            }
            // Going back, the loop ends through the negative check above; going forward, it ends
            // with a failed or short read.
            llCur += ulDirection == 1 ? -static_cast<i64>(TS_PACKET_SIZE) : TS_PACKET_SIZE;
            continue;
        }
        const void *pvSync = std::memchr(aucWin, TS_SYNC_BYTE, TS_PACKET_SIZE);
        if (pvSync == nullptr) {
            llCur += ulDirection == 1 ? -static_cast<i64>(TS_PACKET_SIZE) : TS_PACKET_SIZE;
            continue;
        }
        const i64 llAt = static_cast<const u8 *>(pvSync) - aucWin;
        // Realigns to the sync byte found. For a window at 1000 with the byte at 40, forward goes
        // to 1040 and backward to 852, the packet that ends at 1040. Byte 0 is no sync byte here,
        // so the position changes in both directions.
        llCur += ulDirection == 1 ? llAt - static_cast<i64>(TS_PACKET_SIZE) : llAt;
    }
}

u32 File_ResyncPCR(FILE *pFile, u16 usPcrPid, u64 *pullPcr) {
    if (pFile == nullptr) {
        return FILE_ERR_PARAM;
    }
    const long lPos = std::ftell(pFile);
    // Steps one packet back so that the packet just read is searched too, and stops at 0 near the
    // file start.
    std::fseek(pFile, lPos >= static_cast<long>(TS_PACKET_SIZE) ? lPos - TS_PACKET_SIZE : 0,
               SEEK_SET);
    // The search gets a local copy, so a PID of 0 can bind to the first clock found without
    // changing anything for the caller.
    u16 usPid = usPcrPid;
    u64 ullPos = 0;
    return File_GetPCR(pFile, 0, &usPid, pullPcr, &ullPos);
}

// Bisects the byte range for a clock up to two seconds past ullTarget, which assumes that clocks
// rise with the offset. pucWindow must hold two packets. On success the file stands one packet
// behind *pullOffset, so the caller has to seek before reading.
u32 File_SearchPcrOffset(FILE *pFile, u32 ulDepth, u64 ullLow, u64 ullHigh, u8 *pucWindow,
                         u64 ullTarget, u64 *pullOffset) {
    if (pFile == nullptr || pucWindow == nullptr || pullOffset == nullptr) {
        return FILE_ERR_PARAM;
    }
    for (;;) {
        const u64 ullMid = (ullLow + ullHigh) / 2;
        std::fseek(pFile, static_cast<long>(ullMid), SEEK_SET);
        u32 ulLen = 2 * TS_PACKET_SIZE;
        u32 ulRet = JQP_FileRead(pFile, pucWindow, &ulLen);
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        u32 ulSync = 0;
        if (ulLen != 2 * TS_PACKET_SIZE ||
            TS_FindSyncOffset(pucWindow, TS_PACKET_SIZE, &ulSync) != 0) {
            return FILE_ERR_GENERAL;
        }
        std::fseek(pFile, static_cast<long>(ullMid + ulSync), SEEK_SET);
        u64 ullPcr = 0;
        // Not every packet carries a clock, so reading goes on until one does; the packet compared
        // may lie well behind the midpoint.
        for (;;) {
            ulLen = TS_PACKET_SIZE;
            ulRet = JQP_FileRead(pFile, pucWindow, &ulLen);
            if (ulRet != PLAYER_OK) {
                return ulRet;
            }
            if (ulLen != TS_PACKET_SIZE) {
                return FILE_ERR_UNIT_READ;
            }
            if (TS_GetPCR(pucWindow, nullptr, &ullPcr) == 0) {
                break;
            }
        }
        const u64 ullPacket = static_cast<u64>(std::ftell(pFile)) - TS_PACKET_SIZE;
        // With a target of 900000, clocks from 900001 to 1080000 are accepted. A clock equal to
        // the target is too early and moves the lower bound up.
        if (ullTarget < ullPcr && ullPcr <= ullTarget + kSeekWindowTicks) {
            *pullOffset = ullPacket;
            return PLAYER_OK;
        }
        if (ullPcr > ullTarget + kSeekWindowTicks) {
            ullHigh = ullPacket;
        } else {
            ullLow = ullPacket;
        }
        // The bounds move to the packets found, not to the midpoint, so the range may stop
        // shrinking. The probe limit then ends the search and the last packet found is taken as
        // the answer. ulDepth is the count to start from.
        if (++ulDepth >= kSeekMaxProbes) {
            *pullOffset = ullPacket;
            return PLAYER_OK;
        }
    }
}

// ------------------------------------------------------------- multiplexer

u32 TS_Crc32(const u8 *pucData, u32 ulLen) {
    static const auto kTable = [] {
        struct {
            u32 a[256];
        } t{};
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i << 24;
            for (int b = 0; b < 8; ++b) {
                c = (c & 0x80000000U) != 0 ? (c << 1) ^ 0x04C11DB7U : c << 1;
            }
            t.a[i] = c;
        }
        return t;
    }();
    u32 ulCrc = 0xFFFFFFFFU;
    for (u32 i = 0; i < ulLen; ++i) {
        ulCrc = (ulCrc << 8) ^ kTable.a[((ulCrc >> 24) ^ pucData[i]) & 0xFF];
    }
    return ulCrc;
}

// The high bits are merged by OR to keep the flags in the first byte, so its low five bits must be
// 0 on entry; the second byte is overwritten. With 0x40 and payload 0 the result is 0x41 0x01.
void TS_SetPid(const TQPLAYER_FRAME_INFO_S *pstFrame, u8 *pucByte1) {
    const u16 usPid = TS_ElementaryPid(pstFrame->lPayloadType);
    pucByte1[0] = static_cast<u8>(pucByte1[0] | ((usPid >> 8) & 0x1F));
    pucByte1[1] = static_cast<u8>(usPid & 0xFF);
}

// Halving fits a 33-bit time into 32 bits at the cost of its lowest bit: 180001 becomes 90000 and
// is later written as 180000.
u32 TS_GetClock32(u64 u64TimeStamp) { return static_cast<u32>(u64TimeStamp >> 1); }

namespace {

void PutCrc(u8 *pucAt, u32 ulCrc) {
    pucAt[0] = static_cast<u8>(ulCrc >> 24);
    pucAt[1] = static_cast<u8>(ulCrc >> 16);
    pucAt[2] = static_cast<u8>(ulCrc >> 8);
    pucAt[3] = static_cast<u8>(ulCrc);
}

// The PMT PID follows the leading stream: video first, then audio, then metadata. PAT and PMT both
// ask here, so they agree as long as the payloads stay the same between the two calls.
u16 PmtPidOf(const TS_MUX_S *pstMux) {
    if (ValidPayload(pstMux->lVideoPayload) && pstMux->lVideoPayload != TQPLAYER_PAYLOAD_NONE) {
        return kPayloadRows[pstMux->lVideoPayload].usPmtPid;
    }
    if (ValidPayload(pstMux->lAudioPayload)) {
        return kPayloadRows[pstMux->lAudioPayload].usPmtPid;
    }
    if (ValidPayload(pstMux->lMetaPayload)) {
        return kPayloadRows[pstMux->lMetaPayload].usPmtPid;
    }
    return 0;
}

}  // namespace

u32 TS_CreatePAT(TS_MUX_S *pstMux) {
    if (pstMux == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Param is Null");
        return FILE_ERR_PARAM;
    }
    u8 *p = pstMux->aucPat;
    std::memset(p, 0xFF, TS_PACKET_SIZE);
    const u16 usPmtPid = PmtPidOf(pstMux);
    const u8 aucHead[] = {0x47,
                          0x40,
                          0x00,
                          static_cast<u8>(0x10 + (pstMux->ucPatCounter & 0x0F)),
                          0x00,
                          0x00,
                          0xB0,
                          0x0D,
                          0x00,
                          0x01,
                          0xC1,
                          0x00,
                          0x00,
                          0x00,
                          0x01,
                          static_cast<u8>(0xE0 + ((usPmtPid >> 8) & 0x1F)),
                          static_cast<u8>(usPmtPid & 0xFF)};
    std::memcpy(p, aucHead, sizeof(aucHead));
    // A stored CRC of 0 means not computed yet. Any other value is reused as it is, so code that
    // changes the payloads must set it to 0 before building the table again; the same holds for
    // ulPmtCrc.
    if (pstMux->ulPatCrc == 0) {
        // The CRC covers the 12 bytes from the table id at 5 up to 16. The continuity counter in
        // byte 3 lies outside, which lets TS_UpdatePAT change it without a new CRC.
        pstMux->ulPatCrc = TS_Crc32(p + 5, 12);
    }
    PutCrc(p + 17, pstMux->ulPatCrc);
    return PLAYER_OK;
}

u32 TS_CreatePMT(TS_MUX_S *pstMux) {
    if (pstMux == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Param is Null");
        return FILE_ERR_PARAM;
    }
    u8 *p = pstMux->aucPmt;
    std::memset(p, 0xFF, TS_PACKET_SIZE);
    const u16 usPmtPid = PmtPidOf(pstMux);
    const i32 alStreams[] = {pstMux->lVideoPayload, pstMux->lAudioPayload, pstMux->lMetaPayload};
    u16 usPcrPid = 0;
    // The clock is announced on the video PID, or on the audio PID if there is no video; with
    // metadata alone the field stays 0.
    if (ValidPayload(pstMux->lVideoPayload)) {
        usPcrPid = kPayloadRows[pstMux->lVideoPayload].usEsPid;
    } else if (ValidPayload(pstMux->lAudioPayload)) {
        usPcrPid = kPayloadRows[pstMux->lAudioPayload].usEsPid;
    }
    u32 n = 0;
    // Stream entries are written first, behind the space for the 17 head bytes, because the
    // section length in the head depends on their number n.
    u32 ulPos = 17;
    for (i32 lPayload : alStreams) {
        if (!ValidPayload(lPayload)) {
            continue;
        }
        const TsPayloadRow &r = kPayloadRows[lPayload];
        p[ulPos++] = r.ucStreamType;
        p[ulPos++] = static_cast<u8>(0xE0 + ((r.usEsPid >> 8) & 0x1F));
        p[ulPos++] = static_cast<u8>(r.usEsPid & 0xFF);
        p[ulPos++] = 0xF0;
        p[ulPos++] = 0x00;
        ++n;
    }
    // The section length 13 + 5n is five bytes of section header, four for clock PID and program
    // info length, 5n for the entries and four for the CRC. Two streams give 23 and put the CRC at
    // byte 27.
    const u8 aucHead[] = {0x47,
                          static_cast<u8>(0x40 + ((usPmtPid >> 8) & 0x1F)),
                          static_cast<u8>(usPmtPid & 0xFF),
                          static_cast<u8>(0x10 + (pstMux->ucPmtCounter & 0x0F)),
                          0x00,
                          0x02,
                          0xB0,
                          static_cast<u8>(13 + 5 * n),
                          0x00,
                          0x01,
                          0xC1,
                          0x00,
                          0x00,
                          static_cast<u8>(0xE0 + ((usPcrPid >> 8) & 0x1F)),
                          static_cast<u8>(usPcrPid & 0xFF),
                          0xF0,
                          0x00};
    std::memcpy(p, aucHead, sizeof(aucHead));
    if (pstMux->ulPmtCrc == 0) {
        pstMux->ulPmtCrc = TS_Crc32(p + 5, 12 + 5 * n);
    }
    PutCrc(p + ulPos, pstMux->ulPmtCrc);
    return PLAYER_OK;
}

u32 TS_UpdatePAT(TS_MUX_S *pstMux) {
    if (pstMux == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Param is Null");
        return FILE_ERR_PARAM;
    }
    // Only byte 3 changes, so TS_CreatePAT must have filled the template before; TS_UpdatePMT has
    // the same need of TS_CreatePMT.
    pstMux->aucPat[3] = static_cast<u8>(0x10 + NextCounter(pstMux->ucPatCounter));
    return PLAYER_OK;
}

u32 TS_UpdatePMT(TS_MUX_S *pstMux) {
    if (pstMux == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Param is Null");
        return FILE_ERR_PARAM;
    }
    pstMux->aucPmt[3] = static_cast<u8>(0x10 + NextCounter(pstMux->ucPmtCounter));
    return PLAYER_OK;
}

// Starts a frame at the beginning of aucOutBuf, discarding what the last frame left there.
// PLAYER_OK means the frame is finished, FILE_ERR_MORE_PACKETS that TS_PackNextPacket must go on
// with the same frame. A dropped frame also returns PLAYER_OK, with ulOutLen at 0.
u32 TS_PackFirstPacket(const TQPLAYER_FRAME_INFO_S *pstFrame, TS_MUX_S *pstMux) {
    if (pstFrame == nullptr || pstMux == nullptr || pstFrame->lLen < 0 ||
        (pstFrame->pucData == nullptr && pstFrame->lLen > 0)) {
        return FILE_ERR_PARAM;
    }
    const u32 ulLen = static_cast<u32>(pstFrame->lLen);
    const i32 lPayload = pstFrame->lPayloadType;
    if (!ValidPayload(lPayload)) {
        return FILE_ERR_PARAM;
    }
    pstMux->ulOutLen = 0;
    pstMux->ulPackedBytes = 0;
    // A frame that cannot fit the output buffer is dropped whole.
    if (PackedSize(ulLen) > TS_MUX_BUF_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_PackFirstPacket Failed, Frame Over Buffer[%u].", ulLen);
        return PLAYER_OK;
    }

    bool bDue = false;
    // With H.264 or H.265 the tables go only ahead of type 0 pictures, which is what lets the
    // reader treat a PAT as the start of a key frame.
    if (IsAvcHevc(pstMux->lVideoPayload)) {
        bDue = IsVideoPayload(lPayload) && pstFrame->ulFrameType == 0;
    } else if (pstMux->lVideoPayload == TQPLAYER_PAYLOAD_MJPEG) {
        // The count covers frames of every payload, sound included, so tables come with frames 0,
        // 25, 50 and so on, besides each type 0 picture.
        bDue = (pstMux->ulMjpegCount % 25) == 0 ||
               (IsVideoPayload(lPayload) && pstFrame->ulFrameType == 0);
        ++pstMux->ulMjpegCount;
    } else {
        bDue = (pstMux->ulNoVideoCount % 25) == 0;
        ++pstMux->ulNoVideoCount;
    }
    u8 *pucOut = pstMux->aucOutBuf;
    if (bDue) {
        // The counter is updated before the copy, so the output carries the new value and the
        // template keeps it.
        u32 ulRet = TS_UpdatePAT(pstMux);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "TS_PackFirstPacket Failed, TS_UpdatePAT Failed, Error:[0x%x].", ulRet);
            return ulRet;
        }
        std::memcpy(pucOut, pstMux->aucPat, TS_PACKET_SIZE);
        ulRet = TS_UpdatePMT(pstMux);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "TS_PackFirstPacket Failed, TS_UpdatePMT Failed, Error:[0x%x].", ulRet);
            return ulRet;
        }
        std::memcpy(pucOut + TS_PACKET_SIZE, pstMux->aucPmt, TS_PACKET_SIZE);
        pstMux->ulOutLen = 2 * TS_PACKET_SIZE;
    }

    // v: the program clock, from the decode time; ulShown: the presentation
    // time. A picture carries both; a sound frame is shown at its own time
    // (each its own, rising as its stream's clock does), under the clock of
    // the latest picture decoded.
    u32 v = 0;
    u32 ulShown = 0;
    if (IsAvcHevc(lPayload)) {
        v = TS_GetClock32(pstFrame->bDecodeTime != 0 ? pstFrame->u64DecodeTime
                                                     : pstFrame->u64TimeStamp);
        ulShown = TS_GetClock32(pstFrame->u64TimeStamp);
        pstMux->ulLastVideoClock = v;
        // Reordered pictures can have falling presentation times, so the highest one is kept
        // instead of the latest.
        pstMux->ulLastVideoShown = std::max(pstMux->ulLastVideoShown, ulShown);
    } else {
        ulShown = TS_GetClock32(pstFrame->u64TimeStamp);
        // A clock of 0 means no picture has been packed yet; until then the frame's own time
        // serves as the clock.
        v = pstMux->ulLastVideoClock != 0 ? pstMux->ulLastVideoClock : ulShown;
    }
    const bool bKeyAvc = IsAvcHevc(lPayload) && pstFrame->ulFrameType == 0;
    const bool bH264 = lPayload == TQPLAYER_PAYLOAD_H264;
    // The room is 188 less 12 bytes of packet header and adaptation field, 9 of PES header and 10
    // of time stamps, which is 157. H.264 loses 6 more to the delimiter written below.
    const u32 ulRoom = bH264 ? 151 : 157;
    const bool bFits = ulLen <= ulRoom;
    const u32 ulTake = bFits ? ulLen : ulRoom;
    // Payload must reach the packet end, so a short frame is padded inside the adaptation field. A
    // 100-byte H.264 frame gets 51 stuffing bytes: p[4] is 58, the PES header starts at 63 and the
    // data at 88.
    const u32 ulStuff = bFits ? ulRoom - ulLen : 0;

    u8 *p = pucOut + pstMux->ulOutLen;
    // The fill value doubles as the stuffing, so the bytes between the clock and the PES header
    // need no further writing.
    std::memset(p, 0xFF, TS_PACKET_SIZE);
    const u16 usPid = TS_ElementaryPid(lPayload);
    p[0] = TS_SYNC_BYTE;
    // 0x40 marks the unit start; 0x20 is added if the frame ends in this packet, which is what
    // TS_IsFrameEnd reads.
    p[1] = static_cast<u8>(0x40 + ((usPid >> 8) & 0x1F) + (bFits ? 0x20 : 0));
    p[2] = static_cast<u8>(usPid & 0xFF);
    p[3] = static_cast<u8>(0x30 + NextCounter(StreamCounter(pstMux, lPayload)));
    p[4] = static_cast<u8>(7 + ulStuff);
    if (IsAvcHevc(lPayload)) {
        // 0x10 announces the clock that follows, without which the readers ignore it. Key pictures
        // add 0x40 for random access and 0x20 for priority.
        p[5] = bKeyAvc ? 0x70 : 0x10;
    } else if (lPayload == TQPLAYER_PAYLOAD_METADATA) {
        p[5] = 0x10;
    } else {
        p[5] = 0x30;
    }
    // v fills the upper 32 bits of the 33-bit clock base, which doubles it back to the original
    // scale. The lowest bit, at the top of p[10], is 0; the other bits there are reserved ones and
    // an extension of 0.
    p[6] = static_cast<u8>(v >> 24);
    p[7] = static_cast<u8>(v >> 16);
    p[8] = static_cast<u8>(v >> 8);
    p[9] = static_cast<u8>(v);
    p[10] = 0x7E;
    p[11] = 0x00;
    u32 q = 12 + ulStuff;
    p[q++] = 0x00;
    p[q++] = 0x00;
    p[q++] = 0x01;
    const bool bVideoEs = IsAvcHevc(lPayload);
    p[q++] = bVideoEs ? 0xE0 : (lPayload == TQPLAYER_PAYLOAD_METADATA ? 0xFC : 0xC0);
    u32 ulPesLen = 0;
    if (!bVideoEs && lPayload != TQPLAYER_PAYLOAD_METADATA && ulLen + 13 <= 0xFFFF) {
        // The PES length counts what follows its own field: three bytes of flags and header
        // length, ten of time stamps and the data. A frame of 1000 bytes gives 1013.
        ulPesLen = ulLen + 13;  // larger pictures leave it unbounded (0)
    }
    p[q++] = static_cast<u8>(ulPesLen >> 8);
    p[q++] = static_cast<u8>(ulPesLen);
    p[q++] = 0x80;
    // 0xC0 announces both a presentation and a decode time, and 0x0A their ten bytes; the reader
    // adds that length to find the frame data.
    p[q++] = 0xC0;
    p[q++] = 0x0A;
    WriteTimeStamp(p + q, 0x3, (static_cast<u64>(ulShown) * 2) & 0x1FFFFFFFFULL);
    q += 5;
    const u32 ulDecode = bVideoEs ? v : ulShown;  // sound is decoded when shown
    WriteTimeStamp(p + q, 0x1, (static_cast<u64>(ulDecode) * 2) & 0x1FFFFFFFFULL);
    q += 5;
    // Each H.264 frame is led by an access unit delimiter. It counts as payload, so
    // TS_AppendPayload hands it out in front of the frame data.
    if (bH264) {
        const u8 aucAud[] = {0x00, 0x00, 0x00, 0x01, 0x09, 0xF0};
        std::memcpy(p + q, aucAud, sizeof(aucAud));
        q += sizeof(aucAud);
    }
    if (ulTake > 0) {
        std::memcpy(p + q, pstFrame->pucData, ulTake);
    }
    pstMux->ulOutLen += TS_PACKET_SIZE;
    // Counts only bytes of the frame, without the delimiter, because TS_PackNextPacket uses it as
    // an index into pucData.
    pstMux->ulPackedBytes = ulTake;
    return bFits ? static_cast<u32>(PLAYER_OK) : static_cast<u32>(FILE_ERR_MORE_PACKETS);
}

// Adds one continuation packet and moves ulPackedBytes and ulOutLen forward. The frame must be the
// one given to TS_PackFirstPacket, with pointer and length unchanged, as only the count of packed
// bytes is remembered.
u32 TS_PackNextPacket(const TQPLAYER_FRAME_INFO_S *pstFrame, TS_MUX_S *pstMux) {
    if (pstFrame == nullptr || pstMux == nullptr || pstFrame->lLen < 0 ||
        static_cast<u32>(pstFrame->lLen) < pstMux->ulPackedBytes) {
        return FILE_ERR_PARAM;
    }
    if (pstMux->ulOutLen + TS_PACKET_SIZE > TS_MUX_BUF_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "TS_PackNextPacket Failed, Frame Over Buffer[%u].",
                   TS_MUX_BUF_SIZE);
        return 1;
    }
    const i32 lPayload = pstFrame->lPayloadType;
    const u32 ulRemain = static_cast<u32>(pstFrame->lLen) - pstMux->ulPackedBytes;
    // 182 is the packet less four header bytes, the adaptation length and its flags byte. Exactly
    // 182 remaining bytes still make this the last packet, so no empty one follows.
    const bool bLast = ulRemain <= 182;
    const u32 ulTake = bLast ? ulRemain : 182;
    const u32 ulStuff = bLast ? 182 - ulRemain : 0;
    u8 *p = pstMux->aucOutBuf + pstMux->ulOutLen;
    std::memset(p, 0xFF, TS_PACKET_SIZE);
    const u16 usPid = TS_ElementaryPid(lPayload);
    p[0] = TS_SYNC_BYTE;
    p[1] = static_cast<u8>(((usPid >> 8) & 0x1F) + (bLast ? 0x20 : 0));
    p[2] = static_cast<u8>(usPid & 0xFF);
    p[3] = static_cast<u8>(0x30 + NextCounter(StreamCounter(pstMux, lPayload)));
    // The adaptation field is present even with nothing to pad, holding just its flags byte. With
    // 100 bytes left, 82 are stuffed, the length is 83 and the data runs from 88 to the packet
    // end.
    p[4] = static_cast<u8>(1 + ulStuff);
    p[5] = (IsAvcHevc(lPayload) && pstFrame->ulFrameType == 0) ? 0x20 : 0x00;
    std::memcpy(p + 6 + ulStuff, pstFrame->pucData + pstMux->ulPackedBytes, ulTake);
    pstMux->ulPackedBytes += ulTake;
    pstMux->ulOutLen += TS_PACKET_SIZE;
    return bLast ? static_cast<u32>(PLAYER_OK) : static_cast<u32>(FILE_ERR_MORE_PACKETS);
}
