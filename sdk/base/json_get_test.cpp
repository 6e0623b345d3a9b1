/*
 * Feeds small JSON texts through the typed cJSON getters and pins down three things for each: the
 * return code, the value stored, and the line logged. Parse keeps the tree in the fixture, the
 * getters read members from it into locals, and TearDown frees it. Locals are preset to a value
 * the getter should not produce, so a stored zero can be told from an output left alone. Captured
 * wraps the calls whose log output matters, since the log goes to standard output.
 */
#include "sdk/base/json_get.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ns_RirIRE {
namespace {

// Parses the text once per test and frees it at the end.
class JsonGet : public ::testing::Test {
 protected:
  void TearDown() override {
    if (root_ != nullptr) cJSON_Delete(root_);
  }
  // Frees the tree of an earlier call first, so a pointer from that call dangles after a second
  // Parse. A text that does not parse is reported but does not stop the test; the getters then
  // receive null.
  const cJSON *Parse(const char *text) {
    if (root_ != nullptr) cJSON_Delete(root_);
    root_ = cJSON_Parse(text);
    EXPECT_NE(root_, nullptr) << text;
    return root_;
  }
  // Runs fn with standard output captured; returns what it printed.
  template <typename Fn>
  static std::string Captured(Fn fn) {
    // GoogleTest allows one standard output capture at a time, so fn must not call Captured
    // itself. Expectations inside fn still count for the running test.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  cJSON *root_ = nullptr;
};

TEST_F(JsonGet, MemberFoundIgnoringCase) {
  const cJSON *j = Parse(R"({"Enabled": 1, "Name": "cam"})");
  bool b = false;
  EXPECT_EQ(GetBool(j, "enabled", b), 0);
  EXPECT_TRUE(b);
  b = false;
  EXPECT_EQ(GetBool(j, "ENABLED", b), 0);
  EXPECT_TRUE(b);
  std::string s;
  EXPECT_EQ(GetStdString(j, "nAmE", s), 0);
  EXPECT_EQ(s, "cam");
}

TEST_F(JsonGet, Int32FromStringAndNumber) {
  const cJSON *j = Parse(R"({"a": "12abc", "b": "abc", "c": 3.7, "d": "  -42", "e": -7})");
  // 99 is a marker: member "b" has no leading digits and must store 0, which would go unnoticed if
  // v already held 0. Member "a" stops at the first letter, so "12abc" gives 12.
  int32_t v = 99;
  EXPECT_EQ(GetINT32(j, "a", v), 0);
  EXPECT_EQ(v, 12);
  v = 99;
  EXPECT_EQ(GetINT32(j, "b", v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(GetINT32(j, "c", v), 0);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(GetINT32(j, "d", v), 0);
  EXPECT_EQ(v, -42);
  EXPECT_EQ(GetINT32(j, "e", v), 0);
  EXPECT_EQ(v, -7);
}

TEST_F(JsonGet, Int64FromStringAndNumber) {
  // 8589934592 is 2^33, whose low 32 bits are all zero, so a path that went through a 32-bit
  // integer would give 0 here.
  const cJSON *j =
      Parse(R"({"s": "8589934592", "n": 8589934592, "neg": -8589934592, "big": 1e300})");
  int64_t v = 0;
  EXPECT_EQ(GetINT64(j, "s", v), 0);
  EXPECT_EQ(v, 8589934592LL);
  v = 0;
  EXPECT_EQ(GetINT64(j, "n", v), 0);
  EXPECT_EQ(v, 8589934592LL);
  EXPECT_EQ(GetINT64(j, "neg", v), 0);
  EXPECT_EQ(v, -8589934592LL);
  EXPECT_EQ(GetINT64(j, "big", v), 0);  // held at the limit, not undefined
  EXPECT_EQ(v, INT64_MAX);
  // Where int64_t is long, long long is a distinct type of the same size, so this call checks that
  // the getter accepts it too.
  long long ll = 0;
  EXPECT_EQ(GetINT64(j, "s", ll), 0);
  EXPECT_EQ(ll, 8589934592LL);
}

TEST_F(JsonGet, FloatAndDouble) {
  const cJSON *j = Parse(R"({"s": "2.5", "n": 0.25, "x": "x"})");
  float f = 0;
  double d = 0;
  EXPECT_EQ(GetFloat(j, "s", f), 0);
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_EQ(GetDouble(j, "s", d), 0);
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(GetFloat(j, "n", f), 0);
  EXPECT_FLOAT_EQ(f, 0.25f);
  EXPECT_EQ(GetDouble(j, "n", d), 0);
  EXPECT_DOUBLE_EQ(d, 0.25);
  // d still holds 0.25 from the call before, so 0.0 shows that text without a number is stored as
  // zero and counted as success.
  EXPECT_EQ(GetDouble(j, "x", d), 0);
  EXPECT_DOUBLE_EQ(d, 0.0);
}

TEST_F(JsonGet, TypeAwareGettersRejectOtherTypesWithLogLine) {
  // The numbers ending the expected lines are cJSON node types: false 0, true 1, null 2, number 3,
  // array 5, object 6. A cJSON with other type values would change these texts.
  const cJSON *j = Parse(R"({"n": 5, "t": true, "f": false, "z": null, "a": [1], "o": {}})");
  std::string s = "keep";
  std::string out = Captured([&] { EXPECT_EQ(GetStdString(j, "n", s), -1); });
  EXPECT_NE(out.find("(GetStdString) Get Std String. Unknown json type : 3\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("[id:355]"), std::string::npos);
  EXPECT_EQ(s, "keep");

  int32_t i = 5;
  out = Captured([&] { EXPECT_EQ(GetINT32(j, "t", i), -1); });
  EXPECT_NE(out.find("(GetINT32) Get INT32. Unknown json type 1\n"), std::string::npos) << out;
  out = Captured([&] { EXPECT_EQ(GetINT32(j, "f", i), -1); });
  EXPECT_NE(out.find("Get INT32. Unknown json type 0\n"), std::string::npos) << out;
  out = Captured([&] { EXPECT_EQ(GetINT32(j, "z", i), -1); });
  EXPECT_NE(out.find("Get INT32. Unknown json type 2\n"), std::string::npos) << out;
  // Three refused reads in a row must leave the preset 5 in place.
  EXPECT_EQ(i, 5);

  int64_t l = 6;
  out = Captured([&] { EXPECT_EQ(GetINT64(j, "a", l), -1); });
  EXPECT_NE(out.find("(GetINT64) Get INT64. Unknown json type 5\n"), std::string::npos) << out;
  EXPECT_EQ(l, 6);
  float f = 1;
  out = Captured([&] { EXPECT_EQ(GetFloat(j, "o", f), -1); });
  EXPECT_NE(out.find("(GetFloat) Get Float. unknown json type 6\n"), std::string::npos) << out;
  double d = 2;
  out = Captured([&] { EXPECT_EQ(GetDouble(j, "o", d), -1); });
  EXPECT_NE(out.find("(GetDouble) Get Double. unknown json type 6\n"), std::string::npos) << out;
  EXPECT_EQ(f, 1);
  EXPECT_EQ(d, 2);

  char buf[8] = "keep";
  // The refusal is logged under the name GetStdString, not GetString, and the caller's buffer
  // keeps its text.
  out = Captured([&] { EXPECT_EQ(GetString(j, "n", buf, sizeof(buf)), -1); });
  EXPECT_NE(out.find("(GetStdString) Get Std String. Unknown json type : 3\n"), std::string::npos)
      << out;
  EXPECT_STREQ(buf, "keep");
}

TEST_F(JsonGet, StringNodeWithoutTextIsRejected) {
  cJSON *root = cJSON_CreateObject();
  // Built as a null node and then retagged, because parsed text gives each string node a value.
  // The new node's valuestring is null, which is the state the getters must refuse.
  cJSON *empty = cJSON_CreateNull();
  empty->type = cJSON_String;  // a string node whose text is absent
  cJSON_AddItemToObject(root, "s", empty);
  // The fixture takes the tree over so that TearDown frees it; root already owns the added node,
  // so one delete covers both.
  root_ = root;
  std::string s = "keep";
  int32_t i = 1;
  int64_t l = 2;
  float f = 3;
  double d = 4;
  std::string out = Captured([&] {
    EXPECT_EQ(GetStdString(root, "s", s), -1);
    EXPECT_EQ(GetINT32(root, "s", i), -1);
    EXPECT_EQ(GetINT64(root, "s", l), -1);
    EXPECT_EQ(GetFloat(root, "s", f), -1);
    EXPECT_EQ(GetDouble(root, "s", d), -1);
  });
  for (const char *line :
       {"Get Std String. Item->valuestring is NULL", "Get INT32. Item->valuestring is NULL",
        "Get INT64. Item->valuestring is NULL", "Get Float. Item->valuestring is NULL",
        "Get Double. Item->valuestring is NULL"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(i, 1);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(d, 4);
}

TEST_F(JsonGet, GetStringCutsToBufferLength) {
  const cJSON *j = Parse(R"({"t": "0123456789"})");
  char buf[5];
  // Filling the buffer with 'x' leaves no zero byte in it, so the terminator must come from
  // GetString: length 5 holds "0123" and the closing zero.
  memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(GetString(j, "t", buf, 5), 0);
  EXPECT_STREQ(buf, "0123");
  char big[32];
  EXPECT_EQ(GetString(j, "t", big, sizeof(big)), 0);
  EXPECT_STREQ(big, "0123456789");
  EXPECT_EQ(GetString(j, "t", nullptr, 5), -1);
  EXPECT_EQ(GetString(j, "t", buf, 0), -1);
}

TEST_F(JsonGet, GetBoolReadsNumbersAndTheLiteralTrue) {
  const cJSON *j = Parse(
      R"({"two": 2, "zero": 0, "t": true, "f": false, "z": null, "s": "1", "neg": -1, "frac": 0.5})");
  bool b = false;
  EXPECT_EQ(GetBool(j, "two", b), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(GetBool(j, "zero", b), 0);
  EXPECT_FALSE(b);
  // The JSON literal true reads as true, like any non-zero number.
  EXPECT_EQ(GetBool(j, "t", b), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(GetBool(j, "f", b), 0);
  EXPECT_FALSE(b);
  // Set to true before the null and string members, so that false proves a write and not a
  // leftover.
  b = true;
  EXPECT_EQ(GetBool(j, "z", b), 0);
  EXPECT_FALSE(b);
  b = true;
  EXPECT_EQ(GetBool(j, "s", b), 0);  // a string member: printed in quotes, reads 0
  EXPECT_FALSE(b);
  EXPECT_EQ(GetBool(j, "neg", b), 0);
  EXPECT_TRUE(b);
  EXPECT_EQ(GetBool(j, "frac", b), 0);  // "0.5" reads 0
  EXPECT_FALSE(b);
  // The output may be an unsigned char as well; starting from 7 shows that true is stored as
  // exactly 1.
  unsigned char flag = 7;
  EXPECT_EQ(GetBool(j, "t", flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(GetBool(j, "zero", flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(JsonGet, PrintBasedUnsignedGetters) {
  const cJSON *j = Parse(
      R"({"m1": -1, "f": 7.9, "s": "12", "t": true, "a": [3], "o": {"x": 1}, "big": 70000, "n": 4294967297})");
  uint32_t u = 99;
  EXPECT_EQ(GetUINT32(j, "m1", u), 0);
  // -1 wraps modulo 2^32 to 4294967295.
  EXPECT_EQ(u, 4294967295u);
  EXPECT_EQ(GetUINT32(j, "f", u), 0);
  EXPECT_EQ(u, 7u);
  for (const char *name : {"s", "t", "a", "o"}) {
    // Reset for each member, since these four must store 0 and still return 0. Even the string
    // "12" reads as 0 here, while GetINT32 does take numbers out of strings.
    u = 99;
    EXPECT_EQ(GetUINT32(j, name, u), 0) << name;
    EXPECT_EQ(u, 0u) << name;
  }
  EXPECT_EQ(GetUINT32(j, "n", u), 0);  // cut to 32 bits
  // 4294967297 is 2^32 + 1, so the low 32 bits leave 1.
  EXPECT_EQ(u, 1u);
  uint16_t w = 0;
  EXPECT_EQ(GetUINT16(j, "big", w), 0);
  // 70000 - 65536 = 4464 is what remains in 16 bits.
  EXPECT_EQ(w, static_cast<uint16_t>(70000 & 0xFFFF));
  EXPECT_EQ(GetUINT32Value(nullptr), 0u);
}

TEST_F(JsonGet, MissingMemberLeavesOutputAndLogsNothing) {
  const cJSON *j = Parse(R"({"a": 1})");
  std::string s = "keep";
  char buf[8] = "keep";
  int32_t i = 1;
  int64_t l = 2;
  float f = 3;
  double d = 4;
  uint32_t u = 5;
  uint16_t w = 6;
  bool b = true;
  std::string out = Captured([&] {
    EXPECT_EQ(GetStdString(j, "missing", s), -1);
    EXPECT_EQ(GetString(j, "missing", buf, sizeof(buf)), -1);
    EXPECT_EQ(GetINT32(j, "missing", i), -1);
    EXPECT_EQ(GetINT64(j, "missing", l), -1);
    EXPECT_EQ(GetFloat(j, "missing", f), -1);
    EXPECT_EQ(GetDouble(j, "missing", d), -1);
    EXPECT_EQ(GetUINT32(j, "missing", u), -1);
    EXPECT_EQ(GetUINT16(j, "missing", w), -1);
    EXPECT_EQ(GetBool(j, "missing", b), -1);
    // A null object and a null name count as a missing member: -1 and no log line.
    EXPECT_EQ(GetINT32(nullptr, "a", i), -1);
    EXPECT_EQ(GetINT32(j, nullptr, i), -1);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(s, "keep");
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(i, 1);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(d, 4);
  EXPECT_EQ(u, 5u);
  EXPECT_EQ(w, 6);
  EXPECT_TRUE(b);
}

TEST_F(JsonGet, FirstOfDuplicateMembersWins) {
  const cJSON *j = Parse(R"({"v": 1, "V": 2})");
  int32_t i = 0;
  EXPECT_EQ(GetINT32(j, "v", i), 0);
  EXPECT_EQ(i, 1);
  // Names match without regard to case, so "V" also finds the first member, "v", and gives 1
  // rather than 2.
  EXPECT_EQ(GetINT32(j, "V", i), 0);
  EXPECT_EQ(i, 1);
}

}  // namespace
}  // namespace ns_RirIRE
