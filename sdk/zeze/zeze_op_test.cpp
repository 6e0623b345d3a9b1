// The family engine: field tables both ways, the request step's refusals,
// the list reader, the paged loop against devices that lie about their
// totals, and the key refresh around an operation that sends a secret.
#include "sdk/zeze/engine/zeze_op.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

struct Inner {
  int32_t dwA;
  char szB[8];
};
struct Item {
  uint32_t udwID;
  char szName[6];
};
struct Sample {
  int32_t dwInt;
  uint32_t udwBig;
  int64_t llLong;
  uint8_t bFlag;
  int32_t bWideFlag;
  char szText[8];
  double dbValue;
  Inner stInner;
  int32_t dwInlined;
  uint32_t udwItemNum;
  Item astItems[3];
};

constexpr ZezeField kInnerFields[] = {
    ZEZE_FIELD(Inner, dwA, "A", Int32),
    ZEZE_FIELD(Inner, szB, "B", Text),
};
constexpr ZezeTable kInner{kInnerFields, sizeof(Inner)};
constexpr ZezeField kItemFields[] = {
    ZEZE_FIELD(Item, udwID, "ID", UInt32),
    ZEZE_FIELD(Item, szName, "Name", Text),
};
constexpr ZezeTable kItem{kItemFields, sizeof(Item)};
constexpr ZezeField kInlinedFields[] = {ZEZE_FIELD(Sample, dwInlined, "Deep", Int32)};
constexpr ZezeTable kInlined{kInlinedFields, sizeof(Sample)};
constexpr ZezeField kSampleFields[] = {
    ZEZE_FIELD(Sample, dwInt, "Int", Int32),
    ZEZE_FIELD(Sample, udwBig, "Big", UInt32),
    ZEZE_FIELD(Sample, llLong, "Long", Int64),
    ZEZE_FIELD(Sample, bFlag, "Flag", Flag),
    ZEZE_FIELD(Sample, bWideFlag, "WideFlag", Flag),
    ZEZE_FIELD(Sample, szText, "Text", Text),
    ZEZE_FIELD(Sample, dbValue, "Value", Double),
    ZEZE_OBJECT(Sample, stInner, "Inner", kInner),
    ZEZE_INLINE(Sample, "Wrap", kInlined),
    ZEZE_LIST(Sample, astItems, udwItemNum, "Items", "Num", kItem),
};
constexpr ZezeTable kSample{kSampleFields, sizeof(Sample)};

struct Doc {
  cJSON *json;
  explicit Doc(const char *text) : json(cJSON_Parse(text)) {}
  ~Doc() { cJSON_Delete(json); }
};

TEST(ZezeFields, ReadEveryKind) {
  Doc d(R"({"int":"-12","BIG":4294967295,"Long":1099511627776,"Flag":7,"WideFlag":true,
           "Text":"longer than eight","Value":"12.5","Inner":{"A":3,"B":"bee"},
           "Wrap":{"Deep":42},"Num":5,"Items":[{"ID":1,"Name":"one"},{"ID":2,"Name":"second"}]})");
  Sample s{};
  zezeRead(d.json, kSample, s);
  EXPECT_EQ(s.dwInt, -12);
  EXPECT_EQ(s.udwBig, 4294967295u);
  EXPECT_EQ(s.llLong, 1099511627776LL);
  EXPECT_EQ(s.bFlag, 1);
  EXPECT_EQ(s.bWideFlag, 1);
  EXPECT_STREQ(s.szText, "longer ");
  EXPECT_DOUBLE_EQ(s.dbValue, 12.5);
  EXPECT_EQ(s.stInner.dwA, 3);
  EXPECT_STREQ(s.stInner.szB, "bee");
  EXPECT_EQ(s.dwInlined, 42);
  // "Num" 5 over two elements: two entries, counted as two.
  EXPECT_EQ(s.udwItemNum, 2u);
  EXPECT_EQ(s.astItems[1].udwID, 2u);
  EXPECT_STREQ(s.astItems[1].szName, "secon");
}

