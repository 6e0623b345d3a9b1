// Audio outputs of a video-wall device logged in over ONVIF. The caller
// counts audio channels by their position in the device's ONVIF list; the
// ZEZE requests name an output by its ONVIF token read as a number. The
// table from position to token is built by the listing and only grows.
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_wall_output_records.h"

namespace ns_RirIRE {

namespace {

// Null record pointers get this code before any request is sent or the table is read. kFail below
// covers the other refusals made here: an empty table, a count that doesn't fit it, or an ID it
// doesn't hold. Other nonzero codes come from the managers and are passed on as they are.
constexpr int32_t kInvalidParam = 102;
constexpr int32_t kFail = -1;

// Caps a count from the device or the caller at the array capacity, so the loops that use the
// result stay inside astWindowAudioOutputList.
uint32_t entriesOf(uint32_t num) {
  return num > TALVEX_XW_AUDIO_OUTPUT_MAX ? TALVEX_XW_AUDIO_OUTPUT_MAX : num;
}

// Reads the leading decimal digits and stops at the first other character: "3" gives 3, "01" gives
// 1, and a token that doesn't start with a number gives 0. Different tokens can therefore give the
// same number, so the way back compares text instead.
uint32_t tokenNumber(const std::string &token) {
  return static_cast<uint32_t>(strtoul(token.c_str(), nullptr, 10));
}

}  // namespace

size_t CNetOnvif::audioMapSize() {
  CReadLockGuard guard(m_audioMapLock);
  return m_oAudioMap.size();
}

// Searches by value: the ID is printed as decimal text and must equal a stored token exactly. ID 3
// finds "3" but not "03". When nothing matches, index keeps the caller's value.
bool CNetOnvif::audioIndexOfZezeId(uint32_t id, uint32_t &index) {
  // The largest uint32_t, 4294967295, takes ten digits and a terminator, so sixteen bytes hold any
  // ID.
  char text[16] = {};
  snprintf(text, sizeof(text), "%u", id);
  CReadLockGuard guard(m_audioMapLock);
  for (const auto &entry : m_oAudioMap) {
    if (entry.second == text) {
      index = static_cast<uint32_t>(entry.first);
      return true;
    }
  }
  return false;
}

bool CNetOnvif::zezeIdOfAudioIndex(uint32_t index, uint32_t &id) {
  CReadLockGuard guard(m_audioMapLock);
  auto it = m_oAudioMap.find(static_cast<int32_t>(index));
  // Keys are signed, so an index above INT32_MAX would turn into another key in the cast;
  // 4294967295 becomes -1. The range test rejects such an index whatever the lookup returned.
  if (index > INT32_MAX || it == m_oAudioMap.end()) return false;
  id = tokenNumber(it->second);
  return true;
}

// Merges the device's tokens into the table, then fills the record from the table rather than from
// the reply. The other audio methods can't translate until this has succeeded once with at least
// one token. If the device call fails, its code is returned and neither table nor record changes.
int32_t CNetOnvif::getXWAudioChlInfoList(tagTALVEXXWAudioChlInfoList *pstList) {
  if (pstList == nullptr) return kInvalidParam;
  std::list<std::string> tokens;
  const int rc = m_onvifManager.getAudioList(tokens);
  if (rc != 0) {
    SDK_LOG(4, "Get XW Audio Channel List fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  int32_t index = 0;
  for (const std::string &token : tokens) {
    if (index >= TALVEX_XW_AUDIO_CHANNELS_MAX) break;
    // The guard lives for one pass of the loop, so the write lock is released before the read lock
    // below is taken.
    CWriteLockGuard guard(m_audioMapLock);
    // emplace leaves an existing key alone, so a position keeps the first token it was given.
    // After a listing of "1", "2", a later listing of just "7" still leaves position 0 as "1" and
    // the table at two entries.
    m_oAudioMap.emplace(index++, token);
  }
  // The count is the entries written, never more than the record holds.
  CReadLockGuard guard(m_audioMapLock);
  uint32_t n = 0;
  for (const auto &entry : m_oAudioMap) {
    if (n >= TALVEX_XW_AUDIO_CHANNELS_MAX) break;
    // Sets just the ID, which is the position itself; entries from n onward keep what the caller
    // had in them.
    pstList->astAudioChlInfo[n++].udwID = static_cast<uint32_t>(entry.first);
  }
  pstList->udwNum = n;
  return 0;
}

// Sends the request first, because the ID to translate is in the reply. If translation then fails,
// the call returns kFail with the ZEZE number still in udwID, so the ID means an index only when
// the result is 0.
int32_t CNetOnvif::getAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo) {
  if (pstAudioOutputInfo == nullptr) return kInvalidParam;
  const int32_t rc = m_oZezeManager.getAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo);
  if (rc != 0) {
    SDK_LOG(4, "getAudioOutputInfo fail, retcode : %d, userID : %p", rc, static_cast<void *>(this));
    return rc;
  }
  const size_t size = audioMapSize();
  if (size == 0) {
    SDK_LOG(4, "getAudioOutputInfo faild, Audio Map is empty ,m_oAudioMap.size() = %d", 0);
    return kFail;
  }
  uint32_t index = 0;
  if (!audioIndexOfZezeId(pstAudioOutputInfo->udwID, index)) {
    SDK_LOG(4, "getAudioOutputInfo faild, token: %d can not found",
            static_cast<int>(pstAudioOutputInfo->udwID));
    return kFail;
  }
  pstAudioOutputInfo->udwID = index;
  return 0;
}

// The outgoing counterpart of the lookup above: replaces the caller's index with the ZEZE number
// in place. With token "3" at position 2, udwID goes from 2 to 3 and stays 3 after the call, so a
// record used again needs its index set again.
int32_t CNetOnvif::toZezeAudioId(tagTALVEXXWAudioOutputInfo *info, const char *operation) {
  if (info == nullptr) return kInvalidParam;
  if (audioMapSize() == 0) {
    SDK_LOG(4, "%s faild, Audio Map is empty ,m_oAudioMap.size() = %d", operation, 0);
    return kFail;
  }
  uint32_t id = 0;
  if (!zezeIdOfAudioIndex(info->udwID, id)) {
    SDK_LOG(4, "%s faild, token: %d AudioOutput ID can not found", operation,
            static_cast<int>(info->udwID));
    return kFail;
  }
  info->udwID = id;
  return 0;
}

int32_t CNetOnvif::setAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                      tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                      uint32_t *pudwLastChange) {
  // Any nonzero result ends the call here, before a request goes out; zero falls through to the
  // request with the ID already translated.
  if (int32_t rc = toZezeAudioId(pstAudioOutputInfo, "setAudioOutputInfo")) return rc;
  return m_oZezeManager.setAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo, pudwLastChange);
}

