// The camera client against the SOAP camera simulator: both logins, the
// wire form of every private operation, fault translation, the ONVIF calls
// and the subscription.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "vextal/soap/soap_cam_test_support.h"
#include "vextal/soap/soap_client.h"
#include "vextal/soap/soap_onvif.h"

namespace vextal::soap {
namespace {

using testing::entryText;
using testing::fieldItems;
using testing::fieldText;
using testing::SoapCam;

// GoogleTest builds a new fixture for each test, so every test runs against its own simulator
// process with its own request log, session and user. A fatal failure in SetUp skips the test
// body, so no test runs against a simulator that has no port.
class SoapClient : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cam.start()); }

  // A user whose digest login is about to start.
  void freshLoginEx(const char *name = "admin") {
    // Only the name, address and port are written. A nonce, response or user ID left in loginEx by
    // an earlier login stays there and travels with the next first request.
    std::snprintf(session.loginEx.szUserName, 64, "%s", name);
    std::snprintf(session.loginEx.szServerIP, 64, "127.0.0.1");
    session.loginEx.usServerPort = static_cast<uint16_t>(cam.port());
    user.session = &session;
  }

  // The entry is borrowed from `log`, so the parsed log must outlive it. An index past the end
  // gives null, which the field helpers read as empty text.
  const cJSON *entry(const cJSON *log, int i) { return cJSON_GetArrayItem(log, i); }

  SoapCam cam;
  // The user holds a plain pointer to this session once freshLoginEx or cam.session has linked
  // them, so changes a test makes to the session are seen by the next call.
  SoapSession session;
  SoapUser user;
};

