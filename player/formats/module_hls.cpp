/*
 * Turns the text of a finished playlist into nodes of the caller's list, ordered by start time,
 * and looks in the cache folder for segments that are already there. For each segment, control
 * goes from its EXTINF line to the date line and the URI behind it; the parts are checked, the
 * date becomes an absolute start time, and the node is merged under that time. Nothing is kept
 * here between calls: the list and the first start time belong to the caller.
 */
#include "player/formats/module_hls.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/base/player_os.h"

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "module_hls"

namespace {

constexpr u32 kOk = 0;
constexpr u32 kFail = 2;
constexpr i32 kDefaultTarget = 5;

bool SafeNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The cache file name comes from the server: keep it to one plain name in the
// cache folder, whatever the URI holds.
bool MakeCacheName(const char *pcUriName, std::string *pstrName) {
    // The caller has already cut the query off, so a slash inside it can't be taken for a folder:
    // "v/z" out of "/v/z?sig=a/b" gives "z".
    const char *last = strrchr(pcUriName, '/');
    std::string name = last != nullptr ? last + 1 : pcUriName;
    for (char &c : name) {
        // Replacing comes before the dot checks, and dots survive it: "%2e%2e..x" turns into
        // "_2e_2e..x" and is still refused for its "..".
        if (!SafeNameChar(c)) {
            c = '_';
        }
    }
    // No "." or "..", no hidden names and no trailing dot: with the ".ts" and
    // ".temp" endings the cache names never hold "..".
    if (name.empty() || name.front() == '.' || name.back() == '.' ||
        name.find("..") != std::string::npos) {
        return false;
    }
    *pstrName = name;
    return true;
}

bool UriCharsOk(const char *pcUri) {
    for (const char *p = pcUri; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Splits "name:port" (or "[v6]:port"); the default port stays when the host
// carries none.
bool SplitHostPort(std::string *pstrHost, i32 *plPort) {
    // A reference to the caller's string, so the digits have to be copied out before the resize
    // below cuts it.
    const std::string &host = *pstrHost;
    const size_t colon = host.rfind(':');
    if (colon == std::string::npos) {
        return true;
    }
    // The colons inside an IPv6 literal are not port separators. In "[::1]" the last colon lies
    // before the bracket and the host stays whole; in "[::1]:8080" it lies after it and 8080 is
    // split off.
    if (host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos || close > colon) {
            return true;
        }
    }
    const std::string digits = host.substr(colon + 1);
    // Five digits at most keep strtol far from overflow; the range check below then refuses values
    // such as 99999.
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const long port = strtol(digits.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) {
        return false;
    }
    *plPort = static_cast<i32>(port);
    pstrHost->resize(colon);
    // A text such as ":80" leaves no host name and is refused.
    return !pstrHost->empty();
}

// Keeps the list in ascending start time with one node per start time. With nodes at 10 and 30, a
// node at 20 is inserted when the loop reaches 30, because 10 < 20 < 30; one later than the whole
// list is appended.
void MergeNode(HLS_NODE_LIST *pstList, const tagHlsNodeInfoS &node) {
    u64 prevStart = 0;
    for (auto it = pstList->begin(); it != pstList->end(); ++it) {
        // A known segment takes just the fresh URL parts, since a later playlist may carry a new
        // query. Its end time, cache names and download state stay as they were.
        if (it->u64StartTime == node.u64StartTime) {
            it->strUrl = node.strUrl;
            it->strHost = node.strHost;
            it->strPath = node.strPath;
            it->lPort = node.lPort;
            it->lHttps = node.lHttps;
            return;
        }
        if (prevStart < node.u64StartTime && it->u64StartTime > node.u64StartTime) {
            pstList->insert(it, node);
            return;
        }
        prevStart = it->u64StartTime;
    }
    pstList->push_back(node);
}

}  // namespace

tagHlsNodeInfoS::tagHlsNodeInfoS()
    : u64StartTime(0), u64EndTime(0), lPort(0), lHttps(0), lDownloadState(HLS_DOWNLOAD_NONE) {}

// Lists the members by hand, so a new field has to be added here as well; the defaulted assignment
// picks it up by itself. The list stores its nodes through this constructor.
tagHlsNodeInfoS::tagHlsNodeInfoS(const tagHlsNodeInfoS &other)
    : u64StartTime(other.u64StartTime),
      u64EndTime(other.u64EndTime),
      lPort(other.lPort),
      strUrl(other.strUrl),
      strPath(other.strPath),
      strHost(other.strHost),
      strLocalFile(other.strLocalFile),
      strTempFile(other.strTempFile),
      strSpare(other.strSpare),
      lHttps(other.lHttps),
      lDownloadState(other.lDownloadState) {}

// Returns 2 at the first bad segment, but segments merged before it stay in the list, so a failed
// call can still have changed it.
u32 HLS_m3u8_update(const char *pcM3u8, HLS_NODE_LIST *pstList, const char *pcCacheDir,
                    u64 *pu64FirstStart) {
    if (pcM3u8 == nullptr || pstList == nullptr || pcCacheDir == nullptr ||
        pu64FirstStart == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Is NULL!");
        return kFail;
    }
    // A playlist without the end tag may still be growing and is refused before the list is
    // touched.
    if (strncmp(pcM3u8, "#EXTM3U", 7) != 0 || strstr(pcM3u8, "#EXT-X-ENDLIST") == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Invalid M3u8 Buffer!");
        return kFail;
    }
    const char *target = strstr(pcM3u8, "#EXT-X-TARGETDURATION");
    if (target == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Invalid M3u8 Buffer!");
        return kFail;
    }
    i32 targetDuration = kDefaultTarget;
    if (sscanf(target, "#EXT-X-TARGETDURATION:%d", &targetDuration) != 1) {
        targetDuration = kDefaultTarget;
        PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Not Contains TARGETDURATION.");
    }

    const char *scan = target;
    // Lives outside the loop on purpose: an EXTINF line without a number reuses the duration of
    // the segment before it, or 0 if it is the first.
    i32 duration = 0;
    for (;;) {
        const char *inf = strstr(scan, "#EXTINF");
        if (inf == nullptr) {
            return kOk;
        }
        i32 d = 0;
        // %d stops at the decimal point, so "10.000" counts as 10 whole seconds.
        if (sscanf(inf, "#EXTINF:%d", &d) == 1) {
            duration = d;
        } else {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Not Contains Target Duration.");
        }
        if (duration > targetDuration) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Media Segment Duration Exception.");
            return kFail;
        }
        const char *date = strstr(inf, "#EXT-X-PROGRAM-DATE-TIME");
        if (date == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Exception.");
            // An EXTINF with no date line after it ends the parse as a success, with the earlier
            // segments kept.
            return kOk;
        }
        long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        char zone[HLS_MAX_ZONE_LEN + 1] = {};
        char uri[HLS_MAX_TEXT_LEN + 1] = {};
        int consumed = 0;
        // Eight fields must match; %n isn't counted. The fraction is skipped up to the zone's
        // sign, the zone runs to the comma, and %*c eats the line break before the URI. A zone of
        // more than 11 characters misses the comma, which leaves 7 fields.
        const int fields = sscanf(
            date, "#EXT-X-PROGRAM-DATE-TIME:%ld-%ld-%ldT%ld:%ld:%ld.%*[^+-]%11[^,],%*c%1023[^\n]%n",
            &year, &month, &day, &hour, &minute, &second, zone, uri, &consumed);
        if (fields != 8) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Date Time Exception.");
            return kFail;
        }
        // A URI longer than the scratch text is refused rather than cut, and
        // so is one carrying white space or control characters.
        if ((date[consumed] != '\0' && date[consumed] != '\n') || !UriCharsOk(uri)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Url Exception.");
            return kFail;
        }
        char uriName[HLS_MAX_TEXT_LEN + 1] = {};
        std::string name;
        // Needs "http" or a longer scheme starting with "htt", a host, and a path that isn't empty
        // before the query.
        if (sscanf(uri, "htt%*[^:]://%*[^/]/%1023[^?]", uriName) != 1 ||
            !MakeCacheName(uriName, &name)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Filename Exception.");
            return kFail;
        }
        char host[HLS_MAX_TEXT_LEN + 1] = {};
        char path[HLS_MAX_TEXT_LEN + 1] = {};
        if (sscanf(uri, "htt%*[^:]://%1023[^/]%1023s", host, path) != 2) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Url Exception.");
            return kFail;
        }
        // Ports start at the scheme's default, and SplitHostPort overwrites that only when the
        // host names one.
        tagHlsNodeInfoS node;
        node.strUrl = uri;
        node.strHost = host;
        node.strPath = path;
        const bool https = strncmp(uri, "https", 5) == 0;
        node.lHttps = https ? 1 : 0;
        node.lPort = https ? 443 : 80;
        if (!SplitHostPort(&node.strHost, &node.lPort)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Url Exception.");
            return kFail;
        }

        JQP_DATE_TIME_S when = {};
        // strtol stops at the colon, so "+08:00" gives 8.
        when.lZone = strtol(zone, nullptr, 10);
        when.ulSecond = static_cast<u64>(second);
        when.ulMinute = static_cast<u64>(minute);
        when.ulHour = static_cast<u64>(hour);
        when.ulDay = static_cast<u64>(day);
        when.ulMonth = static_cast<u64>(month);
        when.ulYear = static_cast<u64>(year);
        u64 start = 0;
        // A date outside the calendar would merge the segment under another
        // segment's time; it is refused instead.
        // Years beyond four digits are refused before the calendar count,
        // which walks every year from 1970.
        if (second < 0 || minute < 0 || hour < 0 || day < 1 || month < 1 || year < 1970 ||
            year > 9999 || JQP_MakeTime(&when, &start) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "M3u8 Buffer Date Time Exception.");
            return kFail;
        }
        node.u64StartTime = start;
        // A negative duration counts as 0; cast to u64 it would wrap to a huge end time.
        node.u64EndTime = start + static_cast<u64>(duration > 0 ? duration : 0);
        PLAYER_LOG(PLAYER_LOG_INFO, "M3u8 Buffer Url Analyze, Start[%d], End[%d].",
                   static_cast<int>(node.u64StartTime), static_cast<int>(node.u64EndTime));

        node.strLocalFile = std::string(pcCacheDir) + "/" + name + ".ts";
        node.strTempFile = std::string(pcCacheDir) + "/" + name + ".temp";
        // A finished .ts file wins. Otherwise a leftover .temp file is deleted, so that the
        // download starts from nothing.
        if (access(node.strLocalFile.c_str(), F_OK) == 0) {
            node.lDownloadState = HLS_DOWNLOAD_DONE;
        } else {
            if (access(node.strTempFile.c_str(), F_OK) == 0) {
                remove(node.strTempFile.c_str());
            }
            node.lDownloadState = HLS_DOWNLOAD_NONE;
        }
        MergeNode(pstList, node);
        // Set once per call when the caller passes 0: this is the first segment in text order,
        // which need not be the earliest.
        if (*pu64FirstStart == 0) {
            *pu64FirstStart = start;
        }
        // Moves past the current EXTINF; searching from the old position would find the same
        // segment forever.
        scan = date;
    }
}
