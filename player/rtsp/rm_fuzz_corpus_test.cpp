// Replays every seed of the RTSP client's fuzzers (tools/fuzz/rtsp/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/rtsp/rtsp_fuzz_targets.h"

TEST(RtspFuzzCorpus, EverySeedParsesCleanly) {
    testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/rtsp/corpus",
                              rtsp_fuzz::targets(), 4);
}
