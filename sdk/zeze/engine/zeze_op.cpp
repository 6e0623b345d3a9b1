// The request step and the field-table reader and writer of zeze_op.h.
#include "sdk/zeze/engine/zeze_op.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

void readField(const cJSON *obj, const ZezeField &f, void *record) {
  switch (f.kind) {
    case ZezeKind::Int32: GetINT32(obj, f.member, at<int32_t>(record, f.offset)); break;
    case ZezeKind::UInt32: GetUINT32(obj, f.member, at<uint32_t>(record, f.offset)); break;
    case ZezeKind::Int64: {
      int64_t v = 0;
      if (GetINT64(obj, f.member, v) == 0) at<int64_t>(record, f.offset) = v;
      break;
    }
    case ZezeKind::Flag: {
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
    case ZezeKind::Double: GetDouble(obj, f.member, at<double>(record, f.offset)); break;
    case ZezeKind::Float: GetFloat(obj, f.member, at<float>(record, f.offset)); break;
    case ZezeKind::Object: {
      const cJSON *sub = cJSON_GetObjectItem(obj, f.member);
      if (cJSON_IsObject(sub)) zezeReadFields(sub, *f.sub, &at<unsigned char>(record, f.offset));
      break;
    }
    case ZezeKind::List: {
      const cJSON *array = cJSON_GetObjectItem(obj, f.member);
      if (!cJSON_IsArray(array)) break;
      uint32_t declared = UINT32_MAX;
      if (f.countMember != nullptr) {
        const cJSON *count = cJSON_GetObjectItem(obj, f.countMember);
        if (count == nullptr) break;
        declared = GetUINT32Value(count);
        if (declared == 0) break;
      }
      const size_t n =
          boundedCount(declared, arrayLength(array), static_cast<uint32_t>(f.capacity));
      size_t i = 0;
      for (const cJSON *e = array->child; e != nullptr && i < n; e = e->next, ++i) {
        zezeReadFields(e, *f.sub, &at<unsigned char>(record, f.offset + i * f.stride));
      }
      at<uint32_t>(record, f.countOffset) = static_cast<uint32_t>(i);
      break;
    }
  }
}

void writeField(cJSON *obj, const ZezeField &f, const void *record) {
  switch (f.kind) {
    case ZezeKind::Int32:
      cJSON_AddNumberToObject(obj, f.member, at<int32_t>(record, f.offset));
      break;
    case ZezeKind::UInt32:
      cJSON_AddNumberToObject(obj, f.member, at<uint32_t>(record, f.offset));
      break;
    case ZezeKind::Int64:
      cJSON_AddNumberToObject(obj, f.member, static_cast<double>(at<int64_t>(record, f.offset)));
      break;
    case ZezeKind::Flag: {
      const bool set = f.size == sizeof(int32_t) ? at<int32_t>(record, f.offset) != 0
                                                 : at<unsigned char>(record, f.offset) != 0;
      cJSON_AddNumberToObject(obj, f.member, set ? 1 : 0);
      break;
    }
    case ZezeKind::Text: {
      const char *text = &at<char>(record, f.offset);
      cJSON_AddStringToObject(obj, f.member, std::string(text, strnlen(text, f.size)).c_str());
      break;
    }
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
  }
}

}  // namespace

void zezeReadFields(const cJSON *obj, const ZezeTable &table, void *record) {
  if (obj == nullptr || record == nullptr) return;
  for (size_t i = 0; i < table.count; ++i) readField(obj, table.fields[i], record);
}

void zezeWriteFields(cJSON *obj, const ZezeTable &table, const void *record) {
  if (obj == nullptr || record == nullptr) return;
  for (size_t i = 0; i < table.count; ++i) writeField(obj, table.fields[i], record);
}

}  // namespace ns_RirIRE