TEST_F(SoapClient, LoginExSendsTheNonceDigestAndNeverThePassword) {
  freshLoginEx();
  // One call makes two exchanges: the first fetches the nonce, the second carries the MD5 of
  // "nonce:password". That is why the log must hold exactly two entries.
  ASSERT_EQ(MW_SDK_LoginEx("secret", &user), 0);
  EXPECT_STREQ(session.loginEx.szUserID, "U-77");
  EXPECT_STREQ(user.devAddr, "127.0.0.1");
  EXPECT_EQ(user.devPort, cam.port());
  EXPECT_STREQ(session.clientAddr, "127.0.0.1");
  EXPECT_EQ(user.localIp, 0x7F000001u);

  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 2);
  for (int i = 0; i < 2; ++i) {
    const cJSON *e = entry(log.get(), i);
    EXPECT_EQ(entryText(e, "op"), "SDK-LoginEx");
    EXPECT_EQ(entryText(e, "error"), "");  // names, order, 64 items per CHAR[64]
    EXPECT_EQ(fieldText(e, "szPassword"), "");
    // An empty password still fills its array, because toWire sends the whole fixed field, NUL
    // padding included. fieldText stops at the first NUL, so the item count needs its own check.
    EXPECT_EQ(fieldItems(e, "szPassword"), 64);
    EXPECT_EQ(fieldItems(e, "szUserID"), 48);
    EXPECT_EQ(entryText(e, "action"), "\"\"");
  }
  // No digest can exist before the camera has given its nonce, so the first request's response
  // field is empty.
  EXPECT_EQ(fieldText(entry(log.get(), 0), "szResponse"), "");
  EXPECT_EQ(fieldText(entry(log.get(), 1), "szNonce"), "4e6f6e6365");
  std::string response = fieldText(entry(log.get(), 1), "szResponse");
  // An MD5 digest is 16 bytes, hence 32 lowercase hex digits. The other 32 items of the field are
  // NULs.
  EXPECT_EQ(response.size(), 32u);
  EXPECT_EQ(response.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(SoapClient, LoginExWithoutNonceIs363AndAWrongPasswordTheFaultsCode) {
  // An empty nonce in a whole reply counts as none: the login stops after the first exchange with
  // 363.
  cam.configure(R"({"nonce": ""})");
  freshLoginEx();
  EXPECT_EQ(MW_SDK_LoginEx("secret", &user), kSoapNoNonce);
  cam.configure(R"({"nonce": "abc"})");
  freshLoginEx();
  // Here the nonce arrives and the second request is refused. The code 460 comes from the fault's
  // text by way of the fault table, not from the client checking the password itself.
  EXPECT_EQ(MW_SDK_LoginEx("wrong", &user), 460);
}

TEST_F(SoapClient, AByteAboveSevenBitsTravelsSigned) {
  // The hex escape ends before the x, which is no hex digit, so the name is two bytes: 0xE4 and
  // 'x'.
  freshLoginEx("\xE4x");
  // The login's result is not checked, since the test needs only the first request as it was
  // logged.
  MW_SDK_LoginEx("secret", &user);
  auto log = cam.log();
  const cJSON *items = cJSON_GetObjectItemCaseSensitive(
      cJSON_GetObjectItemCaseSensitive(entry(log.get(), 0), "fields"), "szUserName");
  // 0xE4 is 228, and as a signed byte 228 - 256 = -28. The item is read as a number because
  // fieldText would turn it back into a char and hide the sign.
  EXPECT_EQ(cJSON_GetArrayItem(items, 0)->valueint, -28);
}

TEST_F(SoapClient, OldLoginScramblesAndKeepsThePlainPassword) {
  user.session = &session;
  std::snprintf(session.login.szUserName, 64, "admin");
  std::snprintf(session.login.szPassword, 64, "secret");
  std::snprintf(session.login.szServerIP, 64, "127.0.0.1");
  session.login.usServerPort = static_cast<uint16_t>(cam.port());
  ASSERT_EQ(MW_SDK_Login(&user), 0);
  // The login overwrites this field with the scramble for the request and puts the plain text back
  // only after a successful reply.
  EXPECT_STREQ(session.login.szPassword, "secret");
  EXPECT_STREQ(session.login.szUserID, "U-77");
  auto log = cam.log();
  // Each password byte becomes two characters, so the 6 bytes of "secret" travel as 12.
  EXPECT_EQ(fieldText(entry(log.get(), 0), "szPassword").size(), 12u);

  // 40 bytes scramble into 80 characters; 41 fail before any traffic.
  std::string forty(40, 'p');
  // The 80 characters do not fit the 64-item field, so only the first 64 travel, without a closing
  // NUL. The simulator has to accept that shortened form.
  cam.configure(R"({"password": ")" + forty + "\"}");
  std::snprintf(session.login.szPassword, 64, "%s", forty.c_str());
  EXPECT_EQ(MW_SDK_Login(&user), 0);
  std::snprintf(session.login.szPassword, 64, "%s", (forty + "q").c_str());
  EXPECT_EQ(MW_SDK_Login(&user), kSoapCommonFail);
  // The two entries are the logins with "secret" and with 40 bytes; the 41-byte attempt left none.
  EXPECT_EQ(cJSON_GetArraySize(cam.log().get()), 2);
  std::snprintf(session.login.szServerIP, 64, "camera.local");
  EXPECT_EQ(MW_SDK_Login(&user), kSoapCommonFail);
}

// A scramble needs two characters per byte and a NUL, so "ab" needs 2 * 2 + 1 = 5. With the
// default settings 'a' (0x61) XOR 0x5A is 0x3B, giving "EA"; the key then flips to 0xA5, and 'b'
// (0x62) gives 0xC7, "SU". An empty password may be a null pointer and yields the 12-character
// marker, which needs 13.
TEST(SoapScramble, CapacityEmptyMarkerAndLength) {
  char out[128];
  EXPECT_EQ(MW_SDK_EncryptPassword(reinterpret_cast<const uint8_t *>("ab"), 2, 4, out), -1);
  EXPECT_EQ(MW_SDK_EncryptPassword(reinterpret_cast<const uint8_t *>("ab"), 2, 5, out), 0);
  EXPECT_EQ(std::strlen(out), 4u);
  EXPECT_EQ(MW_SDK_EncryptPassword(nullptr, 0, 13, out), 0);
  EXPECT_STREQ(out, MW_SDK_ScrambleSettings().emptyMarker);
  EXPECT_EQ(MW_SDK_EncryptPassword(nullptr, 0, 12, out), -1);
}

