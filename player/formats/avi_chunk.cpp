// AVI chunk layer. Writing never seeks per chunk: chunks go straight behind
// each other after the 2048-byte header area, and the header (of fixed size)
// is rewritten in place when the format changes and once more at close.
// Reading trusts nothing in the file: every length is checked against the
// file's size before a read is sized from it.
#include "player/formats/avi_chunk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

constexpr u32 kPlaceholderSize = 0xFEFFF003U;  // size limit less 2044
constexpr u32 kFlagsIndexed = 0x110;           // interleaved, has index
constexpr u32 kFlagsNoIndex = 0x100;
// Entries by which the index grows, so that realloc is not called for each chunk.
constexpr i64 kIndexGrowth = 4096;
constexpr u64 kMoviListStart = 2044;  // offset of the list type "movi"
// A header list larger than this is not an AVI we can have written or read.
constexpr u64 kMaxHeaderList = 1U << 20;

// Stores the low byte first whatever the host's byte order: 0x110 becomes 10 01 00 00.
void Put32(u8 *p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
}

void Put16(u8 *p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// The length field of an 8-byte chunk header.
u32 ChunkLength(const u8 (&h)[8]) { return ByteReader(h, sizeof(h)).Le32(4); }

void PutTag(u8 *p, const char *pcTag) { std::memcpy(p, pcTag, 4); }

// Compares without regard to case, since writers differ in it. Both arguments must hold at least
// lLen bytes.
bool TagEq(const void *pvA, const char *pcB, int lLen) {
    const u8 *a = static_cast<const u8 *>(pvA);
    for (int i = 0; i < lLen; ++i) {
        if (std::tolower(a[i]) != std::tolower(static_cast<u8>(pcB[i]))) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int lFd, const void *pvData, u64 ullLen) {
    const u8 *p = static_cast<const u8 *>(pvData);
    // write may take fewer bytes than asked, so the rest is offered again. A signal before any
    // byte was written is no error.
    while (ullLen > 0) {
        const ssize_t n = ::write(lFd, p, ullLen);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 ends the loop as well, which might otherwise go round without progress.
        if (n <= 0) {
            return false;
        }
        p += n;
        ullLen -= static_cast<u64>(n);
    }
    return true;
}

// Bytes read before end of file (fewer than asked at the end), -1 on error.
i64 ReadFull(int lFd, void *pvBuf, u64 ullLen) {
    u8 *p = static_cast<u8 *>(pvBuf);
    u64 ullDone = 0;
    // A short read does not mean the end of the file; a read of 0 bytes does.
    while (ullDone < ullLen) {
        const ssize_t n = ::read(lFd, p + ullDone, ullLen - ullDone);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        ullDone += static_cast<u64>(n);
    }
    return static_cast<i64>(ullDone);
}

// A short read counts as failure. On success the file position is just behind the bytes read, and
// AVI_parse_file goes on reading from there.
bool ReadAt(int lFd, u64 ullOffset, void *pvBuf, u64 ullLen) {
    if (::lseek(lFd, static_cast<off_t>(ullOffset), SEEK_SET) < 0) {
        return false;
    }
    return ReadFull(lFd, pvBuf, ullLen) == static_cast<i64>(ullLen);
}

// Whole bytes per sample times channels, but at least 4: 8-bit mono gives 1 and is raised. The
// quarter of it that BuildHeader stores is therefore at least 1, and the division by it is never
// by zero.
u64 SampleSize(const AVI_TRACK_S &stTrack) {
    const i64 llSize = ((stTrack.llBitsPerSample + 7) / 8) * stTrack.llChannels;
    return llSize < 4 ? 4 : static_cast<u64>(llSize);
}

// A header field from a computed value; rates beyond what 32 bits hold
// stay at the largest value rather than wrapping.
u32 FieldOf(double d) { return d < 4294967295.0 ? static_cast<u32>(d) : 0xFFFFFFFFU; }

// Builds the header area; false when the fill would not fit (more tracks
// than the area holds, which the track limit rules out).
bool BuildHeader(const AVI_FILE_S *pstAvi, u8 *h, bool bFinal, u32 ulFlags, u32 ulMoviSize,
                 u32 ulRiffSize) {
    // Fields that are not set below stay 0.
    std::memset(h, 0, AVI_HEADER_BYTES);
    u32 ulUsPerFrame = 0;
    u32 ulRate = 0;
    // At 25 frames per second this gives 40000 microseconds a frame and a rate of 25000000, over
    // the scale of 1000000 stored below. A rate of 0 is kept out of the division and leaves both
    // fields 0.
    if (pstAvi->dFrameRate >= 0.001) {
        ulUsPerFrame = FieldOf(1000000.0 / pstAvi->dFrameRate + 0.5);
        ulRate = FieldOf(1000000.0 * pstAvi->dFrameRate + 0.5);
    }
    const u32 ulTracks = static_cast<u32>(pstAvi->lTrackCount);
    const u32 ulFrames = bFinal ? static_cast<u32>(pstAvi->llVideoFrames) : 0;
    const u32 ulWidth = static_cast<u32>(pstAvi->llWidth);
    const u32 ulHeight = static_cast<u32>(pstAvi->llHeight);

    PutTag(h + 0, "RIFF");
    Put32(h + 4, ulRiffSize);
    PutTag(h + 8, "AVI ");
    PutTag(h + 12, "LIST");
    // Counts from "hdrl" at 20 to the end of the last stream list at 212 + 100 * ulTracks.
    Put32(h + 16, 192 + 100 * ulTracks);
    PutTag(h + 20, "hdrl");
    PutTag(h + 24, "avih");
    Put32(h + 28, 56);
    Put32(h + 32, ulUsPerFrame);
    Put32(h + 44, ulFlags);
    Put32(h + 48, ulFrames);
    Put32(h + 56, ulTracks + 1);
    Put32(h + 64, ulWidth);
    Put32(h + 68, ulHeight);

    PutTag(h + 88, "LIST");
    Put32(h + 92, 116);
    PutTag(h + 96, "strl");
    PutTag(h + 100, "strh");
    Put32(h + 104, 56);
    PutTag(h + 108, "vids");
    std::memcpy(h + 112, pstAvi->acVideoFourcc, 4);
    Put32(h + 128, 1000000);
    Put32(h + 132, ulRate);
    Put32(h + 140, ulFrames);
    Put32(h + 148, 0xFFFFFFFFU);
    PutTag(h + 164, "strf");
    Put32(h + 168, 40);
    Put32(h + 172, 40);
    Put32(h + 176, ulWidth);
    Put32(h + 180, ulHeight);
    Put16(h + 184, 1);
    Put16(h + 186, 24);
    std::memcpy(h + 188, pstAvi->acVideoFourcc, 4);
    Put32(h + 192, static_cast<u32>(static_cast<u64>(ulWidth) * ulHeight * 3));

    for (u32 j = 0; j < ulTracks; ++j) {
        const AVI_TRACK_S &t = pstAvi->astTracks[j];
        // The video list ends at 212, and each audio list takes 100 bytes: 8 of list header and
        // the 92 of its length field.
        u8 *s = h + 212 + 100 * j;
        const u64 ullSample = SampleSize(t);
        // llBitRate is in thousands of bits per second: 64 gives 8000 bytes.
        const u32 ulBytesPerSec = static_cast<u32>(1000 * t.llBitRate / 8);
        PutTag(s + 0, "LIST");
        Put32(s + 4, 92);
        PutTag(s + 8, "strl");
        PutTag(s + 12, "strh");
        Put32(s + 16, 56);
        PutTag(s + 20, "auds");
        Put32(s + 40, static_cast<u32>(ullSample / 4));
        Put32(s + 44, ulBytesPerSec);
        Put32(s + 52, static_cast<u32>(4 * t.llBytesWritten / static_cast<i64>(ullSample)));
        Put32(s + 60, 0xFFFFFFFFU);
        Put32(s + 64, static_cast<u32>(ullSample / 4));
        PutTag(s + 76, "strf");
        Put32(s + 80, 16);
        Put16(s + 84, static_cast<u32>(t.llFormatTag));
        Put16(s + 86, static_cast<u32>(t.llChannels));
        Put32(s + 88, static_cast<u32>(t.llSampleRate));
        Put32(s + 92, ulBytesPerSec);
        Put16(s + 96, static_cast<u32>(ullSample / 4));
        Put16(s + 98, static_cast<u32>(t.llBitsPerSample));
    }

    i64 llPos = 212 + 100 * static_cast<i64>(ulTracks);
    // The software tag is written at close alone; its 84 bytes come out of the filler.
    if (bFinal) {
        PutTag(h + llPos, "LIST");
        Put32(h + llPos + 4, 76);
        PutTag(h + llPos + 8, "INFO");
        PutTag(h + llPos + 12, "ISFT");
        Put32(h + llPos + 16, 64);
        llPos += 84;
    }
    // The filler makes the movi list start at 2036 for any number of tracks. With two tracks at
    // close llPos is 412 + 84 = 496, the fill 1532, and 496 + 8 + 1532 = 2036.
    const i64 llFill = 2028 - llPos;
    if (llFill < 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI_close_output_file: # of header bytes too small.");
        return false;
    }
    PutTag(h + llPos, "JUNK");
    Put32(h + llPos + 4, static_cast<u32>(llFill));
    PutTag(h + 2036, "LIST");
    Put32(h + 2040, ulMoviSize);
    PutTag(h + 2044, "movi");
    return true;
}

// Puts the header over the first 2048 bytes and goes back to the write position, where the next
// chunk is appended.
void AVI_rewrite_header(AVI_FILE_S *pstAvi) {
    u8 aucHeader[AVI_HEADER_BYTES];
    // The final sizes are not known yet. With the placeholder a recording that was cut off seems
    // to reach past its own end, so AVI_parse_file finds no idx1 behind the movi list and scans
    // the chunks.
    if (!BuildHeader(pstAvi, aucHeader, false, kFlagsIndexed, kPlaceholderSize, kPlaceholderSize)) {
        return;
    }
    if (::lseek(pstAvi->lFd, 0, SEEK_SET) < 0) {
        return;
    }
    (void)WriteAll(pstAvi->lFd, aucHeader, sizeof(aucHeader));
    (void)::lseek(pstAvi->lFd, static_cast<off_t>(pstAvi->ullWritePos), SEEK_SET);
}

// Writes header, data and pad at the current position; on failure the file
// position goes back to the write position.
bool WriteChunkBytes(AVI_FILE_S *pstAvi, const char *pcTag, const u8 *pucData, u64 ullLen) {
    u8 aucHead[8];
    PutTag(aucHead, pcTag);
    // The length field leaves out the pad byte; readers add it themselves for an odd length.
    Put32(aucHead + 4, static_cast<u32>(ullLen));
    static const u8 kPad = 0;
    bool bOk = WriteAll(pstAvi->lFd, aucHead, 8) && WriteAll(pstAvi->lFd, pucData, ullLen);
    if (bOk && (ullLen & 1) != 0) {
        bOk = WriteAll(pstAvi->lFd, &kPad, 1);
    }
    if (!bOk) {
        (void)::lseek(pstAvi->lFd, static_cast<off_t>(pstAvi->ullWritePos), SEEK_SET);
        return false;
    }
    // Moves on only when the whole chunk is written: 5 bytes of data advance it by 8 + 5 + 1 = 14.
    // After a failure the next chunk overwrites the partial one.
    pstAvi->ullWritePos += 8 + ullLen + (ullLen & 1);
    return true;
}

bool AddIndexEntry(AVI_FILE_S *pstAvi, const u8 *pucTag, u32 ulFlags, u32 ulOffset, u32 ulLen) {
    if (pstAvi->llIndexUsed >= pstAvi->llIndexAlloc) {
        const i64 llNew = pstAvi->llIndexAlloc + kIndexGrowth;
        void *pvNew =
            std::realloc(pstAvi->pstIndex, static_cast<size_t>(llNew) * sizeof(AVI_INDEX_ENTRY_S));
        // When realloc fails the old array is still valid and still belongs to the handle.
        if (pvNew == nullptr) {
            return false;
        }
        pstAvi->pstIndex = static_cast<AVI_INDEX_ENTRY_S *>(pvNew);
        pstAvi->llIndexAlloc = llNew;
    }
    AVI_INDEX_ENTRY_S &e = pstAvi->pstIndex[pstAvi->llIndexUsed++];
    std::memcpy(e.acTag, pucTag, 4);
    e.ulFlags = ulFlags;
    e.ulOffset = ulOffset;
    e.ulLength = ulLen;
    return true;
}

int AVI_write_data(AVI_FILE_S *pstAvi, const char *pcTag, u32 ulFlags, const u8 *pucData,
                   u64 ullLen) {
    // Mode 0 is a file being written; read handles are refused. A null handle is caught here for
    // AVI_put_video_frame too.
    if (pstAvi == nullptr || pstAvi->lMode != 0 || (pucData == nullptr && ullLen > 0)) {
        return -1;
    }
    // The length is tested alone first, so that the sum cannot overflow. The sum leaves room for
    // the idx1 chunk: its 8-byte header and 16 bytes an entry, this one included.
    if (ullLen > AVI_MAX_FILE_SIZE ||
        pstAvi->ullWritePos + 8 + ullLen + 8 + 16 * static_cast<u64>(pstAvi->llIndexUsed + 1) >
            AVI_MAX_FILE_SIZE) {
        return -1;
    }
    // Entered before the write, while ullWritePos is still the start of this chunk; the index thus
    // holds offsets from the start of the file. If memory runs out, nothing has been written.
    if (!AddIndexEntry(pstAvi, reinterpret_cast<const u8 *>(pcTag), ulFlags,
                       static_cast<u32>(pstAvi->ullWritePos), static_cast<u32>(ullLen))) {
        return -1;
    }
    if (!WriteChunkBytes(pstAvi, pcTag, pucData, ullLen)) {
        // Takes the entry back, so the index names no chunk that is not in the file.
        --pstAvi->llIndexUsed;
        return -1;
    }
    return 0;
}

// Does not close the descriptor; callers do that first.
void ReleaseHandle(AVI_FILE_S *pstAvi) {
    std::free(pstAvi->pstIndex);
    std::free(pstAvi->pstVideoIndex);
    std::free(pstAvi);
}

// Two decimal digits of a stream number, then two letters.
void MakeTag(char *pcTag, i64 llNumber, char c1, char c2) {
    // Stream 1 with 'w' and 'b' gives "01wb". No terminator is written; tags are compared by
    // length.
    pcTag[0] = static_cast<char>('0' + (llNumber / 10) % 10);
    pcTag[1] = static_cast<char>('0' + llNumber % 10);
    pcTag[2] = c1;
    pcTag[3] = c2;
}

// A cut recording has no index flags to go by; its key frames are found in
// the data so that it can still be stepped and sought by key frame. Only
// the head of the frame is looked at: parameter sets and SEI come first.
bool LooksLikeKeyFrame(AVI_FILE_S *pstAvi, u64 ullOffset, u32 ulLen) {
    const char *pcFourcc = pstAvi->acVideoFourcc;
    // Each Motion JPEG frame stands alone.
    if (TagEq(pcFourcc, "mjpg", 4)) {
        return true;
    }
    const bool bH264 = TagEq(pcFourcc, "avc1", 4) || TagEq(pcFourcc, "h264", 4) ||
                       TagEq(pcFourcc, "x264", 4) || TagEq(pcFourcc, "davc", 4);
    const bool bH265 = TagEq(pcFourcc, "hev1", 4) || TagEq(pcFourcc, "hvc1", 4) ||
                       TagEq(pcFourcc, "hevc", 4) || TagEq(pcFourcc, "h265", 4) ||
                       TagEq(pcFourcc, "x265", 4);
    if (!bH264 && !bH265) {
        return false;
    }
    u8 aucHead[4096];
    // For a frame shorter than the buffer just its own bytes are read, so the next chunk cannot be
    // taken for part of it.
    const u64 ullWant = ulLen < sizeof(aucHead) ? ulLen : sizeof(aucHead);
    if (!ReadAt(pstAvi->lFd, ullOffset, aucHead, ullWant)) {
        return false;
    }
    for (u64 i = 0; i + 3 < ullWant; ++i) {
        if (aucHead[i] != 0 || aucHead[i + 1] != 0 || aucHead[i + 2] != 1) {
            continue;
        }
        const u8 ucHeader = aucHead[i + 3];
        if (bH264) {
            const u8 ucType = ucHeader & 0x1F;
            // Type 5 is an IDR slice and type 1 a slice of another picture. Parameter sets and SEI
            // decide nothing, and the search goes on.
            if (ucType == 5) {
                return true;
            }
            if (ucType == 1) {
                return false;
            }
        } else {
            const u8 ucType = (ucHeader >> 1) & 0x3F;
            // Types 16 to 21 are the pictures at which H.265 decoding can start, and those up to 9
            // the slices of other pictures.
            if (ucType >= 16 && ucType <= 21) {
                return true;
            }
            if (ucType <= 9) {
                return false;
            }
        }
        // Together with the loop's own step this passes the start code and the header byte.
        i += 3;
    }
    return false;
}

// Index from the movi list itself, for files without a usable idx1 (a
// recording cut off before its close). A chunk whose data reach past the end
// of the file is left out: it cannot be read whole.
bool RebuildIndex(AVI_FILE_S *pstAvi) {
    // Drops the entries of an unusable idx1 but keeps their memory for the new ones.
    pstAvi->llIndexUsed = 0;
    u64 ullPos = pstAvi->ullMoviStart;
    for (;;) {
        u8 h[8];
        // Running out of file is the normal end. Reads go by absolute position, so the seek inside
        // LooksLikeKeyFrame does not disturb the walk.
        if (!ReadAt(pstAvi->lFd, ullPos, h, 8)) {
            return true;
        }
        if (TagEq(h, "LIST", 4)) {
            // Steps over the list header alone, so the chunks inside the list are visited as well.
            ullPos += 12;
            continue;
        }
        const u32 ulLen = ChunkLength(h);
        const bool bVideo = TagEq(h + 2, "db", 2) || TagEq(h + 2, "dc", 2);
        const bool bAudio = TagEq(h + 2, "wb", 2);
        if (ullPos + 8 + ulLen > pstAvi->ullFileSize) {
            return true;
        }
        // Three characters are compared, so "00db" and "00dc" both count as the main video stream.
        const u32 ulFlags = bVideo && TagEq(h, pstAvi->acVideoTag, 3) &&
                                    LooksLikeKeyFrame(pstAvi, ullPos + 8, ulLen)
                                ? AVI_KEY_FRAME
                                : 0;
        // Index offsets have 32 bits, so chunks that start beyond 4 GiB are left out. False is
        // returned for lack of memory alone.
        if ((bVideo || bAudio) && ullPos <= 0xFFFFFFFFULL &&
            !AddIndexEntry(pstAvi, h, ulFlags, static_cast<u32>(ullPos), ulLen)) {
            return false;
        }
        ullPos += 8 + static_cast<u64>(ulLen) + (ulLen & 1);
    }
}

// The wave format of an audio track: its tag, channels and rate, and for
// AAC the profile, rate index and channels of the decoder configuration
// that follows the format (ISO/IEC 14496-3 AudioSpecificConfig).
void ReadAudioFormat(const u8 *pucRec, u64 ullLen, AVI_TRACK_S *pstTrack) {
    // A shorter record leaves the track's fields at 0.
    if (ullLen < 16) {
        return;
    }
    ByteReader stRec(pucRec, ullLen);
    pstTrack->llFormatTag = stRec.Le16(0);
    pstTrack->llChannels = stRec.Le16(2);
    pstTrack->llSampleRate = stRec.Le32(4);
    pstTrack->llBitsPerSample = stRec.Le16(14);
    // Bytes 16 and 17 give the length of the extra data; the decoder configuration needs two bytes
    // of it.
    if (ullLen < 20 || stRec.Le16(16) < 2) {
        return;
    }
    // Five bits of object type, four of rate index and four of channels: 0x1210 gives 2, 4 and 2.
    const u32 ulConfig = stRec.Be16(18);
    pstTrack->ucAacObjectType = static_cast<u8>(ulConfig >> 11);
    pstTrack->ucAacSampleIndex = static_cast<u8>((ulConfig >> 7) & 0xF);
    pstTrack->ucAacChannels = static_cast<u8>((ulConfig >> 3) & 0xF);
}

// Reads the header list record by record; false refuses the file.
bool ParseHeaderList(AVI_FILE_S *pstAvi, const u8 *pucList, u64 ullLen) {
    bool bVideoHeader = false;
    bool bVideoFormat = false;
    enum { kNone, kVideo, kAudio } enLast = kNone;
    i64 llStreams = 0;
    u64 i = 0;
    while (i < ullLen) {
        if (i + 8 > ullLen) {
            break;
        }
        // Goes into the list instead of past it, so the records of all stream lists are read in
        // one flat loop.
        if (TagEq(pucList + i, "LIST", 4)) {
            i += 12;
            continue;
        }
        const u32 ulRaw = ByteReader(pucList, ullLen).Le32(i + 4);
        const u64 n = static_cast<u64>(ulRaw) + (ulRaw & 1);
        // A record that is cut short ends the walk but does not refuse the file; that depends on
        // what was found before it.
        if (i + 8 + n > ullLen) {
            break;
        }
        const u8 *pucRec = pucList + i + 8;
        if (TagEq(pucList + i, "strh", 4)) {
            if (n >= 4 && TagEq(pucRec, "vids", 4) && !bVideoHeader) {
                // The rate at offset 24 needs 28 bytes.
                if (n < 28) {
                    break;
                }
                std::memcpy(pstAvi->acVideoFourcc, pucRec + 4, 4);
                pstAvi->acVideoFourcc[4] = '\0';
                ByteReader stRec(pucRec, n);
                const u32 ulScale = stRec.Le32(20);
                const u32 ulRate = stRec.Le32(24);
                // With a scale of 0 the frame rate stays at the 0 it had from calloc.
                if (ulScale != 0) {
                    pstAvi->dFrameRate = static_cast<double>(ulRate) / ulScale;
                }
                // llStreams counts streams of every type, so this is the number that the video
                // chunks carry in their tags.
                pstAvi->llVideoStream = llStreams;
                bVideoHeader = true;
                enLast = kVideo;
            } else if (n >= 4 && TagEq(pucRec, "auds", 4)) {
                if (pstAvi->lTrackCount >= AVI_MAX_TRACKS) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "AVI: only %d audio tracks supported.",
                               AVI_MAX_TRACKS);
                    return false;
                }
                // Makes the new track current, so that the strf record after it fills the right
                // one.
                pstAvi->lCurTrack = pstAvi->lTrackCount++;
                enLast = kAudio;
            } else {
                enLast = kNone;
            }
            ++llStreams;
        } else if (TagEq(pucList + i, "strf", 4)) {
            if (enLast == kVideo) {
                bVideoFormat = true;
            } else if (enLast == kAudio) {
                ReadAudioFormat(pucRec, n, &pstAvi->astTracks[pstAvi->lCurTrack]);
            }
            // A format belongs to the stream header directly before it; after any other record it
            // is ignored.
            enLast = kNone;
        } else {
            enLast = kNone;
        }
        i += 8 + n;
    }
    return bVideoHeader && bVideoFormat;
}

