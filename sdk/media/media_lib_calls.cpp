/*
 * Keeps the process-wide table through which media code reaches the player and RTSP client, and
 * swaps entries in it for tests.
 */
#include "sdk/media/media_lib_calls.h"

#include <atomic>

#include "sdk/base/call_deadline.h"

namespace ns_RirIRE {

namespace {

const CMediaLibCalls kRealCalls = {
#define TALVEX_MEDIA_LIB_REAL(name) &::name,
    TALVEX_MEDIA_LIB_CALLS(TALVEX_MEDIA_LIB_REAL)
#undef TALVEX_MEDIA_LIB_REAL
};

CMediaLibCalls g_calls = kRealCalls;

}  // namespace

const CMediaLibCalls &MediaLib() { return g_calls; }

void PassStartDeadline(u64 session) {
  const int64_t left = CCallDeadline::remainingMs();
  if (left < 0) return;
  // Exactly 0 ms left is passed as 1, so a spent deadline still sets a nonzero wait.
  g_calls.VORN_RM_SetStartWait(session, left > 0 ? static_cast<u32>(left) : 1u);
}

const CMediaLibCalls &MediaLibReal() { return kRealCalls; }

CMediaLibCalls SetMediaLibCalls(const CMediaLibCalls *calls) {
  const CMediaLibCalls before = g_calls;
  // Starting from the real table keeps fakes of an earlier call from surviving under null members.
  g_calls = kRealCalls;
  if (calls != nullptr) {
#define TALVEX_MEDIA_LIB_COPY(name) \
  if (calls->name != nullptr) g_calls.name = calls->name;
    TALVEX_MEDIA_LIB_CALLS(TALVEX_MEDIA_LIB_COPY)
#undef TALVEX_MEDIA_LIB_COPY
  }
  return before;
}

}  // namespace ns_RirIRE
