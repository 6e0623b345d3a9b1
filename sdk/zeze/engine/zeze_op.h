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
#include "sdk/zeze/engine/zeze_result.h"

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
  Int32,    // int32_t: a JSON number or numeric text
  UInt32,   // uint32_t: read from the printed value, the whole 32-bit range
  Int64,    // int64_t, written as its exact decimal text
  Flag,     // one byte (or a 32-bit flag field): 1 or 0
  Bool,     // a flag as Flag is, written as JSON true or false
  Text,     // char[N]: cut to N - 1 characters, NUL-terminated
  TextRef,  // const char *: a text of any length, written when not null; reads leave it
  Double,   // double: a JSON number or numeric text
  Float,    // float: a JSON number or numeric text
  Object,   // a nested JSON object read by its own table
  List,     // a bounded array of records: capacity is the array's extent
  Numbers,  // a bounded array of numbers (int32_t or uint32_t elements)
  Texts,    // a bounded array of texts: char[N][M]
  Span,     // the caller's array (a pointer and a count in the record)
};

// A field with no count field beside its array (Numbers, Texts): the whole
// extent is written, and a read fills what the reply holds.
constexpr size_t kZezeNoCount = SIZE_MAX;
// Field options.
constexpr uint8_t kZezeRequired = 1;  // a reply without the member is refused (204)
constexpr uint8_t kZezeLowBit = 2;    // a Flag or Bool written from the field's lowest bit only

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
  // Numbers and number spans: the element's kind (Int32, UInt32 or Int64).
  ZezeKind element = ZezeKind::Int32;
  uint8_t options = 0;    // kZezeRequired, kZezeLowBit
  size_t maskOffset = 0;  // ZEZE_WHEN: the record's 32-bit change mask
  uint32_t maskBit = 0;   // written only when this bit of the mask is set (0: always)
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
  if constexpr (K == ZezeKind::Flag || K == ZezeKind::Bool)
    return std::is_same_v<T, uint8_t> || std::is_same_v<T, bool> || std::is_same_v<T, int32_t>;
  if constexpr (K == ZezeKind::Text)
    return std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>;
  if constexpr (K == ZezeKind::TextRef) return std::is_same_v<T, const char *>;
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

template <class T>
consteval ZezeKind numberKind() {
  static_assert(
      std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t>,
      "number arrays hold int32_t, uint32_t or int64_t");
  if constexpr (std::is_same_v<T, int64_t>) return ZezeKind::Int64;
  return std::is_same_v<T, int32_t> ? ZezeKind::Int32 : ZezeKind::UInt32;
}

template <class A>
consteval ZezeField numbers(const char *member, size_t offset, size_t countOffset,
                            const char *countMember) {
  static_assert(std::is_array_v<A> && std::rank_v<A> == 1, "a number field is an array");
  using E = std::remove_extent_t<A>;
  ZezeField f{member,           ZezeKind::Numbers, offset,      sizeof(A),  nullptr,
              std::extent_v<A>, sizeof(E),         countOffset, countMember};
  f.element = numberKind<E>();
  return f;
}

template <class A>
consteval ZezeField texts(const char *member, size_t offset, size_t countOffset,
                          const char *countMember) {
  static_assert(std::rank_v<A> == 2 && std::is_same_v<std::remove_all_extents_t<A>, char>,
                "a text array is char[N][M]");
  return ZezeField{member,           ZezeKind::Texts,     offset,      sizeof(A),  nullptr,
                   std::extent_v<A>, std::extent_v<A, 1>, countOffset, countMember};
}

template <class P, class C>
consteval ZezeField span(const char *member, size_t offset, size_t countOffset,
                         const char *countMember, const ZezeTable &sub) {
  static_assert(std::is_pointer_v<P>, "a span's field is a pointer");
  static_assert(sizeof(C) == 4, "a span's count field is 32 bits");
  using E = std::remove_pointer_t<P>;
  if (sub.recordSize != sizeof(E)) throw "the element table is for another record";
  return ZezeField{member, ZezeKind::Span, offset,      sizeof(P),  &sub,
                   0,      sizeof(E),      countOffset, countMember};
}

template <class P, class C>
consteval ZezeField numberSpan(const char *member, size_t offset, size_t countOffset,
                               const char *countMember) {
  static_assert(std::is_pointer_v<P>, "a span's field is a pointer");
  static_assert(sizeof(C) == 4, "a span's count field is 32 bits");
  using E = std::remove_pointer_t<P>;
  ZezeField f{member, ZezeKind::Span, offset,      sizeof(P),  nullptr,
              0,      sizeof(E),      countOffset, countMember};
  f.element = numberKind<E>();
  return f;
}

consteval ZezeField required(ZezeField f) {
  f.options |= kZezeRequired;
  return f;
}

