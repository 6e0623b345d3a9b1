// Helpers shared by the flat media functions on top of the flat interface
// frame (talvex_frame.h): one session operation with its failure line, the
// stop of a session, and the media registry's insert and remove.
#pragma once

#include <cstddef>
#include <string>

#include "sdk/api/talvex_frame.h"
#include "sdk/core/single_object.h"
#include "sdk/media/net_media.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

// The failure line of most session operations: code, play handle.
inline constexpr const char *kTalvexSessionFailText = "Fail, retcode : %d, play handle : %p";

// Runs `op` (called as `int op(CNetMedia *)`) on the session of a play handle
// the caller has checked for null. An unknown handle logs "Not find the play
// handle : %p" and stores 2003; a non-zero code from `op` is logged with
// `failText` (code, handle) and stored.
template <typename Op>
BOOL TalvexOnSession(const char *function, void *lpPlayHandle, const char *failText, Op &&op) {
  int rc = 0;
  {
    CTalvexPlayGuard media(lpPlayHandle, function);
    if (!media) return FALSE;
    rc = op(media.get());
  }
  if (rc != 0) return TalvexFail(function, rc, failText, rc, lpPlayHandle);
  return TRUE;
}

// A session reference for code that is not a flat function of its own
// (tests and tools); failures log under "CMediaRefHolder".
class CMediaRefHolder : public CTalvexPlayGuard {
 public:
  explicit CMediaRefHolder(void *lpPlayHandle)
      : CTalvexPlayGuard(lpPlayHandle, "CMediaRefHolder") {}
};

// Hands the creator's reference of a new session to the media registry.
// False (the session released, -1 stored) when there is no SDK.
bool InsertMediaHandle(CNetMedia *media);
// Removes a registered session and returns it, still holding the registry's
// reference that the caller must drop; null when it is not registered.
CNetMedia *TakeMediaHandle(void *lpPlayHandle);
// Drops a reference returned by TakeMediaHandle.
void DropMediaHandle(CNetMedia *media);
// The stop of a session: a null handle logs "Invalid param, lpPlayHandle :
// %p" (102), an unknown one "Not find the play handle : %p" (2003); otherwise
// the session leaves the registry and is returned as TakeMediaHandle does.
CNetMedia *TalvexTakeSession(const char *function, void *lpPlayHandle);
// Drops a new session whose opening failed (after its failure was logged and
// stored); gives null for the start function to return.
std::nullptr_t TalvexDropNewSession(CNetMedia *media);

// The cloud pull-stream calls in use (talvex_media_cloud.h).
struct CTalvexMediaCloudCalls;
CTalvexMediaCloudCalls TalvexMediaCloudCalls();

}  // namespace ns_RirIRE
