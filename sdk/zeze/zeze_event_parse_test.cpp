#include "sdk/zeze/zeze_event_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/zeze/zeze_codes.h"
#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

struct Parsed {
  int32_t rc = 0;
  std::unique_ptr<tagTALVEXReportInfo> report = std::make_unique<tagTALVEXReportInfo>();
  std::string log;
  ~Parsed() { releaseZezeRecord(report.get()); }
};

std::unique_ptr<Parsed> parse(const std::string &text) {
  auto p = std::make_unique<Parsed>();
  char ref[kZezeReferenceSize] = {};
  ::testing::internal::CaptureStdout();
  p->rc = parseZEZEEventMsg(text.c_str(), p->report.get(), ref);
  p->log = ::testing::internal::GetCapturedStdout();
  return p;
}

std::string resList(int n) {
  std::string s = R"({"ResInfos":[)";
  for (int i = 0; i < n; ++i) s += (i ? ",{\"ResID\":" : "{\"ResID\":") + std::to_string(i) + "}";
  return s + "]}";
}

TEST(ZezeEventParse, RefusesNullAndNonEvents) {
  tagTALVEXReportInfo report{};
  EXPECT_EQ(parseZEZEEventMsg(nullptr, &report, nullptr), 102);
  EXPECT_EQ(parseZEZEEventMsg("{}", nullptr, nullptr), 102);
  struct Case {
    const char *text;
    int32_t rc;
  } cases[] = {
      {"", 202},
      {"no braces at all", 202},
      {"} backwards {", 202},
      {"{\"AlarmInfo\": {", 202},
      {"{\"Other\": 1}", 202},
      {"{\"ResInfos\": [], \"AlarmPointEvent\": {}}", 205},
      {"{\"ResInfos\": 7}", 205},
      {"POST / HTTP/1.1\r\n\r\n{\"DoorEvent\": {}}", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(parse(c.text)->rc, c.rc) << c.text;
}

TEST(ZezeEventParse, AlarmSourceRules) {
  struct Case {
    const char *members;
    int32_t channel, srcType;
    int16_t index;
  } cases[] = {
      {R"("AlarmSrcID": 7)", 7, 7, 0},
      {R"("AlarmSrcType": 9, "AlarmSrcID": 1203)", 12, 9, 3},
      {R"("AlarmSrcType": 9, "AlarmSrcID": -205)", -2, 9, -5},
      {R"("AlarmSrcType": 3, "AlarmSrcID": 5)", 0, 3, 5},
      {R"("AlarmSrcType": 8, "AlarmSrcID": 44)", 44, 44, 0},
      {R"("AlarmSrcType": 0, "AlarmSrcID": 70000)", 0, 0, static_cast<int16_t>(70000 & 0xFFFF)},
      {R"("AlarmSrcType": [], "AlarmSrcID": 6)", 6, 6, 0},
      {R"("AlarmSrcType": 12)", 0, 0, 0},
  };
  for (const Case &c : cases) {
    auto p = parse(std::string(R"({"AlarmInfo": {"AlarmType": "Nope", )") + c.members + "}}");
    ASSERT_EQ(p->rc, 0) << c.members;
    EXPECT_EQ(p->report->dwAlarmType, 65535) << c.members;
    EXPECT_EQ(p->report->dwChannel, c.channel) << c.members;
    EXPECT_EQ(p->report->dwSrcType, c.srcType) << c.members;
    EXPECT_EQ(static_cast<int16_t>(p->report->wIndex), c.index) << c.members;
  }
}

TEST(ZezeEventParse, OverflowStartsAfter1024AndIsBounded) {
  struct Case {
    int n;
    uint32_t kept;
    bool overflow;
  } cases[] = {{1, 1, false}, {1024, 1024, false}, {1025, 1025, true}, {70000, 65536, true}};
  for (const Case &c : cases) {
    auto p = parse(resList(c.n));
    ASSERT_EQ(p->rc, 0) << c.n;
    EXPECT_EQ(p->report->dwResNum, c.kept) << c.n;
    EXPECT_EQ(p->report->pstMoreResInfo != nullptr, c.overflow) << c.n;
    EXPECT_EQ(p->report->astResInfo[c.n > 1024 ? 1023 : c.n - 1].dwResID,
              c.n > 1024 ? 1023 : c.n - 1);
    if (c.overflow) {
      EXPECT_EQ(p->report->pstMoreResInfo[c.kept - 1025].dwResID, static_cast<int>(c.kept) - 1);
    }
  }
  EXPECT_NE(parse(resList(1025))->log.find("ParseZEZEEventMsg, Event Num : 1025, dwOutSize : 1"),
            std::string::npos);
}

TEST(ZezeEventParse, LogsKindAndLengthNeverTheText) {
  const std::string secret = R"({"Reference": "SECRET-ADDRESS", "ResInfos": []})";
  auto p = parse(secret);
  EXPECT_EQ(p->rc, 205);
  EXPECT_EQ(p->log.find("SECRET"), std::string::npos) << p->log;
  EXPECT_NE(p->log.find("Event info list is empty, Buf : event notification of " +
                        std::to_string(secret.size()) + " bytes"),
            std::string::npos)
      << p->log;
  auto q = parse("{\"Name\": \"SECRET-NAME\", ");
  EXPECT_EQ(q->rc, 202);
  EXPECT_EQ(q->log.find("SECRET"), std::string::npos) << q->log;
}

// A file object with `chars` Base64 characters that decode to a known pattern.
std::string fileObject(size_t bytes, uint32_t size, std::string *raw = nullptr) {
  std::string data;
  data.reserve((bytes + 2) / 3 * 4);
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string plain;
  for (size_t i = 0; i < bytes; ++i) plain.push_back(static_cast<char>(i * 31 + 7));
  for (size_t i = 0; i < bytes; i += 3) {
    uint32_t v = static_cast<unsigned char>(plain[i]) << 16;
    if (i + 1 < bytes) v |= static_cast<unsigned char>(plain[i + 1]) << 8;
    if (i + 2 < bytes) v |= static_cast<unsigned char>(plain[i + 2]);
    data += kAlphabet[(v >> 18) & 63];
    data += kAlphabet[(v >> 12) & 63];
    data += i + 1 < bytes ? kAlphabet[(v >> 6) & 63] : '=';
    data += i + 2 < bytes ? kAlphabet[v & 63] : '=';
  }
  if (raw) *raw = plain;
  return R"({"Name": "f.jpg", "Type": 2, "LastChange": 9, "URL": "http://x/f", "Size": )" +
         std::to_string(size == 0xFFFFFFFFu ? data.size() : size) + R"(, "Data": ")" + data + "\"}";
}

struct FileCase {
  std::string json;
  int32_t rc;
  uint32_t size;
  bool data;
};

TEST(ZezeEventParse, FileInfoCapsAndCuts) {
  std::string raw;
  const std::string exact = fileObject(2097151, 0xFFFFFFFFu, &raw);
  const FileCase cases[] = {
      {R"({"Name": "n", "Size": 0, "Data": "QUJD"})", 0, 0, false},
      {R"({"Size": 4, "Data": "QUJD"})", 0, 3, true},
      {R"({"Size": 8, "Data": "QUJDRA=="})", 0, 4, true},
      {R"({"Size": 4, "Data": "QUJDREVG"})", 0, 3, true},       // cut to "Size" characters
      {R"({"Size": 4000000000, "Data": "QUJD"})", 0, 3, true},  // never sized from "Size"
      {R"({"Size": 5, "Data": "Q"})", 0, 5, false},             // does not decode
      {R"({"Size": 5, "Data": 42})", 0, 5, false},              // not a text
      {fileObject(2097152, 0xFFFFFFFFu), 0, 2097152, false},    // 2 MiB: not copied
      {fileObject(2097155, 0xFFFFFFFFu), 0, 2796208, false},    // text beyond the cap
      {exact, 0, 2097151, true},
  };
  for (const FileCase &c : cases) {
    cJSON *obj = cJSON_Parse(c.json.c_str());
    ASSERT_NE(obj, nullptr);
    tagTALVEXFileInfo f{};
    EXPECT_EQ(parseFileInfo(obj, &f), c.rc) << c.json.substr(0, 60);
    EXPECT_EQ(f.Size, c.size) << c.json.substr(0, 60);
    EXPECT_EQ(f.Data != nullptr, c.data) << c.json.substr(0, 60);
    if (f.Data != nullptr) {
      EXPECT_EQ(f.Data[f.Size], 0);
    }
    if (&c == &cases[9]) {
      EXPECT_STREQ(f.Name, "f.jpg");
      EXPECT_EQ(f.Type, 2u);
      EXPECT_EQ(f.LastChange, 9u);
      EXPECT_STREQ(f.URL, "http://x/f");
      ASSERT_NE(f.Data, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char *>(f.Data), f.Size), raw);
    }
    releaseZezeRecord(&f);
    cJSON_Delete(obj);
  }
  tagTALVEXFileInfo f{};
  EXPECT_EQ(parseFileInfo(nullptr, &f), 102);
  cJSON *obj = cJSON_Parse("{}");
  EXPECT_EQ(parseFileInfo(obj, nullptr), 102);
  cJSON_Delete(obj);
}

// The alarm-log queries turn the caller's codes into names with the same
// tables the event parser uses; a code without a row must not repeat the
// name before it.
TEST(ZezeEventParse, UnknownAlarmCodeAddsNoName) {
  std::string out;
  EXPECT_EQ(getAlarmDescribes("605,424242,1001", out), 0);
  EXPECT_EQ(out, "DiskOffline,IllegalLogin");
  out.clear();
  EXPECT_EQ(getAlarmDescribes("424242", out), 0);
  EXPECT_EQ(out, "");
}

}  // namespace