bool AVI_parse_file(AVI_FILE_S *pstAvi) {
    const int lFd = pstAvi->lFd;
    u8 aucHead[12];
    // Reads from the current position, so the descriptor must be freshly opened.
    if (ReadFull(lFd, aucHead, 12) != 12 || !TagEq(aucHead, "RIFF", 4) ||
        !TagEq(aucHead + 8, "AVI ", 4)) {
        return false;
    }
    u8 *pucHdrl = nullptr;
    u64 ullHdrlLen = 0;
    bool bMovi = false;
    bool bIdx1 = false;
    u64 ullPos = 12;
    for (;;) {
        u8 h[8];
        // The normal end of the walk: no full chunk header is left. ullPos has 64 bits, so a huge
        // length takes it past the end of the file and does not wrap it.
        if (!ReadAt(lFd, ullPos, h, 8)) {
            break;
        }
        ullPos += 8;
        const u32 ulRaw = ChunkLength(h);
        u64 n = static_cast<u64>(ulRaw) + (ulRaw & 1);
        if (TagEq(h, "LIST", 4)) {
            u8 aucType[4];
            if (n < 4 || ReadFull(lFd, aucType, 4) != 4) {
                std::free(pucHdrl);
                return false;
            }
            ullPos += 4;
            n -= 4;
            if (TagEq(aucType, "hdrl", 4)) {
                // Checked before malloc, so a false length in the file cannot ask for a huge
                // block.
                if (n > kMaxHeaderList || ullPos + n > pstAvi->ullFileSize) {
                    std::free(pucHdrl);
                    return false;
                }
                // If the file has several header lists the last one counts. The copy is freed on
                // each way out of this function.
                std::free(pucHdrl);
                pucHdrl = static_cast<u8 *>(std::malloc(n == 0 ? 1 : n));
                if (pucHdrl == nullptr || ReadFull(lFd, pucHdrl, n) != static_cast<i64>(n)) {
                    std::free(pucHdrl);
                    return false;
                }
                ullHdrlLen = n;
            } else if (TagEq(aucType, "movi", 4)) {
                // The offset just behind the word "movi", where the first chunk header stands.
                pstAvi->ullMoviStart = ullPos;
                bMovi = true;
            }
        } else if (TagEq(h, "idx1", 4)) {
            // An index cut by the end of the file is dropped; the movi list is
            // scanned instead.
            if (ullPos + ulRaw <= pstAvi->ullFileSize) {
                // An entry has 16 bytes: tag, flags, offset and length. A remainder that is no
                // whole entry is ignored.
                const i64 llEntries = ulRaw / 16;
                std::free(pstAvi->pstIndex);
                pstAvi->pstIndex = static_cast<AVI_INDEX_ENTRY_S *>(
                    std::malloc(static_cast<size_t>(llEntries == 0 ? 1 : llEntries) *
                                sizeof(AVI_INDEX_ENTRY_S)));
                u8 *pucRaw = static_cast<u8 *>(std::malloc(ulRaw == 0 ? 1 : ulRaw));
                if (pstAvi->pstIndex == nullptr || pucRaw == nullptr ||
                    ReadFull(lFd, pucRaw, ulRaw) != static_cast<i64>(ulRaw)) {
                    // pstIndex stays with the handle and is freed by ReleaseHandle when the open
                    // fails.
                    std::free(pucRaw);
                    std::free(pucHdrl);
                    return false;
                }
                ByteReader stRaw(pucRaw, ulRaw);
                for (i64 k = 0; k < llEntries; ++k) {
                    const size_t ulAt = 16 * static_cast<size_t>(k);
                    std::memcpy(pstAvi->pstIndex[k].acTag, pucRaw + ulAt, 4);
                    pstAvi->pstIndex[k].ulFlags = stRaw.Le32(ulAt + 4);
                    pstAvi->pstIndex[k].ulOffset = stRaw.Le32(ulAt + 8);
                    pstAvi->pstIndex[k].ulLength = stRaw.Le32(ulAt + 12);
                }
                std::free(pucRaw);
                pstAvi->llIndexUsed = llEntries;
                pstAvi->llIndexAlloc = llEntries == 0 ? 1 : llEntries;
                bIdx1 = true;
            }
        }
        // For a movi list this jumps over the chunks, so idx1 is found without visiting them.
        ullPos += n;
    }
    if (pucHdrl == nullptr || !bMovi) {
        std::free(pucHdrl);
        return false;
    }
    const bool bHeaderOk = ParseHeaderList(pstAvi, pucHdrl, ullHdrlLen);
    std::free(pucHdrl);
    if (!bHeaderOk) {
        return false;
    }
    MakeTag(pstAvi->acVideoTag, pstAvi->llVideoStream, 'd', 'b');
    for (i32 t = 0; t < pstAvi->lTrackCount; ++t) {
        // Audio track 0 is expected as stream 1, the numbering that AVI_put_audio_chunk writes.
        MakeTag(pstAvi->astTracks[t].acTag, t + 1, 'w', 'b');
    }

    // How index offsets count: 1 from the start of the file, 2 from the word "movi", 0 not
    // settled. Files of both kinds exist, so the first video entry is tried against the data.
    int lType = 0;
    if (bIdx1) {
        i64 k = 0;
        while (k < pstAvi->llIndexUsed &&
               !TagEq(pstAvi->pstIndex[k].acTag, pstAvi->acVideoTag, 3)) {
            ++k;
        }
        // An index without a single video entry refuses the file; the chunks are not scanned in
        // that case.
        if (k == pstAvi->llIndexUsed) {
            return false;
        }
        const AVI_INDEX_ENTRY_S &e = pstAvi->pstIndex[k];
        u8 h[8];
        const bool bAbsRead = ReadAt(lFd, e.ulOffset, h, 8);
        // Tag and length must both match, so that chance bytes at the offset are not taken for the
        // chunk.
        if (bAbsRead && TagEq(h, e.acTag, 4) && ChunkLength(h) == e.ulLength) {
            lType = 1;
        } else {
            // With ullMoviStart 2048, an offset of 4 leads to 4 + 2048 - 4 = 2048, the first
            // chunk.
            const u64 ullRel = static_cast<u64>(e.ulOffset) + pstAvi->ullMoviStart - 4;
            if (!ReadAt(lFd, ullRel, h, 8)) {
                if (!bAbsRead) {
                    return false;
                }
            } else if (TagEq(h, e.acTag, 4) && ChunkLength(h) == e.ulLength) {
                lType = 2;
            }
        }
    }
    // Reached without an idx1, or when neither way of counting fits. The rebuilt entries hold
    // offsets from the start of the file, hence type 1.
    if (lType == 0) {
        if (!RebuildIndex(pstAvi)) {
            return false;
        }
        lType = 1;
    }

    // Counted first, so that the video index can be allocated in its exact size.
    i64 llFrames = 0;
    for (i64 k = 0; k < pstAvi->llIndexUsed; ++k) {
        llFrames += TagEq(pstAvi->pstIndex[k].acTag, pstAvi->acVideoTag, 3) ? 1 : 0;
    }
    if (llFrames == 0) {
        return false;
    }
    pstAvi->pstVideoIndex = static_cast<AVI_VIDEO_INDEX_S *>(
        std::malloc(static_cast<size_t>(llFrames) * sizeof(AVI_VIDEO_INDEX_S)));
    if (pstAvi->pstVideoIndex == nullptr) {
        return false;
    }
    i64 v = 0;
    for (i64 k = 0; k < pstAvi->llIndexUsed; ++k) {
        const AVI_INDEX_ENTRY_S &e = pstAvi->pstIndex[k];
        if (!TagEq(e.acTag, pstAvi->acVideoTag, 3)) {
            continue;
        }
        pstAvi->pstVideoIndex[v].llFlags = e.ulFlags;
        // Points at the data, 8 bytes past the chunk header. For type 2 that is ullMoviStart - 4 +
        // 8, hence the + 4.
        pstAvi->pstVideoIndex[v].llOffset =
            static_cast<i64>(e.ulOffset) +
            (lType == 1 ? 8 : static_cast<i64>(pstAvi->ullMoviStart) + 4);
        pstAvi->pstVideoIndex[v].llLength = e.ulLength;
        ++v;
    }
    pstAvi->llVideoFrames = llFrames;
    pstAvi->llVideoPos = 0;
    // Leaves the file at the first chunk, where AVI_read_next_chunk begins.
    return ::lseek(lFd, static_cast<off_t>(pstAvi->ullMoviStart), SEEK_SET) >= 0;
}

