// Reader of the HLS media playlists of cloud recordings: turns each media
// segment of a playlist into a node of the port's segment list (absolute
// start and end time, URL parts, cache file names) and merges later
// playlists of the same recording into that list.
#pragma once

#include <list>
#include <string>

#include "player/base/player_types.h"

// Download state of a segment.
enum : i32 {
    HLS_DOWNLOAD_NONE = 0,
    HLS_DOWNLOAD_DONE = 2,
};

struct tagHlsNodeInfoS {
    u64 u64StartTime;  // seconds since 1970-01-01 00:00:00 UTC
    u64 u64EndTime;    // start time + the segment's whole seconds
    i32 lPort;
    std::string strUrl;
    std::string strPath;
    std::string strHost;
    std::string strLocalFile;
    std::string strTempFile;
    std::string strSpare;
    i32 lHttps;
    i32 lDownloadState;

    tagHlsNodeInfoS();
    tagHlsNodeInfoS(const tagHlsNodeInfoS &other);
    tagHlsNodeInfoS &operator=(const tagHlsNodeInfoS &other) = default;
};

typedef std::list<tagHlsNodeInfoS> HLS_NODE_LIST;

// Longest zone text of a date line and longest URI, file name, host and path.
constexpr size_t HLS_MAX_ZONE_LEN = 11;
constexpr size_t HLS_MAX_TEXT_LEN = 1023;

// Parses a NUL-terminated playlist into the list; 0 or 2. *pu64FirstStart
// must be 0 on entry and receives the first parsed segment's start time.
u32 HLS_m3u8_update(const char *pcM3u8, HLS_NODE_LIST *pstList, const char *pcCacheDir,
                    u64 *pu64FirstStart);
