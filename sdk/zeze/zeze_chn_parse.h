// The channel head every device-channel record starts with, read from one
// channel object of a ZEZE channel list or channel detail.
#pragma once

#include <cJSON.h>

#include "sdk/records/talvex_records.h"

namespace ns_RirIRE {

// 0, or 204 for a missing channel object. Absent members leave their
// fields alone; without "VMSCommon" its four fields stay as they were.
int parseChnBaseInfo(const cJSON *pJsChannel, tagstTALVEXDevChnBaseInfo *pstHead);

// Any device-channel record: they all begin with the same head.
template <typename Record>
int parseChnBaseInfo(const cJSON *pJsChannel, Record *pstRecord) {
  static_assert(offsetof(Record, udwOfflineReason) ==
                offsetof(tagstTALVEXDevChnBaseInfo, udwOfflineReason));
  return parseChnBaseInfo(pJsChannel, reinterpret_cast<tagstTALVEXDevChnBaseInfo *>(pstRecord));
}

// Each kind's own members after the head, for the channel lists
// (zeze_chn_list.cpp) and the channel details (system_zeze_channels.cpp)
// alike. An encoding channel's, with its streams (at most as many as the
// record holds); a missing member leaves its field as it was.
void readChnEncodeInfo(const cJSON *pJsChannel, tagstTALVEXDevChnEncodeInfo &record);

struct ZezeTable;

// A decoding channel's and an audio channel's, read by the field tables.
namespace chn_kind {
extern const ZezeTable kDecode;
extern const ZezeTable kAudio;
}  // namespace chn_kind

}  // namespace ns_RirIRE
