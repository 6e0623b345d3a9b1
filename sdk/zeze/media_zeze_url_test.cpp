// Stream addresses against the simulated device: the RSA-protected live
// address and its plain fallback, and the device object's redirection of
// addresses for logins through the cloud.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "sdk/base/encoding.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/core/single_object.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_live_reply.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/net_zeze_media.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr const char *kLivePath = "/ZEZE/V1.0/Channels/2/Media/Video/Streams/0/LiveStreamURL";

tagTALVEXPreviewInfo preview(int32_t linkMode) {
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 2;
  p.dwStreamType = 0;
  p.dwLinkMode = linkMode;
  p.dwTransType = 1;
  return p;
}

std::string member(const std::string &entry, const char *name) {
  cJSON *doc = cJSON_Parse(entry.c_str());
  const cJSON *item = cJSON_GetObjectItem(doc, name);
  std::string out = cJSON_IsString(item) ? item->valuestring : "";
  cJSON_Delete(doc);
  return out;
}

class MediaUrl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CSingleObject *sdk = CreateSingleObject();
    ASSERT_NE(sdk, nullptr);
    CNetZEZE keyMaker;
    ASSERT_EQ(keyMaker.generateRSAKey(nullptr), 0);
  }
  static void TearDownTestSuite() { DestroySingleObject(); }

  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"stream_base": "rtsp://192.0.2.10:554"})");
    media_.init(&cache_);
    media_.setLoginInfo(sim_.loginInfo());
  }
  // A device object logged in to the simulator in connect mode `mode`, its
  // mapping's media port 6554.
  std::unique_ptr<CNetZEZE> loggedIn(uint32_t mode, uint32_t deviceType = 0) {
    auto dev = std::make_unique<CNetZEZE>();
    CLoginInfo info = sim_.loginInfo();
    info.m_enLoginProto = 1;
    info.m_dwConnectMode = mode;
    info.m_dwRtspPort = 6554;
    info.m_dwDeviceType = deviceType;
    int32_t lock[2] = {};
    EXPECT_EQ(dev->login(info, 0, lock), 0);
    return dev;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CMediaZEZE media_;
};

TEST_F(MediaUrl, RsaLiveAddressRoundTripsWithTheSdkKey) {
  tagTALVEXPreviewInfo p = preview(1);
  std::string url, user = "caller", pw = "caller";
  int32_t state = -1;
  ASSERT_EQ(media_.getLivingStreamUrlRSA(&p, url, user, pw, &state), 0);
  EXPECT_EQ(url, "rtsp://192.0.2.10:554/live/2/0");
  EXPECT_EQ(user, "viewer");
  EXPECT_EQ(pw, "v1ew-Pass");
  EXPECT_EQ(state, CMediaZEZE::kLiveCredDecoded);
  const auto sent = sim_.requestsTo(kLivePath);
  ASSERT_EQ(sent.size(), 2u);  // challenge, then the answer
  EXPECT_EQ(member(sent[1], "method"), "POST");
  EXPECT_EQ(member(sent[1], "query"), "TransType=1&TransProtocol=0");
  cJSON *body = cJSON_Parse(member(sent[1], "body").c_str());
  EXPECT_STREQ(cJSON_GetObjectItem(body, "RSAPublicKeyE")->valuestring, "010001");
  EXPECT_EQ(std::strlen(cJSON_GetObjectItem(body, "RSAPublicKeyN")->valuestring), 256u);
  cJSON_Delete(body);
}