TEST_F(SoapClient, FaultsTranslateBySubcodeOrFaultString) {
  SoapUser u;
  // This fills the session locally and sends nothing, so the camera has not seen a login. The last
  // check of the test depends on that.
  cam.session(session, u);
  cam.configure(R"({"nonce": ""})");
  // The camera knows the session only after a login.
  freshLoginEx();
  session.loginEx.szUserName[0] = 'x';
  // Each fault is a SOAP version, 11 or 12, and its text. The text must match a table row exactly,
  // prefix included, so "user password invalid" without "SOAP-ENC:" falls back to 357. "Timeout"
  // is not in the table and is compared separately; an empty text is also 357.
  struct Case {
    const char *fault;
    int code;
  } cases[] = {
      {R"([12, "SOAP-ENC:user password invalid"])", 460},
      {R"([11, "user password invalid"])", 357},
      {R"([11, "SOAP-ENC:user password invalid"])", 460},
      {R"([12, "SOAP-ENC:Device stream non exist"])", 261},
      {R"([12, "Timeout"])", 472},
      {R"([12, "something else"])", 357},
      {R"([11, ""])", 357},
  };
  for (const Case &c : cases) {
    cam.configure(std::string(R"({"fault": {"SDK-UserKeepAlive": )") + c.fault + "}}");
    EXPECT_EQ(MW_SDK_UserKeepAlive(&u), c.code) << c.fault;
  }
  // Emptying the fault table lets the simulator answer by its own rules again.
  cam.configure(R"({"fault": {}})");
  EXPECT_EQ(MW_SDK_UserKeepAlive(&u), 459);  // never logged in: "sdk user invalid"
}

TEST_F(SoapClient, SessionOperationsNameTheUserAndTheirFields) {
  freshLoginEx();
  ASSERT_EQ(MW_SDK_LoginEx("secret", &user), 0);
  // The interface layer copies the digest login into the session's login.
  SoapUser u;
  // Calls after the login read the address and user ID from session.login, not loginEx, so the
  // session must be filled here before they can name the user.
  cam.session(session, u);
  EXPECT_EQ(MW_SDK_UserKeepAlive(&u), 0);
  PtzCommand cmd{0x0402, 0, 5, 0};
  EXPECT_EQ(MW_SDK_PtzCommand(&u, 3, &cmd), 0);
  EXPECT_EQ(MW_SDK_PtzCommand(&u, 3, nullptr), kSoapParamInvalid);
  EXPECT_EQ(MW_SDK_StopMediaStream(&u, "RTSP-9"), 0);
  EXPECT_EQ(MW_SDK_StopVoiceTalk(&u), 0);

  // Capability: a short buffer learns the size it needs.
  cam.configure(R"({"cap_text": ")" + std::string(100, 'c') + "\"}");
  // A 100-character text needs 101 bytes with its NUL. The first call therefore fails and raises
  // len to 101, and the second succeeds with that value.
  uint64_t len = 100;
  char buf[128];
  EXPECT_EQ(MW_SDK_GetCapability(&u, 2, &len, buf), kSoapNoBuffer);
  EXPECT_EQ(len, 101u);
  EXPECT_EQ(MW_SDK_GetCapability(&u, 2, &len, buf), 0);
  EXPECT_EQ(std::string(buf), std::string(100, 'c'));
  EXPECT_EQ(MW_SDK_Logout(&u), 0);
  // The logout ended the camera's session, so the same user ID is now refused.
  EXPECT_EQ(MW_SDK_UserKeepAlive(&u), 459);

  auto log = cam.log();
  int n = cJSON_GetArraySize(log.get());
  const cJSON *ptz = nullptr;
  const cJSON *stop = nullptr;
  for (int i = 0; i < n; ++i) {
    const cJSON *e = entry(log.get(), i);
    // The refused keep-alive is in this log too and must also show no error: the field reports on
    // the form of a request, not on the fault it was answered with.
    EXPECT_EQ(entryText(e, "error"), "") << entryText(e, "op");
    if (entryText(e, "op") == "SDK-PtzCommand") ptz = e;
    if (entryText(e, "op") == "SDK-StopMediaStream") stop = e;
  }
  ASSERT_NE(ptz, nullptr);
  EXPECT_EQ(fieldText(ptz, "pcUserID"), "U-77");
  EXPECT_EQ(fieldText(ptz, "ulChannel"), "3");
  // Fields are compared as the text on the wire, so 0x0402 appears as decimal 1026.
  EXPECT_EQ(fieldText(ptz, "ulPTZCmdID"), "1026");
  EXPECT_EQ(fieldText(ptz, "lPTZCmdPara2"), "5");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(fieldText(stop, "pcDevStream"), "RTSP-9");
}

