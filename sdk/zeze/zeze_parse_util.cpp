#include "sdk/zeze/zeze_parse_util.h"

#include <cstring>
#include <new>
#include <string>

#include "sdk/base/encoding.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

cJSON *parseNotificationText(const char *text) {
  if (text == nullptr) return nullptr;
  const char *first = std::strchr(text, '{');
  const char *last = std::strrchr(text, '}');
  if (first == nullptr || last == nullptr || last < first) return nullptr;
  return cJSON_ParseWithLength(first, static_cast<size_t>(last - first) + 1);
}

NotificationDoc openNotification(const char *function, const char *text, const void *record,
                                 const char *recordName, const char *kind, int32_t &rc) {
  if (text == nullptr || record == nullptr) {
    SDK_LOG_AS(4, function, "%s, param is null, Buf : %p, %s : %p", function,
               static_cast<const void *>(text), recordName, record);
    rc = 102;
    return nullptr;
  }
  NotificationDoc doc(parseNotificationText(text));
  if (!doc) {
    SDK_LOG_AS(4, function,
               "%s, Failed to decode response message, Buf : %s notification of %zu bytes",
               function, kind, notificationLength(text));
    rc = 202;
    return nullptr;
  }
  rc = 0;
  return doc;
}

size_t notificationLength(const char *text) { return text != nullptr ? std::strlen(text) : 0; }

PictureText decodePictureData(const cJSON *picture, size_t takeChars, size_t maxChars,
                              size_t maxDecoded, std::vector<unsigned char> &out) {
  out.clear();
  // The picture text is read where it lies: it may be far longer than any
  // record's field.
  const cJSON *data = zezeMember(picture, "Data");
  if (!cJSON_IsString(data) || data->valuestring == nullptr) return PictureText::kAbsent;
  size_t length = std::strlen(data->valuestring);
  if (length > takeChars) length = takeChars;
  if (length > maxChars) return PictureText::kTooLong;
  try {
    // Base64Decode wants a terminated text, so the taken part is copied.
    const std::string taken(data->valuestring, length);
    size_t capacity = length / 4 * 3 + 2;
    if (capacity > maxDecoded) capacity = maxDecoded;
    out.resize(capacity);
    const int n = Base64Decode(taken.c_str(), static_cast<uint32_t>(capacity), out.data());
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  } catch (const std::bad_alloc &) {
    out.clear();
    return PictureText::kNoMemory;
  }
  return PictureText::kOk;
}

bool storePictureData(tagTALVEXFileInfo &picture, const std::vector<unsigned char> &bytes) {
  if (picture.Data == nullptr) {
    picture.Data = new (std::nothrow) unsigned char[bytes.size() + 1];
    if (picture.Data == nullptr) return false;
  }
  if (!bytes.empty()) std::memcpy(picture.Data, bytes.data(), bytes.size());
  picture.Data[bytes.size()] = 0;
  return true;
}

void releasePictureData(tagTALVEXFileInfo &picture) {
  delete[] picture.Data;
  picture.Data = nullptr;
}

}  // namespace ns_RirIRE