// Before anything made the SDK's key pair (no cloud or platform login), the
// protected form still goes with a real key, made then and kept: the device
// answers it, and the stream password never comes back in clear.
TEST(MediaUrlKey, TheProtectedFormCarriesAKeyMadeOnFirstUse) {
  DestroySingleObject();
  ASSERT_NE(CreateSingleObject(), nullptr);
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  std::string e;
  for (int live = 0; live < 2; ++live) {
    CNetZEZE dev;
    CLoginInfo info = sim.loginInfo();
    info.m_enLoginProto = 1;
    int32_t lock[2] = {};
    ASSERT_EQ(dev.login(info, 0, lock), 0);
    tagTALVEXPreviewInfo p = preview(0);
    std::string url, user, pw;
    ASSERT_EQ(dev.getLivingStreamUrl(&p, url, user, pw), 0);
    EXPECT_EQ(pw, "v1ew-Pass");
    EXPECT_EQ(ZezeLiveCredDecoded(), 1);
  }
  const auto sent = sim.requestsTo(kLivePath);
  ASSERT_FALSE(sent.empty());
  std::set<std::string> keys;
  for (const std::string &entry : sent) {
    ASSERT_EQ(member(entry, "method"), "POST") << entry;
    cJSON *body = cJSON_Parse(member(entry, "body").c_str());
    const cJSON *n = cJSON_GetObjectItem(body, "RSAPublicKeyN");
    if (cJSON_IsString(n)) keys.insert(n->valuestring);
    cJSON_Delete(body);
  }
  // One key for the process, a 1024-bit modulus.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys.begin()->size(), 256u);
  DestroySingleObject();
}

TEST_F(MediaUrl, PlainLiveAddressAndReplyVariants) {
  struct Case {
    const char *route;
    int32_t rc;
    const char *user;
    const char *pw;
    int32_t state;
  } cases[] = {
      // no "RSAPublicKey": the texts are the device's, left as the caller had them
      {R"({"URL": "rtsp://h/x", "LoginName": "n", "PIN": "p"})", 0, "caller", "caller",
       CMediaZEZE::kLiveCredPlain},
      // protected but undecryptable PIN and no name: empty texts, still decoded
      {R"({"URL": "rtsp://h/x", "RSAPublicKey": "k", "PIN": "AAAA"})", 0, "", "",
       CMediaZEZE::kLiveCredDecoded},
      // no URL: 204, nothing written
      {R"({"LoginName": "n"})", 204, "caller", "caller", CMediaZEZE::kLiveCredPlain},
  };
  for (const Case &c : cases) {
    sim_.config(std::string(R"({"routes": {"POST )") + kLivePath +
                R"(": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": )" +
                c.route + "}}}}}");
    tagTALVEXPreviewInfo p = preview(0);
    std::string url, user = "caller", pw = "caller";
    int32_t state = -1;
    EXPECT_EQ(media_.getLivingStreamUrlRSA(&p, url, user, pw, &state), c.rc) << c.route;
    EXPECT_EQ(user, c.user) << c.route;
    EXPECT_EQ(pw, c.pw) << c.route;
    EXPECT_EQ(state, c.state) << c.route;
  }
  tagTALVEXPreviewInfo p = preview(2);
  std::string url, user, pw;
  ASSERT_EQ(media_.getLivingStreamUrl(&p, url, user, pw), 0);
  EXPECT_EQ(user, "viewer");
  EXPECT_EQ(pw, "v1ew-Pass");
  EXPECT_EQ(member(sim_.requestsTo(kLivePath).back(), "query"), "TransType=1&TransProtocol=1");
}

