// Test helper: the small disk (testsupport/small_disk.h) filled until a
// key frame no longer fits but a later picture does, for the tests of what
// a recording keeps when the disk refuses its key frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/core/codec_test_support.h"
#include "testsupport/small_disk.h"

namespace codec_test {

// Writes 1280x720 H.264 (into the file `es`) and its access units of `fps` pictures a second for
// `seconds` into `aus` (a key frame each second, at a quality that makes
// the key frame much larger than the others), then fills the small disk
// so that what the MP4 writer keeps for a picture fits and what it keeps
// for the key frame does not: the frame and a sixteenth over it, 1 KB,
// and 64 KB for the movie box behind it. Call it under
// ASSERT_NO_FATAL_FAILURE inside the small disk's run.
inline void FillDiskBelowAKeyFrame(const std::string &es, int fps, int seconds,
                                   std::vector<std::vector<uint8_t>> *aus) {
    const std::string rate = std::to_string(fps);
    ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc=size=1280x720:rate=" + rate +
                           ":duration=" + std::to_string(seconds) + " -c:v libx264 -g " + rate +
                           " -bf 0 -qp 2 -x264-params aud=1 -pix_fmt yuv420p -f h264",
                       es));
    *aus = SplitAccessUnits(ReadAll(es), false);
    ASSERT_EQ(aus->size(), static_cast<size_t>(fps * seconds));
    auto need = [](size_t len) { return static_cast<long long>(len + len / 16 + 1024 + 65536); };
    const long long keyNeed = need((*aus)[0].size()), pictureNeed = need((*aus)[1].size());
    ASSERT_GT(keyNeed - pictureNeed, 12000) << "the key frame is not much larger";
    const long long left =
        testsupport::leaveFree(testsupport::smallDisk(), (keyNeed + pictureNeed) / 2);
    ASSERT_GT(left, pictureNeed + 4096);
    ASSERT_LT(left, keyNeed - 4096);
}

}  // namespace codec_test
