// Replays every seed of the MP4 fuzzer (tools/fuzz/player/corpus/mp4/)
// through the fuzzer's own entry, under this build's sanitizers, and checks
// that the seeds still open and play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fuzz/player/mp4_fuzz_target.h"

namespace {

namespace fs = std::filesystem;

TEST(Mp4FuzzCorpus, EverySeedParsesCleanly) {
    const fs::path folder = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus/mp4";
    ASSERT_TRUE(fs::is_directory(folder));
    int seeds = 0;
    int opened = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // The fuzzer's entry gets the raw bytes first, so a seed that trips a sanitizer there
        // stops before the playback checks below.
        player_fuzz::FuzzMp4(bytes.data(), bytes.size());
        ++seeds;
        // fmemopen reads straight from bytes, which must therefore outlive file; both last to the
        // end of this turn of the loop.
        FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
        ASSERT_NE(file, nullptr);
        mp4_parser *parser = MP4_CreateMp4Parser(file, 0);
        // A seed may be refused, but one that opens must also give its first frame.
        if (parser != nullptr) {
            ++opened;
            std::vector<u8> buffer(FILE_FRAME_BUF_SIZE);
            TQPLAYER_FRAME_S frame = {};
            frame.pucData = buffer.data();
            EXPECT_EQ(MP4_GetOneFrameData(file, parser, READ_NEXT, &frame), 0u) << entry.path();
            MP4_DestroyMp4Parser(parser);
        }
        fclose(file);
    }
    // Without these two checks an empty folder, or a corpus the parser refuses whole, would pass.
    EXPECT_GT(seeds, 0);
    EXPECT_GT(opened, 0);
}

}  // namespace
