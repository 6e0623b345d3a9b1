// Helpers shared by the ZEZE notification and record parsers: finding the
// JSON body of a pushed text and decoding the Base64 pictures inside it
// under a size cap, without ever sizing memory from a number the device
// announced.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_json.h"

namespace ns_RirIRE {

// Caps on decoded pictures. A picture never exceeds its cap; the Base64 text
// that could carry it is refused before anything is allocated for it.
constexpr uint32_t kFilePictureLimit = 2097152;     // parseFileInfo: below 2 MiB
constexpr uint32_t kFacePictureBuffer = 1048576;    // face pictures: 1 MiB
constexpr uint32_t kVehiclePictureLimit = 8388608;  // vehicle pictures: 8 MiB
constexpr uint32_t kParkPictureBuffer = 1400000;    // car-park pictures

// Characters of the Base64 text of `bytes` bytes (with "=" completion).
constexpr size_t base64TextLength(size_t bytes) { return (bytes + 2) / 3 * 4; }

// The JSON document of a pushed text: from its first "{" to its last "}"
// (so request lines and headers ahead of the body are skipped). Null when
// either brace is missing or the body does not parse. The caller deletes it.
cJSON *parseNotificationText(const char *text);

struct NotificationDocDeleter {
  void operator()(cJSON *doc) const { cJSON_Delete(doc); }
};
using NotificationDoc = std::unique_ptr<cJSON, NotificationDocDeleter>;

// The JSON body of the pushed text `text` that the parser `function` reads
// into `record` (called `recordName` in its log lines). Null, with the
// refusal logged and `rc` set, when either is missing (102) or the body does
// not parse (202); that log line names the notification's `kind` and
// length instead of quoting it.
NotificationDoc openNotification(const char *function, const char *text, const void *record,
                                 const char *recordName, const char *kind, int32_t &rc);

// Length of a text for log lines, which give a notification's kind and
// length instead of its content (names, identity numbers, addresses).
size_t notificationLength(const char *text);

enum class PictureText {
  kOk,        // `out` holds the decoded bytes (possibly none)
  kAbsent,    // no "Data" text
  kTooLong,   // the text is longer than the cap allows
  kNoMemory,  // working storage could not be had
};

// Decodes the first min(takeChars, length) characters of the Base64 text
// "Data" of `picture` into `out`. A taken text longer than `maxChars` is
// refused before any allocation; a text decoding to more than `maxDecoded`
// bytes, or not decoding at all, gives no bytes.
PictureText decodePictureData(const cJSON *picture, size_t takeChars, size_t maxChars,
                              size_t maxDecoded, std::vector<unsigned char> &out);

// Puts `bytes` into the picture's data buffer followed by one zero byte,
// allocating it (new[]) when the picture has none. A caller that hands in a
// buffer of its own sizes it for the picture's cap plus one byte. False when
// the allocation fails; the picture is then left without data.
bool storePictureData(tagTALVEXFileInfo &picture, const std::vector<unsigned char> &bytes);

// Frees the picture's data buffer (delete[]) and clears the pointer.
void releasePictureData(tagTALVEXFileInfo &picture);

// Calls fill(item, list[i]) for the first min(count, elements, capacity)
// elements of `array` and sets `count` to how many were filled, so that an
// announced count never outruns either the list or the array.
template <typename T, typename Fill>
void readBoundedList(const cJSON *array, uint32_t &count, T *list, uint32_t capacity, Fill fill) {
  const uint32_t n = boundedCount(count, arrayLength(array), capacity);
  uint32_t i = 0;
  for (const cJSON *item = n > 0 ? array->child : nullptr; item != nullptr && i < n;
       item = item->next, ++i) {
    fill(item, list[i]);
  }
  count = i;
}

}  // namespace ns_RirIRE
