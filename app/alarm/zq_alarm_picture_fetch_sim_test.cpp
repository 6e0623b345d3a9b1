// A cloud alarm picture over the wire: the device service
// (tools/cloud_sim.py) renews an expiring address through "URLInfo" with a
// URL signed for nginx's secure_link, and the picture comes from a private
// nginx over TLS verified against the test's CA (tools/cloud_sim_media.py);
// the old address is refused by nginx (410) and an http one never leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/alarm/zq_alarm_event_row_actions.h"
#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/value.h"
#include "testsupport/peer_process.h"

namespace fs = std::filesystem;
using namespace zqalarm;

namespace {

// nginx, the simulated cloud and wireSignedUrl all sign or check with this one value; if they
// differed, valid addresses would be refused.
const std::string kMediaSecret = "media-secret-1";
// The tests compare these bytes and do not decode them as an image. The space after \xe0 ends that
// escape; without it the following "a" would be read as another hex digit.
const std::string kPictureBytes = "\xff\xd8\xff\xe0 a picture of the yard \xff\xd9";

// Starts nginx first, because the simulated cloud has to be told its address, and then points the
// app's cloud client at the simulator. A fatal failure in SetUp skips the test body but still runs
// TearDown, which therefore has to cope with members that were not yet created.
class AlarmPictureWire : public ::testing::Test {
 protected:
  void SetUp() override {
    certs_ = std::make_unique<cloud_test::Certificates>("zq_alarm_picture_fetch_sim_test");
    ASSERT_TRUE(certs_->ok());
    // nginx's workers must reach what they serve: a folder of the usual
    // permissions under the temporary folder.
    folder_ = fs::temp_directory_path() / ("alarm-media." + std::to_string(getpid()));
    // The process id in the folder's name keeps test processes that run at the same time apart.
    fs::create_directories(folder_ / "root" / "media");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // nginx starts to serve it.
    std::ofstream(folder_ / "root" / "media" / "yard.jpg", std::ios::binary) << kPictureBytes;
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string tools = std::string(TALVEX_SOURCE_DIR) + "/tools/";
    ASSERT_TRUE(nginx_.start({"/usr/bin/python3", tools + "cloud_sim_media.py", "nginx-start",
                              "--dir", (folder_ / "nginx").string(), "--cert",
                              certs_->path("local.pem"), "--key", certs_->path("local.key"),
                              "--root", (folder_ / "root").string(), "--secret", kMediaSecret}));
    // The port is known only once nginx has been started, and the media base and each signed
    // address are built from it.
    const auto port = nginx_.waitLine("MEDIA_PORT ");
    ASSERT_TRUE(port) << nginx_.errors();
    mediaBase_ = "https://127.0.0.1:" + *port;

    // The simulator and the stored user get the same digest, so the client logs in with a password
    // the simulator knows.
    const std::string digest = ZQStringExt::md5String32("alice-password");
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", tools + "cloud_sim.py", "--services-only",
                            "--services-tls", certs_->path("local.pem"), certs_->path("local.key"),
                            "--services-ports", "1", "--services-user", "alice:" + digest}));
    const auto services = sim_.waitLine("SERVICES ");
    ASSERT_TRUE(services);
    // Gives the simulator what it needs to sign addresses that this nginx accepts. The commands go
    // in one at a time, each waiting for its OK, so no test can ask for a picture before it is
    // registered.
    ASSERT_TRUE(sim_.writeInput("media-config " + mediaBase_ + " " + kMediaSecret + " 3600\n"));
    ASSERT_TRUE(sim_.waitLine("OK"));
    // This is the one media id registered, so a renewal of m-none or m-later cannot succeed.
    ASSERT_TRUE(sim_.writeInput("media-add m-yard /media/yard.jpg\n"));
    ASSERT_TRUE(sim_.waitLine("OK"));

    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    manager_ = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs_->path("ca.pem")));
    // The API and the manager are reached through process-wide pointers, which TearDown has to
    // clear again.
    ZQAfnetWorkManager::useManager(manager_.get());
    storage_->writeAppModel(3);
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, "127.0.0.1:" + *services);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = digest;
    storage_->writeUserInfo(user);

    platform::HttpSessionConfig pictures;
    // Trusting just the test's own CA makes a successful fetch proof that the certificate was
    // verified.
    pictures.caBundle = certs_->path("ca.pem");
    // Without redirects, the status a test sees is the one nginx gave for that very address.
    pictures.maxRedirects = 0;
    pictures.deliver = [](std::function<void()> f) { f(); };
    session_ = std::make_unique<platform::HttpSession>(pictures);
  }

  void TearDown() override {
    // The process-wide pointers are cleared before the objects behind them are destroyed with the
    // fixture.
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    // The session's callbacks write to statuses_ and errors_, which are declared after it and
    // would be destroyed before it, so it is ended here explicitly.
    session_.reset();
    testsupport::PeerProcess stop;
    const std::string tools = std::string(TALVEX_SOURCE_DIR) + "/tools/";
    if (stop.start({"/usr/bin/python3", tools + "cloud_sim_media.py", "nginx-stop", "--dir",
                    (folder_ / "nginx").string()}))
      stop.waitExit();
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(folder_, ec);
  }

  // The app's renewal and table over the real cloud client; the loader's
  // download (not in this branch yet) as a verified fetch from nginx.
  ZQAlarmPictureFetchCalls calls() {
    // Starts from the app's table and replaces four entries; the renewal, the queues and the clock
    // stay the real ones.
    ZQAlarmPictureFetchCalls c = zqAlarmPictureFetchDefaultCalls();
    // The cache always misses, so a picture can come only from the network.
    c.cachedPicture = [](const std::string &) { return std::nullopt; };
    // Counts the write-backs and answers true, without touching the real event table.
    c.updateAlarmEvent = [this](const ZQAlarmEventBean &) { return ++updates_ > 0; };
    c.isNetworkConnected = [] { return true; };
    c.download = [this](const std::string &url,
                        std::function<void(std::optional<std::vector<uint8_t>>)> done) {
      // Noted before sending, so an empty list proves that no download was even tried. Addresses
      // stand in the order of sending, statuses in the order of replies.
      downloaded_.push_back(url);
      platform::HttpRequest request;
      request.url = url;
      request.raw = true;
      session_->send(request, [this, done](const platform::HttpResponse &r) {
        statuses_.push_back(r.statusCode);
        errors_ += r.errorMessage + ";";
        // A refusal such as 410 is a completed exchange, so the status has to be checked as well
        // as the transport.
        if (!r.ok() || r.statusCode != 200) return done(std::nullopt);
        done(std::vector<uint8_t>(r.body.begin(), r.body.end()));
      });
    };
    return c;
  }

  // The result is held by a shared pointer, so a callback that comes after the 20 s wait still
  // writes to valid memory. Running the main queue here is what lets done run at all; a timeout
  // returns nothing, which differs from an empty list of pictures.
  std::optional<ZQPagerItems> fetch(const ZQPagerEvent &event) {
    auto out = std::make_shared<std::optional<ZQPagerItems>>();
    EXPECT_TRUE(zqFetchPagePictures(calls(), event, [out](ZQPagerItems r) { *out = r; }));
    platform::mainQueue()->runUntil([&] { return out->has_value(); }, 20);
    return *out;
  }

  // Asks nginx directly, past the app's own checks. The answer stays -1 if no reply comes in time,
  // which no HTTP status equals.
  long statusOf(const std::string &url) {
    long status = -1;
    bool done = false;
    platform::HttpRequest request;
    request.url = url;
    request.raw = true;
    session_->send(request, [&](const platform::HttpResponse &r) {
      status = r.statusCode;
      done = true;
    });
    platform::mainQueue()->runUntil([&] { return done; }, 20);
    return status;
  }

  std::unique_ptr<cloud_test::Certificates> certs_;
  fs::path folder_;
  testsupport::PeerProcess nginx_, sim_;
  std::string mediaBase_;
  // storage_ is built over these defaults, so they are declared first and destroyed after it.
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  std::unique_ptr<platform::HttpSession> session_;
  std::vector<std::string> downloaded_;
  std::vector<long> statuses_;
  int updates_ = 0;
  std::string errors_;
};

