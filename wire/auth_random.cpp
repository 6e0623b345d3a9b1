// Random bytes for client nonces. Each thread reads the kernel's CSPRNG
// ahead in blocks and hands the bytes out in order, so that a request costs
// no system call of its own: a Digest client makes one client nonce per
// request. The bytes are the kernel's own, never stretched or reused; a
// child process after fork() starts with an empty block, so it never hands
// out the bytes its parent will.
#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

constexpr size_t kBlockBytes = 4096;

std::atomic<unsigned> g_forkGeneration{0};

void afterFork() { g_forkGeneration.fetch_add(1, std::memory_order_relaxed); }

struct RandomBlock {
  unsigned char bytes[kBlockBytes];
  size_t used = kBlockBytes;  // nothing left
  unsigned generation = 0;

  ~RandomBlock() {
    // What was not handed out is never handed out: gone with the thread.
    volatile unsigned char *p = bytes;
    for (size_t i = 0; i < kBlockBytes; ++i) p[i] = 0;
  }

  bool refill() {
    size_t got = 0;
    while (got < kBlockBytes) {
      const ssize_t n = getrandom(bytes + got, kBlockBytes - got, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        used = kBlockBytes;
        return false;
      }
      got += static_cast<size_t>(n);
    }
    used = 0;
    return true;
  }
};

thread_local RandomBlock t_block;

}  // namespace

[[gnu::hot]] bool authRandomBytes(void *out, size_t n) {
  static const bool registered = [] { return pthread_atfork(nullptr, nullptr, afterFork) == 0; }();
  (void)registered;
  RandomBlock &block = t_block;
  const unsigned generation = g_forkGeneration.load(std::memory_order_relaxed);
  if (block.generation != generation) {
    block.generation = generation;
    block.used = kBlockBytes;
  }
  auto *dst = static_cast<unsigned char *>(out);
  while (n > 0) {
    if (block.used == kBlockBytes && !block.refill()) return false;
    const size_t take = n < kBlockBytes - block.used ? n : kBlockBytes - block.used;
    std::memcpy(dst, block.bytes + block.used, take);
    // A byte handed out is not kept: a later read of the block shows nothing
    // of a nonce already sent.
    std::memset(block.bytes + block.used, 0, take);
    block.used += take;
    dst += take;
    n -= take;
  }
  return true;
}

}  // namespace ns_RirIRE
