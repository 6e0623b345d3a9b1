// Time to upload a media material to a publishing server in chunks through
// CIPMZEZE::uploadMediaMaterialChunk: each chunk a local file posted as the
// form part "file" with the cached Digest nonce (one request per chunk once
// the task's creation has met the challenge), the chunk's status read from
// the reply.
//
//   ipm_upload_bench --port N --dir DIR [--host 127.0.0.1] [--user admin]
//                    [--password admin123] [--chunks 100] [--chunk-bytes 1048576]
//
// Writes the chunk files DIR/chunk_<i> (printable bytes, made before the
// clock runs), creates the upload task, uploads every chunk and reads the
// task's status. Prints "sdk_chunk_upload chunks=<n> bytes=<b> failures=<x>
// seconds=<s> mib_per_s=<r> task_path=<path of the task's uploads>"; exit
// code 1 when any chunk failed or the task is not complete.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_zeze_common.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/engine/zeze_op.h"

using namespace ns_RirIRE;

int main(int argc, char **argv) {
  ZezeBenchPeer peer;
  std::string dir;
  long chunks = 100, chunkBytes = 1048576;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (peer.take(a, v)) continue;
    if (a == "--dir")
      dir = v;
    else if (a == "--chunks")
      chunks = std::atol(v);
    else if (a == "--chunk-bytes")
      chunkBytes = std::atol(v);
  }
  if (peer.port <= 0 || dir.empty() || chunks <= 0 || chunks > TALVEX_IPM_MAX_CHUNKS ||
      chunkBytes <= 0) {
    std::fprintf(
        stderr, "usage: ipm_upload_bench --port N --dir DIR [--chunks 1..256] [--chunk-bytes B]\n");
    return 2;
  }
  std::vector<std::string> files;
  std::string bytes(static_cast<size_t>(chunkBytes), ' ');
  for (long i = 0; i < chunks; ++i) {
    for (long j = 0; j < chunkBytes; ++j)
      bytes[static_cast<size_t>(j)] = static_cast<char>('!' + (j * 31 + i * 7) % 90);
    files.push_back(dir + "/chunk_" + std::to_string(i));
    FILE *f = std::fopen(files.back().c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", files.back().c_str());
      return 2;
    }
    std::fclose(f);
  }

  CZezeDigestCache cache;
  CIPMZEZE family;
  family.init(&cache);
  family.setLoginInfo(peer.loginInfo());

  tagTALVEXIPMMediaMaterialInfo material{};
  std::snprintf(material.szName, sizeof material.szName, "bench.bin");
  material.llSize = static_cast<int64_t>(chunks) * chunkBytes;
  static tagTALVEXIPMUploadTaskInfo task{};
  if (family.createMediaMaterialUploadTaskInfoList(&material, &task) != 0 ||
      task.udwChunkUploadStatusNum != static_cast<uint32_t>(chunks)) {
    std::fprintf(stderr, "no upload task of %ld chunks\n", chunks);
    return 1;
  }

  long failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < chunks; ++i) {
    uint32_t status = 0;
    if (family.uploadMediaMaterialChunk(task.astChunkUploadStatusList[i].udwChunkID,
                                        task.szUploadTaskID, files[static_cast<size_t>(i)].c_str(),
                                        &status) != 0 ||
        status != 1)
      ++failures;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (family.getMediaMaterialUploadStatus(&task) != 0 || task.udwStatus != 1) ++failures;
  const double mib = static_cast<double>(chunks) * chunkBytes / 1048576.0;
  std::printf(
      "sdk_chunk_upload chunks=%ld bytes=%ld failures=%ld seconds=%.3f mib_per_s=%.1f "
      "task_path=/ZEZE/V1.0/IPM/MediaMaterial/Upload/%s\n",
      chunks, chunks * chunkBytes, failures, seconds, mib / seconds,
      zezeQueryText(task.szUploadTaskID).c_str());
  return failures == 0 ? 0 : 1;
}