// The per-frame functions below depend on the video index, which exists once a parse has got as
// far as building it.
bool IsReader(const AVI_FILE_S *pstAvi) {
    return pstAvi != nullptr && pstAvi->lMode == 1 && pstAvi->pstVideoIndex != nullptr;
}

}  // namespace

AVI_FILE_S *AVI_create_output_file(const char *pcPath) {
    if (pcPath == nullptr) {
        return nullptr;
    }
    AVI_FILE_S *pstAvi = static_cast<AVI_FILE_S *>(std::calloc(1, sizeof(AVI_FILE_S)));
    if (pstAvi == nullptr) {
        return nullptr;
    }
    // A recording is its owner's alone, whatever the file-creation mask of
    // the program writing it.
    pstAvi->lFd = ::open(pcPath, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The mode passed to open counts for a newly created file only, so one that was already there
    // gets its mode here.
    if (pstAvi->lFd >= 0 && ::fchmod(pstAvi->lFd, 0600) != 0) {
        ::close(pstAvi->lFd);
        pstAvi->lFd = -1;
    }
    if (pstAvi->lFd < 0) {
        std::free(pstAvi);
        return nullptr;
    }
    // Reserves the header area, so that chunks start at 2048. It holds zeros until the format is
    // set or the file is closed.
    u8 aucZero[AVI_HEADER_BYTES] = {};
    if (!WriteAll(pstAvi->lFd, aucZero, sizeof(aucZero))) {
        ::close(pstAvi->lFd);
        std::free(pstAvi);
        return nullptr;
    }
    pstAvi->ullWritePos = AVI_HEADER_BYTES;
    pstAvi->lMode = 0;
    return pstAvi;
}

void AVI_set_video_format(AVI_FILE_S *pstAvi, i32 lWidth, i32 lHeight, double dFrameRate,
                          const char *pcFourcc) {
    if (pstAvi == nullptr || pstAvi->lMode != 0) {
        return;
    }
    pstAvi->llWidth = lWidth;
    pstAvi->llHeight = lHeight;
    pstAvi->dFrameRate = dFrameRate;
    std::memset(pstAvi->acVideoFourcc, 0, sizeof(pstAvi->acVideoFourcc));
    // Uncompressed video has a code of four zero bytes, which the memset has left there.
    if (pcFourcc != nullptr && std::strncmp(pcFourcc, "RGB", 3) != 0) {
        std::strncpy(pstAvi->acVideoFourcc, pcFourcc, 4);
    }
    AVI_rewrite_header(pstAvi);
}

int AVI_add_audio_track(AVI_FILE_S *pstAvi, i32 lChannels, i64 llSampleRate, i32 lBits,
                        i32 lFormatTag, i64 llBitRate) {
    if (pstAvi == nullptr || pstAvi->lMode != 0) {
        return pstAvi == nullptr ? -1 : 0;
    }
    if (pstAvi->lTrackCount >= AVI_MAX_TRACKS) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AVI: only %d audio tracks supported.", AVI_MAX_TRACKS);
        return -1;
    }
    // The new track becomes the one that AVI_put_audio_chunk writes to. Its 100 header bytes come
    // out of the filler, so chunks already written stay where they are.
    pstAvi->lCurTrack = pstAvi->lTrackCount++;
    AVI_TRACK_S &t = pstAvi->astTracks[pstAvi->lCurTrack];
    t.llChannels = lChannels;
    t.llSampleRate = llSampleRate;
    t.llBitsPerSample = lBits;
    t.llFormatTag = lFormatTag;
    t.llBitRate = llBitRate;
    t.llBytesWritten = 0;
    AVI_rewrite_header(pstAvi);
    return 0;
}

