// The AVI chunk layer: the bytes it writes, the files it reads (absolute and
// movi-relative indexes, no index at all) and the files it refuses.
#include "player/formats/avi_chunk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "player/formats/avi_test_support.h"

namespace {

using namespace avi_test;
using Bytes = std::vector<u8>;

// The byte after the start code is the H.264 unit header: 0x65 & 0x1F is 5, an IDR picture, while
// the 0x41 of kP gives 1, an ordinary slice. The rebuilt-index cases depend on this difference to
// tell the key frame from the others.
const Bytes kIdr = {0, 0, 0, 1, 0x65, 0x88, 0x84};      // odd length
const Bytes kP = {0, 0, 0, 1, 0x41, 0x9A, 0x02, 0x03};  // even length
const Bytes kAudio = {1, 2, 3, 4, 5, 6};

// Chunk sizes of the sample, padding included: 16 for each video chunk (8 + 7 + 1, or 8 + 8) and
// 14 for each audio chunk (8 + 6). The first starts at 2048, so the index starts at 2048 + 3 * 30
// = 2138. Byte positions in the tests below rest on these sizes.
class AviChunkTest : public ::testing::Test {
protected:
    // Video frames I P P with one audio chunk after each, one mono track.
    std::string WriteSample(const std::string &name, double rate = 25) {
        const std::string path = dir_.File(name);
        AVI_FILE_S *w = AVI_create_output_file(path.c_str());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used
        // in a function that returns a string.
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(AVI_add_audio_track(w, 1, 44100, 16, 0x50, 64), 0);
        AVI_set_video_format(w, 320, 240, rate, "avc1");
        for (int i = 0; i < 3; ++i) {
            const Bytes &v = i == 0 ? kIdr : kP;
            EXPECT_EQ(AVI_put_video_frame(w, v.data(), v.size(), i == 0), 0);
            EXPECT_EQ(AVI_put_audio_chunk(w, kAudio.data(), kAudio.size()), 0);
        }
        // The index and final header are written by this call, so the path must not be read before
        // it.
        EXPECT_EQ(AVI_close_file(w), 0);
        return path;
    }
    ScratchDir dir_;
};

TEST_F(AviChunkTest, EmptyRecordingLayout) {
    const std::string path = dir_.File("empty.avi");
    AVI_FILE_S *w = AVI_create_output_file(path.c_str());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(AVI_close_file(w), 0);
    const Bytes b = ReadBytes(path);
    // 2048 bytes of header area plus an idx1 header of 8 bytes with no entries; the RIFF size
    // leaves out its own 8 bytes, giving 2048 again.
    ASSERT_EQ(b.size(), 2056u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(Le32(b, 4), 2048u);
    // The header list's size counts from byte 20, so with no audio track the list ends at 20 + 192
    // = 212, where the next list begins.
    EXPECT_EQ(Le32(b, 16), 192u);
    EXPECT_EQ(Le32(b, 44), 0x110u);
    EXPECT_EQ(Le32(b, 56), 1u);
    EXPECT_EQ(Tag(b, 212), "LIST");
    EXPECT_EQ(Tag(b, 296), "JUNK");
    // The filler brings the movi list to its fixed place: 296 + 8 + 1732 = 2036. Its size is then
    // at 2040 and its type at 2044, and that type alone makes up the 4 bytes counted.
    EXPECT_EQ(Le32(b, 300), 1732u);
    EXPECT_EQ(Le32(b, 2040), 4u);
    EXPECT_EQ(Tag(b, 2044), "movi");
    EXPECT_EQ(Tag(b, 2048), "idx1");
    EXPECT_EQ(Le32(b, 2052), 0u);
    EXPECT_EQ(AVI_open_read_file(path.c_str()), nullptr);  // no video frame
}

TEST_F(AviChunkTest, HeaderFieldsProvisionalAndFinal) {
    const std::string path = dir_.File("rec.avi");
    AVI_FILE_S *w = AVI_create_output_file(path.c_str());
    ASSERT_EQ(AVI_add_audio_track(w, 1, 44100, 16, 0x50, 64), 0);
    AVI_set_video_format(w, 320, 240, 25, "avc1");
    ASSERT_EQ(AVI_put_audio_chunk(w, kAudio.data(), kAudio.size()), 0);
    AVI_set_frame_rate(w, 25);  // rewrites the provisional header
    Bytes b = ReadBytes(path);
    // Until close, both sizes are those of a file at the limit: 0xFEFFF7FF - 2044 = 0xFEFFF003.
    // The movi size below has the same value.
    EXPECT_EQ(Le32(b, 4), 0xFEFFF003u);
    EXPECT_EQ(Le32(b, 48), 0u);
    // The one audio stream list takes 100 bytes, 212 to 312. The software list is not there yet,
    // so the filler follows directly and again ends at 312 + 8 + 1716 = 2036.
    EXPECT_EQ(Tag(b, 312), "JUNK");
    EXPECT_EQ(Le32(b, 316), 1716u);
    EXPECT_EQ(Le32(b, 212 + 52), 6u);  // audio length so far
    EXPECT_EQ(Le32(b, 2040), 0xFEFFF003u);
    ASSERT_EQ(AVI_put_video_frame(w, kIdr.data(), kIdr.size(), 1), 0);
    ASSERT_EQ(AVI_close_file(w), 0);

    b = ReadBytes(path);
    struct Field {
        size_t at;
        u32 value;
    };
    const u32 end = static_cast<u32>(b.size());
    // Derived values: 292 is 192 plus the 100-byte audio list, 40000 is 1000000 / 25 microseconds,
    // and 8000 is 64 kbit/s in bytes per second. The movi size is 34: 4 for its type, 14 for the
    // audio chunk and 16 for the padded video chunk.
    for (const Field &f :
         {Field{4, end - 8}, Field{16, 292}, Field{32, 40000}, Field{44, 0x110}, Field{48, 1},
          Field{56, 2}, Field{64, 320}, Field{68, 240}, Field{128, 1000000}, Field{132, 25000000},
          Field{140, 1}, Field{148, 0xFFFFFFFF}, Field{176, 320}, Field{192, 320 * 240 * 3},
          // the audio stream list
          Field{212 + 4, 92}, Field{212 + 40, 1}, Field{212 + 44, 8000}, Field{212 + 52, 6},
          Field{212 + 64, 1}, Field{212 + 88, 44100}, Field{212 + 92, 8000}, Field{396 + 4, 1632},
          Field{2040, 2048 + 14 + 16 - 2044}}) {
        EXPECT_EQ(Le32(b, f.at), f.value) << f.at;
    }
    // The codec is stored twice, in the stream header and in the bitmap format, and both copies
    // must agree.
    EXPECT_EQ(Tag(b, 112), "avc1");
    EXPECT_EQ(Tag(b, 188), "avc1");
    EXPECT_EQ(Le16(b, 212 + 84), 0x50u);
    EXPECT_EQ(Le16(b, 212 + 86), 1u);
    EXPECT_EQ(Le16(b, 212 + 96), 1u);
    EXPECT_EQ(Le16(b, 212 + 98), 16u);
    EXPECT_EQ(Tag(b, 312), "LIST");
    EXPECT_EQ(Tag(b, 324), "ISFT");
    EXPECT_EQ(Tag(b, 396), "JUNK");
    // Chunks in write order, odd length padded, then the absolute index.
    EXPECT_EQ(Tag(b, 2048), "01wb");
    EXPECT_EQ(Tag(b, 2062), "00db");
    EXPECT_EQ(Le32(b, 2066), 7u);
    EXPECT_EQ(b[2077], 0);  // pad byte
    // Two chunks end at 2048 + 14 + 16 = 2078; the index then holds two entries of 16 bytes each,
    // laid out as tag, flags, offset, length.
    EXPECT_EQ(Tag(b, 2078), "idx1");
    EXPECT_EQ(Le32(b, 2082), 32u);
    EXPECT_EQ(Le32(b, 2086 + 4), 0x10u);
    // The offset points at the chunk's 8-byte header, not at its data, and counts from the start
    // of the file.
    EXPECT_EQ(Le32(b, 2086 + 8), 2048u);
    EXPECT_EQ(Le32(b, 2086 + 16 + 4), 0x10u);
    EXPECT_EQ(Le32(b, 2086 + 16 + 8), 2062u);
    // The length leaves out the pad byte, so a reader gets the true frame size from here.
    EXPECT_EQ(Le32(b, 2086 + 16 + 12), 7u);
}

TEST_F(AviChunkTest, FourccAndFrameRateForms) {
    struct Case {
        const char *fourcc;
        double rate;
        const char *stored;
        u32 usPerFrame, ratePerScale;
    };
    // RGB and RGBA are stored as four zero bytes, the bitmap value for uncompressed data. A rate
    // of 0 must give a frame time of 0 instead of a division, and 1000000 / 29.97 = 33366.7 is
    // rounded to 33367, not cut off.
    for (const Case &c :
         {Case{"RGB", 0, "\0\0\0\0", 0, 0}, Case{"RGBA", 25, "\0\0\0\0", 40000, 25000000},
          Case{"mjpg", 29.97, "mjpg", 33367, 29970000}}) {
        const std::string path = dir_.File("f.avi");
        // The three cases share one name, so the previous file goes first; remove doesn't fail
        // when there is none, as in the first round.
        std::filesystem::remove(path);
        AVI_FILE_S *w = AVI_create_output_file(path.c_str());
        AVI_set_video_format(w, 8, 8, c.rate, c.fourcc);
        ASSERT_EQ(AVI_put_video_frame(w, kIdr.data(), kIdr.size(), 1), 0);
        ASSERT_EQ(AVI_close_file(w), 0);
        const Bytes b = ReadBytes(path);
        // The explicit length of 4 is needed: built from the pointer alone, the string would stop
        // at the first zero byte.
        EXPECT_EQ(Tag(b, 112), std::string(c.stored, 4)) << c.fourcc;
        EXPECT_EQ(Tag(b, 188), std::string(c.stored, 4)) << c.fourcc;
        EXPECT_EQ(Le32(b, 32), c.usPerFrame);
        EXPECT_EQ(Le32(b, 132), c.ratePerScale);
        AVI_FILE_S *r = AVI_open_read_file(path.c_str());
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(AVI_get_frame_rate(r), c.rate, 1e-6);
        AVI_close_file(r);
    }
}

TEST_F(AviChunkTest, ReadsByIndexAndInFileOrder) {
    AVI_FILE_S *r = AVI_open_read_file(WriteSample("s.avi").c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AVI_frame_count(r), 3);
    EXPECT_EQ(AVI_frame_size(r, 0), 7);
    EXPECT_EQ(AVI_frame_size(r, 3), 0);
    // This returns the raw index flag, whereas reading the frame reports the key state as 1.
    EXPECT_EQ(AVI_frame_key_flag(r, 0), 0x10);
    EXPECT_EQ(AVI_frame_key_flag(r, 1), 0);
    Bytes buf(64);
    i32 key = -1;
    // A newly opened handle stands at frame 0, and the indexed read returns 7 bytes, without
    // padding.
    EXPECT_EQ(AVI_read_video_frame(r, buf.data(), 64, &key), 7);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(AVI_read_video_frame(r, buf.data(), 4, &key), -1);  // too small
    // File order from the start: video (padded to 8), audio, video ...
    ASSERT_EQ(AVI_seek_video_frame(r, -5), 0);
    // A negative frame number is clamped to 0.
    EXPECT_EQ(r->llVideoPos, 0);
    i64 len = 0;
    Bytes audio(64);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 0);
    // Reading in file order gives the padded size, 8 for the 7-byte frame, unlike the indexed read
    // above.
    EXPECT_EQ(len, 8);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 1);
    EXPECT_EQ(Bytes(audio.begin(), audio.begin() + 6), kAudio);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 0);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 1);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 0);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), 1);
    // Chunk reads move the video position too, one step per video chunk and none for audio.
    EXPECT_EQ(r->llVideoPos, 3);
    EXPECT_EQ(AVI_read_next_chunk(r, buf.data(), 64, audio.data(), &len), -1);  // idx1, then end
    // Past the count only the position is stored.
    EXPECT_EQ(AVI_seek_video_frame(r, 9), 0);
    EXPECT_EQ(AVI_read_video_frame(r, buf.data(), 64, &key), -1);
    // Writing calls on a reading handle.
    EXPECT_EQ(AVI_put_video_frame(r, kIdr.data(), kIdr.size(), 1), -1);
    AVI_close_file(r);
}