int32_t CNetOnvif::deleteAudioOutputInfo(tagTALVEXXWDisplayerID *pstDisplayerID,
                                         tagTALVEXXWAudioOutputInfo *pstAudioOutputInfo,
                                         uint32_t *pudwLastChange) {
  if (int32_t rc = toZezeAudioId(pstAudioOutputInfo, "deleteAudioOutputInfo")) return rc;
  return m_oZezeManager.deleteAudioOutputInfo(pstDisplayerID, pstAudioOutputInfo, pudwLastChange);
}

// Translates a whole reply in place. The loop stops at the first ID without an index, so after
// such a failure earlier entries hold indexes and later ones still hold ZEZE numbers.
int32_t CNetOnvif::getAudioOutputList(uint32_t udwTVWallID,
                                      tagTALVEXXWWindowAudioOutputList *pstAudioOutputList) {
  if (pstAudioOutputList == nullptr) return kInvalidParam;
  const int32_t rc = m_oZezeManager.getAudioOutputList(udwTVWallID, pstAudioOutputList);
  if (rc != 0) {
    SDK_LOG(4, "getAudioOutputList fail, retcode : %d, userID : %p", rc, static_cast<void *>(this));
    return rc;
  }
  // Only the entries the record holds were written; the count says so.
  const uint32_t n = entriesOf(pstAudioOutputList->udwNum);
  pstAudioOutputList->udwNum = n;
  const size_t size = audioMapSize();
  if (size == 0) {
    SDK_LOG(4, "getAudioOutputList faild, Audio Map is empty ,m_oAudioMap.size() = %d", 0);
    return kFail;
  }
  // Compares counts before any entry is rewritten: three outputs against a table of two stop here
  // with their IDs untouched.
  if (size < n) {
    SDK_LOG(4, "getAudioOutputList faild, pudwNum = %d,m_oAudioMap.size() = %d",
            static_cast<int>(n), static_cast<int>(size));
    return kFail;
  }
  for (uint32_t i = 0; i < n; ++i) {
    tagTALVEXXWAudioOutputInfo &info =
        pstAudioOutputList->astWindowAudioOutputList[i].stAudioOutputInfo;
    uint32_t index = 0;
    if (!audioIndexOfZezeId(info.udwID, index)) {
      SDK_LOG(4, "getAudioOutputList faild, token: %d can not found", static_cast<int>(info.udwID));
      return kFail;
    }
    info.udwID = index;
  }
  return 0;
}