// Replaces the rate alone; size and codec stay as they were set.
void AVI_set_frame_rate(AVI_FILE_S *pstAvi, i64 llFrameRate) {
    if (pstAvi == nullptr || pstAvi->lMode != 0) {
        return;
    }
    pstAvi->dFrameRate = static_cast<double>(llFrameRate);
    AVI_rewrite_header(pstAvi);
}

int AVI_put_video_frame(AVI_FILE_S *pstAvi, const u8 *pucData, u64 ullLen, i32 lKey) {
    // Video is stream 0. The frame count goes up after a successful write, since the final header
    // stores it.
    if (AVI_write_data(pstAvi, "00db", lKey != 0 ? AVI_KEY_FRAME : 0, pucData, ullLen) != 0) {
        return -1;
    }
    ++pstAvi->llVideoFrames;
    return 0;
}

int AVI_put_audio_chunk(AVI_FILE_S *pstAvi, const u8 *pucData, u64 ullLen) {
    if (pstAvi == nullptr || pstAvi->lMode != 0 || pstAvi->lCurTrack < 0 ||
        pstAvi->lCurTrack >= AVI_MAX_TRACKS) {
        return -1;
    }
    // "0%1dwb" with the track number counted from 1 (at most 8).
    const char acTag[5] = {'0', static_cast<char>('1' + pstAvi->lCurTrack), 'w', 'b', '\0'};
    // Audio chunks are all flagged as key frames.
    if (AVI_write_data(pstAvi, acTag, AVI_KEY_FRAME, pucData, ullLen) != 0) {
        return -1;
    }
    // Becomes the stream length in the header written at close.
    pstAvi->astTracks[pstAvi->lCurTrack].llBytesWritten += static_cast<i64>(ullLen);
    return 0;
}