TEST_F(AviChunkTest, IndexFormsAndRebuiltIndex) {
    const Bytes orig = ReadBytes(WriteSample("s.avi"));
    // The sample has six entries of 16 bytes after the 8-byte idx1 header, so the index is found
    // by counting back from the end.
    const size_t idx = orig.size() - 6 * 16 - 8;
    ASSERT_EQ(Tag(orig, idx), "idx1");
    struct Case {
        const char *name;
        bool relative, cut, plainCodec;
        i64 keyFlag1st;
    };
    for (const Case &c :
         {Case{"abs", false, false, false, 0x10}, Case{"rel", true, false, false, 0x10},
          Case{"cut", false, true, false, 0x10}, Case{"cutx", false, true, true, 0}}) {
        Bytes b = orig;
        if (c.relative) {
            for (size_t e = idx + 8; e < b.size(); e += 16) {
                // Offsets now count from the movi type at 2044, so the first chunk goes from 2048
                // to 4. The reader must find the same frames either way.
                PutLe32(b, e + 8, Le32(b, e + 8) - 2044);
            }
        }
        if (c.cut) {
            b.resize(idx + 3);  // a cut inside the index
        }
        if (c.plainCodec) {
            // Just the stream header's codec changes. With the index gone too, nothing marks the
            // first frame as a key frame, so its flag is expected to be 0.
            std::copy_n("XVID", 4, b.begin() + 112);
        }
        const std::string path = dir_.File(std::string(c.name) + ".avi");
        WriteBytes(path, b);
        AVI_FILE_S *r = AVI_open_read_file(path.c_str());
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(AVI_frame_count(r), 3) << c.name;
        EXPECT_EQ(AVI_frame_key_flag(r, 0), c.keyFlag1st) << c.name;
        EXPECT_EQ(AVI_frame_key_flag(r, 1), 0) << c.name;
        Bytes buf(64);
        i32 key = 0;
        ASSERT_EQ(AVI_seek_video_frame(r, 1), 0);
        ASSERT_EQ(AVI_read_video_frame(r, buf.data(), 64, &key), 8) << c.name;
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 8), kP);
        AVI_close_file(r);
    }
    // A cut inside a frame leaves that frame out of the rebuilt index.
    Bytes b = orig;
    // Keeps the first video and audio chunks and 5 bytes of the next chunk's 8-byte header, so one
    // complete frame remains.
    b.resize(2048 + 16 + 14 + 5);
    WriteBytes(dir_.File("torn.avi"), b);
    AVI_FILE_S *r = AVI_open_read_file(dir_.File("torn.avi").c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AVI_frame_count(r), 1);
    AVI_close_file(r);
}

