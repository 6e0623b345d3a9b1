// The one shape of a ZEZE family operation, for every family: a request step
// (name, primitive, path, body), field tables that read a reply object into
// a flat record and write a record into a request body, one list reader and
// one paged loop. A typical operation:
//
//   int32_t CSystemZEZE::getVisibleRangeInfo(int32_t dwChannel, tagTALVEXVisibleRangeInfo *p) {
//     CZezeReply reply;
//     const int rc = zezeRun(*this, {__func__, ZezeVerb::Get,
//                                    formatText("/ZEZE/V1.0/Channels/%d/...", dwChannel)}, reply);
//     if (rc != kZezeOk) return rc;
//     zezeRead(reply.data, kVisibleRangeTable, *p);
//     return kZezeOk;
//   }
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <type_traits>

#include "sdk/base/log.h"
#include "sdk/base/json_get.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_json.h"

namespace ns_RirIRE {

// ---- the request step ----------------------------------------------------

// The primitive a request goes through.
enum class ZezeVerb {
  Get,       // zezeGetByHeader
  Put,       // zezePutAll (a JSON body or an empty one)
  PutBare,   // zezePutByHeader (no body at all)
  Post,      // zezePostAll
  Delete,    // zezeDeleteAll (a JSON body or an empty one)
  PostFile,  // zezePostFileByForm: `body` is the local file's path
};

// Path buffers of the operations: most hold 1024 bytes, some 512.
constexpr size_t kZezePathLong = 1024;
constexpr size_t kZezePathShort = 512;

struct ZezeStep {
  const char *name;  // the operation, for its failure line
  ZezeVerb verb;
  std::string path;
  std::string body = {};
  size_t pathLimit = kZezePathLong;    // a path of this length or more is refused
  ZezeDone done = ZezeDone::Envelope;  // the replies the operation takes as done
};

// Sends one request. A path that would not fit the operation's buffer is
// refused with 102 before anything is sent; every failure is logged once,
// "operation fail, retcode : <rc>" under the step's name, without the body.
int zezeRun(CZezeBase &family, const ZezeStep &step, CZezeReply &reply);
// The same, when the reply is not read.
int zezeRun(CZezeBase &family, const ZezeStep &step);

// Downloads `url` (Digest uri `path`) into `file`, readable by its owner
// alone: the body arrives in a directory only the owner may enter and takes
// the file's place after a whole 2xx transfer. A failed download leaves any
// earlier file of that name as it was, and creates none.
// A body longer than `maxBytes` (0: no limit) fails the download likewise.
int zezeDownloadOwnerOnly(CZezeBase &family, const std::string &path, const std::string &url,
                          const std::string &file, size_t maxBytes = 0,
                          const ZezeCaller &caller = std::source_location::current());

// `text` for the query of a path: the unreserved characters of RFC 3986 pass,
// every other byte becomes "%XX".
std::string zezeQueryText(const std::string &text);

// ---- field tables -----------------------------------------------------------

enum class ZezeKind : uint8_t {
  Int32,   // int32_t: a JSON number or numeric text
  UInt32,  // uint32_t: read from the printed value, the whole 32-bit range
  Int64,   // int64_t
  Flag,    // one byte (or a 32-bit flag field): 1 or 0
  Text,    // char[N]: cut to N - 1 characters, NUL-terminated
  Double,  // double: a JSON number or numeric text
  Float,   // float: a JSON number or numeric text
  Object,  // a nested JSON object read by its own table
  List,    // a bounded array of records: capacity is the array's extent
};

struct ZezeTable;

struct ZezeField {
  const char *member;  // JSON member (matched without regard to case)
  ZezeKind kind;
  size_t offset;                   // of the field in the record (Object: of the nested record)
  size_t size;                     // bytes of the field (Text: its capacity)
  const ZezeTable *sub = nullptr;  // Object, List: the nested table
  // List only.
  size_t capacity = 0;                // elements the record's array holds
  size_t stride = 0;                  // bytes of one element
  size_t countOffset = 0;             // the record's count field (32 bits)
  const char *countMember = nullptr;  // the reply's count member, or null
};

struct ZezeTable {
  const ZezeField *fields;
  size_t count;
  size_t recordSize;
  template <size_t N>
  constexpr ZezeTable(const ZezeField (&f)[N], size_t record)
      : fields(f), count(N), recordSize(record) {}
};

namespace zeze_field_detail {

template <ZezeKind K, class T>
constexpr bool fits() {
  if constexpr (K == ZezeKind::Int32) return std::is_same_v<T, int32_t>;
  // Signed fields of older records that hold a code the device sends as an
  // unsigned number are read the same way.
  if constexpr (K == ZezeKind::UInt32)
    return std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t>;
  if constexpr (K == ZezeKind::Int64) return std::is_same_v<T, int64_t>;
  if constexpr (K == ZezeKind::Flag)
    return std::is_same_v<T, uint8_t> || std::is_same_v<T, bool> || std::is_same_v<T, int32_t>;
  if constexpr (K == ZezeKind::Text)
    return std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>;
  if constexpr (K == ZezeKind::Double) return std::is_same_v<T, double>;
  if constexpr (K == ZezeKind::Float) return std::is_same_v<T, float>;
  return false;
}

template <ZezeKind K, class T>
consteval ZezeField scalar(const char *member, size_t offset) {
  static_assert(fits<K, T>(), "the field's type does not match its kind");
  return ZezeField{member, K, offset, sizeof(T)};
}

template <class T>
consteval ZezeField object(const char *member, size_t offset, const ZezeTable &sub) {
  if (sub.recordSize != sizeof(T)) throw "the nested table is for another record";
  return ZezeField{member, ZezeKind::Object, offset, sizeof(T), &sub};
}

template <class A, class C>
consteval ZezeField list(const char *member, size_t offset, size_t countOffset,
                         const char *countMember, const ZezeTable &sub) {
  static_assert(std::is_array_v<A>, "a list field is an array");
  static_assert(sizeof(C) == 4, "a list's count field is 32 bits");
  using E = std::remove_extent_t<A>;
  if (sub.recordSize != sizeof(E)) throw "the element table is for another record";
  return ZezeField{member,           ZezeKind::List, offset,      sizeof(A),  &sub,
                   std::extent_v<A>, sizeof(E),      countOffset, countMember};
}

}  // namespace zeze_field_detail

// One row of a table: ZEZE_FIELD(record, field, "Member", Int32 | UInt32 |
// Int64 | Flag | Text | Double | Float). The field's type must match the kind.
#define ZEZE_FIELD(Rec, m, name, K)                                                   \
  ::ns_RirIRE::zeze_field_detail::scalar<::ns_RirIRE::ZezeKind::K, decltype(Rec::m)>( \
      name, offsetof(Rec, m))
// A nested record read from (written as) the JSON object "Member".
#define ZEZE_OBJECT(Rec, m, name, table) \
  ::ns_RirIRE::zeze_field_detail::object<decltype(Rec::m)>(name, offsetof(Rec, m), table)
// Members of a nested JSON object that land in the record itself: `table` is
// a table over the same record.
#define ZEZE_INLINE(Rec, name, table) ::ns_RirIRE::zeze_field_detail::object<Rec>(name, 0, table)
// A bounded array `arr` with its count field `cnt`: the JSON array "Member",
// and the count member "Count" beside it (nullptr: the array's own size).
#define ZEZE_LIST(Rec, arr, cnt, name, countName, table)                        \
  ::ns_RirIRE::zeze_field_detail::list<decltype(Rec::arr), decltype(Rec::cnt)>( \
      name, offsetof(Rec, arr), offsetof(Rec, cnt), countName, table)

// Reads the members of `obj` named in `table` into the record at `record`, in
// table order. A missing member, or one of a type its getter refuses, leaves
// its field as it was. A list is read only when its array is there: the
// count is the smallest of the count member (when the table names one and
// the reply has it; 0 leaves the list as it was), the array's size and the
// capacity, and elements 0 to count-1 are filled in place.
void zezeReadFields(const cJSON *obj, const ZezeTable &table, void *record);
// Adds every field of `table` to `obj` in table order: numbers as JSON
// numbers, flags as 0 or 1, texts as strings, nested records as objects,
// lists as arrays of their first count (at most capacity) elements, preceded
// by their count member when the table names one.
void zezeWriteFields(cJSON *obj, const ZezeTable &table, const void *record);

template <class R>
void zezeRead(const cJSON *obj, const ZezeTable &table, R &record) {
  static_assert(std::is_trivially_copyable_v<R>);
  if (sizeof(R) != table.recordSize) {
    SDK_LOG(4, "field table of %zu bytes used for a record of %zu", table.recordSize, sizeof(R));
    return;
  }
  zezeReadFields(obj, table, &record);
}

// A new JSON object holding the record's fields; the caller prints it.
template <class R>
cJSON *zezeWrite(const ZezeTable &table, const R &record) {
  static_assert(std::is_trivially_copyable_v<R>);
  cJSON *obj = cJSON_CreateObject();
  if (sizeof(R) != table.recordSize) {
    SDK_LOG(4, "field table of %zu bytes used for a record of %zu", table.recordSize, sizeof(R));
    return obj;
  }
  zezeWriteFields(obj, table, &record);
  return obj;
}

// ---- lists ------------------------------------------------------------------

// Most find lists stop here, so that no device can make a list grow without
// end.
constexpr size_t kZezeListCap = 100000;

// What a find list's operation says about its reply.
struct ZezeListSpec {
  const char *array;                  // the array member of "Data"
  int missingCode;                    // "Data" lacks the array
  const char *missingLine;            // logged then (null: nothing)
  int emptyCode;                      // the array (or the count) is empty
  const char *emptyLine;              // logged then (null: nothing)
  const char *countMember = nullptr;  // a count member ("Num") that bounds the loop
};

// Appends one record per element of the list's array, in reply order: each
// record is zero-filled, then `fill(element, record)` returns 0 or a code
// that ends the list with it. Returns 0, or the spec's codes.
template <class Rec, class Fill>
int zezeReadList(const char *name, const cJSON *data, const ZezeListSpec &spec, std::list<Rec> &out,
                 Fill fill, size_t cap = kZezeListCap) {
  const cJSON *array = cJSON_GetObjectItem(data, spec.array);
  if (!cJSON_IsArray(array)) {
    if (spec.missingLine) SDK_LOG_AS(4, name, "%s", spec.missingLine);
    return spec.missingCode;
  }
  size_t n = static_cast<size_t>(cJSON_GetArraySize(array));
  if (spec.countMember != nullptr) {
    int32_t declared = 0;
    if (GetINT32(data, spec.countMember, declared) == 0)
      n = declared <= 0 ? 0 : std::min(static_cast<size_t>(declared), n);
  }
  if (n == 0) {
    if (spec.emptyLine) SDK_LOG_AS(4, name, "%s", spec.emptyLine);
    return spec.emptyCode;
  }
  size_t i = 0;
  for (const cJSON *e = array->child; e != nullptr && i < n && out.size() < cap; e = e->next, ++i) {
    Rec rec{};
    const int rc = fill(e, rec);
    if (rc != 0) return rc;
    out.push_back(rec);
  }
  return 0;
}

// A table-read record per element.
template <class Rec>
auto zezeTableFill(const ZezeTable &table) {
  return [&table](const cJSON *e, Rec &rec) {
    zezeRead(e, table, rec);
    return 0;
  };
}

// The paged loop of the lists that the device hands out "Limit" at a time.
struct ZezePageSpec {
  const char *array;                  // the page's array member of "Data"
  const char *missingLine = nullptr;  // logged when a page lacks it (then 204)
  const char *numMember = "Num";
  const char *totalMember = "Total";
  int maxPages = 1000;
  size_t maxRecords = kZezeListCap;
};

// Asks `fetch(offset, reply)` for pages from offset 0, advancing by the
// elements a page really held, and appends `fill`'s records. Ends on an
// empty page, when the offset reaches "Total", at either cap, and when a
// page brings nothing new: a device that answers every offset with the same
// page, or claims more channels than it has, costs two requests, and no
// element is appended twice. Returns 0, a failed request's code, 204 for a
// page without its array, or `fill`'s code.
template <class Rec, class Fetch, class Fill>
int zezeReadPaged(const char *name, const ZezePageSpec &spec, std::list<Rec> &out, Fetch fetch,
                  Fill fill) {
  std::set<std::string> seen;
  int64_t offset = 0;
  for (int page = 0; page < spec.maxPages; ++page) {
    CZezeReply reply;
    const int rc = fetch(offset, reply);
    if (rc != 0) return rc;
    int32_t num = 0, total = 0;
    GetINT32(reply.data, spec.numMember, num);
    GetINT32(reply.data, spec.totalMember, total);
    if (num <= 0) return 0;
    const cJSON *array = cJSON_GetObjectItem(reply.data, spec.array);
    if (!cJSON_IsArray(array)) {
      if (spec.missingLine) SDK_LOG_AS(4, name, "%s", spec.missingLine);
      return kZezeJsonError;
    }
    int32_t held = 0;
    size_t added = 0;
    for (const cJSON *e = array->child; e != nullptr && held < num; e = e->next, ++held) {
      if (out.size() >= spec.maxRecords) return 0;
      if (!seen.insert(printJson(e)).second) continue;
      Rec rec{};
      const int frc = fill(e, rec);
      if (frc != 0) return frc;
      out.push_back(rec);
      ++added;
    }
    if (held == 0 || added == 0) return 0;
    offset += held;
    if (offset >= total) return 0;
  }
  return 0;
}

}  // namespace ns_RirIRE