TEST_F(SoapClient, ARefusedConnectionIsCommonFail) {
  SoapUser u;
  cam.session(session, u);
  // Nothing is expected to listen on port 1. The failed connect gives a fault text outside the
  // table, which becomes the common failure.
  session.login.usServerPort = 1;
  EXPECT_EQ(MW_SDK_UserKeepAlive(&u), kSoapCommonFail);
}

// ---- ONVIF ----

TEST_F(SoapClient, SoapcppSampleRequestsAreWhatTheCameraExpects) {
  // The log is matched to this array by index, so the samples must be posted in this order.
  const char *samples[] = {"trt.GetProfiles",  "trt.GetStreamUri",  "trt.SetSynchronizationPoint",
                           "tptz.SetPreset",   "tptz.RemovePreset", "tptz.GotoPreset",
                           "tes_np.Subscribe", "tes_sm.Unsubscribe"};
  for (const char *name : samples) {
    std::ifstream in(std::string(TALVEX_BINARY_DIR) + "/vextal/vxsoap/" + name + ".req.xml");
    ASSERT_TRUE(in.good()) << name;
    std::stringstream body;
    body << in.rdbuf();
    cam.post(body.str());
  }
  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 8);
  for (int i = 0; i < 8; ++i) {
    const cJSON *e = entry(log.get(), i);
    std::string sample = samples[i];
    // The operation is the part after the dot: "trt.GetProfiles" gives "GetProfiles".
    EXPECT_EQ(entryText(e, "op"), sample.substr(sample.find('.') + 1));
    EXPECT_EQ(entryText(e, "error"), "") << sample;
  }
}

TEST(SoapOnvifUri, RewrittenForThisLogin) {
  // The host always becomes the login's address. Port 554 or a missing port becomes the login's
  // RTSP port, while another port, as in the third case, is kept.
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {
      {"rtsp://10.0.0.5:554/media/video1", "rtsp://192.168.1.20:8554/media/video1"},
      {"rtsp://192.168.1.20/media/video1", "rtsp://192.168.1.20:8554/media/video1"},
      {"rtsp://10.0.0.5:55400000/x", "rtsp://192.168.1.20:55400000/x"},
      {"rtsp://10.0.0.5", "rtsp://192.168.1.20:8554"},
  };
  for (const Case &c : cases) {
    char uri[256];
    std::snprintf(uri, sizeof uri, "%s", c.in);
    EXPECT_EQ(MW_SDK_ONVIF_RewriteUri("192.168.1.20", 8554, uri), 0);
    EXPECT_STREQ(uri, c.out);
  }
  char longHost[256];
  std::snprintf(longHost, sizeof longHost, "rtsp://%s/x", std::string(64, 'h').c_str());
  EXPECT_EQ(MW_SDK_ONVIF_RewriteUri("192.168.1.20", 8554, longHost), kSoapParamInvalid);
}

