// Helpers of the flat address, search, query and PTZ functions on top of the
// call frame: copies into caller buffers, the find-list registration whose
// failure lines differ by function, and a find-next walk whose log texts
// differ by family. The walk keeps the owning device's reference and its
// find-handle lock until the record has been copied out.
#pragma once

#include <stdint.h>

#include <climits>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "sdk/api/talvex_frame.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/api/talvex_sdk_api2.h"

namespace ns_RirIRE {

constexpr int32_t kFlatFindEnd = 11;
constexpr int32_t kFlatFindEndList = 205;
constexpr int32_t kFlatFindHandleUnknown = 10803;
// Caller buffers: addresses and names, user names and passwords.
constexpr size_t kFlatUrlSize = 260;
constexpr size_t kFlatCredentialSize = 64;

// Copies `src` into a caller buffer of `size` bytes, cut at size - 1 and
// terminated. A null buffer is skipped.
inline void CopyToCaller(char *dst, size_t size, const std::string &src) {
  if (dst == nullptr || size == 0) return;
  const size_t n = src.size() < size - 1 ? src.size() : size - 1;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

// RunFindList's `rc` when the find object could not be made (the caller
// reports 101 with its "... null point" line).
constexpr int32_t kFindListNoObject = INT32_MIN + 1;

// Creates the find object of a search, runs `op` on it and on success
// registers it with the device and the singleton (the object is its own
// handle). Null with `rc` set on failure; the object is then gone.
template <class List, class Op>
List *RunFindList(CZevAdoice *device, Op &&op, int32_t &rc) {
  std::unique_ptr<List> list(new (std::nothrow) List());
  if (!list) {
    rc = kFindListNoObject;
    return nullptr;
  }
  rc = op(list.get());
  if (rc != 0) return nullptr;
  talvex_frame_detail::RegisterFindHandle(device, list.get());
  return list.release();
}

// What a find-next family logs and stores when its handle has no object on
// the device, and when its list is exhausted.
struct CFindFamily {
  int32_t notExistCode;
  const char *notExistText;  // "%p": the handle
  int32_t endCode;
  const char *endText;  // "%d": the list size (then the handle, when printed)
};

extern const CFindFamily kRecordFamily;   // record files: 10803 / 11
extern const CFindFamily kChlInfoFamily;  // channel basic information: 10803 / 11
extern const CFindFamily kListFamily;     // device list and alarm logs: 205 / 205
extern const CFindFamily kDevChnFamily;   // channel lists: 205 / 205

// Marks an exhausted list for FindNextRecord.
constexpr int32_t kFindListEmpty = INT32_MIN;

// The find-next frame after the argument checks: looks the handle's device
// up, runs `use(List &list)` while the device keeps the list and gives the
// reference back. `use` returns 0 when it copied a record out,
// kFindListEmpty when the list was empty, or another code it has logged
// itself. A handle whose object is of another kind counts as unknown to the
// device.
template <class List, class Use>
BOOL FindNextRecord(const char *func, void *lpFindHandle, const CFindFamily &family, Use &&use) {
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceByFindHandle(lpFindHandle) : nullptr;
  if (device == nullptr) {
    return TalvexFail(func, kTalvexErrNoDevice, "Invalid FindHandle : %p", lpFindHandle);
  }
  struct Context {
    Use *use;
    bool found;
    int32_t rc;
  } context{&use, false, 0};
  talvex_frame_detail::UseFindList(
      device, lpFindHandle,
      [](CBaseQuery *query, void *raw) {
        auto *ctx = static_cast<Context *>(raw);
        auto *list = dynamic_cast<List *>(query);
        if (list == nullptr) return;
        ctx->found = true;
        ctx->rc = (*ctx->use)(*list);
      },
      &context);
  sdk->releaseDeviceRef(device);
  if (!context.found) {
    TalvexLog(4, func, family.notExistText, lpFindHandle);
    SetTalvexLastError(family.notExistCode);
    return FALSE;
  }
  if (context.rc == kFindListEmpty) {
    TalvexLog(4, func, family.endText, 0, lpFindHandle);
    SetTalvexLastError(family.endCode);
    return FALSE;
  }
  if (context.rc != 0) {
    SetTalvexLastError(context.rc);
    return FALSE;
  }
  return TRUE;
}

}  // namespace ns_RirIRE