consteval ZezeField lowBit(ZezeField f) {
  if (f.kind != ZezeKind::Flag && f.kind != ZezeKind::Bool) throw "only a flag has a lowest bit";
  f.options |= kZezeLowBit;
  return f;
}

template <class M>
consteval ZezeField masked(ZezeField f, size_t maskOffset, uint32_t bit) {
  static_assert(sizeof(M) == 4, "a change mask is 32 bits");
  f.maskOffset = maskOffset;
  f.maskBit = bit;
  return f;
}

}  // namespace zeze_field_detail

// One row of a table: ZEZE_FIELD(record, field, "Member", Int32 | UInt32 |
// Int64 | Flag | Bool | Text | TextRef | Double | Float). The field's type
// must match the kind.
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

// A bounded array of numbers `arr` (int32_t, uint32_t or int64_t) with its 32-bit
// count field `cnt` and the count member beside the array (nullptr: none);
// ZEZE_NUMBERS_ALL: an array without a count field, all of it written.
#define ZEZE_NUMBERS(Rec, arr, cnt, name, countName)                                    \
  ::ns_RirIRE::zeze_field_detail::numbers<decltype(Rec::arr)>(name, offsetof(Rec, arr), \
                                                              offsetof(Rec, cnt), countName)
#define ZEZE_NUMBERS_ALL(Rec, arr, name)                                                \
  ::ns_RirIRE::zeze_field_detail::numbers<decltype(Rec::arr)>(name, offsetof(Rec, arr), \
                                                              ::ns_RirIRE::kZezeNoCount, nullptr)
// A bounded array of texts `arr` (char[N][M]), likewise.
#define ZEZE_TEXTS(Rec, arr, cnt, name, countName)                                    \
  ::ns_RirIRE::zeze_field_detail::texts<decltype(Rec::arr)>(name, offsetof(Rec, arr), \
                                                            offsetof(Rec, cnt), countName)
#define ZEZE_TEXTS_ALL(Rec, arr, name)                                                \
  ::ns_RirIRE::zeze_field_detail::texts<decltype(Rec::arr)>(name, offsetof(Rec, arr), \
                                                            ::ns_RirIRE::kZezeNoCount, nullptr)
// The caller's array: `ptr` points at `cnt` records read and written by
// `table`. A read fills at most `cnt` of them (fewer when the reply holds
// fewer, or its count member says fewer) and sets `cnt` to how many; a null
// pointer reads none. A write sends the count member, then the array when
// it is not empty.
#define ZEZE_SPAN(Rec, ptr, cnt, name, countName, table)                        \
  ::ns_RirIRE::zeze_field_detail::span<decltype(Rec::ptr), decltype(Rec::cnt)>( \
      name, offsetof(Rec, ptr), offsetof(Rec, cnt), countName, table)
// The same over numbers (`ptr` is int32_t*, uint32_t* or int64_t*).
#define ZEZE_NUMBER_SPAN(Rec, ptr, cnt, name, countName)                              \
  ::ns_RirIRE::zeze_field_detail::numberSpan<decltype(Rec::ptr), decltype(Rec::cnt)>( \
      name, offsetof(Rec, ptr), offsetof(Rec, cnt), countName)
// A field whose member the reply must hold: without it the read stops and
// returns 204.
#define ZEZE_REQUIRED(field) ::ns_RirIRE::zeze_field_detail::required(field)
// A Flag or Bool field whose other bits carry something else: only the
// lowest bit is written (a read stores 0 or 1 as ever).
#define ZEZE_LOW_BIT(field) ::ns_RirIRE::zeze_field_detail::lowBit(field)
// A field written only when bit `bit` of the record's change mask `mask` is
// set (a read ignores the mask).
#define ZEZE_WHEN(Rec, mask, bit, field) \
  ::ns_RirIRE::zeze_field_detail::masked<decltype(Rec::mask)>(field, offsetof(Rec, mask), bit)

// Reads the members of `obj` named in `table` into the record at `record`, in
// table order. A missing member, or one of a type its getter refuses, leaves
// its field as it was. A list is read only when its array is there: the
// count is the smallest of the count member (when the table names one and
// the reply has it; 0 leaves the list as it was), the array's size and the
// capacity, and elements 0 to count-1 are filled in place. Number and text
// arrays are read the same way, element by element (an element of the wrong
// type leaves its slot as it was). Returns 0, or 204 (logged) when a
// required member is missing: the fields after it are not read.
int zezeReadFields(const cJSON *obj, const ZezeTable &table, void *record);
// Adds every field of `table` to `obj` in table order: numbers as JSON
// numbers (64-bit ones as their exact decimal text), flags as 0 or 1 (Bool:
// true or false), texts as strings (a null TextRef: nothing), nested records as objects,
// lists as arrays of their first count (at most capacity) elements, preceded
// by their count member when the table names one. A masked field whose bit
// is clear is left out.
void zezeWriteFields(cJSON *obj, const ZezeTable &table, const void *record);

