// The request step and the field-table reader and writer of zeze_op.h.
#include "sdk/zeze/engine/zeze_op.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/json_get.h"

namespace ns_RirIRE {

int zezeRun(CZezeBase &family, const ZezeStep &step, CZezeReply &reply) {
  reply.reset();
  if (step.path.size() >= step.pathLimit) {
    return zezeOperationResult(kZezeInvalidParam, step.name);
  }
  const ZezeCaller caller(step.name, step.done);
  switch (step.verb) {
    case ZezeVerb::Get: return family.zezeGetByHeader(step.path, reply, caller);
    case ZezeVerb::Put: return family.zezePutAll(step.path, step.body, reply, caller);
    case ZezeVerb::PutBare: return family.zezePutByHeader(step.path, reply, caller);
    case ZezeVerb::Post: return family.zezePostAll(step.path, step.body, reply, caller);
    case ZezeVerb::Delete: return family.zezeDeleteAll(step.path, step.body, reply, caller);
    case ZezeVerb::PostFile: return family.zezePostFileByForm(step.path, step.body, reply, caller);
  }
  return zezeOperationResult(kZezeInvalidParam, step.name);
}

int zezeRun(CZezeBase &family, const ZezeStep &step) {
  CZezeReply reply;
  return zezeRun(family, step, reply);
}

int zezeDownloadOwnerOnly(CZezeBase &family, const std::string &path, const std::string &url,
                          const std::string &file, size_t maxBytes, const ZezeCaller &caller) {
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : file.substr(0, slash);
  std::string scratch = dir + "/.talvex-download-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr) {
    SDK_LOG_AS(4, caller.name().c_str(), "Create download directory fail, errno : %d", errno);
    return kZezeInvalidParam;
  }
  const std::string part = scratch + "/part";
  std::string unused;
  int rc = family.zezeGetFileByHeader(path, url, part.c_str(), unused, maxBytes, caller);
  if (rc == 0 &&
      (::chmod(part.c_str(), 0600) != 0 || std::rename(part.c_str(), file.c_str()) != 0)) {
    SDK_LOG_AS(4, caller.name().c_str(), "Keep downloaded file fail, errno : %d", errno);
    rc = 102;
  }
  std::remove(part.c_str());
  ::rmdir(scratch.c_str());
  return rc;
}

std::string zezeQueryText(const std::string &text) { return PercentEncode(text); }

