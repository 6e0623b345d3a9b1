// Replays every seed of the ZEZE reply and push-transport fuzzers
// (tools/fuzz/sdk/corpus/<target>/) through the entries the fuzzers use,
// under this build's sanitizers, checks that the replies fuzzer sees every
// family field table, and that every table's reader ends each text it writes
// within its field, whatever length the reply sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/sdk/zeze_reply_fuzz_targets.h"

TEST(ZezeReplyFuzzCorpus, EverySeedReadsCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/sdk/corpus",
                            zeze_reply_fuzz::targets());
}

// Each file lists its own tables (sdk/zeze/zeze_tables.h), a header's in its
// source of the same name; one it forgot would never be fuzzed.
TEST(ZezeReplyFuzzCorpus, EveryFieldTableIsListed) {
  namespace fs = std::filesystem;
  const std::regex definition("^(inline )?constexpr ZezeTable (k\\w+)\\{");
  std::multiset<std::string> defined, listed;
  for (const fs::directory_entry &entry :
       fs::directory_iterator(fs::path(TALVEX_SOURCE_DIR) / "sdk/zeze")) {
    const fs::path &path = entry.path();
    if ((path.extension() != ".cpp" && path.extension() != ".h") ||
        path.stem().string().ends_with("_test"))
      continue;
    std::ifstream in(path);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (line.find("constexpr ZezeTable k") != std::string::npos &&
          std::regex_search(line, m, definition))
        defined.insert(path.stem().string() + "/" + m[2].str());
    }
  }
  for (const ns_RirIRE::ZezeFileTable &t : ns_RirIRE::zezeFamilyTables())
    listed.insert(std::string(t.file) + "/" + t.name);
  EXPECT_EQ(defined, listed);
  EXPECT_GT(listed.size(), 200u);
}

namespace {

using ns_RirIRE::ZezeField;
using ns_RirIRE::ZezeKind;
using ns_RirIRE::ZezeTable;

// A reply that fills every field of `table` with what least fits it: each
// text longer than its field, each list and text array two elements long.
// A member a field before it already named (names match without regard to
// case) is sent once, with the first field's kind.
cJSON *OverlongReply(const ZezeTable &table, int depth = 0) {
  cJSON *obj = cJSON_CreateObject();
  for (size_t i = 0; i < table.count && depth <= 8; ++i) {
    const ZezeField &f = table.fields[i];
    if (f.member == nullptr || cJSON_GetObjectItem(obj, f.member) != nullptr) continue;
    const std::string overlong(f.kind == ZezeKind::Texts ? f.stride + 16 : f.size + 16, 'x');
    cJSON *value = nullptr;
    switch (f.kind) {
      case ZezeKind::Text:
      case ZezeKind::TextRef: value = cJSON_CreateString(overlong.c_str()); break;
      case ZezeKind::Flag:
      case ZezeKind::Bool: value = cJSON_CreateTrue(); break;
      case ZezeKind::Object: value = OverlongReply(*f.sub, depth + 1); break;
      case ZezeKind::List:
      case ZezeKind::Span:
      case ZezeKind::Numbers:
      case ZezeKind::Texts:
        value = cJSON_CreateArray();
        for (int e = 0; e < 2; ++e) {
          if (f.kind == ZezeKind::Texts) {
            cJSON_AddItemToArray(value, cJSON_CreateString(overlong.c_str()));
          } else if (f.sub != nullptr) {
            cJSON_AddItemToArray(value, OverlongReply(*f.sub, depth + 1));
          } else {
            cJSON_AddItemToArray(value, cJSON_CreateNumber(1));
          }
        }
        if (f.countMember != nullptr && cJSON_GetObjectItem(obj, f.countMember) == nullptr)
          cJSON_AddNumberToObject(obj, f.countMember, 2);
        break;
      default: value = cJSON_CreateNumber(1); break;
    }
    cJSON_AddItemToObject(obj, f.member, value);
  }
  return obj;
}

// Every text the reply sent for `table`'s record at `record` ends within its
// field; `where` names the field for the failure.
void ExpectTextsEndInTheirFields(const ZezeTable &table, const cJSON *obj,
                                 const unsigned char *record, const std::string &where) {
  for (size_t i = 0; i < table.count; ++i) {
    const ZezeField &f = table.fields[i];
    const cJSON *sent = cJSON_GetObjectItem(obj, f.member);
    const unsigned char *at = record + f.offset;
    const std::string name = where + "." + f.member;
    if (f.kind == ZezeKind::Text && cJSON_IsString(sent)) {
      EXPECT_NE(memchr(at, 0, f.size), nullptr) << name;
    } else if (f.kind == ZezeKind::Object && cJSON_IsObject(sent)) {
      ExpectTextsEndInTheirFields(*f.sub, sent, at, name);
    } else if ((f.kind == ZezeKind::List || f.kind == ZezeKind::Texts) && cJSON_IsArray(sent)) {
      // As many elements as the reader takes: the count member's, the
      // array's and the capacity's least.
      size_t count = f.capacity;
      if (f.countMember != nullptr) {
        const cJSON *declared = cJSON_GetObjectItem(obj, f.countMember);
        count = cJSON_IsNumber(declared)
                    ? std::min(count, static_cast<size_t>(declared->valuedouble))
                    : 0;
      }
      const cJSON *e = sent->child;
      for (size_t n = 0; n < count && e != nullptr; ++n, e = e->next) {
        const unsigned char *element = at + n * f.stride;
        const std::string each = name + "[" + std::to_string(n) + "]";
        if (f.kind == ZezeKind::Texts) {
          EXPECT_NE(memchr(element, 0, f.stride), nullptr) << each;
        } else {
          ExpectTextsEndInTheirFields(*f.sub, e, element, each);
        }
      }
    }
  }
}

// The pointers of a record filled with junk set to null, so that a reader
// told of a caller's array (Span) finds none.
void ClearPointers(const ZezeTable &table, unsigned char *record) {
  for (size_t i = 0; i < table.count; ++i) {
    const ZezeField &f = table.fields[i];
    if (f.kind == ZezeKind::Span || f.kind == ZezeKind::TextRef) {
      std::memset(record + f.offset, 0, sizeof(void *));
    } else if (f.kind == ZezeKind::Object) {
      ClearPointers(*f.sub, record + f.offset);
    } else if (f.kind == ZezeKind::List) {
      for (size_t n = 0; n < f.capacity; ++n)
        ClearPointers(*f.sub, record + f.offset + n * f.stride);
    }
  }
}

}  // namespace

// A reader ends each text it writes within its field whatever the reply
// sends, in a record that held no zero before: no text a caller reads back
// depends on the record having been cleared.
TEST(ZezeReplyFuzzCorpus, EveryTextEndsWithinItsFieldWhateverTheReplySends) {
  for (const ns_RirIRE::ZezeFileTable &t : ns_RirIRE::zezeFamilyTables()) {
    const std::string name = std::string(t.file) + "/" + t.name;
    cJSON *reply = OverlongReply(*t.table);
    zeze_reply_fuzz::RawRecord record(t.table->recordSize);
    std::memset(record.bytes(), 'J', t.table->recordSize);
    ClearPointers(*t.table, record.bytes());
    ns_RirIRE::zezeReadFields(reply, *t.table, record.bytes());
    ExpectTextsEndInTheirFields(*t.table, reply, record.bytes(), name);
    cJSON_Delete(reply);
  }
}