TEST(ZezeFields, MissingOrRefusedMembersLeaveFields) {
  struct Case {
    const char *reply;
    Sample expect;
  };
  Sample before{};
  before.dwInt = 9;
  before.udwBig = 8;
  before.bFlag = 1;
  std::strcpy(before.szText, "keep");
  before.udwItemNum = 1;
  before.astItems[0].udwID = 77;
  Sample stringNumbers = before;
  stringNumbers.dwInt = 5;   // a signed number reads numeric text
  stringNumbers.udwBig = 0;  // an unsigned one reads text as 0
  const Case cases[] = {
      {"{}", before},
      {R"({"Text":5,"Inner":7,"Items":{}})", before},
      // A count of 0 leaves the list as it was.
      {R"({"Num":0,"Items":[{"ID":1}]})", before},
      {R"({"Int":"5","Big":"7"})", stringNumbers},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply);
    Doc d(c.reply);
    Sample s = before;
    zezeRead(d.json, kSample, s);
    EXPECT_EQ(std::memcmp(&s, &c.expect, sizeof s), 0);
  }
}

TEST(ZezeFields, ListStopsAtItsCapacity) {
  Doc d(R"({"Items":[{"ID":1},{"ID":2},{"ID":3},{"ID":4},{"ID":5}]})");
  Sample s{};
  // Without "Num" the array's own size counts, cut to the array's extent.
  zezeRead(d.json, kSample, s);
  EXPECT_EQ(s.udwItemNum, 0u);  // the table names "Num": no count, no list
  constexpr ZezeField kBare[] = {
      ZEZE_LIST(Sample, astItems, udwItemNum, "Items", nullptr, kItem),
  };
  zezeRead(d.json, ZezeTable{kBare, sizeof(Sample)}, s);
  EXPECT_EQ(s.udwItemNum, 3u);
  EXPECT_EQ(s.astItems[2].udwID, 3u);
}

TEST(ZezeFields, WriteInTableOrder) {
  Sample s{};
  s.dwInt = -1;
  s.udwBig = 4000000000u;
  s.llLong = 1LL << 40;
  s.bFlag = 2;
  s.bWideFlag = 0;
  std::memcpy(s.szText, "12345678", 8);  // no NUL: cut at the field's end
  s.dbValue = 0.25;
  s.stInner.dwA = 3;
  s.dwInlined = 4;
  s.udwItemNum = 9;  // more than the array holds: the array's extent
  s.astItems[0].udwID = 1;
  const std::string body = zezePrint(zezeWrite(kSample, s), false);
  EXPECT_EQ(body, R"({"Int":-1,"Big":4000000000,"Long":1099511627776,"Flag":1,"WideFlag":0,)"
                  R"("Text":"12345678","Value":0.25,"Inner":{"A":3,"B":""},"Wrap":{"Deep":4},)"
                  R"("Num":3,"Items":[{"ID":1,"Name":""},{"ID":0,"Name":""},{"ID":0,"Name":""}]})");
}

struct Arrays {
  uint32_t udwMask;
  uint32_t udwID;
  int32_t dwNumNum;
  int32_t adwNums[3];
  uint32_t audwAll[2];
  uint32_t udwNameNum;
  char aszNames[2][4];
  uint32_t udwItemNum;
  Item *pstItems;
  uint32_t udwIDNum;
  uint32_t *pudwIDs;
};
constexpr ZezeField kArraysFields[] = {
    ZEZE_REQUIRED(ZEZE_FIELD(Arrays, udwID, "ID", UInt32)),
    ZEZE_WHEN(Arrays, udwMask, 0x1, ZEZE_NUMBERS(Arrays, adwNums, dwNumNum, "Nums", "NumNum")),
    ZEZE_WHEN(Arrays, udwMask, 0x2, ZEZE_NUMBERS_ALL(Arrays, audwAll, "All")),
    ZEZE_TEXTS(Arrays, aszNames, udwNameNum, "Names", nullptr),
    ZEZE_SPAN(Arrays, pstItems, udwItemNum, "Items", "ItemNum", kItem),
    ZEZE_NUMBER_SPAN(Arrays, pudwIDs, udwIDNum, "IDs", nullptr),
};
constexpr ZezeTable kArrays{kArraysFields, sizeof(Arrays)};