namespace {

template <class T>
T &at(void *record, size_t offset) {
  return *reinterpret_cast<T *>(static_cast<unsigned char *>(record) + offset);
}
template <class T>
const T &at(const void *record, size_t offset) {
  return *reinterpret_cast<const T *>(static_cast<const unsigned char *>(record) + offset);
}

// A number element: int32_t takes a JSON number or numeric text (held at the
// type's limits), uint32_t what GetUINT32 takes. false leaves the slot.
bool readNumber(const cJSON *e, ZezeKind kind, void *slot) {
  if (kind == ZezeKind::UInt32) {
    *static_cast<uint32_t *>(slot) = GetUINT32Value(e);
    return true;
  }
  if (kind == ZezeKind::Int64) return GetINT64Value(e, *static_cast<int64_t *>(slot)) == 0;
  if (cJSON_IsNumber(e)) {
    *static_cast<int32_t *>(slot) = e->valueint;
    return true;
  }
  if (cJSON_IsString(e) && e->valuestring != nullptr) {
    const long v = std::strtol(e->valuestring, nullptr, 10);
    *static_cast<int32_t *>(slot) =
        static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    return true;
  }
  return false;
}

void readText(const cJSON *e, char *slot, size_t size) {
  if (!cJSON_IsString(e) || e->valuestring == nullptr || size == 0) return;
  const size_t n = strnlen(e->valuestring, size - 1);
  std::memcpy(slot, e->valuestring, n);
  slot[n] = '\0';
}

// How many elements of `array` a bounded array reads: the count member (when
// the field names one and the reply has it; 0 reads nothing), the array's
// size and the capacity. false: leave the field as it is.
bool boundedElements(const cJSON *obj, const ZezeField &f, const cJSON *array, size_t capacity,
                     size_t &n) {
  uint32_t declared = UINT32_MAX;
  if (f.countMember != nullptr) {
    const cJSON *count = cJSON_GetObjectItem(obj, f.countMember);
    if (count == nullptr) return false;
    declared = GetUINT32Value(count);
    if (declared == 0) return false;
  }
  const uint32_t cap = capacity > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(capacity);
  n = boundedCount(declared, arrayLength(array), cap);
  return true;
}

int readField(const cJSON *obj, const ZezeField &f, void *record) {
  if ((f.options & kZezeRequired) != 0 && cJSON_GetObjectItem(obj, f.member) == nullptr) {
    SDK_LOG(4, "reply lacks member %s", f.member);
    return kZezeJsonError;
  }
  switch (f.kind) {
    case ZezeKind::Int32: GetINT32(obj, f.member, at<int32_t>(record, f.offset)); break;
    case ZezeKind::UInt32: GetUINT32(obj, f.member, at<uint32_t>(record, f.offset)); break;
    case ZezeKind::Int64: {
      int64_t v = 0;
      if (GetINT64(obj, f.member, v) == 0) at<int64_t>(record, f.offset) = v;
      break;
    }
    case ZezeKind::Flag:
    case ZezeKind::Bool: {
      unsigned char v = 0;
      if (GetBool(obj, f.member, v) != 0) break;
      if (f.size == sizeof(int32_t)) {
        at<int32_t>(record, f.offset) = v;
      } else {
        at<unsigned char>(record, f.offset) = v;
      }
      break;
    }
    case ZezeKind::Text:
      GetString(obj, f.member, &at<char>(record, f.offset), static_cast<int>(f.size));
      break;
    case ZezeKind::TextRef: break;  // the caller's text is only ever sent
    case ZezeKind::Double: GetDouble(obj, f.member, at<double>(record, f.offset)); break;
    case ZezeKind::Float: GetFloat(obj, f.member, at<float>(record, f.offset)); break;
    case ZezeKind::Object: {
      const cJSON *sub = cJSON_GetObjectItem(obj, f.member);
      if (cJSON_IsObject(sub))
        return zezeReadFields(sub, *f.sub, &at<unsigned char>(record, f.offset));
      if (sub != nullptr && (f.options & kZezeRequired) != 0) {
        SDK_LOG(4, "reply member %s is not an object", f.member);
        return kZezeJsonError;
      }
      break;
    }
    case ZezeKind::List: {
      const cJSON *array = cJSON_GetObjectItem(obj, f.member);
      size_t n = 0;
      if (!cJSON_IsArray(array) || !boundedElements(obj, f, array, f.capacity, n)) break;
      size_t i = 0;
      int rc = kZezeOk;
      for (const cJSON *e = array->child; e != nullptr && i < n && rc == kZezeOk;
           e = e->next, ++i) {
        rc = zezeReadFields(e, *f.sub, &at<unsigned char>(record, f.offset + i * f.stride));
      }
      at<uint32_t>(record, f.countOffset) = static_cast<uint32_t>(i);
      return rc;
    }
    case ZezeKind::Numbers:
    case ZezeKind::Texts: {
      const cJSON *array = cJSON_GetObjectItem(obj, f.member);
      size_t n = 0;
      if (!cJSON_IsArray(array) || !boundedElements(obj, f, array, f.capacity, n)) break;
      size_t i = 0;
      for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
        void *slot = &at<unsigned char>(record, f.offset + i * f.stride);
        if (f.kind == ZezeKind::Numbers) {
          readNumber(e, f.element, slot);
        } else {
          readText(e, static_cast<char *>(slot), f.stride);
        }
      }
      if (f.countOffset != kZezeNoCount)
        at<uint32_t>(record, f.countOffset) = static_cast<uint32_t>(i);
      break;
    }
    case ZezeKind::Span: {
      unsigned char *base = at<unsigned char *>(record, f.offset);
      uint32_t &count = at<uint32_t>(record, f.countOffset);
      const cJSON *array = cJSON_GetObjectItem(obj, f.member);
      size_t n = 0;
      if (base == nullptr) {
        count = 0;
        break;
      }
      if (!cJSON_IsArray(array) || !boundedElements(obj, f, array, count, n)) break;
      size_t i = 0;
      int rc = kZezeOk;
      for (const cJSON *e = array->child; e != nullptr && i < n && rc == kZezeOk;
           e = e->next, ++i) {
        if (f.sub != nullptr) {
          rc = zezeReadFields(e, *f.sub, base + i * f.stride);
        } else {
          readNumber(e, f.element, base + i * f.stride);
        }
      }
      count = static_cast<uint32_t>(i);
      return rc;
    }
  }
  return kZezeOk;
}