TEST_F(SoapClient, StreamUriTakesTheTokenOfTheNamedProfile) {
  SoapUser u;
  cam.session(session, u);
  // The wanted profile is listed second, so taking the first token would give tokB and fail the
  // test.
  cam.configure(R"({"profiles": [["media_profile2", "tokB", 1], ["media_profile1", "tokA", 0]]})");
  char uri[256];
  ASSERT_EQ(MW_SDK_ONVIF_GetStreamUri(&u, 1, 0, 1, uri), 0);
  EXPECT_STREQ(uri, "rtsp://127.0.0.1:8554/media/video1");
  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 2);
  const cJSON *get = entry(log.get(), 1);
  EXPECT_EQ(fieldText(get, "ProfileToken"), "tokA");
  EXPECT_EQ(fieldText(get, "Protocol"), "TCP");
  EXPECT_EQ(fieldText(get, "Stream"), "RTP-Unicast");
  EXPECT_EQ(entryText(get, "action"), "\"http://www.onvif.org/ver10/media/wsdl/GetStreamUri\"");
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItem(entry(log.get(), i), "digest_ok")));

  // No profile matches stream 4, so only the profile lookup is sent and the log grows from two
  // entries to three.
  EXPECT_EQ(MW_SDK_ONVIF_GetStreamUri(&u, 4, 0, 1, uri), kSoapNoProfile);
  EXPECT_EQ(cJSON_GetArraySize(cam.log().get()), 3);
}

TEST_F(SoapClient, PresetsSendTheNumberAsTokenAndTheFirstProfile) {
  SoapUser u;
  cam.session(session, u);
  PresetRecord preset{5, "door"};
  EXPECT_EQ(MW_SDK_ONVIF_SetPreset(&u, 0, &preset), 0);
  EXPECT_EQ(MW_SDK_ONVIF_GotoPreset(&u, 0, 5), 0);
  EXPECT_EQ(MW_SDK_ONVIF_RemovePreset(&u, 0, 5), 0);
  EXPECT_EQ(MW_SDK_ONVIF_SetSynchronizationPoint(&u, 1), 0);
  // Stream 3 is refused before anything is sent, which is why the log holds four entries and not
  // five.
  EXPECT_EQ(MW_SDK_ONVIF_SetSynchronizationPoint(&u, 3), kSoapParamInvalid);
  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 4);
  const char *ops[] = {"SetPreset", "GotoPreset", "RemovePreset"};
  for (int i = 0; i < 3; ++i) {
    const cJSON *e = entry(log.get(), i);
    EXPECT_EQ(entryText(e, "op"), ops[i]);
    // All three operations must write the same token for a number, or a preset could not be found
    // again after it was set.
    EXPECT_EQ(fieldText(e, "PresetToken"), "5ld");
    EXPECT_EQ(fieldText(e, "ProfileToken"), "media_profile1");
    EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItem(e, "digest_ok")));
  }
  EXPECT_EQ(fieldText(entry(log.get(), 0), "PresetName"), "door");
  EXPECT_EQ(fieldText(entry(log.get(), 3), "ProfileToken"), "media_profile2");

  // A refused token: the ONVIF fault is a common failure.
  std::snprintf(session.login.szPassword, 64, "other");
  EXPECT_EQ(MW_SDK_ONVIF_GotoPreset(&u, 0, 5), kSoapCommonFail);
}

time_t in2026() { return 1780000000; }  // 2026-05-28
// This value is above 2147483647, the largest signed 32-bit time, so it needs a 64-bit time_t.
time_t in2040() { return 2220000000; }  // 2040-05-09