// Finishes the file but leaves the descriptor open and the handle allocated; AVI_close_file does
// the rest.
int AVI_close_output_file(AVI_FILE_S *pstAvi) {
    if (pstAvi == nullptr || pstAvi->lMode != 0) {
        return -1;
    }
    int lRet = 0;
    u32 ulFlags = kFlagsIndexed;
    // Taken before idx1 is written, because the index lies outside the movi list. A file without
    // chunks gives 2048 - 2044 = 4, the word "movi" itself.
    const u32 ulMoviSize = static_cast<u32>(pstAvi->ullWritePos - kMoviListStart);
    const u64 ullIdxLen = 16 * static_cast<u64>(pstAvi->llIndexUsed);
    u8 *pucIdx = static_cast<u8 *>(std::malloc(ullIdxLen == 0 ? 1 : ullIdxLen));
    bool bIndexOk = pucIdx != nullptr;
    if (bIndexOk) {
        for (i64 k = 0; k < pstAvi->llIndexUsed; ++k) {
            u8 *e = pucIdx + 16 * k;
            std::memcpy(e, pstAvi->pstIndex[k].acTag, 4);
            Put32(e + 4, pstAvi->pstIndex[k].ulFlags);
            Put32(e + 8, pstAvi->pstIndex[k].ulOffset);
            Put32(e + 12, pstAvi->pstIndex[k].ulLength);
        }
        // Written directly and not through AVI_write_data, so the index gets no entry for itself.
        bIndexOk = WriteChunkBytes(pstAvi, "idx1", pucIdx, ullIdxLen);
    }
    std::free(pucIdx);
    // The chunks are still good without an index, so the file is finished with the flag cleared,
    // and the caller gets -1.
    if (!bIndexOk) {
        ulFlags = kFlagsNoIndex;
        lRet = -1;
    }
    u8 aucHeader[AVI_HEADER_BYTES];
    // By now ullWritePos includes idx1. The RIFF size leaves out the first 8 bytes of the file.
    if (!BuildHeader(pstAvi, aucHeader, true, ulFlags, ulMoviSize,
                     static_cast<u32>(pstAvi->ullWritePos - 8)) ||
        ::lseek(pstAvi->lFd, 0, SEEK_SET) < 0 ||
        !WriteAll(pstAvi->lFd, aucHeader, sizeof(aucHeader))) {
        lRet = -1;
    }
    // The file was opened without being emptied, so an older and longer one still has its tail
    // here. The cut also removes a partly written idx1.
    if (::ftruncate(pstAvi->lFd, static_cast<off_t>(pstAvi->ullWritePos)) != 0) {
        lRet = -1;
    }
    return lRet;
}

