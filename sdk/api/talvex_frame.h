// The frame every flat TALVEX_ function follows: argument checks, a counted
// reference on the handle's object for the length of the call, one device
// operation, and the outcome as TRUE/FALSE (or a handle) plus a code in the
// SDK's last error. The search functions share the find-handle helpers at the
// end: one call runs the search into a list object, find-next hands out one
// record at a time, find-close frees the list.
//
// Every helper that logs takes the calling flat function's name (pass
// __FUNCTION__), so a failure is logged once, under the name the caller knows.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <new>
#include <vector>

#include "sdk/records/talvex_records.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/media/net_media.h"
#include "sdk/device/zev_adoice.h"

#ifndef TALVEX_BOOL_DEFINED
#define TALVEX_BOOL_DEFINED
typedef int BOOL;
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

namespace ns_RirIRE {

struct sdk_threadpool_t;
// The SDK's worker pool (20 threads, 1000 queue places); null outside
// TALVEX_Init .. TALVEX_Cleanup.
sdk_threadpool_t *GetSdkThreadPool();

// One service TALVEX_Cleanup releases: its name, its release (null for the
// transparent-channel receiver, which the singleton stops) and the line
// logged when the release fails.
struct CTalvexCleanupRow {
  const char *name;
  bool (*release)();
  const char *failText;
};
// The releases of TALVEX_Cleanup, in the order it runs them.
std::vector<CTalvexCleanupRow> TalvexCleanupRows();

// ---- result codes written by the frame itself --------------------------------
constexpr int32_t kTalvexErrInvalidParam = 102;
constexpr int32_t kTalvexErrNoDevice = 101200;
constexpr int32_t kTalvexErrNoPlayHandle = 2003;
constexpr int32_t kTalvexErrInternal = 101;
constexpr int32_t kTalvexErrSdkStart = 207;
constexpr int32_t kTalvexErrNotServed = 203;

// The two families of find functions differ only in their codes for a find
// handle the device does not know and for the end of the list.
struct CTalvexFindCodes {
  int32_t dwUnknownHandle;
  int32_t dwListEnd;
};
// Record files and channel basic information.
inline constexpr CTalvexFindCodes kTalvexFindCodesRecord{10803, 11};
// Device list, channel list and alarm logs.
inline constexpr CTalvexFindCodes kTalvexFindCodesList{205, 205};

// ---- last error ---------------------------------------------------------------
// Writes the SDK's last error (kept even before the singleton exists, so a
// caller that forgot the initialisation still reads a reason).
void SetTalvexLastError(int32_t error);

// Logs one line at `level` under `function`'s name (module 355).
void TalvexLog(int level, const char *function, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Logs the line at level 4, stores `error` as the last error; returns FALSE
// so that a caller can `return TalvexFail(...)`.
BOOL TalvexFail(const char *function, int32_t error, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// ---- argument checks ----------------------------------------------------------
// True when `value` is set. Otherwise logs "Invalid param, <name> : %p",
// stores 102 and gives false.
bool TalvexCheckPtr(const char *function, const void *value, const char *name);
// True when `text` is set and not empty. Otherwise logs
// "Invalid param, <name> : %s" (the text, or "(null)"), stores 102.
bool TalvexCheckText(const char *function, const char *text, const char *name);
// Logs the given "Invalid param, ..." line and stores 102; returns FALSE.
BOOL TalvexInvalidParam(const char *function, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// ---- handle guards --------------------------------------------------------------
// A device reference for the length of a call. An unregistered (or null)
// login handle logs "Not find the device userID : %p" and stores 101200; the
// caller checks the guard and returns FALSE. The arguments are expected to be
// checked already, so a null handle here is only logged as unknown.
class CTalvexDeviceGuard {
 public:
  CTalvexDeviceGuard(void *lpUserID, const char *function);
  ~CTalvexDeviceGuard() { release(); }
  CTalvexDeviceGuard(const CTalvexDeviceGuard &) = delete;
  CTalvexDeviceGuard &operator=(const CTalvexDeviceGuard &) = delete;

  explicit operator bool() const { return m_pDevice != nullptr; }
  CZevAdoice *get() const { return m_pDevice; }
  CZevAdoice *operator->() const { return m_pDevice; }
  // Gives the reference back before the result is reported.
  void release();

 private:
  CZevAdoice *m_pDevice = nullptr;
};

// A play-session reference for the length of a call: a null handle logs
// "Invalid param, playhandle : %p" and stores 102, an unregistered one logs
// "Not find the play handle : %p" and stores 2003.
class CTalvexPlayGuard {
 public:
  CTalvexPlayGuard(void *lpPlayHandle, const char *function);
  ~CTalvexPlayGuard() { release(); }
  CTalvexPlayGuard(const CTalvexPlayGuard &) = delete;
  CTalvexPlayGuard &operator=(const CTalvexPlayGuard &) = delete;

  explicit operator bool() const { return m_pMedia != nullptr; }
  CNetMedia *get() const { return m_pMedia; }
  CNetMedia *operator->() const { return m_pMedia; }
  void release();

 private:
  CNetMedia *m_pMedia = nullptr;
};

// The outcome of one device operation: 0 gives TRUE; anything else logs
// "Fail, retcode : %d, userID : %p" and stores the code. Call it after the
// reference was released.
BOOL TalvexDeviceResult(const char *function, int32_t ret, void *lpUserID);

// ---- find handles ---------------------------------------------------------------
namespace talvex_frame_detail {
// Registers a filled list with its device and the singleton, replacing any
// stale entry that a logged-out device left under the same address.
void RegisterFindHandle(CZevAdoice *device, CBaseQuery *query);
// Runs `use` with the list object of `lpFindHandle` while the device keeps
// it from being closed or cleared, serialised against every other find-next.
// `use` gets null when the device does not hold that handle.
void UseFindList(CZevAdoice *device, void *lpFindHandle, void (*use)(CBaseQuery *, void *),
                 void *context);
}  // namespace talvex_frame_detail

// The find-list step. The arguments are checked by the caller. `fill` is
// called as `int32_t fill(CZevAdoice *device, QryList *list)` without any
// registry lock and fills the list from the device's reply.
// `listName` names the class in the line logged when it cannot be made
// ("<listName> null point, userID : %p", 101); `successFormat` is the success
// line with one %p for the find handle, e.g.
// "Find device list succeed, find handle : %p". Returns the find handle or
// null with the last error set.
template <class QryList, class Fill>
void *TalvexFindList(const char *function, void *lpUserID, const char *listName,
                     const char *successFormat, Fill &&fill) {
  CTalvexDeviceGuard device(lpUserID, function);
  if (!device) return nullptr;
  QryList *list = new (std::nothrow) QryList();
  if (list == nullptr) {
    device.release();
    TalvexFail(function, kTalvexErrInternal, "%s null point, userID : %p", listName, lpUserID);
    return nullptr;
  }
  int32_t ret = fill(device.get(), list);
  if (ret != 0) {
    delete list;
    device.release();
    TalvexFail(function, ret, "Fail, retcode : %d, userID : %p", ret, lpUserID);
    return nullptr;
  }
  talvex_frame_detail::RegisterFindHandle(device.get(), list);
  device.release();
  TalvexLog(4, function, successFormat, static_cast<void *>(list));
  return list;
}

// The find-next step: null handle → "Invalid param, lpFindHandle : %p",
// null record → "Invalid param, <recordName> : %p" (102); a handle whose
// device is gone → "Invalid FindHandle : %p" (101200); a handle the device
// does not hold, or one of another list class → "Find handle not exist : %p"
// (codes.dwUnknownHandle); an empty list → "Find end, list size : %d, find
// handle : %p" (codes.dwListEnd). Otherwise `take` is called as
// `bool take(QryList &list)`: it copies the front record into the caller's
// record, removes it and gives true (false: the list had nothing to give).
// The device reference and the list are held until `take` returns.
template <class QryList, class Take>
BOOL TalvexFindNext(const char *function, void *lpFindHandle, const void *record,
                    const char *recordName, CTalvexFindCodes codes, Take &&take) {
  if (!TalvexCheckPtr(function, lpFindHandle, "lpFindHandle")) return FALSE;
  if (!TalvexCheckPtr(function, record, recordName)) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceByFindHandle(lpFindHandle) : nullptr;
  if (device == nullptr) {
    return TalvexFail(function, kTalvexErrNoDevice, "Invalid FindHandle : %p", lpFindHandle);
  }
  struct Context {
    Take *take;
    int state;  // 0 unknown handle, 1 end of list, 2 record copied
  } context{&take, 0};
  talvex_frame_detail::UseFindList(
      device, lpFindHandle,
      [](CBaseQuery *query, void *raw) {
        auto *ctx = static_cast<Context *>(raw);
        auto *list = dynamic_cast<QryList *>(query);
        if (list == nullptr) return;
        ctx->state = (*ctx->take)(*list) ? 2 : 1;
      },
      &context);
  sdk->releaseDeviceRef(device);
  if (context.state == 0) {
    return TalvexFail(function, codes.dwUnknownHandle, "Find handle not exist : %p", lpFindHandle);
  }
  if (context.state == 1) {
    return TalvexFail(function, codes.dwListEnd, "Find end, list size : %d, find handle : %p", 0,
                      lpFindHandle);
  }
  return TRUE;
}

// Takes the front of `list` into `*out`; false when the list is empty. The
// usual `take` of TalvexFindNext for a list of plain records.
template <class Record, class List>
bool TalvexTakeFront(List &list, Record *out) {
  if (list.empty()) return false;
  *out = list.front();
  list.pop_front();
  return true;
}

// The find-close step: null → 102 ("Invalid param, lpFindHandle : %p"); a
// handle whose device is gone → "Invalid FindHandle : %p" (101200, and the
// stale entry is dropped); otherwise the device frees the list, the
// singleton forgets the handle, "Succeed, find handle : %p", TRUE.
BOOL TalvexFindClose(const char *function, void *lpFindHandle);
// The same with its own success line (one %p: the handle).
BOOL TalvexFindClose(const char *function, void *lpFindHandle, const char *successFormat);

}  // namespace ns_RirIRE