TEST_F(SoapClient, SubscribeKeepsTheNumberAndUnsubscribesAtTheReference) {
  SoapUser u;
  cam.session(session, u);
  // The clock is shared by the whole process, so the test sets it back to the real time at its
  // end.
  MW_SDK_OnvifClock() = in2026;
  ASSERT_EQ(MW_SDK_EVENT_Subscribe(&u, kSubscribeAll), 0);
  // The number is taken from the end of the camera's reference, "/onvif/sub?Idx=42".
  EXPECT_EQ(session.subscribeNumber, 42u);
  EXPECT_EQ(session.subscribeKind, kSubscribeAll);
  EXPECT_EQ(MW_SDK_EVENT_Subscribe(&u, kSubscribeAll), 0);  // kept: nothing sent
  ASSERT_EQ(MW_SDK_EVENT_Unsubsribe(&u, 0), 0);
  EXPECT_EQ(session.subscribeNumber, 0u);
  EXPECT_EQ(session.subscribeKind, kSubscribeNone);
  EXPECT_STREQ(session.subscribeRef, "");

  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 2);
  const cJSON *sub = entry(log.get(), 0);
  // The duration reaches to 2037: 2026 + 11.
  EXPECT_EQ(fieldText(sub, "InitialTerminationTime"), "P11Y");
  EXPECT_EQ(fieldText(sub, "@TopicExpression.Dialect"),
            "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet");
  EXPECT_EQ(fieldText(sub, "Address"), "http://127.0.0.1:0");
  EXPECT_EQ(entryText(sub, "action"), "\"\"");
  const cJSON *unsub = entry(log.get(), 1);
  EXPECT_EQ(entryText(unsub, "op"), "Unsubscribe");
  EXPECT_EQ(entryText(unsub, "path"), "/onvif/sub?Idx=42");
  EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItem(unsub, "digest_ok")));
  MW_SDK_OnvifClock() = [] { return time(nullptr); };
}

TEST_F(SoapClient, TerminationTimeStaysAheadAfter2037AndStatusHasItsDialect) {
  SoapUser u;
  cam.session(session, u);
  cam.configure(R"({"sub_ref": "http://127.0.0.1/x"})");
  MW_SDK_OnvifClock() = in2040;
  ASSERT_EQ(MW_SDK_EVENT_Subscribe(&u, kSubscribeStatus), 0);
  EXPECT_EQ(session.subscribeNumber, 0u);                   // no "=" in the reference
  // A stored number of 0 counts as no subscription, so this call sends a request where the test
  // above sent none.
  ASSERT_EQ(MW_SDK_EVENT_Subscribe(&u, kSubscribeAll), 0);  // number 0: sends again
  auto log = cam.log();
  ASSERT_EQ(cJSON_GetArraySize(log.get()), 2);
  // From 2040 the distance to 2037 would be negative, so one year is asked for instead.
  EXPECT_EQ(fieldText(entry(log.get(), 0), "InitialTerminationTime"), "P1Y");
  EXPECT_EQ(fieldText(entry(log.get(), 0), "@TopicExpression.Dialect"),
            "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet/Status");
  EXPECT_EQ(MW_SDK_EVENT_Subscribe(&u, 7), kSoapCommonFail);
  MW_SDK_OnvifClock() = [] { return time(nullptr); };
}

TEST_F(SoapClient, UnsubscribeGoesOnlyToTheCamerasHost) {
  SoapUser u;
  cam.session(session, u);
  // The references name another host, put the camera's address in the user part before "@" so that
  // the real host follows it, use https, or are empty.
  const char *refs[] = {"http://198.51.100.7:80/sub?Idx=1", "http://127.0.0.1@198.51.100.7/sub",
                        "https://127.0.0.1/sub", ""};
  for (const char *ref : refs) {
    std::snprintf(session.subscribeRef, sizeof session.subscribeRef, "%s", ref);
    session.subscribeNumber = 1;
    EXPECT_EQ(MW_SDK_EVENT_Unsubsribe(&u, 0), kSoapCommonFail) << ref;
    // A refused unsubscribe leaves the stored number as it was.
    EXPECT_EQ(session.subscribeNumber, 1u);
  }
  EXPECT_EQ(cJSON_GetArraySize(cam.log().get()), 0);
  SoapUser none;
  EXPECT_EQ(MW_SDK_EVENT_Unsubsribe(&none, 0), kSoapUserInvalid);
  EXPECT_EQ(MW_SDK_EVENT_Subscribe(nullptr, 0), kSoapParamInvalid);
}

}  // namespace
}  // namespace vextal::soap