// Signs the way nginx checks: expiry, path and secret are joined in exactly this order with one
// space before the secret, and any difference gives another hash.
std::string wireSignedUrl(const std::string &base, int64_t expires, const std::string &secret) {
  // secure_link_md5 "$secure_link_expires$uri <secret>", base64url.
  std::ostringstream text;
  text << expires << "/media/yard.jpg " << secret;
  const std::string hex = ZQStringExt::md5String32(text.str());
  std::vector<uint8_t> raw;
  // Two hex digits make one byte, so the 32 digits become the 16 raw bytes that are encoded;
  // encoding the hex text itself would not match.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    raw.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  std::string b64 = platform::base64Encode(raw.data(), raw.size());
  // Makes the text fit for an address: + becomes - and / becomes _. The 16 bytes encode to 24
  // characters, of which the two closing = signs are then removed, leaving 22.
  for (char &c : b64) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!b64.empty() && b64.back() == '=') b64.pop_back();
  return base + "/media/yard.jpg?md5=" + b64 + "&expires=" + std::to_string(expires);
}

}  // namespace

TEST_F(AlarmPictureWire, ExpiredAddressIsRenewedAndFetchedOverVerifiedTls) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const std::string expired = wireSignedUrl(mediaBase_, now - 60, kMediaSecret);
  // Shows first that nginx refuses the old address, so the later success can come only from a
  // renewed one.
  EXPECT_EQ(statusOf(expired), 410);

  auto pic = std::make_shared<ZQCloudAlarmPicInfo>();
  pic->picID = "m-yard";
  pic->picURL = expired;
  // Matches the time signed into the address. The fetch decides by this field, not by reading the
  // address.
  pic->expire = static_cast<int32_t>(now - 60);
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->isCloudAlarm = true;
  event->cloudPicInfoList = {pic};

  const auto result = fetch(event);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), 1u) << errors_ << pic->picURL;
  EXPECT_EQ(std::string(result->front().bytes.begin(), result->front().bytes.end()), kPictureBytes);
  // The record carries the renewed address, written back once.
  EXPECT_NE(pic->picURL, expired);
  // Searching backwards from position 0 is a prefix test: the new address must begin with this
  // media base.
  EXPECT_EQ(pic->picURL.rfind(mediaBase_ + "/media/yard.jpg?md5=", 0), 0u);
  // The simulator was configured with 3600, so 3000 leaves ten minutes of slack for a slow run.
  EXPECT_GT(pic->expire, now + 3000);
  EXPECT_EQ(updates_, 1);
  // One download in total means that the expired address was not tried before the renewal.
  ASSERT_EQ(downloaded_.size(), 1u);
  EXPECT_EQ(downloaded_.front(), pic->picURL);
  EXPECT_EQ(statuses_, std::vector<long>{200});
  const auto req = sim_.waitLine("REQ ");
  ASSERT_TRUE(req);
  EXPECT_NE(req->find("ZEZE/V1.0/COSMedia/m-yard/URLInfo"), std::string::npos);
}

