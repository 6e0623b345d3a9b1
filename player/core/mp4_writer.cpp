#include "player/core/mp4_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>
#include <new>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include "player/base/byte_reader.h"

namespace {

constexpr int kIoBufferSize = 2097152;
// Two words appended to the file-type box: a zero and the start time.
constexpr i64 kFtypExtra = 8;

struct Mp4Io {
    int iFd = -1;
    i64 llPos = 0;       // the muxer's position
    i64 llSize = 0;      // the muxer's idea of the file size
    i64 llFtypEnd = -1;  // end of the muxer's file-type box, -1 until seen
    u32 ulStartTime = 0;
    bool bFailed = false;
    int iError = 0;  // errno of the first failed write or seek
    // While the trailer runs the movie box is kept here: its chunk offsets
    // count from the muxer's start and move by the two added words.
    i64 llMoovStart = -1;
    std::vector<u8> vecMoov;
    // Blocks kept for the frames about to be written and for the movie box
    // that must follow them: a disk that fills up refuses the next frame
    // while the file can still be finished, instead of failing a write in
    // the middle of the media data and leaving a file no player opens.
    i64 llReservedEnd = 0;  // file offset up to which blocks are kept
    bool bReserve = true;   // false on a file system that keeps none
    u64 ullSamples = 0;
};

struct TrackBase {
    AVRational stBase{0, 1};  // the time base frames are counted in
    i64 llLast = -1;          // the last decode time handed to the muxer
    bool bAny = false;        // whether llLast holds one
};

// Pictures of a stream with B-frames come in decode order, their times going
// back and forth. The file keeps each picture's own time as its presentation
// time and gives it a decode time that rises with every sample and is never
// after it: the iDepth+1 latest presentation times seen so far, the earliest
// of them being the decode time. The depth is how far the stream reorders,
// counted over the first pictures of the file, which are held until then.
struct Reorder {
    struct Held {
        std::vector<u8> vecData;
        u32 bKey;
        i64 llPts;
        u32 ulFrameRate;
    };
    bool bFixed = false;
    size_t ulDepth = 0;
    bool bStarted = false;
    i64 llFirstPts = 0;  // the picture the file starts with
    std::vector<Held> vecHeld;
    std::vector<i64> vecTop;  // ascending
};

// More than the mini-group of pictures of any common encoder.
constexpr size_t kReorderProbe = MP4_REORDER_PROBE;
constexpr size_t kMaxReorderDepth = 15;

// Pictures among the held ones that come before a later one in the stream
// but are shown after it, at most.
size_t ReorderDepth(const std::vector<Reorder::Held> &vecHeld) {
    size_t ulDepth = 0;
    for (size_t i = 0; i < vecHeld.size(); ++i) {
        size_t ulAhead = 0;
        for (size_t j = 0; j < i; ++j) {
            ulAhead += vecHeld[j].llPts > vecHeld[i].llPts ? 1 : 0;
        }
        ulDepth = std::max(ulDepth, ulAhead);
    }
    return std::min(ulDepth, kMaxReorderDepth);
}

// The shortest step between the held pictures' times, in display order.
i64 PictureStep(const std::vector<Reorder::Held> &vecHeld) {
    std::vector<i64> vecPts;
    for (const Reorder::Held &stHeld : vecHeld) vecPts.push_back(stHeld.llPts);
    std::sort(vecPts.begin(), vecPts.end());
    i64 llStep = 0;
    for (size_t i = 1; i < vecPts.size(); ++i) {
        const i64 llGap = vecPts[i] - vecPts[i - 1];
        if (llGap > 0 && (llStep == 0 || llGap < llStep)) llStep = llGap;
    }
    return llStep > 0 ? llStep : 1;
}

// How long a video frame stamped llStamp is shown, in the track's base. The
// muxer times every sample by the start of the next one and only the last
// by its packet's duration, and the file's edit list ends there: a last
// frame without one would lie past the end, where players skip it. The
// interval since the previous frame is what a live stream gives; the nominal
// frame interval, when the rate is known, caps it so that a gap just before
// the last frame does not stretch the file.
i64 VideoDuration(const TrackBase &stTrack, i64 llStamp, u32 ulFrameRate) {
    const AVRational &stBase = stTrack.stBase;
    const i64 llNominal =
        ulFrameRate != 0 && stBase.num != 0
            ? std::max<i64>(1, stBase.den / (static_cast<i64>(stBase.num) * ulFrameRate))
            : 0;
    const i64 llDelta = stTrack.bAny ? llStamp - stTrack.llLast : 0;
    if (llDelta <= 0) {
        return llNominal;
    }
    return llNominal != 0 ? std::min(llDelta, llNominal) : llDelta;
}

// What the movie box of ullSamples samples may take: its fixed boxes and
// decoder configurations, and for each sample at most a size, a time
// entry, a sync entry and a chunk of its own.
i64 MoovReserve(u64 ullSamples) { return 65536 + static_cast<i64>(ullSamples) * 48; }

// The step in which blocks are kept ahead, so that most frames cost no call.
constexpr i64 kReserveStep = 1048576;

}  // namespace

