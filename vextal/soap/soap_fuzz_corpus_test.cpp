// Replays the seeds of the camera client's SOAP reply fuzzer
// (tools/fuzz/vextal/corpus/soap/) through the entry the fuzzer uses, under
// this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/vextal/vextal_soap_fuzz_targets.h"

TEST(SoapFuzzCorpus, EverySeedRunsCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/vextal/corpus",
                            vextal_soap_fuzz::targets());
}