TEST_F(AlarmPictureWire, UnknownMediaAndPlainHttpFetchNothing) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  auto unknown = std::make_shared<ZQCloudAlarmPicInfo>();
  unknown->picID = "m-none";
  // The simulator does not know this id, so the renewal fails and the picture is left out without
  // a download.
  unknown->picURL = wireSignedUrl(mediaBase_, now - 60, kMediaSecret);
  // Well inside or well past the 180 s margin, so that a slow start of the
  // fetch cannot move either across it.
  unknown->expire = static_cast<int32_t>(now + 60);  // within the margin: renewed first
  auto plain = std::make_shared<ZQCloudAlarmPicInfo>();
  plain->picID = "m-yard";
  // The renewal check lets this one through, and the http address is then refused before the
  // download is called.
  plain->picURL = "http://127.0.0.1:1/media/yard.jpg";
  plain->expire = static_cast<int32_t>(now + 3600);  // past the margin: fetched as it is
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->isCloudAlarm = true;
  event->cloudPicInfoList = {unknown, plain};

  const auto result = fetch(event);
  // The two checks differ: a value means that done was called although both pictures failed, and
  // the empty list means that nothing was found.
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->empty());
  EXPECT_TRUE(downloaded_.empty());
  // A failed renewal must not write the event back.
  EXPECT_EQ(updates_, 0);
}

