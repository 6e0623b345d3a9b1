#include "sdk/base/json_get.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sdk/base/log.h"

namespace ns_RirIRE {

namespace {

// cJSON's type field is a bit set (false 1, true 2, null 4, number 8, string
// 16, array 32, object 64, raw 128, plus reference flags above); the SDK's
// log lines carry the older numbering 0..6.
constexpr int kTypeNumber = 3;
constexpr int kTypeString = 4;

const cJSON *Member(const cJSON *json, const char *name) {
  if (json == nullptr || name == nullptr) return nullptr;
  return cJSON_GetObjectItem(json, name);  // first match, ignoring case
}

// atoi rules (leading blanks and a sign, stops at the first non-digit, no
// digits give 0), with out-of-range texts held at the type's limits instead
// of the C library's undefined result.
int32_t TextToInt32(const char *text) {
  long v = strtol(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int64_t DoubleToInt64(double d) {
  // Truncation toward zero; values outside the 64-bit range (and NaN) would
  // make the plain conversion undefined, so they are held at the limits.
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

}  // namespace

int JsonTypeNumber(const cJSON *node) {
  if (node == nullptr) return -1;
  int bits = node->type & 0xFF;
  for (int i = 0; i < 8; ++i) {
    if (bits == (1 << i)) return i;
  }
  return -1;
}

int GetStdString(const cJSON *json, const char *name, std::string &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  if (JsonTypeNumber(item) != kTypeString) {
    SDK_LOG(4, "Get Std String. Unknown json type : %d", JsonTypeNumber(item));
    return -1;
  }
  if (item->valuestring == nullptr) {
    SDK_LOG(4, "Get Std String. Item->valuestring is NULL");
    return -1;
  }
  value = item->valuestring;
  return 0;
}

int GetString(const cJSON *json, const char *name, char *buf, int len) {
  if (buf == nullptr || len <= 0) return -1;
  std::string text;
  if (GetStdString(json, name, text) != 0) return -1;
  snprintf(buf, static_cast<size_t>(len), "%s", text.c_str());
  return 0;
}

int GetINT32(const cJSON *json, const char *name, int32_t &value) {
  return GetINT32Value(Member(json, name), value);
}

// Its lines stay under the getter's name, which callers of either form see.
int GetINT32Value(const cJSON *item, int32_t &value) {
  if (item == nullptr) return -1;
  switch (JsonTypeNumber(item)) {
    case kTypeString:
      if (item->valuestring == nullptr) {
        SDK_LOG_AS(4, "GetINT32", "Get INT32. Item->valuestring is NULL");
        return -1;
      }
      value = TextToInt32(item->valuestring);
      return 0;
    case kTypeNumber:
      value = item->valueint;  // cJSON holds it at the int limits
      return 0;
    default:
      SDK_LOG_AS(4, "GetINT32", "Get INT32. Unknown json type %d", JsonTypeNumber(item));
      return -1;
  }
}

int GetINT64(const cJSON *json, const char *name, int64_t &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  return GetINT64Value(item, value);
}

// Its lines stay under the getter's name, which callers of either form see.
int GetINT64Value(const cJSON *item, int64_t &value) {
  if (item == nullptr) return -1;
  switch (JsonTypeNumber(item)) {
    case kTypeString:
      if (item->valuestring == nullptr) {
        SDK_LOG_AS(4, "GetINT64", "Get INT64. Item->valuestring is NULL");
        return -1;
      }
      value = static_cast<int64_t>(strtoll(item->valuestring, nullptr, 10));
      return 0;
    case kTypeNumber: value = DoubleToInt64(item->valuedouble); return 0;
    default:
      SDK_LOG_AS(4, "GetINT64", "Get INT64. Unknown json type %d", JsonTypeNumber(item));
      return -1;
  }
}

int GetINT64(const cJSON *json, const char *name, long long &value) {
  int64_t v = 0;
  int rc = GetINT64(json, name, v);
  if (rc == 0) value = static_cast<long long>(v);
  return rc;
}

int GetFloat(const cJSON *json, const char *name, float &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  switch (JsonTypeNumber(item)) {
    case kTypeString:
      if (item->valuestring == nullptr) {
        SDK_LOG(4, "Get Float. Item->valuestring is NULL");
        return -1;
      }
      value = static_cast<float>(strtod(item->valuestring, nullptr));
      return 0;
    case kTypeNumber: value = static_cast<float>(item->valuedouble); return 0;
    default: SDK_LOG(4, "Get Float. unknown json type %d", JsonTypeNumber(item)); return -1;
  }
}

int GetDouble(const cJSON *json, const char *name, double &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  switch (JsonTypeNumber(item)) {
    case kTypeString:
      if (item->valuestring == nullptr) {
        SDK_LOG(4, "Get Double. Item->valuestring is NULL");
        return -1;
      }
      value = strtod(item->valuestring, nullptr);
      return 0;
    case kTypeNumber: value = item->valuedouble; return 0;
    default: SDK_LOG(4, "Get Double. unknown json type %d", JsonTypeNumber(item)); return -1;
  }
}

uint32_t GetUINT32Value(const cJSON *node) {
  if (node == nullptr) return 0;
  char *text = cJSON_PrintUnformatted(node);
  if (text == nullptr) return 0;
  unsigned long v = strtoul(text, nullptr, 10);
  cJSON_free(text);
  return static_cast<uint32_t>(v);
}

int GetUINT32(const cJSON *json, const char *name, uint32_t &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  value = GetUINT32Value(item);
  return 0;
}

int GetUINT16(const cJSON *json, const char *name, uint16_t &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  value = static_cast<uint16_t>(GetUINT32Value(item) & 0xFFFFu);
  return 0;
}

int GetBool(const cJSON *json, const char *name, bool &value) {
  const cJSON *item = Member(json, name);
  if (item == nullptr) return -1;
  // Mend: the JSON literal true is true. Printed, it reads as 0, which made
  // every "Enabled": true of a device reply come out false.
  value = cJSON_IsTrue(item) || GetUINT32Value(item) != 0;
  return 0;
}

int GetBool(const cJSON *json, const char *name, unsigned char &value) {
  bool b = false;
  int rc = GetBool(json, name, b);
  if (rc == 0) value = b ? 1 : 0;
  return rc;
}

}  // namespace ns_RirIRE