TEST(ZezeFields, ArraysSpansRequiredAndMasks) {
  // Reads: bounded by the count member, the array and the capacity (the
  // caller's count for a span); texts cut to their slot; wrong types skipped.
  Doc d(R"({"ID":7,"NumNum":2,"Nums":["-4",5,6],"All":[1,2,3],"Names":["abcdef","x",true],
           "ItemNum":9,"Items":[{"ID":1,"Name":"a"},{"ID":2},{"ID":3}],"IDs":[10,11,12]})");
  Item items[2]{};
  uint32_t ids[4]{};
  Arrays a{};
  a.udwItemNum = 2;
  a.pstItems = items;
  a.udwIDNum = 4;
  a.pudwIDs = ids;
  ASSERT_EQ(zezeRead(d.json, kArrays, a), kZezeOk);
  EXPECT_EQ(a.dwNumNum, 2);
  EXPECT_EQ(a.adwNums[0], -4);
  EXPECT_EQ(a.adwNums[1], 5);
  EXPECT_EQ(a.adwNums[2], 0);
  EXPECT_EQ(a.audwAll[1], 2u);
  EXPECT_EQ(a.udwNameNum, 2u);
  EXPECT_STREQ(a.aszNames[0], "abc");
  EXPECT_STREQ(a.aszNames[1], "x");
  EXPECT_EQ(a.udwItemNum, 2u);
  EXPECT_EQ(items[1].udwID, 2u);
  EXPECT_EQ(a.udwIDNum, 3u);
  EXPECT_EQ(ids[2], 12u);

  // A missing required member refuses the reply before anything after it.
  Doc bare(R"({"Nums":[1]})");
  Arrays b{};
  EXPECT_EQ(zezeRead(bare.json, kArrays, b), kZezeJsonError);
  EXPECT_EQ(b.dwNumNum, 0);
  EXPECT_EQ(zezeRead(nullptr, kArrays, b), kZezeJsonError);
  // A null span pointer reads nothing and counts nothing.
  Arrays c{};
  c.udwItemNum = 5;
  EXPECT_EQ(zezeRead(d.json, kArrays, c), kZezeOk);
  EXPECT_EQ(c.udwItemNum, 0u);

  // Writes: masked fields only with their bit; empty spans send their count
  // and no array.
  a.udwMask = 0x1;
  EXPECT_EQ(zezePrint(zezeWrite(kArrays, a), false),
            R"({"ID":7,"NumNum":2,"Nums":[-4,5],"Names":["abc","x"],"ItemNum":2,)"
            R"("Items":[{"ID":1,"Name":"a"},{"ID":2,"Name":""}],"IDs":[10,11,12]})");
  Arrays empty{};
  empty.udwMask = 0x2;
  EXPECT_EQ(zezePrint(zezeWrite(kArrays, empty), false),
            R"({"ID":0,"All":[0,0],"Names":[],"ItemNum":0})");
}

TEST(ZezeFields, ArraysOfTheCallersStorage) {
  Doc d(R"({"List":[{"ID":1},{"ID":2},{"ID":3}],"Nums":[1,"2",{},4]})");
  Item items[2]{};
  EXPECT_EQ(zezeReadArray(zezeMember(d.json, "list"), kItem, items, 2), 2u);
  EXPECT_EQ(items[1].udwID, 2u);
  EXPECT_EQ(zezeReadArray(zezeMember(d.json, "Missing"), kItem, items, 2), 0u);
  int32_t nums[8]{};
  EXPECT_EQ(zezeReadNumbers(zezeMember(d.json, "Nums"), nums, 8), 4u);
  EXPECT_EQ(nums[1], 2);
  EXPECT_EQ(nums[2], 0);  // not a number: the slot is left

  cJSON *body = cJSON_CreateObject();
  zezeAttach(body, "List", zezeWriteArray(kItem, items, 2));
  const uint32_t ids[] = {4000000000u, 5};
  zezeAttach(body, "IDs", zezeWriteNumbers(ids, 2));
  zezeAttach(nullptr, "Lost", zezeWriteNumbers(ids, 1));  // freed, not leaked
  EXPECT_EQ(zezePrint(body, false),
            R"({"List":[{"ID":1,"Name":""},{"ID":2,"Name":""}],"IDs":[4000000000,5]})");
}