// The events row's picture action: of two cloud pictures, the one whose
// address ends in 100 s is renewed before its download and the one that
// stays valid for 200 s is fetched directly; the cloud is asked once.
TEST_F(AlarmPictureWire, RowPicturesRenewOnlyTheAddressEndingWithin180Seconds) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  auto soon = std::make_shared<ZQCloudAlarmPicInfo>();
  soon->picID = "m-yard";
  soon->smartType = 2;
  soon->expire = static_cast<int32_t>(now + 100);
  soon->picURL = wireSignedUrl(mediaBase_, now + 100, kMediaSecret);
  auto later = std::make_shared<ZQCloudAlarmPicInfo>();
  // This id is unknown to the simulator, so renewing it by mistake would lose the picture and
  // leave one result instead of two.
  later->picID = "m-later";
  later->smartType = 1;
  later->expire = static_cast<int32_t>(now + 200);
  later->picURL = wireSignedUrl(mediaBase_, now + 200, kMediaSecret);
  // Both addresses are copied before the fetch, since a renewal overwrites picURL in the record.
  const std::string direct = later->picURL, old = soon->picURL;
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->isCloudAlarm = true;
  event->cloudPicInfoList = {soon, later};

  auto out = std::make_shared<std::optional<ZQPagerItems>>();
  zqFetchRowCloudPictures(calls(), event, [out](ZQPagerItems r) { *out = r; });
  platform::mainQueue()->runUntil([&] { return out->has_value(); }, 20);
  ASSERT_TRUE(out->has_value());
  ASSERT_EQ((*out)->size(), 2u) << errors_;
  for (const auto &item : **out)
    EXPECT_EQ(std::string(item.bytes.begin(), item.bytes.end()), kPictureBytes);
  EXPECT_EQ(later->picURL, direct);
  EXPECT_NE(soon->picURL, old);
  EXPECT_EQ(updates_, 1);
  ASSERT_EQ(downloaded_.size(), 2u);
  // The two downloads may start in either order, as one waits for its renewal, so the addresses
  // are searched for and not compared by position.
  EXPECT_NE(std::find(downloaded_.begin(), downloaded_.end(), direct), downloaded_.end());
  EXPECT_NE(std::find(downloaded_.begin(), downloaded_.end(), soon->picURL), downloaded_.end());
  const auto req = sim_.waitLine("REQ ");
  ASSERT_TRUE(req);
  EXPECT_NE(req->find("COSMedia/m-yard/URLInfo"), std::string::npos);
  // The simulator's whole output is searched, so a second renewal request would be counted even if
  // it came before or after the line read above.
  const std::string seen = sim_.output();
  size_t asked = 0;
  for (size_t at = seen.find("/URLInfo"); at != std::string::npos;
       at = seen.find("/URLInfo", at + 1))
    ++asked;
  EXPECT_EQ(asked, 1u);
}