template <class R>
int zezeRead(const cJSON *obj, const ZezeTable &table, R &record) {
  static_assert(std::is_trivially_copyable_v<R>);
  if (sizeof(R) != table.recordSize) {
    SDK_LOG(4, "field table of %zu bytes used for a record of %zu", table.recordSize, sizeof(R));
    return kZezeInvalidParam;
  }
  return zezeReadFields(obj, table, &record);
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

// ---- arrays and members chosen at run time -------------------------------

// The member `name` of `obj` (matched without regard to case), or null: for
// members whose name the operation builds, and for arrays read into the
// caller's own storage.
const cJSON *zezeMember(const cJSON *obj, const char *name);
// A new empty object, for a body whose members are added by several tables
// or chosen at run time; the caller prints it.
cJSON *zezeNewObject();
// Adds `item` to `obj` as member `name`, or to the end of an array; the
// container owns it then (and a null container frees it).
void zezeAttach(cJSON *obj, const char *name, cJSON *item);
void zezeAppend(cJSON *array, cJSON *item);

// Reads up to `cap` elements of `array` into `out` over what they hold,
// each by `table`; returns how many were read (0 for anything but an array).
// An element that lacks a required member ends the read there.
template <class T>
uint32_t zezeReadArray(const cJSON *array, const ZezeTable &table, T *out, uint32_t cap) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (out == nullptr || sizeof(T) != table.recordSize) return 0;
  const uint32_t n = boundedCount(UINT32_MAX, arrayLength(array), cap);
  uint32_t i = 0;
  for (const cJSON *e = n > 0 ? array->child : nullptr; e != nullptr && i < n; e = e->next, ++i) {
    if (zezeReadFields(e, table, &out[i]) != kZezeOk) break;
  }
  return i;
}
// The numbers of `array` (at most `cap`) into `out`; returns how many.
uint32_t zezeReadNumbers(const cJSON *array, uint32_t *out, uint32_t cap);
uint32_t zezeReadNumbers(const cJSON *array, int32_t *out, uint32_t cap);
uint32_t zezeReadNumbers(const cJSON *array, int64_t *out, uint32_t cap);

// A new JSON array of `n` records written by `table`.
template <class T>
cJSON *zezeWriteArray(const ZezeTable &table, const T *items, uint32_t n) {
  static_assert(std::is_trivially_copyable_v<T>);
  cJSON *array = cJSON_CreateArray();
  if (items == nullptr || sizeof(T) != table.recordSize) return array;
  for (uint32_t i = 0; i < n; ++i) zezeAppend(array, zezeWrite(table, items[i]));
  return array;
}
// A new JSON array of `n` numbers.
cJSON *zezeWriteNumbers(const uint32_t *values, uint32_t n);
cJSON *zezeWriteNumbers(const int32_t *values, uint32_t n);
cJSON *zezeWriteNumbers(const int64_t *values, uint32_t n);
// A new JSON array of the texts of `n` fixed-width fields laid end to end
// (each cut at `width` bytes or its NUL).
cJSON *zezeWriteTexts(const char *fields, size_t width, uint32_t n);

// One member under a name chosen at run time (or a text of open length),
// written as a table's field of the same kind would be.
void zezeAddNumber(cJSON *obj, const char *name, double value);
void zezeAddInt64(cJSON *obj, const char *name, int64_t value);    // exact decimal text
void zezeAddFlag(cJSON *obj, const char *name, bool value);        // 1 or 0
void zezeAddBool(cJSON *obj, const char *name, bool value);        // true or false
void zezeAddText(cJSON *obj, const char *name, const char *text);  // null: nothing
void zezeAddText(cJSON *obj, const char *name, const std::string &text);
// A new empty object (array) added to `obj` as member `name`; null when
// `obj` is null.
cJSON *zezeAddObject(cJSON *obj, const char *name);
cJSON *zezeAddArray(cJSON *obj, const char *name);

// One member read as a table's field of the same kind would read it: 0, or
// 204 when `obj` lacks the member or it is of a type the kind refuses; the
// value is left as it was then. Nothing is logged for a missing member.
int zezeReadNumber(const cJSON *obj, const char *name, int32_t &value);
int zezeReadNumber(const cJSON *obj, const char *name, uint32_t &value);
int zezeReadNumber(const cJSON *obj, const char *name, int64_t &value);
int zezeReadNumber(const cJSON *obj, const char *name, double &value);
int zezeReadFlag(const cJSON *obj, const char *name, bool &value);
int zezeReadText(const cJSON *obj, const char *name, std::string &text);       // any length
int zezeReadText(const cJSON *obj, const char *name, char *buf, size_t size);  // cut to size - 1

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