// The handle is freed even when -1 is returned and must not be used again.
int AVI_close_file(AVI_FILE_S *pstAvi) {
    if (pstAvi == nullptr) {
        return -1;
    }
    int lRet = 0;
    if (pstAvi->lMode == 0) {
        lRet = AVI_close_output_file(pstAvi);
    }
    // An error from close can mean lost data for a writer; for a reader it changes nothing.
    if (::close(pstAvi->lFd) != 0 && pstAvi->lMode == 0) {
        lRet = -1;
    }
    ReleaseHandle(pstAvi);
    return lRet;
}

AVI_FILE_S *AVI_open_read_file(const char *pcPath) {
    if (pcPath == nullptr) {
        return nullptr;
    }
    AVI_FILE_S *pstAvi = static_cast<AVI_FILE_S *>(std::calloc(1, sizeof(AVI_FILE_S)));
    if (pstAvi == nullptr) {
        return nullptr;
    }
    pstAvi->lMode = 1;
    pstAvi->lFd = ::open(pcPath, O_RDONLY | O_CLOEXEC);
    if (pstAvi->lFd < 0) {
        std::free(pstAvi);
        return nullptr;
    }
    struct stat stInfo {};
    // Lengths are checked against the file size, which is meaningful for a regular file and not
    // for a pipe or a device.
    bool bOk = ::fstat(pstAvi->lFd, &stInfo) == 0 && S_ISREG(stInfo.st_mode);
    if (bOk) {
        pstAvi->ullFileSize = static_cast<u64>(stInfo.st_size);
        bOk = AVI_parse_file(pstAvi);
    }
    if (!bOk) {
        ::close(pstAvi->lFd);
        // A failed parse may have left index memory in the handle.
        ReleaseHandle(pstAvi);
        return nullptr;
    }
    // Parsing left the last audio track current; AVI_read_next_chunk is to deliver the first.
    pstAvi->lCurTrack = 0;
    return pstAvi;
}

