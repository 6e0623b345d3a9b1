// The ZEZE readers of device replies and of the push transport that the
// record fuzzers (tools/fuzz/zeze_fuzz_targets.h) and the other SDK fuzzers
// (sdk_fuzz_targets.h) do not reach: every family field table with the
// list reader and the paged loop over it, the hand-written reply readers a
// family calls on a reply's "Data", the WAN alarm connection's reply reader,
// the push router with the parser it picks, and libcurl's header callback.
// The libFuzzer harnesses beside this file call these, and so does the
// corpus replay test of the main build
// (sdk/zeze/zeze_reply_fuzz_corpus_test.cpp).
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/zeze/display_zeze_caps.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/display_zeze_leds.h"
#include "sdk/zeze/display_zeze_scene_detail.h"
#include "sdk/zeze/display_zeze_walls.h"
#include "sdk/zeze/display_zeze_windows.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/smart_zeze_flow.h"
#include "sdk/zeze/smart_zeze_monitor_shared.h"
#include "sdk/zeze/smart_zeze_util.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/zeze_alarm_dispatch.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_event_subscription.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_person_parse.h"
#include "sdk/zeze/zeze_record_release.h"
#include "sdk/zeze/zeze_tables.h"

namespace zeze_reply_fuzz {

using namespace ns_RirIRE;

// ---- what a reader left in its record ----------------------------------------

// Every text of the record is terminated within its field and every list
// count within its array, through nested records and list elements.
inline void CheckRecord(const ZezeTable &table, const unsigned char *record, int depth = 0) {
  if (depth > 8) return;
  for (size_t i = 0; i < table.count; ++i) {
    const ZezeField &f = table.fields[i];
    const unsigned char *at = record + f.offset;
    if (f.kind == ZezeKind::Text && memchr(at, 0, f.size) == nullptr) __builtin_trap();
    if (f.kind == ZezeKind::Object) CheckRecord(*f.sub, at, depth + 1);
    if (f.kind == ZezeKind::List) {
      uint32_t count = 0;
      memcpy(&count, record + f.countOffset, sizeof(count));
      // A count the table also takes as a plain number (a request body that
      // sends the caller's count as it stands) holds whatever the reply said;
      // only a count the list reader set must fit its array.
      bool plain = false;
      for (size_t j = 0; j < table.count; ++j) {
        plain = plain ||
                (table.fields[j].kind != ZezeKind::List && table.fields[j].offset == f.countOffset);
      }
      if (count > f.capacity && !plain) __builtin_trap();
      const size_t walked = count < f.capacity ? count : f.capacity;
      for (size_t e = 0; e < walked; ++e) CheckRecord(*f.sub, at + e * f.stride, depth + 1);
    }
  }
}

// A zeroed, suitably aligned record of `size` bytes. Cleared byte by byte:
// the vector's value-initialised words are copied member by member, and g++
// leaves the padding between max_align_t's two members (8 of its 32 bytes)
// as the allocator handed it over, where a record's count or text may lie.
struct RawRecord {
  explicit RawRecord(size_t size)
      : words((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1) {
    std::memset(words.data(), 0, words.size() * sizeof(std::max_align_t));
  }
  unsigned char *bytes() { return reinterpret_cast<unsigned char *>(words.data()); }
  std::vector<std::max_align_t> words;
};

// The "Data" of a reply envelope, or the document itself when it is none.
inline const cJSON *DataOf(const cJSON *doc) {
  const cJSON *response = cJSON_GetObjectItem(doc, "Response");
  const cJSON *data = cJSON_GetObjectItem(response, "Data");
  return data != nullptr ? data : doc;
}

// The name of the first array member of `obj` (what a list reader would be
// told to read), or null.
inline const char *FirstArrayName(const cJSON *obj) {
  for (const cJSON *c = cJSON_IsObject(obj) ? obj->child : nullptr; c != nullptr; c = c->next) {
    if (cJSON_IsArray(c) && c->string != nullptr) return c->string;
  }
  return nullptr;
}

// ---- one family field table ----------------------------------------------------

// `doc` read as a family does with the table: into one record, written back
// into a request body; as the elements of a find list; and as the pages of a
// paged list when `doc` is an array of pages (each page one reply's "Data").
inline void RunTable(const ZezeTable &table, const cJSON *doc) {
  const cJSON *data = DataOf(doc);
  {
    RawRecord record(table.recordSize);
    zezeReadFields(data, table, record.bytes());
    CheckRecord(table, record.bytes());
    cJSON *body = cJSON_CreateObject();
    zezeWriteFields(body, table, record.bytes());
    char *printed = cJSON_PrintUnformatted(body);
    cJSON_free(printed);
    cJSON_Delete(body);
  }
  const auto fill = [&table](const cJSON *e, RawRecord &rec) {
    zezeReadFields(e, table, rec.bytes());
    CheckRecord(table, rec.bytes());
    return 0;
  };
  if (const char *array = FirstArrayName(data)) {
    // RawRecord is not default-constructible: the list holds it by pointer.
    std::list<std::shared_ptr<RawRecord>> out;
    const ZezeListSpec spec{array, 204, nullptr, 205, nullptr, "Num"};
    zezeReadList(
        "fuzz", data, spec, out,
        [&](const cJSON *e, std::shared_ptr<RawRecord> &rec) {
          rec = std::make_shared<RawRecord>(table.recordSize);
          return fill(e, *rec);
        },
        64);
  }
  if (cJSON_IsArray(doc)) {
    const cJSON *first = DataOf(doc->child);
    const char *array = FirstArrayName(first);
    if (array == nullptr) return;
    ZezePageSpec spec{array};
    spec.maxPages = 8;
    spec.maxRecords = 64;
    int page = 0;
    std::list<std::shared_ptr<RawRecord>> out;
    zezeReadPaged(
        "fuzz", spec, out,
        [&](int64_t, CZezeReply &reply) {
          const cJSON *p = cJSON_GetArrayItem(doc, page++);
          if (p == nullptr) return -1;
          reply.root = cJSON_Duplicate(DataOf(p), true);
          reply.data = reply.root;
          return 0;
        },
        [&](const cJSON *e, std::shared_ptr<RawRecord> &rec) {
          rec = std::make_shared<RawRecord>(table.recordSize);
          return fill(e, *rec);
        });
    if (out.size() > spec.maxRecords) __builtin_trap();
  }
}

// ---- the hand-written reply readers ----------------------------------------------

template <class R>
std::unique_ptr<R> Cleared() {
  return std::make_unique<R>();
}

inline void ReadDisplay(const cJSON *data) {
  praseXWDecodeInfo(data, Cleared<tagTALVEXXWDecodeInfo>().get());
  xwReadVirtualLED(data, *Cleared<tagTALVEXXWVirtualLEDInfo>(), "fuzz");
  praseXWSceneInfo(data, Cleared<tagTALVEXXWSceneDetailInfo>().get());
  xwReadTVWall(data, *Cleared<tagTALVEXXWTVWallCfg>(), false, "fuzz");
  xwReadTVWall(data, *Cleared<tagTALVEXXWTVWallCfg>(), true, "fuzz");
  parseXWPaneInfo(data, Cleared<tagTALVEXXWPaneInfo>().get());
  // Room for exactly the items sent, as a caller gives it.
  for (uint32_t sent : {0u, 1u, 4u}) {
    std::vector<tagTALVEXBatchResult> results(sent);
    tagTALVEXBatchResultList list{sent, sent ? results.data() : nullptr};
    xwReadBatchResults(data, sent, sent == 4, list);
    if (list.udwNum > sent) __builtin_trap();
  }
}

inline void ReadPacs(const cJSON *data) {
  const VerifyPlanCaps caps{TALVEX_VERIFY_MAX_DAYS, TALVEX_VERIFY_MAX_SECTIONS,
                            TALVEX_VERIFY_MAX_MODES};
  bool enabled = false;
  uint32_t dayCount = 0;
  std::vector<tagTALVEXVerifyDayInfo> days(TALVEX_VERIFY_MAX_DAYS);
  readVerifyWeekPlan(cJSON_GetObjectItem(data, "WeekPlan"), caps, enabled, dayCount, days.data(),
                     "fuzz", "/fuzz");
  readVerifyWeekPlan(data, caps, enabled, dayCount, days.data(), "fuzz", "/fuzz");
  if (dayCount > caps.days) __builtin_trap();

  // Small picture buffers of the caller's, so that the room checks are met
  // by small inputs.
  auto person = Cleared<tagTALVEXACSPersonInfo>();
  std::vector<std::vector<unsigned char>> rooms(TALVEX_ACS_MAX_FACE_IMAGES,
                                                std::vector<unsigned char>(48));
  for (size_t i = 0; i < rooms.size(); ++i) {
    person->stFaceImage.stImageList[i].Data = rooms[i].data();
    person->stFaceImage.stImageList[i].Size = static_cast<uint32_t>(rooms[i].size());
  }
  parseACSPersonInfo(data, 256, person.get());
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (person->stFaceImage.stImageList[i].Size > rooms[i].size()) __builtin_trap();
  }
  parseACSPersonBaseInfo(data, Cleared<tagTALVEXACSPersonBaseInfo>().get());
  parseACSCardInfo(data, Cleared<tagTALVEXACSCardInfo>().get());
}

inline void ReadSmart(const cJSON *data) {
  parseTrafficStatisticInfo(data, Cleared<tagTALVEXTrafficStatisticsInfo>().get());
  uint32_t id = 0;
  readSubscriptionID(data, id);
  for (uint32_t sent : {0u, 3u}) {
    std::vector<tagTALVEXBatchOperateInfo> entries(sent);
    tagTALVEXBatchOperateList list{sent, 0, sent ? entries.data() : nullptr};
    smartFillBatch(cJSON_GetObjectItem(data, "Result"), 8, sent, list,
                   SmartBatchMembers::SeqCodeID);
    list = tagTALVEXBatchOperateList{sent, 0, sent ? entries.data() : nullptr};
    smartReadBatchDelete("fuzz", data, sent, list);
    if (list.udwNum > sent) __builtin_trap();
  }
}

inline void ReadWeekPlans(const cJSON *data) {
  for (const WeekPlanShape *shape :
       {&kCommandWeekPlan, &kSwitchWeekPlan, &kRecordSchedule, &kChannelFunctionPlan}) {
    readWeekPlan(data, *shape, *Cleared<tagstTALVEXWeekPlanInfo>());
    readWeekPlan(data, *shape, *Cleared<tagstTALVEXChnWeekPlan>());
    readWeekPlan(data, *shape, *Cleared<tagTALVEXRecordWeekPlan>());
  }
}

// ---- the table of readers ------------------------------------------------------

struct Reader {
  std::string name;  // "<file>/<table>" or a hand-written reader's name
  const ZezeTable *table = nullptr;
  void (*read)(const cJSON *data) = nullptr;
};

inline const std::vector<Reader> &Readers() {
  static const std::vector<Reader> all = [] {
    std::vector<Reader> r;
    for (const ZezeFileTable &t : zezeFamilyTables())
      r.push_back({std::string(t.file) + "/" + t.name, t.table, nullptr});
    r.push_back({"display", nullptr, ReadDisplay});
    r.push_back({"pacs", nullptr, ReadPacs});
    r.push_back({"smart", nullptr, ReadSmart});
    r.push_back({"weekplan", nullptr, ReadWeekPlans});
    return r;
  }();
  return all;
}

// The text up to the first line end names the reader (a name no reader has
// picks one by its bytes, so that every input reads something); the rest is
// the reply body.
inline void FuzzReplies(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const size_t cut = text.find('\n');
  if (cut == std::string::npos) return;
  const std::string name = text.substr(0, cut);
  const std::vector<Reader> &readers = Readers();
  const Reader *reader = nullptr;
  for (const Reader &r : readers) {
    if (r.name == name) {
      reader = &r;
      break;
    }
  }
  if (reader == nullptr) {
    size_t pick = 0;
    for (unsigned char c : name) pick = pick * 31 + c;
    reader = &readers[pick % readers.size()];
  }
  cJSON *doc = cJSON_ParseWithLength(text.data() + cut + 1, size - cut - 1);
  if (doc == nullptr) return;
  if (reader->table != nullptr) {
    RunTable(*reader->table, doc);
  } else {
    reader->read(DataOf(doc));
  }
  cJSON_Delete(doc);
}

// ---- the WAN alarm connection's reply reader -------------------------------------

// The input is the reply text of a subscription request, with every way of
// asking for the outputs.
inline void FuzzWanAlarm(const uint8_t *data, size_t size) {
  static CWanAlarm *const alarm = new CWanAlarm();  // one for the process: it owns a thread pool
  const std::string text(reinterpret_cast<const char *>(data), size);
  uint32_t status = 77;
  cJSON *payload = nullptr, *root = nullptr;
  const int32_t rc = alarm->parseResponse(text.c_str(), &status, &payload, &root);
  if (root != nullptr) {
    if (payload == nullptr || (rc != 0 && rc != 3)) __builtin_trap();
    cJSON_Delete(root);
  } else if (rc == 0 || rc == 3) {
    __builtin_trap();  // a success hands out the document
  }
  payload = nullptr;
  alarm->parseResponse(text.c_str(), nullptr, &payload, nullptr);  // data of a freed document
  alarm->parseResponse(text.c_str(), nullptr, nullptr, nullptr);
}

// ---- the push router -------------------------------------------------------------

// The input is a pushed request (head and body) as the alarm listener hands
// it over: routed, then parsed into the record of the handler it goes to and
// released, as the handler does.
inline void FuzzPushRoute(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  switch (zezePushRouteOf(text.c_str())) {
    case ZezePushRoute::Face: {
      auto record = Cleared<tagstTALVEXFaceRecordSnapshotInfo>();
      parseFaceSnapshotZEZEMsg(text.c_str(), record.get());
      releaseZezeRecord(record.get());
      break;
    }
    case ZezePushRoute::Vehicle: {
      auto record = Cleared<tagstTALVEXVehRecognitionEvent>();
      parseVehicleSnapshotZEZEMsg(text.c_str(), record.get());
      releaseZezeRecord(record.get());
      break;
    }
    case ZezePushRoute::Person: {
      auto record = Cleared<tagTALVEXPersonEventInfo>();
      parsePersonAlarmData(text.c_str(), record.get());
      releaseZezeRecord(record.get());
      break;
    }
    case ZezePushRoute::PersonVerify: {
      auto record = Cleared<tagTALVEXPersonVerification>();
      parseFGAlarmData(text.c_str(), record.get());
      releaseZezeRecord(record.get());
      break;
    }
    case ZezePushRoute::EntrExit: {
      auto record = Cleared<tagstTALVEXParkEventInfo>();
      parseParkEventInfo(text.c_str(), record.get());
      releaseZezeRecord(record.get());
      break;
    }
    case ZezePushRoute::Event: {
      auto record = Cleared<tagTALVEXAlarmInfoV30>();
      char reference[kZezeReferenceSize] = {};
      parseZEZEEventMsg(text.c_str(), record.get(), reference);
      releaseZezeRecord(record.get());
      break;
    }
  }
}

// ---- libcurl's header callback ---------------------------------------------------

// Byte 0: bit 0 the lines come two at a time in one call (libcurl hands one
// line per call; a callback must not rely on it). The rest is the header
// lines of one or more responses. The held challenge must stay terminated
// within its area.
inline void FuzzHeaderCapture(const uint8_t *data, size_t size) {
  if (size < 1) return;
  const bool paired = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  HttpCapture capture;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (paired && end != std::string::npos) end = text.find('\n', end + 1);
    end = end == std::string::npos ? text.size() : end + 1;
    // Each call gets only its bytes, so that a read past them is found.
    std::vector<char> chunk(text.begin() + static_cast<long>(at),
                            text.begin() + static_cast<long>(end));
    const size_t taken = headerCaptureCallback(chunk.data(), 1, chunk.size(), &capture);
    if (taken != chunk.size() && taken != 0) __builtin_trap();
    if (capture.area[sizeof(capture.area) - 1] != 0) __builtin_trap();
    if (taken == 0) break;
    at = end;
  }
  headerCaptureCallback(nullptr, 1, 0, &capture);
  std::string copy = text.substr(0, 64);
  headerCaptureCallback(copy.data(), 1, copy.size(), nullptr);
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/sdk/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"replies", FuzzReplies},
      {"wanalarm", FuzzWanAlarm},
      {"pushroute", FuzzPushRoute},
      {"headercapture", FuzzHeaderCapture},
  };
  return all;
}

}  // namespace zeze_reply_fuzz