struct Switches {
  uint8_t bOn;
  uint8_t bBits;  // other bits carry something else
  int32_t bWide;
  int64_t llStamp;
  const char *pszNote;
  uint32_t udwStampNum;
  int64_t allStamps[2];
};
constexpr ZezeField kSwitchesFields[] = {
    ZEZE_FIELD(Switches, bOn, "On", Bool),
    ZEZE_LOW_BIT(ZEZE_FIELD(Switches, bBits, "Bits", Bool)),
    ZEZE_LOW_BIT(ZEZE_FIELD(Switches, bWide, "Wide", Flag)),
    ZEZE_FIELD(Switches, llStamp, "Stamp", Int64),
    ZEZE_FIELD(Switches, pszNote, "Note", TextRef),
    ZEZE_NUMBERS(Switches, allStamps, udwStampNum, "Stamps", nullptr),
};
constexpr ZezeTable kSwitches{kSwitchesFields, sizeof(Switches)};

TEST(ZezeFields, BoolsExactNumbersAndOpenTexts) {
  // Past 2^53 a double would round the stamp and print it with an exponent.
  const std::string note(300, 'n');
  Switches w{1, 2, 3, 9007199254740993LL, note.c_str(), 2, {-1, INT64_MAX}};
  EXPECT_EQ(zezePrint(zezeWrite(kSwitches, w), false),
            R"({"On":true,"Bits":false,"Wide":1,"Stamp":9007199254740993,"Note":")" + note +
                R"(","Stamps":[-1,9223372036854775807]})");
  // Below 2^53 a double holds the value, but from 16 digits on cJSON's
  // shortest text for it may not.
  for (const int64_t stamp : std::initializer_list<int64_t>{
           int64_t{1} << 53, 1766880000123457, -1000000000000001, 999999999999999, 1766880000}) {
    w.llStamp = stamp;
    const std::string text = zezePrint(zezeWrite(kSwitches, w), false);
    EXPECT_NE(text.find("\"Stamp\":" + std::to_string(stamp) + ","), std::string::npos) << text;
  }
  w.pszNote = nullptr;  // no text: no member
  EXPECT_EQ(zezePrint(zezeWrite(kSwitches, w), false).find("Note"), std::string::npos);

  Doc d(R"({"On":true,"Bits":0,"Wide":5,"Stamp":"-12","Note":"x","Stamps":[5,"6"]})");
  Switches r{};
  r.pszNote = "kept";
  ASSERT_EQ(zezeRead(d.json, kSwitches, r), kZezeOk);
  EXPECT_EQ(r.bOn, 1);
  EXPECT_EQ(r.bBits, 0);
  EXPECT_EQ(r.bWide, 1);
  EXPECT_EQ(r.llStamp, -12);
  EXPECT_STREQ(r.pszNote, "kept");
  EXPECT_EQ(r.udwStampNum, 2u);
  EXPECT_EQ(r.allStamps[1], 6);
}