struct tagMp4WriterS {
    AVFormatContext *pstCtx;
    AVPacket *pstPacket;
    u32 bFirstVideoFrame;
    Mp4Io stIo;
    AVIOContext *pstIo;
    TrackBase astTrack[2];
    Reorder stReorder;
    u32 ulTrackNum;
    u8 aucParamSets[MP4_PARAM_SET_STORE];
    u32 ulParamSetLen;
    u8 aucAacConfig[2];
    // A key frame reached the muxer: without one no picture of the file
    // decodes, whatever else it holds.
    bool bKeyWritten;
};

namespace {

i64 MapOffset(const Mp4Io &stIo, i64 llLogical) {
    return (stIo.llFtypEnd >= 0 && llLogical >= stIo.llFtypEnd) ? llLogical + kFtypExtra
                                                                : llLogical;
}

bool WriteAt(Mp4Io *pstIo, i64 llFileOff, const u8 *pucData, i64 llLen) {
    if (lseek(pstIo->iFd, llFileOff, SEEK_SET) < 0) {
        if (pstIo->iError == 0) pstIo->iError = errno;
        return false;
    }
    while (llLen > 0) {
        const ssize_t lDone = write(pstIo->iFd, pucData, static_cast<size_t>(llLen));
        if (lDone < 0 && errno == EINTR) {
            continue;
        }
        if (lDone <= 0) {
            if (pstIo->iError == 0) pstIo->iError = lDone < 0 ? errno : ENOSPC;
            return false;
        }
        pucData += lDone;
        llLen -= lDone;
    }
    return true;
}

// The muxer writes its file-type box first and never rewrites it; the two
// extra words go right behind it and every later byte moves by their size.
int IoWrite(void *pvOpaque, uint8_t *pucBuf, int iLen) {
    Mp4Io *pstIo = static_cast<Mp4Io *>(pvOpaque);
    if (pstIo->bFailed || iLen < 0) {
        return -1;
    }
    i64 llPos = pstIo->llPos;
    const u8 *pucData = pucBuf;
    i64 llLeft = iLen;
    if (pstIo->llFtypEnd < 0) {
        if (llPos != 0 || llLeft < 8 || std::memcmp(pucData + 4, "ftyp", 4) != 0) {
            pstIo->bFailed = true;
            return -1;
        }
        const u32 ulBoxSize = ByteReader(pucData, static_cast<size_t>(llLeft)).Be32(0);
        if (ulBoxSize < 8 || ulBoxSize > static_cast<u32>(llLeft)) {
            pstIo->bFailed = true;
            return -1;
        }
        u8 aucBox[256];
        if (ulBoxSize + kFtypExtra > static_cast<i64>(sizeof(aucBox))) {
            pstIo->bFailed = true;
            return -1;
        }
        const u32 ulNewSize = ulBoxSize + kFtypExtra;
        std::memcpy(aucBox, pucData, ulBoxSize);
        aucBox[0] = static_cast<u8>(ulNewSize >> 24);
        aucBox[1] = static_cast<u8>(ulNewSize >> 16);
        aucBox[2] = static_cast<u8>(ulNewSize >> 8);
        aucBox[3] = static_cast<u8>(ulNewSize);
        u8 *pucTail = aucBox + ulBoxSize;
        std::memset(pucTail, 0, 4);
        pucTail[4] = static_cast<u8>(pstIo->ulStartTime >> 24);
        pucTail[5] = static_cast<u8>(pstIo->ulStartTime >> 16);
        pucTail[6] = static_cast<u8>(pstIo->ulStartTime >> 8);
        pucTail[7] = static_cast<u8>(pstIo->ulStartTime);
        if (!WriteAt(pstIo, 0, aucBox, ulNewSize)) {
            pstIo->bFailed = true;
            return -1;
        }
        pstIo->llFtypEnd = ulBoxSize;
        pucData += ulBoxSize;
        llLeft -= ulBoxSize;
        llPos += ulBoxSize;
    } else if (llPos < pstIo->llFtypEnd) {
        // Nothing rewrites the file-type box; refuse rather than tear it.
        pstIo->bFailed = true;
        return -1;
    }
    if (pstIo->llMoovStart >= 0 && llLeft > 0) {
        const i64 llHead =
            llPos < pstIo->llMoovStart ? std::min(llLeft, pstIo->llMoovStart - llPos) : 0;
        if (llHead > 0 && !WriteAt(pstIo, MapOffset(*pstIo, llPos), pucData, llHead)) {
            pstIo->bFailed = true;
            return -1;
        }
        if (llLeft > llHead) {
            const size_t ulAt = static_cast<size_t>(llPos + llHead - pstIo->llMoovStart);
            const size_t ulNeed = ulAt + static_cast<size_t>(llLeft - llHead);
            if (pstIo->vecMoov.size() < ulNeed) {
                pstIo->vecMoov.resize(ulNeed);
            }
            std::memcpy(pstIo->vecMoov.data() + ulAt, pucData + llHead,
                        static_cast<size_t>(llLeft - llHead));
        }
    } else if (llLeft > 0 && !WriteAt(pstIo, MapOffset(*pstIo, llPos), pucData, llLeft)) {
        pstIo->bFailed = true;
        return -1;
    }
    pstIo->llPos = llPos + llLeft;
    if (pstIo->llPos > pstIo->llSize) {
        pstIo->llSize = pstIo->llPos;
    }
    return iLen;
}

int64_t IoSeek(void *pvOpaque, int64_t llOffset, int iWhence) {
    Mp4Io *pstIo = static_cast<Mp4Io *>(pvOpaque);
    i64 llTarget = 0;
    switch (iWhence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return pstIo->llSize;
        case SEEK_SET: llTarget = llOffset; break;
        case SEEK_CUR: llTarget = pstIo->llPos + llOffset; break;
        case SEEK_END: llTarget = pstIo->llSize + llOffset; break;
        default: return -1;
    }
    if (llTarget < 0 || lseek(pstIo->iFd, MapOffset(*pstIo, llTarget), SEEK_SET) < 0) {
        return -1;
    }
    pstIo->llPos = llTarget;
    return llTarget;
}

// Keeps the blocks for ulLen more bytes of media data and for the movie box
// after them; false when the disk has no room for them.
bool ReserveRoom(Mp4Io *pstIo, i64 llNext, u32 ulLen) {
    if (!pstIo->bReserve) {
        return true;
    }
    const i64 llFrom = MapOffset(*pstIo, llNext);
    // A muxer's length fields and start codes may make a frame a little longer.
    const i64 llNeed = llFrom + ulLen + ulLen / 16 + 1024 + MoovReserve(pstIo->ullSamples + 1);
    if (llNeed <= pstIo->llReservedEnd) {
        return true;
    }
    for (const i64 llEnd : {llNeed + kReserveStep, llNeed}) {
        if (fallocate(pstIo->iFd, FALLOC_FL_KEEP_SIZE, llFrom, llEnd - llFrom) == 0) {
            pstIo->llReservedEnd = llEnd;
            return true;
        }
        if (errno != ENOSPC) {
            break;
        }
    }
    if (errno == ENOSPC) {
        return false;
    }
    // A file system without preallocation keeps writing as before.
    pstIo->bReserve = false;
    return true;
}

void Wr32(u8 *p, u32 v) {
    p[0] = static_cast<u8>(v >> 24);
    p[1] = static_cast<u8>(v >> 16);
    p[2] = static_cast<u8>(v >> 8);
    p[3] = static_cast<u8>(v);
}

// Moves every chunk offset (stco, co64) inside the boxes of [pucData, +len)
// by the size of the words added to the file-type box.
bool ShiftChunkOffsets(u8 *pucData, u64 ullLen) {
    ByteReader stData(pucData, ullLen);
    u64 ullPos = 0;
    while (ullPos + 8 <= ullLen) {
        u64 ullSize = stData.Be32(ullPos);
        u32 ulHead = 8;
        if (ullSize == 1) {
            if (!stData.Be64At(ullPos + 8, &ullSize)) return false;
            ulHead = 16;
        } else if (ullSize == 0) {
            ullSize = ullLen - ullPos;
        }
        if (ullSize < ulHead || ullSize > ullLen - ullPos) return false;
        u8 *pucBox = pucData + ullPos;
        const std::string strType(reinterpret_cast<const char *>(pucBox + 4), 4);
        u8 *pucBody = pucBox + ulHead;
        const u64 ullBody = ullSize - ulHead;
        if (strType == "moov" || strType == "trak" || strType == "mdia" || strType == "minf" ||
            strType == "stbl") {
            if (!ShiftChunkOffsets(pucBody, ullBody)) return false;
        } else if (strType == "stco" || strType == "co64") {
            if (ullBody < 8) return false;
            ByteReader stBody(pucBody, ullBody);
            const u64 ullCount = stBody.Be32(4);
            const u32 ulWidth = strType == "stco" ? 4 : 8;
            if (ullCount > (ullBody - 8) / ulWidth) return false;
            for (u64 i = 0; i < ullCount; ++i) {
                const u64 ullAt = 8 + i * ulWidth;
                u8 *p = pucBody + ullAt;
                if (ulWidth == 4) {
                    const u64 ullNew = static_cast<u64>(stBody.Be32(ullAt)) + kFtypExtra;
                    if (ullNew > UINT32_MAX) return false;
                    Wr32(p, static_cast<u32>(ullNew));
                } else {
                    u64 ullOld = 0;
                    stBody.Be64At(ullAt, &ullOld);
                    const u64 ullNew = ullOld + kFtypExtra;
                    Wr32(p, static_cast<u32>(ullNew >> 32));
                    Wr32(p + 4, static_cast<u32>(ullNew));
                }
            }
        }
        ullPos += ullSize;
    }
    return true;
}

void FreeWriter(tagMp4WriterS *pstWriter) {
    if (pstWriter->pstCtx != nullptr) {
        avformat_free_context(pstWriter->pstCtx);
    }
    if (pstWriter->pstIo != nullptr) {
        av_freep(&pstWriter->pstIo->buffer);
        avio_context_free(&pstWriter->pstIo);
    }
    av_packet_free(&pstWriter->pstPacket);
    delete pstWriter;
}

bool IsParamSetStart(u8 ucHeader) {
    return (ucHeader & 0x1F) == 7 || ((ucHeader >> 1) & 0x3F) == 32;
}

bool IsSei(u8 ucHeader) { return (ucHeader & 0x1F) == 6 || ((ucHeader >> 1) & 0x3F) == 39; }

bool IsSlice(u8 ucHeader) {
    const u8 ucH264 = ucHeader & 0x1F;
    const u8 ucH265 = (ucHeader >> 1) & 0x3F;
    return ucH264 == 5 || ucH264 == 1 || ucH265 == 19 || ucH265 == 1;
}

// Keeps the parameter sets of a key frame: from the first sequence (or
// video) parameter set up to the SEI or slice that ends them.
void CaptureParamSets(tagMp4WriterS *pstWriter, const u8 *pucData, u32 ulLen) {
    i64 llBegin = -1;
    i64 llEnd = -1;
    for (u32 i = 0; i + 4 < ulLen; ++i) {
        if (pucData[i] != 0 || pucData[i + 1] != 0 || pucData[i + 2] != 0 || pucData[i + 3] != 1) {
            continue;
        }
        const u8 ucHeader = pucData[i + 4];
        if (IsParamSetStart(ucHeader)) {
            if (llBegin < 0) {
                llBegin = i;
            }
        } else if (IsSei(ucHeader)) {
            if (llBegin >= 0) {
                llEnd = i;
                break;
            }
        } else if (IsSlice(ucHeader)) {
            llEnd = i;
            break;
        }
        i += 3;
    }
    if (llBegin < 0 || llEnd <= llBegin) {
        return;
    }
    while (llEnd > llBegin && pucData[llEnd - 1] == 0) {
        --llEnd;
    }
    const i64 llLen = llEnd - llBegin;
    // Parameter sets that do not fit the store are not taken: the store keeps
    // the last set that did, and the muxer still sees them in the frame.
    if (llLen <= 0 || llLen > static_cast<i64>(MP4_PARAM_SET_STORE)) {
        return;
    }
    std::memcpy(pstWriter->aucParamSets, pucData + llBegin, static_cast<size_t>(llLen));
    pstWriter->ulParamSetLen = static_cast<u32>(llLen);
}

// Gives the video stream the stored parameter sets as its decoder
// configuration while it has none, so the muxer builds avcC/hvcC from them.
void OfferParamSets(tagMp4WriterS *pstWriter) {
    AVCodecParameters *pstPar = pstWriter->pstCtx->streams[0]->codecpar;
    if (pstPar->extradata_size != 0 || pstWriter->ulParamSetLen == 0) {
        return;
    }
    u8 *pucExtra =
        static_cast<u8 *>(av_mallocz(pstWriter->ulParamSetLen + AV_INPUT_BUFFER_PADDING_SIZE));
    if (pucExtra == nullptr) {
        return;
    }
    std::memcpy(pucExtra, pstWriter->aucParamSets, pstWriter->ulParamSetLen);
    pstPar->extradata = pucExtra;
    pstPar->extradata_size = static_cast<int>(pstWriter->ulParamSetLen);
}

}  // namespace

