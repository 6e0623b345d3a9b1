// Time to add persons with a face picture each to a people library through
// CPeopleLibZEZE::addPersonInfo, in batches: the body built (pictures in
// Base64, the whole batch checked against its budget), one request with the
// cached Digest nonce, and a result read per person.
//
//   people_add_bench --port N [--host 127.0.0.1] [--user admin]
//                    [--password admin123] [--persons 1000] [--face 30720]
//                    [--batch 100] [--lib 1]
//
// Prints "sdk_people_add persons=<n> batches=<b> face_bytes=<f> failures=<x>
// seconds=<s> persons_per_s=<r>"; exit code 1 when any batch failed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_zeze_common.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_people_lib_records.h"

using namespace ns_RirIRE;

int main(int argc, char **argv) {
  ZezeBenchPeer peer;
  long persons = 1000, face = 30720, batch = 100, lib = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (peer.take(a, v)) continue;
    if (a == "--persons")
      persons = std::atol(v);
    else if (a == "--face")
      face = std::atol(v);
    else if (a == "--batch")
      batch = std::atol(v);
    else if (a == "--lib")
      lib = std::atol(v);
  }
  if (peer.port <= 0 || persons <= 0 || face <= 0 || batch <= 0) {
    std::fprintf(stderr, "usage: people_add_bench --port N [--persons N] [--face B] [--batch N]\n");
    return 2;
  }
  CZezeDigestCache cache;
  CPeopleLibZEZE family;
  family.init(&cache);
  family.setLoginInfo(peer.loginInfo());

  // One picture per person, each different, all made before the clock runs.
  std::vector<std::vector<unsigned char>> faces(static_cast<size_t>(persons));
  std::vector<tagTALVEXPersonInfo> records(static_cast<size_t>(persons));
  for (long i = 0; i < persons; ++i) {
    std::vector<unsigned char> &bytes = faces[static_cast<size_t>(i)];
    bytes.resize(static_cast<size_t>(face));
    for (long j = 0; j < face; ++j)
      bytes[static_cast<size_t>(j)] = static_cast<unsigned char>((j * 131 + i * 7) >> 3);
    tagTALVEXPersonInfo &p = records[static_cast<size_t>(i)];
    p = tagTALVEXPersonInfo{};
    p.ReqSeq = static_cast<uint32_t>(i);
    std::snprintf(p.PersonName, sizeof p.PersonName, "person %ld", i);
    p.ImageNum = 1;
    p.ImageList[0].FaceID = 1;
    p.ImageList[0].Image.Size = static_cast<uint32_t>(face);
    p.ImageList[0].Image.Data = bytes.data();
    std::snprintf(p.ImageList[0].Image.Name, sizeof p.ImageList[0].Image.Name, "face.jpg");
  }
  std::vector<tagTALVEXPersonResultInfo> results(static_cast<size_t>(batch));
  long failures = 0, batches = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long first = 0; first < persons; first += batch, ++batches) {
    const long n = std::min(batch, persons - first);
    tagTALVEXPersonInfoList list{static_cast<uint32_t>(n), &records[static_cast<size_t>(first)]};
    tagTALVEXPersonResultList out{static_cast<uint32_t>(n), results.data()};
    const int rc = family.addPersonInfo(static_cast<uint32_t>(lib), &list, &out);
    if (rc != 0 || out.udwNum != static_cast<uint32_t>(n)) ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "sdk_people_add persons=%ld batches=%ld face_bytes=%ld failures=%ld seconds=%.3f "
      "persons_per_s=%.1f\n",
      persons, batches, face, failures, seconds, static_cast<double>(persons) / seconds);
  return failures == 0 ? 0 : 1;
}
