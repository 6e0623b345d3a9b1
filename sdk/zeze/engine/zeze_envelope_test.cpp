#include "sdk/zeze/engine/zeze_envelope.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/base/log.h"

namespace ns_RirIRE {
namespace {

struct EnvelopeCase {
  const char *name;
  const char *text;
  int strict;    // parseResponse
  int tolerant;  // parseResponseIgnoreStatus
  bool strictHandsOver;
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

const EnvelopeCase kCases[] = {
    {"success",
     R"({"Response":{"ResponseCode":0,"StatusCode":0,"StatusString":"OK","Data":{"a":1},"CreatedID":7}})",
     0, 0, true},
    {"headersInFront",
     "HTTP/1.1 200 OK\r\nContent-Type: "
     "application/json\r\n\r\n{\"Response\":{\"StatusCode\":0,\"Data\":{}}}",
     0, 0, true},
    {"lowerCaseNamesAndTextStatus", R"({"response":{"statuscode":"0","data":null}})", 0, 0, true},
    {"upperCaseNames", R"({"Response":{"RESPONSECODE":0,"STATUSCODE":0,"DATA":{},"CREATEDID":1}})",
     0, 0, true},
    {"namesThatOnlyBeginAlike", R"({"Response":{"StatusCodes":60068,"Datum":{},"Dat":{}}})", -1,
     202, false},
    {"status3KeepsData", R"({"Response":{"StatusCode":3,"Data":{"RemainLockTimes":2}}})", 3, 0,
     true},
    {"status11201KeepsData", R"({"Response":{"StatusCode":11201,"Data":{}}})", 11201, 0, true},
    {"status11211KeepsData", R"({"Response":{"StatusCode":11211,"Data":{}}})", 11211, 0, true},
    {"status11201WithoutData", R"({"Response":{"StatusCode":11201}})", 202, 202, false},
    {"deviceStatusPassedUp", R"({"Response":{"StatusCode":60068,"StatusString":"busy","Data":{}}})",
     60068, 0, false},
    {"responseCode5", R"({"Response":{"ResponseCode":5,"StatusCode":0,"Data":{}}})", 5, 5, false},
    {"responseCode0NoStatus", R"({"Response":{"ResponseCode":0,"Data":{}}})", 0, 0, true},
    {"neitherCode", R"({"Response":{"Data":{}}})", -1, 0, false},
    {"noResponse", R"({"Other":{}})", 202, 202, false},
    {"noData", R"({"Response":{"StatusCode":0}})", 202, 202, false},
    {"noClosingBrace", "{\"Response\":", 202, 202, false},
    {"braceBeforeOpen", "} {\"Response\"", 202, 202, false},
    {"notJson", "<html>401</html>", 202, 202, false},
    {"trailingText", "{\"Response\":{\"StatusCode\":0,\"Data\":[]}} trailing", 0, 0, true},
    {"firstOfTwoNamesCounts",
     R"({"Response":{"statuscode":0,"StatusCode":60068,"RESPONSECODE":0,"ResponseCode":5,"data":{"a":1},"Data":null}})",
     0, 0, true},
    {"responseAsArray", R"({"Response":[{"StatusCode":0,"Data":{}}]})", -1, 202, false},
};

// Both forms of both parsers: the text, and the reply held whole with a NUL
// and a good envelope after it, which is read as the text is, up to the NUL.
TEST_P(EnvelopeTest, ResultAndOwnership) {
  const EnvelopeCase &c = GetParam();
  using std::string_literals::operator""s;
  const std::string held = c.text + "\0{\"Response\":{\"StatusCode\":0,\"Data\":{}}}"s;
  for (int form = 0; form < 4; ++form) {
    const bool tolerant = form % 2 == 1;
    const bool whole = form >= 2;
    SCOPED_TRACE(std::string(tolerant ? "tolerant" : "strict") + (whole ? ", held" : ", text"));
    cJSON *created = nullptr;
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    const int rc = whole ? (tolerant ? parseResponseIgnoreStatus(held, &created, &data, &root)
                                     : parseResponse(held, &created, &data, &root))
                         : (tolerant ? parseResponseIgnoreStatus(c.text, &created, &data, &root)
                                     : parseResponse(c.text, &created, &data, &root));
    EXPECT_EQ(rc, tolerant ? c.tolerant : c.strict);
    const bool handed = tolerant ? c.tolerant == 0 : c.strictHandsOver;
    EXPECT_EQ(root != nullptr, handed);
    EXPECT_EQ(data != nullptr, handed);
    if (root) {
      // Data lives inside the tree that was handed over.
      bool inside = false;
      cJSON *resp = cJSON_GetObjectItem(root, "Response");
      for (cJSON *it = resp ? resp->child : nullptr; it; it = it->next) inside |= it == data;
      EXPECT_TRUE(inside);
      cJSON_Delete(root);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Envelope, CreatedIdHandedOverWhenPresent) {
  cJSON *created = nullptr, *data = nullptr, *root = nullptr;
  ASSERT_EQ(parseResponse(kCases[0].text, &created, &data, &root), 0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->valueint, 7);
  cJSON_Delete(root);
}

// Of two members whose names match in any letter case, the first is read.
TEST(Envelope, FirstOfTwoMatchingNamesIsHandedOver) {
  cJSON *created = nullptr, *data = nullptr, *root = nullptr;
  ASSERT_EQ(parseResponse(R"({"Response":{"StatusCode":0,"createdid":1,"CreatedID":2,)"
                          R"("data":{"a":1},"Data":{"b":2}}})",
                          &created, &data, &root),
            0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->valueint, 1);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(cJSON_GetObjectItem(data, "a"), nullptr);
  cJSON_Delete(root);
}

// Whether a reply's envelope says the device refused the account: only its
// own status counts, not the same digits elsewhere in the reply.
TEST(Envelope, AnAccountRefusalIsReadFromTheStatusAlone) {
  struct Case {
    const char *text;
    int refusal;
  } cases[] = {
      {R"({"Response":{"StatusCode":11211,"Data":{"RemainLockTimes":4}}})", 11211},
      {R"({"Response":{"statuscode":11201,"Data":{}}})", 11201},
      {"HTTP/1.1 200 OK\r\n\r\n{\"Response\":{\"StatusCode\":11211}}", 11211},
      {R"({"Response":{"StatusCode":0,"Data":{"Port":11211,"Id":"11201"}}})", 0},
      {R"({"Response":{"StatusCode":3,"Data":{}}})", 0},
      {R"({"Response":{"StatusCode":11212,"Data":{}}})", 0},
      {R"({"StatusCode":11211})", 0},
      {"11211", 0},
      {"", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(accountRefusalOf(c.text), c.refusal) << c.text;
}

TEST(Envelope, NullTextAndSlotsAreInvalid) {
  cJSON *created = nullptr, *data = nullptr, *root = nullptr;
  EXPECT_EQ(parseResponse(nullptr, &created, &data, &root), 102);
  EXPECT_EQ(parseResponseIgnoreStatus(nullptr, &created, &data, &root), 102);
  EXPECT_EQ(parseResponse("{}", nullptr, &data, &root), 102);
}

TEST(Envelope, SecretsMaskedInDebugCopy) {
  const std::string masked = maskZezeSecrets(
      R"(HTTP/1.1 200\r\n{"Response":{"Data":{"UserName":"bob","Password":"hunter2","List":[{"RSAPublicKeyN":"abcd","Id":3}],"SessionToken":5}}})");
  EXPECT_EQ(masked.find("hunter2"), std::string::npos);
  EXPECT_EQ(masked.find("abcd"), std::string::npos);
  EXPECT_NE(masked.find("\"Password\":\"***\""), std::string::npos);
  EXPECT_NE(masked.find("\"SessionToken\":\"***\""), std::string::npos);
  EXPECT_NE(masked.find("bob"), std::string::npos);
  EXPECT_NE(masked.find("\"Id\":3"), std::string::npos);
  EXPECT_EQ(maskZezeSecrets("no json here password=x").find("password"), std::string::npos);
}

TEST(Envelope, StreamCredentialsMaskedInDebugCopy) {
  const std::string masked = maskZezeSecrets(
      R"({"Response":{"Data":{"URL":"rtsp://h/live","LoginName":"viewer","PIN":"v1ew-Pass","Mapping":1}}})");
  EXPECT_EQ(masked.find("viewer"), std::string::npos) << masked;
  EXPECT_EQ(masked.find("v1ew-Pass"), std::string::npos) << masked;
  EXPECT_NE(masked.find("\"LoginName\":\"***\""), std::string::npos) << masked;
  EXPECT_NE(masked.find("\"Mapping\":1"), std::string::npos) << masked;
}

// A reply that creates nothing is the common case: its line is written
// only when debug lines are asked for, so a request writes no line by
// default.
TEST(Envelope, AReplyWithoutCreatedIdWritesALineOnlyAtDebugLevel) {
  const char *reply = R"({"Response":{"StatusCode":0,"Data":{"Name":"n"}}})";
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug" : "default");
    SetLogDebug(debug);
    cJSON *created = nullptr, *data = nullptr, *root = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(parseResponse(reply, &created, &data, &root), 0);
    const std::string logged = testing::internal::GetCapturedStdout();
    cJSON_Delete(root);
    EXPECT_EQ(logged.find("Get CreatedID failed") != std::string::npos, debug) << logged;
  }
  SetLogDebug(false);
}

}  // namespace
}  // namespace ns_RirIRE