i64 MP4Writer_OpenFile(const char *pcPath, int iFlags, u32 ulMode) {
    if (pcPath == nullptr) {
        return -1;
    }
    const int iFd = open(pcPath, iFlags, static_cast<mode_t>(ulMode));
    return iFd < 0 ? -1 : iFd;
}

tagMp4WriterS *MP4Writer_Init(const tagMp4EncParamS *pstParam, i64 llFd) {
    if (pstParam == nullptr || llFd < 0) {
        return nullptr;
    }
    if (pstParam->ulVideoType != MP4_VIDEO_H264 && pstParam->ulVideoType != MP4_VIDEO_H265) {
        return nullptr;
    }
    tagMp4WriterS *pstWriter = new (std::nothrow) tagMp4WriterS{};
    if (pstWriter == nullptr) {
        return nullptr;
    }
    const u32 ulCreate =
        pstParam->ulCreateTime != 0 ? pstParam->ulCreateTime : static_cast<u32>(std::time(nullptr));
    pstWriter->stIo.iFd = static_cast<int>(llFd);
    pstWriter->stIo.ulStartTime = ulCreate;

    u8 *pucBuf = static_cast<u8 *>(av_malloc(kIoBufferSize));
    pstWriter->pstPacket = av_packet_alloc();
    if (pucBuf == nullptr || pstWriter->pstPacket == nullptr) {
        av_free(pucBuf);
        FreeWriter(pstWriter);
        return nullptr;
    }
    pstWriter->pstIo =
        avio_alloc_context(pucBuf, kIoBufferSize, 1, &pstWriter->stIo, nullptr, IoWrite, IoSeek);
    if (pstWriter->pstIo == nullptr) {
        av_free(pucBuf);
        FreeWriter(pstWriter);
        return nullptr;
    }
    pstWriter->pstIo->seekable = AVIO_SEEKABLE_NORMAL;
    if (avformat_alloc_output_context2(&pstWriter->pstCtx, nullptr, "mp4", nullptr) < 0 ||
        pstWriter->pstCtx == nullptr) {
        FreeWriter(pstWriter);
        return nullptr;
    }
    AVFormatContext *pstCtx = pstWriter->pstCtx;
    pstCtx->pb = pstWriter->pstIo;
    pstCtx->flags |= AVFMT_FLAG_CUSTOM_IO;

    AVStream *pstVideo = avformat_new_stream(pstCtx, nullptr);
    if (pstVideo == nullptr) {
        FreeWriter(pstWriter);
        return nullptr;
    }
    AVCodecParameters *pstPar = pstVideo->codecpar;
    pstPar->codec_type = AVMEDIA_TYPE_VIDEO;
    if (pstParam->ulVideoType == MP4_VIDEO_H264) {
        pstPar->codec_id = AV_CODEC_ID_H264;
        pstPar->codec_tag = MKTAG('a', 'v', 'c', '1');
    } else {
        pstPar->codec_id = AV_CODEC_ID_HEVC;
        pstPar->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    pstPar->width = static_cast<int>(pstParam->ulWidth);
    pstPar->height = static_cast<int>(pstParam->ulHeight);
    pstPar->bit_rate = 200000;
    if (pstParam->ulFrameRate != 0) {
        pstWriter->astTrack[0].stBase = AVRational{1, static_cast<int>(pstParam->ulFrameRate)};
        pstWriter->bFirstVideoFrame = 1;
    } else {
        pstWriter->astTrack[0].stBase = AVRational{1, 25};
    }
    pstVideo->time_base = pstWriter->astTrack[0].stBase;
    pstWriter->ulTrackNum = 1;

    if (pstParam->ulAudioType == MP4_AUDIO_AAC || pstParam->ulAudioType == MP4_AUDIO_MP2) {
        AVStream *pstAudio = avformat_new_stream(pstCtx, nullptr);
        if (pstAudio == nullptr || pstParam->ulSampleRate == 0) {
            FreeWriter(pstWriter);
            return nullptr;
        }
        AVCodecParameters *pstApar = pstAudio->codecpar;
        pstApar->codec_type = AVMEDIA_TYPE_AUDIO;
        pstApar->codec_tag = MKTAG('m', 'p', '4', 'a');
        pstApar->sample_rate = static_cast<int>(pstParam->ulSampleRate);
        pstApar->bit_rate = 64000;
        av_channel_layout_default(&pstApar->ch_layout, 1);
        if (pstParam->ulAudioType == MP4_AUDIO_AAC) {
            pstApar->codec_id = AV_CODEC_ID_AAC;
            pstApar->frame_size = 1024;
            pstWriter->aucAacConfig[0] =
                static_cast<u8>(pstParam->ucObjectType * 8 + pstParam->ucSampleRateIndex / 2);
            pstWriter->aucAacConfig[1] =
                static_cast<u8>((pstParam->ucSampleRateIndex % 2) * 128 + pstParam->ucChannels * 8);
            pstApar->extradata = static_cast<u8 *>(av_mallocz(2 + AV_INPUT_BUFFER_PADDING_SIZE));
            if (pstApar->extradata == nullptr) {
                FreeWriter(pstWriter);
                return nullptr;
            }
            std::memcpy(pstApar->extradata, pstWriter->aucAacConfig, 2);
            pstApar->extradata_size = 2;
        } else {
            pstApar->codec_id = AV_CODEC_ID_MP2;
            pstApar->frame_size = 1152;
        }
        pstWriter->astTrack[1].stBase = AVRational{1, static_cast<int>(pstParam->ulSampleRate)};
        pstAudio->time_base = pstWriter->astTrack[1].stBase;
        pstWriter->ulTrackNum = 2;
    }

    char szTime[32];
    const time_t tCreate = static_cast<time_t>(ulCreate);
    struct tm stTm {};
    gmtime_r(&tCreate, &stTm);
    std::strftime(szTime, sizeof(szTime), "%Y-%m-%dT%H:%M:%S.000000Z", &stTm);
    av_dict_set(&pstCtx->metadata, "creation_time", szTime, 0);

    if (avformat_write_header(pstCtx, nullptr) < 0) {
        FreeWriter(pstWriter);
        return nullptr;
    }
    return pstWriter;
}

namespace {

// One sample into the muxer, its times in the track's base.
i32 WriteSample(tagMp4WriterS *pstWriter, u32 ulTrack, const u8 *pucData, u32 ulLen, u32 bKey,
                i64 llPts, i64 llDts, i64 llDuration) {
    if (!ReserveRoom(&pstWriter->stIo, avio_tell(pstWriter->pstIo), ulLen)) {
        // Nothing of this frame was written: the file ends with the last
        // whole frame, and finishing it writes its movie box into the
        // blocks kept for it.
        if (pstWriter->stIo.iError == 0) pstWriter->stIo.iError = ENOSPC;
        return AVERROR(ENOSPC);
    }
    ++pstWriter->stIo.ullSamples;
    if (ulTrack == 0 && bKey == 1) {
        OfferParamSets(pstWriter);
    }
    TrackBase &stTrack = pstWriter->astTrack[ulTrack];
    stTrack.llLast = llDts;
    stTrack.bAny = true;
    AVPacket *pstPkt = pstWriter->pstPacket;
    av_packet_unref(pstPkt);
    pstPkt->data = const_cast<u8 *>(pucData);
    pstPkt->size = static_cast<int>(ulLen);
    pstPkt->stream_index = static_cast<int>(ulTrack);
    pstPkt->flags = bKey == 1 ? AV_PKT_FLAG_KEY : 0;
    const AVRational stMux = pstWriter->pstCtx->streams[ulTrack]->time_base;
    pstPkt->pts = av_rescale_q(llPts, stTrack.stBase, stMux);
    pstPkt->dts = av_rescale_q(llDts, stTrack.stBase, stMux);
    pstPkt->duration = llDuration != 0 ? av_rescale_q(llDuration, stTrack.stBase, stMux) : 0;
    const int iRet = av_write_frame(pstWriter->pstCtx, pstPkt);
    pstPkt->data = nullptr;
    pstPkt->size = 0;
    if (iRet >= 0 && ulTrack == 0 && bKey == 1) {
        pstWriter->bKeyWritten = true;
    }
    return iRet;
}

// A picture once the reordering is known: its decode time is the earliest
// of the latest presentation times, and later than the one before it. A
// picture shown earlier than the depth allows (or at a time already taken)
// is shown at its decode time, so that it is still kept.
i32 WriteVideo(tagMp4WriterS *pstWriter, const u8 *pucData, u32 ulLen, u32 bKey, i64 llPts,
               u32 ulFrameRate, size_t ulDepth) {
    TrackBase &stTrack = pstWriter->astTrack[0];
    std::vector<i64> &vecTop = pstWriter->stReorder.vecTop;
    if (vecTop.size() <= ulDepth) {
        vecTop.insert(std::upper_bound(vecTop.begin(), vecTop.end(), llPts), llPts);
    } else if (llPts > vecTop[0]) {
        vecTop[0] = llPts;
        for (size_t i = 0; i + 1 < vecTop.size() && vecTop[i] > vecTop[i + 1]; ++i) {
            std::swap(vecTop[i], vecTop[i + 1]);
        }
    }
    i64 llDts = vecTop[0];
    if (stTrack.bAny && llDts <= stTrack.llLast) {
        llDts = stTrack.llLast + 1;
    }
    const i64 llDuration = VideoDuration(stTrack, llDts, ulFrameRate);
    return WriteSample(pstWriter, 0, pucData, ulLen, bKey, std::max(llPts, llDts), llDts,
                       llDuration);
}

// Learns the depth from the held pictures and writes them.
i32 WriteHeld(tagMp4WriterS *pstWriter) {
    Reorder &stReorder = pstWriter->stReorder;
    std::vector<Reorder::Held> vecHeld;
    vecHeld.swap(stReorder.vecHeld);
    stReorder.bFixed = true;
    if (vecHeld.empty()) {
        return 0;
    }
    stReorder.ulDepth = ReorderDepth(vecHeld);
    const i64 llStep = PictureStep(vecHeld);
    // The first decode times lie before the first picture, one step apart,
    // as many as the stream reorders.
    for (size_t i = stReorder.ulDepth; i > 0; --i) {
        stReorder.vecTop.push_back(vecHeld[0].llPts - static_cast<i64>(i) * llStep);
    }
    // The pictures stop at the first one refused: those after it refer to
    // it, and a smaller one that still fits would decode to nothing.
    for (const Reorder::Held &stHeld : vecHeld) {
        const i32 lOne =
            WriteVideo(pstWriter, stHeld.vecData.data(), static_cast<u32>(stHeld.vecData.size()),
                       stHeld.bKey, stHeld.llPts, stHeld.ulFrameRate, stReorder.ulDepth);
        if (lOne < 0) {
            return lOne;
        }
    }
    return 0;
}

}  // namespace

i32 MP4Writer_WriteFrame(tagMp4WriterS *pstWriter, const tagMp4FrameS *pstFrame) {
    if (pstWriter == nullptr || pstFrame == nullptr || pstWriter->pstCtx == nullptr ||
        pstWriter->pstPacket == nullptr || pstFrame->ulTrack >= pstWriter->ulTrackNum ||
        pstFrame->pucData == nullptr || pstFrame->ulLen == 0) {
        return -1;
    }
    const u32 ulTrack = pstFrame->ulTrack;
    if (ulTrack == 0 && pstFrame->bKey == 1) {
        CaptureParamSets(pstWriter, pstFrame->pucData, pstFrame->ulLen);
    }
    TrackBase &stTrack = pstWriter->astTrack[ulTrack];
    auto MsToBase = [&](i64 llMs) {
        const AVRational &stBase = stTrack.stBase;
        return stBase.num != 0 ? llMs * stBase.den / (static_cast<i64>(stBase.num) * 1000) : 0;
    };
    if (ulTrack == 1) {
        i64 llStamp = MsToBase(pstFrame->llTime);
        if (stTrack.bAny && llStamp <= stTrack.llLast) {
            llStamp = stTrack.llLast + 1;
        }
        return WriteSample(pstWriter, 1, pstFrame->pucData, pstFrame->ulLen, pstFrame->bKey,
                           llStamp, llStamp, 0);
    }
    if (pstWriter->bFirstVideoFrame == 0) {
        // No frame rate yet: pictures are counted in frames until one comes.
        i64 llStamp = pstFrame->llFrameIndex;
        if (pstFrame->ulFrameRate != 0) {
            stTrack.stBase = AVRational{1, static_cast<int>(pstFrame->ulFrameRate)};
            pstWriter->bFirstVideoFrame = 1;
            llStamp = MsToBase(pstFrame->llTime);
        }
        if (stTrack.bAny && llStamp <= stTrack.llLast) {
            llStamp = stTrack.llLast + 1;
        }
        return WriteSample(pstWriter, 0, pstFrame->pucData, pstFrame->ulLen, pstFrame->bKey,
                           llStamp, llStamp, 1);
    }
    const i64 llPts = MsToBase(pstFrame->llTime);
    Reorder &stReorder = pstWriter->stReorder;
    if (!stReorder.bStarted) {
        stReorder.bStarted = true;
        stReorder.llFirstPts = llPts;
    } else if (llPts < stReorder.llFirstPts) {
        // Shown before the key frame the file starts with, such a picture
        // refers to pictures before it that the file does not hold: no
        // player could show it.
        return 0;
    }
    if (stReorder.bFixed) {
        return WriteVideo(pstWriter, pstFrame->pucData, pstFrame->ulLen, pstFrame->bKey, llPts,
                          pstFrame->ulFrameRate, stReorder.ulDepth);
    }
    try {
        stReorder.vecHeld.push_back(
            {std::vector<u8>(pstFrame->pucData, pstFrame->pucData + pstFrame->ulLen),
             pstFrame->bKey, llPts, pstFrame->ulFrameRate});
    } catch (const std::bad_alloc &) {
        return AVERROR(ENOMEM);
    }
    return stReorder.vecHeld.size() < kReorderProbe ? 0 : WriteHeld(pstWriter);
}

i32 MP4Writer_Destroy(tagMp4WriterS *pstWriter) {
    if (pstWriter == nullptr) {
        return 0;
    }
    Mp4Io &stIo = pstWriter->stIo;
    // Pictures still held are written first; one refused for a full disk
    // leaves a file that still finishes.
    if (!pstWriter->stReorder.bFixed && WriteHeld(pstWriter) < 0 &&
        !MP4Writer_CanFinish(pstWriter)) {
        stIo.bFailed = true;
    }
    avio_flush(pstWriter->pstIo);
    stIo.llMoovStart = stIo.llSize;
    i32 lRet = av_write_trailer(pstWriter->pstCtx);
    if (lRet >= 0) {
        avio_flush(pstWriter->pstIo);
    }
    if (lRet >= 0 && !stIo.bFailed) {
        if (!ShiftChunkOffsets(stIo.vecMoov.data(), stIo.vecMoov.size()) ||
            !WriteAt(&stIo, MapOffset(stIo, stIo.llMoovStart), stIo.vecMoov.data(),
                     static_cast<i64>(stIo.vecMoov.size()))) {
            stIo.bFailed = true;
        }
    }
    if (pstWriter->stIo.bFailed || pstWriter->pstIo->error < 0) {
        lRet = lRet < 0 ? lRet : -1;
    }
    // The blocks kept past the end go back to the disk.
    if (stIo.llReservedEnd > 0 && lRet >= 0 &&
        ftruncate(stIo.iFd, MapOffset(stIo, stIo.llSize)) != 0) {
        lRet = -1;
    }
    FreeWriter(pstWriter);
    return lRet < 0 ? lRet : 0;
}

i32 MP4Writer_WriteHeld(tagMp4WriterS *pstWriter) {
    if (pstWriter == nullptr || pstWriter->stReorder.bFixed) {
        return 0;
    }
    return WriteHeld(pstWriter);
}

bool MP4Writer_HasPicture(const tagMp4WriterS *pstWriter) {
    return pstWriter != nullptr && pstWriter->bKeyWritten;
}

void MP4Writer_Release(tagMp4WriterS *pstWriter) {
    if (pstWriter != nullptr) {
        FreeWriter(pstWriter);
    }
}

i32 MP4Writer_GetError(const tagMp4WriterS *pstWriter) {
    return pstWriter == nullptr ? 0 : pstWriter->stIo.iError;
}

bool MP4Writer_CanFinish(const tagMp4WriterS *pstWriter) {
    return pstWriter != nullptr && !pstWriter->stIo.bFailed && pstWriter->pstIo->error >= 0;
}

i32 MP4Writer_CloseFile(i64 llFd) {
    if (llFd < 0) {
        return -1;
    }
    return close(static_cast<int>(llFd)) == 0 ? 0 : -1;
}

u32 MP4Writer_GetParamSets(const tagMp4WriterS *pstWriter, const u8 **ppucData) {
    if (pstWriter == nullptr) {
        return 0;
    }
    if (ppucData != nullptr) {
        *ppucData = pstWriter->aucParamSets;
    }
    return pstWriter->ulParamSetLen;
}

const u8 *MP4Writer_GetAacConfig(const tagMp4WriterS *pstWriter) {
    return pstWriter == nullptr ? nullptr : pstWriter->aucAacConfig;
}

i64 MP4Writer_GetLastStamp(const tagMp4WriterS *pstWriter, u32 ulTrack) {
    if (pstWriter == nullptr || ulTrack >= pstWriter->ulTrackNum) {
        return -1;
    }
    return pstWriter->astTrack[ulTrack].llLast;
}