TEST_F(AviChunkTest, RefusedFiles) {
    const Bytes orig = ReadBytes(WriteSample("s.avi"));
    const size_t idx = orig.size() - 6 * 16 - 8;
    // Nine audio stream lists: copy the first into the header area eight more times.
    Bytes nine = orig;
    // Nine lists of 100 bytes end at 1112. The header size and a new filler must follow suit, or
    // the file would be refused for a broken layout instead of for its ninth track.
    const size_t junk = 212 + 100 * 9;
    for (int j = 1; j < 9; ++j) {
        std::copy_n(orig.begin() + 212, 100, nine.begin() + 212 + 100 * j);
    }
    PutLe32(nine, 16, 192 + 900);
    std::copy_n("JUNK", 4, nine.begin() + junk);
    PutLe32(nine, junk + 4, static_cast<u32>(2036 - junk - 8));
    Bytes noVideoEntry = orig;
    for (size_t e = idx + 8; e < orig.size(); e += 16) {
        // Turns 00db into 00xb and 01wb into 01xb. The index is still there but names no video
        // chunk, and the file is refused even though its movi list holds frames.
        noVideoEntry[e + 2] = 'x';
    }
    Bytes hugeHeader = orig;
    PutLe32(hugeHeader, 16, 0x7FFFFFF0);
    Bytes notAvi = orig;
    std::copy_n("WAVE", 4, notAvi.begin() + 8);
    Bytes noMovi = orig;
    std::copy_n("mova", 4, noMovi.begin() + 2044);
    Bytes noFormat = orig;
    // Byte 164 is the tag of the video stream's format chunk, so the reader finds no picture
    // format.
    std::copy_n("strx", 4, noFormat.begin() + 164);
    for (const auto &[name, bytes] : {std::pair{"nine", nine}, std::pair{"novideo", noVideoEntry},
                                      std::pair{"huge", hugeHeader}, std::pair{"riff", notAvi},
                                      std::pair{"nomovi", noMovi}, std::pair{"nofmt", noFormat},
                                      std::pair{"short", Bytes(orig.begin(), orig.begin() + 10)}}) {
        const std::string path = dir_.File(std::string(name) + ".avi");
        WriteBytes(path, bytes);
        EXPECT_EQ(AVI_open_read_file(path.c_str()), nullptr) << name;
    }
    // An index entry claiming more bytes than the file has is not read.
    Bytes longEntry = orig;
    // Entries alternate between video and audio, so entry 2 is video frame 1; its length is at
    // byte 12 of the entry. Opening still succeeds, and the refusal comes at the read.
    PutLe32(longEntry, idx + 8 + 16 * 2 + 12, 0x7FFFFFF0);
    WriteBytes(dir_.File("long.avi"), longEntry);
    AVI_FILE_S *r = AVI_open_read_file(dir_.File("long.avi").c_str());
    ASSERT_NE(r, nullptr);
    Bytes buf(64);
    ASSERT_EQ(AVI_seek_video_frame(r, 1), 0);
    // The stated capacity is above the claimed length so that the capacity check can't be what
    // refuses the read. The buffer really holds 64 bytes, so the refusal must come before data is
    // copied.
    EXPECT_EQ(AVI_read_video_frame(r, buf.data(), 0x7FFFFFFF, nullptr), -1);
    AVI_close_file(r);
}