// The live-address reply read on its own: which members each form takes,
// and what a reply leaves as the caller had it.
TEST(MediaLiveReply, FormsAndMembers) {
  const std::string longUrl = "rtsp://h/" + std::string(3000, 'u');
  const std::string longPin(400, 'P');
  std::string codedName;
  Base64EncodeToString("name", codedName);  // the SDK's scramble, then Base64
  struct Case {
    std::string data;
    bool rsaForm;
    int rc;
    std::string url, user, password, pinSeen;
    bool decoded;
  } cases[] = {
      {R"({"URL": ")" + longUrl + R"(", "LoginName": "n", "PIN": "p"})", false, 0, longUrl, "n",
       "p", "-", false},
      // a credential the reply lacks stays as it was
      {R"({"url": "rtsp://h/x", "PIN": "p"})", false, 0, "rtsp://h/x", "caller", "p", "-", false},
      {R"({"URL": 5, "LoginName": "n"})", false, 204, "old", "caller", "caller", "-", false},
      {R"({"URL": "rtsp://h/x", "LoginName": "bg==", "PIN": "p"})", true, 0, "rtsp://h/x", "caller",
       "caller", "-", false},
      // the name from Base64, the PIN cut to its block's text before it is opened
      {R"({"URL": "rtsp://h/x", "RSAPublicKey": "k", "LoginName": ")" + codedName +
           R"(", "PIN": ")" + longPin + "\"}",
       true, 0, "rtsp://h/x", "name", "opened", longPin.substr(0, 259), true},
      // nothing to open: empty name and password, still decoded
      {R"({"URL": "rtsp://h/x", "RSAPublicKey": "k"})", true, 0, "rtsp://h/x", "", "", "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    cJSON *data = cJSON_Parse(c.data.c_str());
    ASSERT_NE(data, nullptr);
    std::string url = "old", user = "caller", password = "caller", pinSeen = "-";
    bool decoded = !c.decoded;
    const ZezeLivePinDecoder open = [&pinSeen](const std::string &pin) {
      pinSeen = pin;
      return pin.empty() ? std::string() : std::string("opened");
    };
    EXPECT_EQ(readLiveStreamReply(data, c.rsaForm, open, url, user, password, decoded, "live"),
              c.rc);
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(user, c.user);
    EXPECT_EQ(password, c.password);
    EXPECT_EQ(pinSeen, c.pinSeen);
    EXPECT_EQ(decoded, c.decoded);
    cJSON_Delete(data);
  }
}

TEST_F(MediaUrl, PlainFormOnlyAfterTheDeviceRefusedAndRemembered) {
  auto dev = loggedIn(0);
  // A transport failure is final: no plain request goes out.
  sim_.config(R"({"live_rsa": "drop"})");
  tagTALVEXPreviewInfo p = preview(0);
  std::string url, user, pw;
  EXPECT_NE(dev->getLivingStreamUrl(&p, url, user, pw), 0);
  for (const auto &e : sim_.requestsTo(kLivePath)) EXPECT_EQ(member(e, "method"), "POST");

  // A definite refusal: the plain form answers, once per refusal.
  sim_.config(R"({"live_rsa": "refuse"})");
  ASSERT_EQ(dev->getLivingStreamUrl(&p, url, user, pw), 0);
  EXPECT_EQ(url, "rtsp://192.0.2.10:554/live/2/0");
  EXPECT_EQ((std::pair<std::string, std::string>(user, pw)),
            (std::pair<std::string, std::string>("viewer", "v1ew-Pass")));
  EXPECT_EQ(ZezeLiveCredDecoded(), 1);  // in clear: used as they came
  sim_.reset();
  sim_.config(R"({"live_rsa": "ok"})");
  // Remembered for this device: straight to the plain form.
  ASSERT_EQ(dev->getLivingStreamUrl(&p, url, user, pw), 0);
  for (const auto &e : sim_.requestsTo(kLivePath)) EXPECT_EQ(member(e, "method"), "GET");
  // Another device still gets the protected form, decoded.
  auto other = loggedIn(0);
  ASSERT_EQ(other->getLivingStreamUrl(&p, url, user, pw), 0);
  EXPECT_EQ(ZezeLiveCredDecoded(), 1);
  EXPECT_EQ(pw, "v1ew-Pass");
}

// The protected form carries only our public key: a connection the device
// drops once is asked again and the live start goes on, never with the
// plain form.
TEST_F(MediaUrl, ADroppedRsaRequestIsAskedAgainOnce) {
  sim_.config(std::string(R"({"routes": {"POST )") + kLivePath + R"(": {"drop_once": true}}})");
  tagTALVEXPreviewInfo p = preview(0);
  std::string url, user, pw;
  int32_t state = -1;
  ASSERT_EQ(media_.getLivingStreamUrlRSA(&p, url, user, pw, &state), 0);
  EXPECT_EQ(pw, "v1ew-Pass");
  EXPECT_EQ(state, CMediaZEZE::kLiveCredDecoded);
  for (const auto &e : sim_.requestsTo(kLivePath)) EXPECT_EQ(member(e, "method"), "POST");
}

TEST_F(MediaUrl, AddressesFollowTheConnectMode) {
  tagTALVEXPlayBackInfo pb{};
  pb.dwChannelID = 1;
  const std::string device = "rtsp://192.0.2.10:554";
  const std::string mapped = "rtsp://127.0.0.1:6554";
  for (uint32_t mode : {0u, 1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(mode);
    auto dev = loggedIn(mode);
    const bool isMapped = mode >= 2;
    const bool notDirect = mode != 0;
    std::string url, user, pw;
    tagTALVEXPreviewInfo p = preview(0);
    ASSERT_EQ(dev->getLivingStreamUrl(&p, url, user, pw), 0);
    EXPECT_EQ(url, (isMapped ? mapped : device) + "/live/2/0");
    ASSERT_EQ(dev->getReplayUrl(1, url), 0);
    EXPECT_EQ(url, (isMapped ? mapped : device) + "/record/1");
    ASSERT_EQ(dev->getRecordStreamUrlByCond(&pb, url), 0);
    EXPECT_EQ(url, (isMapped ? mapped : device) + "/record/1");
    ASSERT_EQ(dev->getRecordDownloadUrl(&pb, url), 0);
    EXPECT_EQ(url, (notDirect ? mapped : device) + "/download/1");
    ASSERT_EQ(dev->getSmartRecordStreamUrl(&pb, url), 0);
    EXPECT_EQ(url, "rtsp://admin:admin123@" +
                       std::string(notDirect ? "127.0.0.1:6554" : "192.0.2.10:554") + "/smart/1");
  }
  // A cloud login straight to the device at an address its stream addresses
  // do not name (through its port forward): every RTSP address goes to the
  // login address and the forwarded RTSP port. On the device's own address
  // (a LAN login) they stay as the device gave them.
  int cloud = 0;
  for (const char *named : {"192.0.2.10", "127.0.0.1"}) {
    SCOPED_TRACE(named);
    sim_.config(std::string(R"({"stream_base": "rtsp://)") + named + R"(:554"})");
    auto dev = loggedIn(0);
    dev->setCloudHandle(&cloud);
    const std::string base = std::string(named) == "127.0.0.1" ? "rtsp://127.0.0.1:554" : mapped;
    std::string url, user, pw;
    tagTALVEXPreviewInfo p = preview(0);
    ASSERT_EQ(dev->getLivingStreamUrl(&p, url, user, pw), 0);
    EXPECT_EQ(url, base + "/live/2/0");
    ASSERT_EQ(dev->getReplayUrl(1, url), 0);
    EXPECT_EQ(url, base + "/record/1");
    ASSERT_EQ(dev->getRecordStreamUrlByCond(&pb, url), 0);
    EXPECT_EQ(url, base + "/record/1");
    ASSERT_EQ(dev->getRecordDownloadUrl(&pb, url), 0);
    EXPECT_EQ(url, base + "/download/1");
    ASSERT_EQ(dev->getSmartRecordStreamUrl(&pb, url), 0);
    EXPECT_EQ(url, "rtsp://admin:admin123@" + base.substr(7) + "/smart/1");
  }
  const auto sent = sim_.requestsTo(
      "/ZEZE/V1.0/Channel/1/Media/DownloadStream/RecordLocation/0/StreamType/"
      "0&Begin=0&End=0&ServerID=0");
  EXPECT_FALSE(sent.empty());
}

TEST_F(MediaUrl, PlaybackUrlByEventTypes) {
  tagTALVEXPlaybackUrlCond cond{3, 100, 200, 9, 1};
  char buf[128] = {};
  // Not one of the recorders that know the address.
  EXPECT_EQ(loggedIn(0, 5)->getPlaybackUrl(&cond, buf, sizeof buf), 203);
  auto dev = loggedIn(2, 101);
  ASSERT_EQ(dev->getPlaybackUrl(&cond, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "rtsp://127.0.0.1:6554/record/3");
  EXPECT_FALSE(sim_.requestsTo("/ZEZE/V1.0/Channels/3/Media/Video/Streams/RecordURL").empty());
  EXPECT_EQ(member(sim_.requestsTo("/ZEZE/V1.0/Channels/3/Media/Video/Streams/RecordURL").back(),
                   "query"),
            "Begin=100&End=200&Types=9&RelationOfTypes=1");
  // Too small a buffer: refused with nothing written rather than cut.
  char small[8] = {};
  EXPECT_EQ(dev->getPlaybackUrl(&cond, small, sizeof small), 102);
  EXPECT_STREQ(small, "");
  // A reply without "URL" fails like the sibling addresses.
  sim_.config(
      R"({"routes": {"GET /ZEZE/V1.0/Channels/3/Media/Video/Streams/RecordURL": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {}}}}}})");
  EXPECT_EQ(dev->getPlaybackUrl(&cond, buf, sizeof buf), 204);
}

TEST_F(MediaUrl, AlarmPictureAddressesFollowTheHttpMapping) {
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Alarm/SnapshotURL": {"json": {"Response":
      {"ResponseCode": 0, "StatusCode": 0, "Data": {"Num": 1, "PicInfos":
      [{"URL": "http://192.0.2.10:80/pic/1.jpg", "Name": "p1", "Size": 9}]}}}}}})");
  for (uint32_t mode : {0u, 1u, 2u}) {
    auto dev = loggedIn(mode);
    tagTALVEXAlarmSnapShotCond cond{1, 1700000000, 0};
    CAlarmPicQryList list;
    ASSERT_EQ(dev->getAlarmSnapShotURL(&cond, &list), 0) << mode;
    ASSERT_EQ(list.m_lstPicInfo.size(), 1u);
    EXPECT_STREQ(list.m_lstPicInfo.front().szURL,
                 mode >= 2
                     ? ("http://127.0.0.1:" + std::to_string(sim_.port) + "/pic/1.jpg").c_str()
                     : "http://192.0.2.10:80/pic/1.jpg")
        << mode;
  }
}

// The manager maps the caller's channel into a copy of the record before the
// family formats its path; the caller's record keeps its number.
TEST_F(MediaUrl, ManagerMapsRecordChannelsIntoACopy) {
  CZezeManager manager;
  CZezeDigestCache cache;
  manager.init(&cache);
  CLoginInfo info = sim_.loginInfo();
  info.m_dwDeviceType = 1;  // counts channels from 0
  manager.setLoginInfo(info);
  tagTALVEXPlayBackInfo cond{};
  cond.dwChannelID = 3;
  std::string url;
  ASSERT_EQ(manager.getRecordStreamUrlByCond(&cond, url), 0);
  EXPECT_EQ(url, "rtsp://192.0.2.10:554/record/2");
  EXPECT_EQ(cond.dwChannelID, 3);
  tagTALVEXManualRecordCfg manual{7, 0};
  ASSERT_EQ(manager.ctrlManualRecord(1, &manual), 0);
  const auto sent = sim_.requestsTo("/ZEZE/V1.0/Channels/6/Media/Streams/ManualRecord");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(member(sent.back(), "body"), R"({"Action":1})");
  EXPECT_EQ(manual.dwChannelID, 7);
}

}  // namespace
}  // namespace ns_RirIRE
