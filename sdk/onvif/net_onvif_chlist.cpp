// The channel lists of the ONVIF device object: its own channel table,
// with the maker's channel details laid over it when the device answers
// ZEZE too.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/records/net_zeze_records.h"

namespace ns_RirIRE {

namespace {

// Answers the channel list, single-channel and update queries from a table of video inputs,
// m_mapVideoIn, guarded by m_videoInLock. A list query first calls getSourceChnInfo, copies the
// table into the caller's rows under the read lock, then, with the lock released, asks the device
// for PTZ options and the ZEZE channel list and lays both answers over the rows. PTZ answers are
// also written back to the table, so later single-channel queries see them. The lookup helpers
// return pointers into the table and take no lock, so their callers must hold it for as long as
// they use the pointer.
constexpr int32_t kCodeInvalid = 102;
constexpr int32_t kCodeNeedMore = 18;

// The field is zero-filled past the text, as the records are compared and
// copied whole.
template <size_t N>
void copyText(char (&field)[N], const char *text) {
  // At most N - 1 characters are taken, so the fill below always writes at least one terminating
  // zero. With a field of 4 bytes, "abcdef" becomes "abc" and one zero.
  const size_t n = strnlen(text, N - 1);
  std::memcpy(field, text, n);
  std::memset(field + n, 0, N - n);
}

// The short record takes status and name from a ZEZE channel detail
// record. Neither form overwrites channel ID and stream count; the result
// says whether the ZEZE record marks the channel PTZ-capable.
bool overlay(tagTALVEXVideoChlDetailInfo &out, const tagTALVEXVideoChlDetailInfoEx &zeze) {
  out.enStatus = zeze.enStatus;
  copyText(out.szChnName, zeze.szChnName);
  // False here means that fillChannelList leaves the PTZ flag as the table or the PTZ options set
  // it.
  return false;
}

bool overlay(tagTALVEXVideoChlDetailInfoEx &out, const tagTALVEXVideoChlDetailInfoEx &zeze) {
  out.enStatus = zeze.enStatus;
  out.enChannelType = zeze.enChannelType;
  out.enVideoFormat = zeze.enVideoFormat;
  out.enAddressType = zeze.enAddressType;
  out.dwDeviceType = zeze.dwDeviceType;
  out.enAccessProtocol = zeze.enAccessProtocol;
  const bool ptz = zeze.dwDeviceType == 1;
  // The flag is only raised, never lowered: a channel already found PTZ-capable through its
  // options stays so when the ZEZE record has another device type.
  if (ptz) out.bPtzSupported = 1;
  copyText(out.szAddress, zeze.szAddress);
  out.dwPort = zeze.dwPort;
  copyText(out.szChnName, zeze.szChnName);
  out.bAllowDistribution = zeze.bAllowDistribution;
  copyText(out.szManufacturer, zeze.szManufacturer);
  copyText(out.szDeviceModel, zeze.szDeviceModel);
  // The contents are copied into the caller's own block and the pointer is not taken over, because
  // fillChannelList deletes the ZEZE block right after this call.
  if (out.pstExtendInfo != nullptr && zeze.pstExtendInfo != nullptr) {
    *out.pstExtendInfo = *zeze.pstExtendInfo;
  }
  return ptz;
}

}  // namespace

// The caller must hold m_videoInLock, since the pointer leads into the map itself. Null means that
// the channel has no entry.
CVideoIn *CNetOnvif::getChnVideoIn(int32_t channel) {
  auto it = m_mapVideoIn.find(channel);
  if (it == m_mapVideoIn.end()) {
    SDK_LOG(4, "Can not find the video in res, %s", logContext(channel).c_str());
    return nullptr;
  }
  return &it->second;
}

// A null video input is accepted, so the result of getChnVideoIn can be passed in directly. The
// first stream of the given type wins, and the caller's lock must cover the returned pointer too.
CVideoInParam *CNetOnvif::getVideoInParam(CVideoIn *videoIn, uint32_t streamType) {
  if (videoIn == nullptr) return nullptr;
  for (CVideoInParam &param : videoIn->streams) {
    if (param.streamType == static_cast<int32_t>(streamType)) return &param;
  }
  SDK_LOG(4, "Can not find the video in param res, %s",
          channelLogContext(videoIn->channelID, ", status : %d, stream type : %d", videoIn->status,
                            static_cast<int32_t>(streamType))
              .c_str());
  return nullptr;
}

// Takes the read lock itself and hands out a copy, so the caller needs no lock. When the stream
// exists but has no profile token, the caller's string is left empty; when the stream is missing,
// it is left untouched.
int32_t CNetOnvif::getProfileToken(int32_t channel, uint32_t streamType, std::string &token) {
  CReadLockGuard guard(m_videoInLock);
  CVideoInParam *param = getVideoInParam(getChnVideoIn(channel), streamType);
  if (param == nullptr) return kCodeInvalid;
  token = param->profileToken;
  if (token.empty()) {
    SDK_LOG(
        4, "Can not find the res, profile token is empty, %s",
        channelLogContext(channel, ", stream type : %d", static_cast<int32_t>(streamType)).c_str());
    return kCodeInvalid;
  }
  return 0;
}

// Searches by the channelID stored in the entry, not by the map key, and ignores an unknown
// channel. It takes the write lock itself, so fillChannelList calls it only after its read guard
// has gone.
void CNetOnvif::setChannelPtz(int32_t channelID, bool ptz) {
  CWriteLockGuard guard(m_videoInLock);
  for (auto &entry : m_mapVideoIn) {
    if (entry.second.channelID == channelID) {
      entry.second.ptzSupported = ptz;
      return;
    }
  }
}

template <typename Record>
int32_t CNetOnvif::fillChannelList(int32_t *count, Record *list) {
  if (count == nullptr || list == nullptr) return 101;
  int32_t ret = getSourceChnInfo();
  if (ret != 0) {
    SDK_LOG(4, "Query video channel list. Get source channel info fail, retcode : %d, %s", ret,
            logContext().c_str());
    return ret;
  }
  const int32_t sources = m_dwVideoSourceNum;
  const int32_t capacity = *count;
  // A short buffer gets no rows: the needed number goes back through count with code 18, so the
  // caller can allocate and ask again. With room for 4 and 16 sources, count becomes 16.
  if (capacity < sources) {
    SDK_LOG(
        4,
        "Query video channel list. Need more memory, input count : %d, video source num : %d, %s",
        capacity, sources, logContext().c_str());
    *count = sources;
    return kCodeNeedMore;
  }
  // Keyed by row number in list, not by channel ID, so that each answer can be written straight
  // back to its row.
  std::map<int32_t, std::string> ptzTokens;
  {
    // The lock covers only the copying. The device requests below run without it and work on the
    // copied tokens.
    CReadLockGuard guard(m_videoInLock);
    int32_t i = 0;
    for (auto it = m_mapVideoIn.begin(); it != m_mapVideoIn.end() && i < sources && i < capacity;
         ++it) {
      CVideoIn &in = it->second;
      // A skipped entry uses up no row, as i advances only after a row has been filled.
      if (in.channelID <= 0) continue;
      list[i].dwChannelID = in.channelID;
      list[i].dwStreamNum = static_cast<int32_t>(in.streams.size());
      list[i].enStatus = in.status;
      list[i].bPtzSupported = in.ptzSupported;
      // With status 0 the device is not asked about PTZ and the table's flag stands. Otherwise the
      // first stream of type 0 decides alone: if its token is empty, no other stream is tried.
      if (in.status != 0) {
        for (const CVideoInParam &param : in.streams) {
          if (param.streamType != 0) continue;
          if (!param.ptz.token.empty()) ptzTokens[i] = param.ptz.token;
          break;
        }
      }
      ++i;
    }
  }
  *count = sources;

  // Each channel's PTZ options and the ZEZE channel list need nothing of
  // each other: the list and the first options go out at once, the other
  // options as many at a time as the link keeps connections.
  const std::vector<std::pair<int32_t, std::string>> asks(ptzTokens.begin(), ptzTokens.end());
  // Both vectors get their full size before any call runs, so each call writes to its own slot and
  // nothing is reallocated meanwhile. A code starts at -1 and counts as an answer only once it is
  // 0.
  std::vector<COnvifPTZOptions> options(asks.size());
  std::vector<int32_t> optionCodes(asks.size(), -1);
  // A device without the ZEZE channel list is not asked again; one that has
  // it is, the list being what this query is for.
  std::list<tagTALVEXVideoChlDetailInfoEx> zeze;
  const CLoginInfo zezeAt = m_oZezeManager.getLoginInfo();
  const std::string where = COnvifZezeMemo::place(zezeAt.m_strServerIP, zezeAt.m_dwPort);
  COnvifZezeMemo::Answer answer;
  // A port whose answer to the ZEZE key request was no key serves no ZEZE:
  // another maker's camera, whose channels are its profiles alone.
  COnvifZezeMemo::Answer key;
  // The key failure is stored as the channel list's answer too, so that the first call below can
  // recall it and send no request.
  if (m_zezeMemo.recall(COnvifZezeMemo::kRsaKey, where, key) && key.code != 0) {
    answer.code = key.code;
    m_zezeMemo.remember(COnvifZezeMemo::kChannelList, where, answer);
  }
  // The calls write to locals of this function by reference, so together must have finished them
  // all before it returns; the results are read straight afterwards.
  std::vector<std::function<void()>> calls = {[&] {
    if (!m_zezeMemo.recall(COnvifZezeMemo::kChannelList, where, answer)) {
      answer.code = m_oZezeManager.getDevChnDetailList(zeze);
      if (answer.code != 0) m_zezeMemo.remember(COnvifZezeMemo::kChannelList, where, answer);
    }
  }};
  for (size_t k = 0; k < asks.size(); ++k) {
    // The index is captured by value because the loop moves on before the call runs.
    calls.push_back([this, &asks, &options, &optionCodes, k] {
      optionCodes[k] = m_onvifManager.getPTZConfigOptions(asks[k].second, options[k]);
    });
    // The ZEZE list takes one place in the first batch. If the limit were 4, nine PTZ asks would
    // go out as the list with 3 asks, then 4, then 2.
    if (calls.size() == COnvifLink::kMaxIdle) {
      m_onvifManager.link().together(calls);
      calls.clear();
    }
  }
  // Sends what is left over: the ZEZE list alone when no channel has a PTZ token, or nothing when
  // the last batch was just full.
  m_onvifManager.link().together(calls);
  // A failed ask leaves the flag copied from the table; a successful one replaces it in both the
  // row and the table.
  for (size_t k = 0; k < asks.size(); ++k) {
    if (optionCodes[k] != 0) continue;
    list[asks[k].first].bPtzSupported = options[k].valid;
    setChannelPtz(list[asks[k].first].dwChannelID, options[k].valid);
  }

  // A missing ZEZE list does not fail the query, as the rows from the ONVIF table are already
  // complete. Extension blocks are freed here as well, since this function owns them.
  if (answer.code != 0) {
    SDK_LOG(4, "Query video chl info failed, Video Source Num : %d", *count);
    for (auto &one : zeze) delete one.pstExtendInfo;
    return 0;
  }
  int32_t k = 0;
  for (auto &one : zeze) {
    // Records are matched to rows by position, not by channel ID. Those beyond the row count are
    // still visited so that their extension blocks are freed.
    if (k < *count && overlay(list[k], one)) setChannelPtz(list[k].dwChannelID, true);
    delete one.pstExtendInfo;
    one.pstExtendInfo = nullptr;
    ++k;
  }
  // For the extended record the ZEZE list decides the reported count, limited to the caller's
  // capacity; the short list keeps the number of sources.
  if (std::is_same<Record, tagTALVEXVideoChlDetailInfoEx>::value) {
    *count = std::min(static_cast<int32_t>(zeze.size()), capacity);
  }
  return 0;
}

// The record type selects the overlay overload and whether the ZEZE list may change the count; the
// rest is shared with queryVideoChlListEx.
int32_t CNetOnvif::queryVideoChlList(int32_t *pdwCount, tagTALVEXVideoChlDetailInfo *pstInfo) {
  return fillChannelList(pdwCount, pstInfo);
}

int32_t CNetOnvif::queryVideoChlListEx(int32_t *pdwCount, tagTALVEXVideoChlDetailInfoEx *pstInfo) {
  return fillChannelList(pdwCount, pstInfo);
}

// Answers from the table as it stands, without asking the device. Channels count from 1: with 4
// sources, 0 and 5 are refused.
int32_t CNetOnvif::queryVideoChlInfo(int32_t dwChannel, tagTALVEXVideoChlDetailInfo *pstInfo) {
  if (pstInfo == nullptr) return 101;
  const int32_t sources = m_dwVideoSourceNum;
  if (dwChannel > sources || dwChannel <= 0) {
    SDK_LOG(4, "Query video chl info failed, chl ID : %d, Video Source Num : %d", dwChannel,
            sources);
    return kCodeInvalid;
  }
  CReadLockGuard guard(m_videoInLock);
  CVideoIn *in = getChnVideoIn(dwChannel);
  if (in == nullptr) return kCodeInvalid;
  pstInfo->dwChannelID = in->channelID;
  pstInfo->bPtzSupported = in->ptzSupported;
  pstInfo->enStatus = in->status;
  pstInfo->dwStreamNum = static_cast<int32_t>(in->streams.size());
  return 0;
}

// The entry stays in the map with its channel ID; only its PTZ flag, status and streams are reset,
// so later stream lookups on it find nothing. The caller must hold the write lock, as
// updateVideoChlInfo does.
int32_t CNetOnvif::deleteChnVideoInfo(int32_t channel) {
  auto it = m_mapVideoIn.find(channel);
  if (it == m_mapVideoIn.end()) {
    SDK_LOG(4, "Can not find the video in res, %s", logContext("ChannelID", channel).c_str());
    return kCodeInvalid;
  }
  it->second.ptzSupported = false;
  it->second.status = 2;
  it->second.streams.clear();
  return 0;
}

int32_t CNetOnvif::updateVideoChlInfo(int32_t dwChannel, int32_t dwUpdateType) {
  const int32_t sources = m_dwVideoSourceNum;
  if (dwChannel > sources || dwChannel <= 0) {
    SDK_LOG(4, "Query video chl info failed, chl ID : %d, Video Source Num : %d", dwChannel,
            sources);
    return kCodeInvalid;
  }
  if (dwUpdateType == 201 || dwUpdateType == 202 || dwUpdateType == 205 || dwUpdateType == 206) {
    // Source information is fetched before the entry is looked up, so the PTZ question below uses
    // the token the table holds afterwards.
    const int32_t ret = getSourceChnInfo();
    if (ret != 0) {
      SDK_LOG(4, "Query video chl info. Get source channel info fail, retcode : %d, %s", ret,
              logContext().c_str());
      return ret;
    }
    CWriteLockGuard guard(m_videoInLock);
    CVideoIn *in = getChnVideoIn(dwChannel);
    if (in == nullptr) return kCodeInvalid;
    CVideoInParam *main = getVideoInParam(in, 0);
    if (main == nullptr) return kCodeInvalid;
    // Cleared first, so a channel without a PTZ token or with a failed request ends up without
    // PTZ. fillChannelList differs here: it keeps the earlier flag when the request fails.
    in->ptzSupported = false;
    if (!main->ptz.token.empty()) {
      COnvifPTZOptions options;
      // The write lock stays held during this request, which keeps the entry pointers valid but
      // makes other users of the table wait for the device.
      if (m_onvifManager.getPTZConfigOptions(main->ptz.token, options) == 0) {
        in->ptzSupported = options.valid;
      }
    }
    return 0;
  }
  if (dwUpdateType == 207) {
    CWriteLockGuard guard(m_videoInLock);
    const int32_t ret = deleteChnVideoInfo(dwChannel);
    if (ret != 0) {
      SDK_LOG(4, "Query video chl info. Delete chl video info, retcode : %d, %s", ret,
              logContext().c_str());
    }
    return ret;
  }
  SDK_LOG(4, "Query video chl info failed, unknown update type : %d", dwUpdateType);
  return kCodeInvalid;
}

}  // namespace ns_RirIRE