// cJSON prints a number with 15 significant digits when that reads back
// within a rounding step, so from 10^15 on (microsecond stamps) the text it
// writes can be off by a few units, and past 2^53 a double rounds the value
// itself: from there a value goes out as its decimal text. Smaller ones stay
// number nodes, which callers may still read back.
cJSON *exactNode(int64_t value) {
  constexpr int64_t kPrintedExactly = 999999999999999;  // 15 digits
  if (value >= -kPrintedExactly && value <= kPrintedExactly)
    return cJSON_CreateNumber(static_cast<double>(value));
  return cJSON_CreateRaw(std::to_string(value).c_str());
}

cJSON *numberNode(ZezeKind kind, const void *slot) {
  if (kind == ZezeKind::Int64) return exactNode(*static_cast<const int64_t *>(slot));
  return kind == ZezeKind::UInt32 ? cJSON_CreateNumber(*static_cast<const uint32_t *>(slot))
                                  : cJSON_CreateNumber(*static_cast<const int32_t *>(slot));
}

bool flagOf(const ZezeField &f, const void *record) {
  const uint32_t v = f.size == sizeof(int32_t)
                         ? static_cast<uint32_t>(at<int32_t>(record, f.offset))
                         : at<unsigned char>(record, f.offset);
  return (f.options & kZezeLowBit) != 0 ? (v & 1u) != 0 : v != 0;
}

void writeField(cJSON *obj, const ZezeField &f, const void *record) {
  if (f.maskBit != 0 && (at<uint32_t>(record, f.maskOffset) & f.maskBit) == 0) return;
  switch (f.kind) {
    case ZezeKind::Int32:
      cJSON_AddNumberToObject(obj, f.member, at<int32_t>(record, f.offset));
      break;
    case ZezeKind::UInt32:
      cJSON_AddNumberToObject(obj, f.member, at<uint32_t>(record, f.offset));
      break;
    case ZezeKind::Int64:
      zezeAttach(obj, f.member, exactNode(at<int64_t>(record, f.offset)));
      break;
    case ZezeKind::Flag: cJSON_AddNumberToObject(obj, f.member, flagOf(f, record) ? 1 : 0); break;
    case ZezeKind::Bool: cJSON_AddBoolToObject(obj, f.member, flagOf(f, record)); break;
    case ZezeKind::Text: {
      const char *text = &at<char>(record, f.offset);
      cJSON_AddStringToObject(obj, f.member, std::string(text, strnlen(text, f.size)).c_str());
      break;
    }
    case ZezeKind::TextRef: zezeAddText(obj, f.member, at<const char *>(record, f.offset)); break;
    case ZezeKind::Double:
      cJSON_AddNumberToObject(obj, f.member, at<double>(record, f.offset));
      break;
    case ZezeKind::Float:
      cJSON_AddNumberToObject(obj, f.member, at<float>(record, f.offset));
      break;
    case ZezeKind::Object: {
      cJSON *sub = cJSON_AddObjectToObject(obj, f.member);
      if (sub != nullptr) zezeWriteFields(sub, *f.sub, &at<unsigned char>(record, f.offset));
      break;
    }
    case ZezeKind::List: {
      uint32_t n = at<uint32_t>(record, f.countOffset);
      if (n > f.capacity) n = static_cast<uint32_t>(f.capacity);
      if (f.countMember != nullptr) cJSON_AddNumberToObject(obj, f.countMember, n);
      cJSON *array = cJSON_AddArrayToObject(obj, f.member);
      for (uint32_t i = 0; array != nullptr && i < n; ++i) {
        cJSON *e = cJSON_CreateObject();
        zezeWriteFields(e, *f.sub, &at<unsigned char>(record, f.offset + i * f.stride));
        cJSON_AddItemToArray(array, e);
      }
      break;
    }
    case ZezeKind::Numbers:
    case ZezeKind::Texts: {
      size_t n = f.capacity;
      if (f.countOffset != kZezeNoCount) {
        n = std::min<size_t>(at<uint32_t>(record, f.countOffset), f.capacity);
        if (f.countMember != nullptr)
          cJSON_AddNumberToObject(obj, f.countMember, static_cast<double>(n));
      }
      cJSON *array = cJSON_AddArrayToObject(obj, f.member);
      for (size_t i = 0; array != nullptr && i < n; ++i) {
        const void *slot = &at<unsigned char>(record, f.offset + i * f.stride);
        if (f.kind == ZezeKind::Numbers) {
          cJSON_AddItemToArray(array, numberNode(f.element, slot));
        } else {
          const char *text = static_cast<const char *>(slot);
          cJSON_AddItemToArray(
              array, cJSON_CreateString(std::string(text, strnlen(text, f.stride)).c_str()));
        }
      }
      break;
    }
    case ZezeKind::Span: {
      const unsigned char *base = at<const unsigned char *>(record, f.offset);
      const uint32_t n = base != nullptr ? at<uint32_t>(record, f.countOffset) : 0;
      if (f.countMember != nullptr) cJSON_AddNumberToObject(obj, f.countMember, n);
      if (n == 0) break;
      cJSON *array = cJSON_AddArrayToObject(obj, f.member);
      for (uint32_t i = 0; array != nullptr && i < n; ++i) {
        if (f.sub != nullptr) {
          cJSON *e = cJSON_CreateObject();
          zezeWriteFields(e, *f.sub, base + i * f.stride);
          cJSON_AddItemToArray(array, e);
        } else {
          cJSON_AddItemToArray(array, numberNode(f.element, base + i * f.stride));
        }
      }
      break;
    }
  }
}

}  // namespace