// Serves the set and delete records, two types that share the names udwNum and
// astWindowAudioOutputList. Each index is replaced by its ZEZE number before the caller sends the
// list.
template <typename List>
int32_t CNetOnvif::toZezeAudioIds(List *list, const char *operation) {
  if (list == nullptr) return kInvalidParam;
  // An empty list is refused for set and delete, whereas getAudioOutputList accepts a reply with
  // no entries as long as the table has some.
  if (list->udwNum == 0) {
    SDK_LOG(4, "%s faild, Audio Output Num :%d", operation, 0);
    return kFail;
  }
  const size_t size = audioMapSize();
  if (size == 0) {
    SDK_LOG(4, "%s faild, Audio Map is empty ,m_oAudioMap.size() = %d", operation, 0);
    return kFail;
  }
  // Never past the entries the record holds.
  const uint32_t n = entriesOf(list->udwNum);
  if (n > size) {
    SDK_LOG(4, "%s faild,pstWindowAudioOutputList->udwNum = %d, m_oAudioMap.size() = %d", operation,
            static_cast<int>(list->udwNum), static_cast<int>(size));
    return kFail;
  }
  for (uint32_t i = 0; i < n; ++i) {
    tagTALVEXXWAudioOutputInfo &info = list->astWindowAudioOutputList[i].stAudioOutputInfo;
    uint32_t id = 0;
    // An unknown index part way through stops the request, but the entries before it already hold
    // ZEZE numbers. Fill in the indexes again before a retry.
    if (!zezeIdOfAudioIndex(info.udwID, id)) {
      SDK_LOG(4, "%s faild, token: %d AudioOutput ID can not found", operation,
              static_cast<int>(info.udwID));
      return kFail;
    }
    info.udwID = id;
  }
  return 0;
}

int32_t CNetOnvif::setAudioOutputList(uint32_t udwTVWallID,
                                      tagTALVEXXWWindowAudioOutputList *pstAudioOutputList,
                                      uint32_t *pudwLastChange) {
  if (int32_t rc = toZezeAudioIds(pstAudioOutputList, "setAudioOutputList")) return rc;
  return m_oZezeManager.setAudioOutputList(udwTVWallID, pstAudioOutputList, pudwLastChange);
}

int32_t CNetOnvif::deleteAudioOutputList(uint32_t udwTVWallID,
                                         tagstTALVEXXWAudioOutputList *pstAudioOutputList,
                                         uint32_t *pudwLastChange) {
  if (int32_t rc = toZezeAudioIds(pstAudioOutputList, "deleteAudioOutputList")) return rc;
  return m_oZezeManager.deleteAudioOutputList(udwTVWallID, pstAudioOutputList, pudwLastChange);
}

}  // namespace ns_RirIRE