TEST(ZezeFields, OneMemberUnderARunTimeName) {
  cJSON *body = zezeNewObject();
  zezeAddNumber(body, "N", 4000000000u);
  zezeAddInt64(body, "Big", -9007199254740993LL);
  zezeAddFlag(body, "F", true);
  zezeAddBool(body, "B", false);
  zezeAddText(body, "T", std::string(200, 't'));
  zezeAddText(body, "Null", static_cast<const char *>(nullptr));
  zezeAddText(zezeAddObject(body, "O"), "In", "x");
  const char names[2][4] = {{'a', 'b', 'c', 'd'}, {'e', 0}};  // the first fills its field
  zezeAttach(body, "L", zezeWriteTexts(&names[0][0], 4, 2));
  EXPECT_EQ(zezeAddArray(nullptr, "A"), nullptr);
  EXPECT_EQ(zezePrint(body, false), R"({"N":4000000000,"Big":-9007199254740993,"F":1,"B":false,)"
                                    R"("T":")" +
                                        std::string(200, 't') +
                                        R"(","O":{"In":"x"},"L":["abcd","e"]})");

  Doc d(R"({"n":"-3","u":4000000000,"l":"123456789012","d":0.5,"f":true,"t":"long text","x":{}})");
  int32_t n = 0;
  uint32_t u = 0;
  int64_t l = 0;
  double dbl = 0;
  bool f = false;
  std::string t;
  char cut[5];
  EXPECT_EQ(zezeReadNumber(d.json, "N", n), kZezeOk);
  EXPECT_EQ(n, -3);
  EXPECT_EQ(zezeReadNumber(d.json, "u", u), kZezeOk);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(zezeReadNumber(d.json, "l", l), kZezeOk);
  EXPECT_EQ(l, 123456789012LL);
  EXPECT_EQ(zezeReadNumber(d.json, "d", dbl), kZezeOk);
  EXPECT_EQ(zezeReadFlag(d.json, "f", f), kZezeOk);
  EXPECT_TRUE(f);
  EXPECT_EQ(zezeReadText(d.json, "t", t), kZezeOk);
  EXPECT_EQ(t, "long text");
  EXPECT_EQ(zezeReadText(d.json, "t", cut, sizeof cut), kZezeOk);
  EXPECT_STREQ(cut, "long");
  // Missing, or of a type the kind refuses: 204 and the value as it was.
  EXPECT_EQ(zezeReadNumber(d.json, "missing", n), kZezeJsonError);
  EXPECT_EQ(zezeReadNumber(d.json, "x", l), kZezeJsonError);
  EXPECT_EQ(zezeReadText(d.json, "n", t), kZezeOk);  // a numeric text is text
  EXPECT_EQ(zezeReadText(d.json, "u", t), kZezeJsonError);
  EXPECT_EQ(t, "-3");
  EXPECT_EQ(n, -3);
  EXPECT_EQ(l, 123456789012LL);
}