i64 AVI_frame_count(const AVI_FILE_S *pstAvi) {
    return pstAvi == nullptr ? 0 : pstAvi->llVideoFrames;
}

double AVI_get_frame_rate(const AVI_FILE_S *pstAvi) {
    return pstAvi == nullptr ? 0.0 : pstAvi->dFrameRate;
}

// Returns -1 for a handle that cannot be read from and 0 for a frame number out of range.
i64 AVI_frame_size(const AVI_FILE_S *pstAvi, i64 llFrame) {
    if (!IsReader(pstAvi)) {
        return -1;
    }
    if (llFrame < 0 || llFrame >= pstAvi->llVideoFrames) {
        return 0;
    }
    return pstAvi->pstVideoIndex[llFrame].llLength;
}

// Returns the flags as the index has them, not reduced to 0 or 1.
i64 AVI_frame_key_flag(const AVI_FILE_S *pstAvi, i64 llFrame) {
    if (!IsReader(pstAvi) || llFrame < 0 || llFrame >= pstAvi->llVideoFrames) {
        return 0;
    }
    return pstAvi->pstVideoIndex[llFrame].llFlags;
}

int AVI_seek_video_frame(AVI_FILE_S *pstAvi, i64 llFrame) {
    if (!IsReader(pstAvi)) {
        return -1;
    }
    if (llFrame < 0) {
        llFrame = 0;
    }
    // A number past the last frame is accepted without moving the file; AVI_read_video_frame then
    // returns -1.
    pstAvi->llVideoPos = llFrame;
    // Goes to the chunk header, 8 bytes before the data, because AVI_read_next_chunk starts by
    // reading a header.
    if (llFrame < pstAvi->llVideoFrames &&
        ::lseek(pstAvi->lFd, static_cast<off_t>(pstAvi->pstVideoIndex[llFrame].llOffset - 8),
                SEEK_SET) < 0) {
        return -1;
    }
    return 0;
}