int zezeReadFields(const cJSON *obj, const ZezeTable &table, void *record) {
  if (record == nullptr) return kZezeInvalidParam;
  if (obj == nullptr) {
    // Nothing to read: only a table with a required member refuses it.
    for (size_t i = 0; i < table.count; ++i) {
      if ((table.fields[i].options & kZezeRequired) != 0) {
        SDK_LOG(4, "reply lacks member %s", table.fields[i].member);
        return kZezeJsonError;
      }
    }
    return kZezeOk;
  }
  for (size_t i = 0; i < table.count; ++i) {
    if (const int rc = readField(obj, table.fields[i], record); rc != kZezeOk) return rc;
  }
  return kZezeOk;
}

void zezeWriteFields(cJSON *obj, const ZezeTable &table, const void *record) {
  if (obj == nullptr || record == nullptr) return;
  for (size_t i = 0; i < table.count; ++i) writeField(obj, table.fields[i], record);
}

const cJSON *zezeMember(const cJSON *obj, const char *name) {
  if (obj == nullptr || name == nullptr) return nullptr;
  return cJSON_GetObjectItem(obj, name);
}

cJSON *zezeNewObject() { return cJSON_CreateObject(); }

void zezeAttach(cJSON *obj, const char *name, cJSON *item) {
  if (item == nullptr) return;
  if (obj == nullptr || name == nullptr || !cJSON_AddItemToObject(obj, name, item))
    cJSON_Delete(item);
}

void zezeAppend(cJSON *array, cJSON *item) {
  if (item == nullptr) return;
  if (array == nullptr || !cJSON_AddItemToArray(array, item)) cJSON_Delete(item);
}

namespace {

template <class T>
constexpr ZezeKind kindOf() {
  if constexpr (std::is_same_v<T, int64_t>) return ZezeKind::Int64;
  return std::is_same_v<T, uint32_t> ? ZezeKind::UInt32 : ZezeKind::Int32;
}

template <class T>
uint32_t readNumbersInto(const cJSON *array, T *out, uint32_t cap) {
  if (out == nullptr) return 0;
  const uint32_t n = boundedCount(UINT32_MAX, arrayLength(array), cap);
  constexpr ZezeKind kind = kindOf<T>();
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    readNumber(e, kind, &out[i]);
  }
  return i;
}

template <class T>
cJSON *writeNumbersFrom(const T *values, uint32_t n) {
  cJSON *array = cJSON_CreateArray();
  constexpr ZezeKind kind = kindOf<T>();
  for (uint32_t i = 0; values != nullptr && i < n; ++i)
    zezeAppend(array, numberNode(kind, &values[i]));
  return array;
}

}  // namespace