TEST_F(AviChunkTest, TrackLimitSizeLimitAndSecondTrack) {
    const std::string path = dir_.File("w.avi");
    AVI_FILE_S *w = AVI_create_output_file(path.c_str());
    ASSERT_NE(w, nullptr);
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(AVI_add_audio_track(w, 1, 8000, 8, 1, 64), 0);
    }
    EXPECT_EQ(AVI_add_audio_track(w, 1, 8000, 8, 1, 64), -1);  // ninth refused, process goes on
    EXPECT_EQ(w->lTrackCount, 8);
    AVI_set_video_format(w, 8, 8, 25, "avc1");
    ASSERT_EQ(AVI_put_video_frame(w, kIdr.data(), kIdr.size(), 1), 0);
    // The current track picks the tag of the next audio chunk: index 1 writes 02wb, index 0 writes
    // 01wb.
    w->lCurTrack = 1;
    ASSERT_EQ(AVI_put_audio_chunk(w, kAudio.data(), kAudio.size()), 0);  // 02wb
    w->lCurTrack = 0;
    ASSERT_EQ(AVI_put_audio_chunk(w, kAudio.data(), kAudio.size()), 0);  // 01wb

    // Room is kept for the chunk's own index entry and the idx1 header.
    const u64 pos = w->ullWritePos;
    const i64 used = w->llIndexUsed;
    // Moving the position by hand reaches the limit without writing gigabytes.
    w->ullWritePos = AVI_MAX_FILE_SIZE - 100;
    // With three entries used, 100 less two 8-byte headers and 4 * 16 of index leaves 20 bytes, so
    // the 21 tried below are one too many.
    const u64 fits = 100 - 8 - 8 - 16 * static_cast<u64>(used + 1);
    Bytes big(fits + 1, 0x55);
    EXPECT_EQ(AVI_put_video_frame(w, big.data(), fits + 1, 0), -1);
    // A refused frame must leave no entry behind, or the index would name a chunk that isn't in
    // the file.
    EXPECT_EQ(w->llIndexUsed, used);
    w->ullWritePos = pos;  // back to the real end: nothing was written
    ASSERT_EQ(AVI_put_video_frame(w, kP.data(), kP.size(), 0), 0);
    ASSERT_EQ(AVI_close_file(w), 0);

    AVI_FILE_S *r = AVI_open_read_file(path.c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lTrackCount, 8);
    EXPECT_EQ(std::string(r->astTracks[7].acTag, 4), "08wb");
    Bytes v(64), a(64);
    i64 len = 0;
    // video, (02wb skipped) 01wb, video, end.
    EXPECT_EQ(AVI_read_next_chunk(r, v.data(), 64, a.data(), &len), 0);
    EXPECT_EQ(AVI_read_next_chunk(r, v.data(), 64, a.data(), &len), 1);
    EXPECT_EQ(AVI_read_next_chunk(r, v.data(), 64, a.data(), &len), 0);
    EXPECT_EQ(AVI_read_next_chunk(r, v.data(), 64, a.data(), &len), -1);
    AVI_close_file(r);
}

}  // namespace