TEST(ZezeQuery, UnreservedPassOthersEncoded) {
  EXPECT_EQ(zezeQueryText("Az09-._~"), "Az09-._~");
  EXPECT_EQ(zezeQueryText("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(zezeQueryText(""), "");
}

TEST(ZezeList, CodesCountAndOrder) {
  struct Case {
    const char *data;
    int rc;
    std::vector<uint32_t> ids;
  };
  const Case cases[] = {
      {R"({})", -1, {}},
      {R"({"Items":[]})", 11, {}},
      {R"({"Items":[{"ID":4},{"ID":5}]})", 0, {4, 5}},
      {R"({"Num":1,"Items":[{"ID":4},{"ID":5}]})", 0, {4}},
      {R"({"Num":0,"Items":[{"ID":4}]})", 11, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    Doc d(c.data);
    std::list<Item> out;
    EXPECT_EQ(zezeReadList("op", d.json, {"Items", -1, "missing", 11, "empty", "Num"}, out,
                           zezeTableFill<Item>(kItem)),
              c.rc);
    std::vector<uint32_t> ids;
    for (const Item &i : out) ids.push_back(i.udwID);
    EXPECT_EQ(ids, c.ids);
  }
}

// A device's pages: `total` claimed, `pageOf(offset)` the IDs it answers.
struct PagedDevice {
  int32_t total;
  std::function<std::vector<int>(int64_t)> pageOf;
  std::vector<int64_t> asked;
  int fetch(int64_t offset, CZezeReply &reply) {
    asked.push_back(offset);
    const std::vector<int> ids = pageOf(offset);
    cJSON *root = cJSON_CreateObject();
    cJSON *data = cJSON_AddObjectToObject(root, "Data");
    cJSON_AddNumberToObject(data, "Total", total);
    cJSON_AddNumberToObject(data, "Num", static_cast<double>(ids.size()));
    cJSON *arr = cJSON_AddArrayToObject(data, "Infos");
    for (int id : ids) {
      cJSON *e = cJSON_CreateObject();
      cJSON_AddNumberToObject(e, "ID", id);
      cJSON_AddItemToArray(arr, e);
    }
    reply.root = root;
    reply.data = data;
    return 0;
  }
};

std::vector<int> range(int64_t from, int64_t to) {
  std::vector<int> v;
  for (int64_t i = from; i < to; ++i) v.push_back(static_cast<int>(i));
  return v;
}

TEST(ZezePaged, EndsOnTotalEmptyPageRepeatAndNothingNew) {
  struct Case {
    const char *name;
    int32_t total;
    std::function<std::vector<int>(int64_t)> pageOf;
    std::vector<int64_t> asked;
    size_t records;
  };
  const Case cases[] = {
      {"honest",
       1200,
       [](int64_t o) { return range(o, std::min<int64_t>(o + 500, 1200)); },
       {0, 500, 1000},
       1200},
      {"short pages advance by what they held",
       700,
       [](int64_t o) { return range(o, std::min<int64_t>(o + 300, 700)); },
       {0, 300, 600},
       700},
      {"empty page",
       2000,
       [](int64_t o) { return o < 500 ? range(0, 500) : range(0, 0); },
       {0, 500},
       500},
      // 2^31 - 1 channels claimed, the same 500 answered at every offset.
      {"the same page again", 2147483647, [](int64_t) { return range(0, 500); }, {0, 500}, 500},
      // Pages that overlap the one before: only what is new is kept, and a
      // page of nothing new ends the list.
      {"overlapping",
       2147483647,
       [](int64_t o) { return o == 0 ? range(0, 500) : range(250, 750); },
       {0, 500, 1000},
       750},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PagedDevice dev{c.total, c.pageOf, {}};
    std::list<Item> out;
    EXPECT_EQ(
        zezeReadPaged(
            "op", ZezePageSpec{"Infos"}, out,
            [&](int64_t o, CZezeReply &r) { return dev.fetch(o, r); }, zezeTableFill<Item>(kItem)),
        0);
    EXPECT_EQ(dev.asked, c.asked);
    EXPECT_EQ(out.size(), c.records);
    std::set<uint32_t> ids;
    for (const Item &i : out) ids.insert(i.udwID);
    EXPECT_EQ(ids.size(), out.size());
  }
}

TEST(ZezePaged, CapsAndCodes) {
  // An honest device with more than the caps allow: the loop stops there.
  PagedDevice dev{1000000, [](int64_t o) { return range(o, o + 500); }, {}};
  ZezePageSpec spec{"Infos"};
  spec.maxPages = 3;
  std::list<Item> out;
  EXPECT_EQ(zezeReadPaged(
                "op", spec, out, [&](int64_t o, CZezeReply &r) { return dev.fetch(o, r); },
                zezeTableFill<Item>(kItem)),
            0);
  EXPECT_EQ(dev.asked.size(), 3u);
  spec.maxPages = 1000;
  spec.maxRecords = 1200;
  out.clear();
  dev.asked.clear();
  zezeReadPaged(
      "op", spec, out, [&](int64_t o, CZezeReply &r) { return dev.fetch(o, r); },
      zezeTableFill<Item>(kItem));
  EXPECT_EQ(out.size(), 1200u);
  // A failed page ends the list with its code; a fill's code ends it too.
  out.clear();
  EXPECT_EQ(
      zezeReadPaged(
          "op", spec, out, [](int64_t, CZezeReply &) { return 11201; }, zezeTableFill<Item>(kItem)),
      11201);
  EXPECT_EQ(zezeReadPaged(
                "op", spec, out, [&](int64_t o, CZezeReply &r) { return dev.fetch(o, r); },
                [](const cJSON *, Item &) { return 204; }),
            204);
  EXPECT_TRUE(out.empty());
}

// runWithKeyRefresh around a stub operation and stub key fetches.
TEST(ZezeKeyRefresh, OneFetchOneRetry) {
  struct Case {
    const char *name;
    std::vector<int> results;  // the operation's results, call by call
    int fetchEx, fetch;        // the key fetches' results
    int rc;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"first try succeeds", {0}, 0, 0, 0, {"op"}},
      {"other failure", {11201}, 0, 0, 11201, {"op"}},
      {"refused, V1.1 key, retry", {60068, 0}, 0, 0, 0, {"op", "v11", "op"}},
      {"refused twice", {60068, 60068}, 0, 0, 60068, {"op", "v11", "op"}},
      {"V1.1 fails, V1.0 key", {60068, 0}, 404, 0, 0, {"op", "v11", "v10", "op"}},
      {"both key fetches fail", {60068}, 404, 7, 7, {"op", "v11", "v10"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CZezeBase module;
    CLoginInfo info;
    info.m_strRSAPublicKeyE = "old";
    module.setLoginInfo(info);
    std::vector<std::string> calls;
    size_t next = 0;
    const int rc = runWithKeyRefresh(
        module,
        [&](CLoginInfo &l) {
          calls.push_back("v11");
          if (c.fetchEx == 0) {
            l.m_strRSAPublicKeyE = "new11";
            l.m_enAuthMode = 2;
          }
          return c.fetchEx;
        },
        [&](CLoginInfo &l) {
          calls.push_back("v10");
          if (c.fetch == 0) l.m_strRSAPublicKeyE = "new10";
          return c.fetch;
        },
        [&] {
          calls.push_back("op");
          return c.results.at(next++);
        },
        "addChannel");
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(calls, c.calls);
    const std::string key = module.getLoginInfo().m_strRSAPublicKeyE;
    if (c.results.size() > 1) {
      EXPECT_NE(key, "old");
    }
  }
}

// The request step against the simulator: a path past the operation's
// buffer is refused before anything is sent.
class ZezeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    family_.init(&cache_);
    family_.setLoginInfo(sim_.loginInfo());
  }
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CZezeBase family_;
};

TEST_F(ZezeRunTest, PathLimitAndFailureLine) {
  const std::string at511 = "/ZEZE/V1.0/" + std::string(500, 'a');
  ASSERT_EQ(at511.size(), 511u);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(zezeRun(family_, {"shortOp", ZezeVerb::Get, at511 + "b", {}, kZezePathShort}), 102);
  EXPECT_EQ(sim_.requestCount(), 0u);
  EXPECT_EQ(zezeRun(family_, {"shortOp", ZezeVerb::Get, at511, {}, kZezePathShort}), 0);
  sim_.config(R"({"routes":{"PUT /ZEZE/V1.0/Fail":{"json":{"Response":{"ResponseCode":0,)"
              R"("StatusCode":11201,"StatusString":"x","Data":{"Secret":"s3cr3t"}}}}}})");
  EXPECT_EQ(zezeRun(family_, {"failOp", ZezeVerb::Put, "/ZEZE/V1.0/Fail", R"({"PIN":"hidden"})"}),
            11201);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("(shortOp) operation fail, retcode : 102"), std::string::npos) << log;
  EXPECT_NE(log.find("(failOp) operation fail, retcode : 11201"), std::string::npos) << log;
  EXPECT_EQ(log.find("hidden"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cr3t"), std::string::npos) << log;
  // Every verb reaches its method.
  const std::pair<ZezeVerb, const char *> verbs[] = {{ZezeVerb::Get, "GET"},
                                                     {ZezeVerb::Put, "PUT"},
                                                     {ZezeVerb::PutBare, "PUT"},
                                                     {ZezeVerb::Post, "POST"},
                                                     {ZezeVerb::Delete, "DELETE"}};
  for (const auto &[verb, method] : verbs) {
    sim_.reset();
    EXPECT_EQ(zezeRun(family_, {"op", verb, "/ZEZE/V1.0/Verb", "{}"}), 0);
    cJSON *log = sim_.log();
    const cJSON *last = cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1);
    EXPECT_STREQ(cJSON_GetObjectItem(last, "method")->valuestring, method);
    cJSON_Delete(log);
  }
}

}  // namespace
}  // namespace ns_RirIRE