i64 AVI_read_video_frame(AVI_FILE_S *pstAvi, u8 *pucBuf, i64 llCapacity, i32 *plKey) {
    if (!IsReader(pstAvi) || pucBuf == nullptr || pstAvi->llVideoPos < 0 ||
        pstAvi->llVideoPos >= pstAvi->llVideoFrames) {
        return -1;
    }
    const AVI_VIDEO_INDEX_S &stFrame = pstAvi->pstVideoIndex[pstAvi->llVideoPos];
    if (plKey != nullptr) {
        *plKey = stFrame.llFlags == AVI_KEY_FRAME ? 1 : 0;
    }
    // Checked before the read, since the length comes from the file's index. The key flag has been
    // handed out by then, even if the call fails.
    if (stFrame.llLength > llCapacity ||
        static_cast<u64>(stFrame.llOffset) + static_cast<u64>(stFrame.llLength) >
            pstAvi->ullFileSize) {
        return -1;
    }
    if (!ReadAt(pstAvi->lFd, static_cast<u64>(stFrame.llOffset), pucBuf,
                static_cast<u64>(stFrame.llLength))) {
        return -1;
    }
    // Advances after a complete read only, so a call that failed for a small buffer can be
    // repeated with a larger one.
    ++pstAvi->llVideoPos;
    return stFrame.llLength;
}

// Goes by the file position, not the index. Returns 0 for video, 1 for audio of the current track
// and -1 for an error or the end; other chunks are skipped. Both buffers must hold llCapacity
// bytes.
int AVI_read_next_chunk(AVI_FILE_S *pstAvi, u8 *pucVideo, i64 llCapacity, u8 *pucAudio,
                        i64 *pllLen) {
    if (!IsReader(pstAvi)) {
        return -1;
    }
    const int lFd = pstAvi->lFd;
    for (;;) {
        u8 h[8];
        if (ReadFull(lFd, h, 8) != 8) {
            return -1;
        }
        if (TagEq(h, "LIST", 4)) {
            // Skips the list type, so that reading goes on with the chunks inside the list.
            if (::lseek(lFd, 4, SEEK_CUR) < 0) {
                return -1;
            }
            continue;
        }
        const u32 ulRaw = ChunkLength(h);
        // Includes the pad byte: a chunk of 5 bytes is read, and reported in pllLen, as 6.
        const i64 n = static_cast<i64>(ulRaw) + (ulRaw & 1);
        const bool bVideo = TagEq(h, pstAvi->acVideoTag, 3);
        const bool bAudio = !bVideo && pstAvi->lTrackCount > 0 &&
                            TagEq(h, pstAvi->astTracks[pstAvi->lCurTrack].acTag, 4);
        // An empty audio chunk (some writers put them in for timing) holds
        // no sound to hand on.
        if (!bVideo && (!bAudio || n == 0)) {
            if (::lseek(lFd, n, SEEK_CUR) < 0) {
                return -1;
            }
            continue;
        }
        if (pllLen != nullptr) {
            *pllLen = n;
        }
        // Counted before the buffer is checked, because a frame that does not fit is passed over
        // as well.
        if (bVideo) {
            ++pstAvi->llVideoPos;
        }
        u8 *pucDest = bVideo ? pucVideo : pucAudio;
        // The chunk is skipped, so the next call starts at the following header. pllLen already
        // holds the size that was needed.
        if (pucDest == nullptr || n > llCapacity) {
            (void)::lseek(lFd, n, SEEK_CUR);
            return -1;
        }
        if (ReadFull(lFd, pucDest, static_cast<u64>(n)) != n) {
            return -1;
        }
        return bVideo ? 0 : 1;
    }
}