uint32_t zezeReadNumbers(const cJSON *array, uint32_t *out, uint32_t cap) {
  return readNumbersInto(array, out, cap);
}
uint32_t zezeReadNumbers(const cJSON *array, int32_t *out, uint32_t cap) {
  return readNumbersInto(array, out, cap);
}
cJSON *zezeWriteNumbers(const uint32_t *values, uint32_t n) { return writeNumbersFrom(values, n); }
cJSON *zezeWriteNumbers(const int32_t *values, uint32_t n) { return writeNumbersFrom(values, n); }
uint32_t zezeReadNumbers(const cJSON *array, int64_t *out, uint32_t cap) {
  return readNumbersInto(array, out, cap);
}
cJSON *zezeWriteNumbers(const int64_t *values, uint32_t n) { return writeNumbersFrom(values, n); }

cJSON *zezeWriteTexts(const char *fields, size_t width, uint32_t n) {
  cJSON *array = cJSON_CreateArray();
  for (uint32_t i = 0; fields != nullptr && i < n; ++i) {
    const char *field = fields + static_cast<size_t>(i) * width;
    zezeAppend(array, cJSON_CreateString(std::string(field, strnlen(field, width)).c_str()));
  }
  return array;
}

void zezeAddNumber(cJSON *obj, const char *name, double value) {
  zezeAttach(obj, name, cJSON_CreateNumber(value));
}
void zezeAddInt64(cJSON *obj, const char *name, int64_t value) {
  zezeAttach(obj, name, exactNode(value));
}
void zezeAddFlag(cJSON *obj, const char *name, bool value) {
  zezeAttach(obj, name, cJSON_CreateNumber(value ? 1 : 0));
}
void zezeAddBool(cJSON *obj, const char *name, bool value) {
  zezeAttach(obj, name, cJSON_CreateBool(value));
}
void zezeAddText(cJSON *obj, const char *name, const char *text) {
  if (text != nullptr) zezeAttach(obj, name, cJSON_CreateString(text));
}
void zezeAddText(cJSON *obj, const char *name, const std::string &text) {
  zezeAddText(obj, name, text.c_str());
}

namespace {
cJSON *addContainer(cJSON *obj, const char *name, cJSON *item) {
  if (obj == nullptr) {
    cJSON_Delete(item);
    return nullptr;
  }
  zezeAttach(obj, name, item);
  return cJSON_GetObjectItemCaseSensitive(obj, name) == item ? item : nullptr;
}
}  // namespace

cJSON *zezeAddObject(cJSON *obj, const char *name) {
  return addContainer(obj, name, cJSON_CreateObject());
}
cJSON *zezeAddArray(cJSON *obj, const char *name) {
  return addContainer(obj, name, cJSON_CreateArray());
}

int zezeReadNumber(const cJSON *obj, const char *name, int32_t &value) {
  return zezeMember(obj, name) != nullptr && GetINT32(obj, name, value) == 0 ? kZezeOk
                                                                             : kZezeJsonError;
}
int zezeReadNumber(const cJSON *obj, const char *name, uint32_t &value) {
  return zezeMember(obj, name) != nullptr && GetUINT32(obj, name, value) == 0 ? kZezeOk
                                                                              : kZezeJsonError;
}
int zezeReadNumber(const cJSON *obj, const char *name, int64_t &value) {
  int64_t v = 0;
  if (zezeMember(obj, name) == nullptr || GetINT64(obj, name, v) != 0) return kZezeJsonError;
  value = v;
  return kZezeOk;
}
int zezeReadNumber(const cJSON *obj, const char *name, double &value) {
  return zezeMember(obj, name) != nullptr && GetDouble(obj, name, value) == 0 ? kZezeOk
                                                                              : kZezeJsonError;
}
int zezeReadFlag(const cJSON *obj, const char *name, bool &value) {
  return zezeMember(obj, name) != nullptr && GetBool(obj, name, value) == 0 ? kZezeOk
                                                                            : kZezeJsonError;
}
int zezeReadText(const cJSON *obj, const char *name, std::string &text) {
  return zezeMember(obj, name) != nullptr && GetStdString(obj, name, text) == 0 ? kZezeOk
                                                                                : kZezeJsonError;
}
int zezeReadText(const cJSON *obj, const char *name, char *buf, size_t size) {
  if (buf == nullptr || size == 0 || size > INT_MAX) return kZezeInvalidParam;
  return zezeMember(obj, name) != nullptr && GetString(obj, name, buf, static_cast<int>(size)) == 0
             ? kZezeOk
             : kZezeJsonError;
}

}  // namespace ns_RirIRE
