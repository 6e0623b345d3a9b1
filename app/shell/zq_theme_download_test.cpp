// The theme update against real peers: packages and hostile archives made
// by tools/theme_package.py (python3 zipfile), served over TLS (a CA made
// here) by tools/theme_range_server.py, which answers ranges as each case
// needs, and by nginx, which serves the offered record and the archives
// with ranges as a web server does.
#include "app/shell/zq_theme_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/zq_theme_manager.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/shell/zq_theme_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

namespace fs = std::filesystem;
using ThemeOutcome = ZQThemeUpdateOutcome;

const std::string kTools = std::string(TALVEX_SOURCE_DIR) + "/tools/";
// The manual clock is set to this in SetUp, and offer() lays its time window ten seconds to either
// side, so the offered theme is current whatever the day of the run.
constexpr double kNow = 1'700'000'000;

// A file that cannot be opened reads as empty text, so a test that must tell a missing file from
// an empty one has to ask fs::exists as well.
std::string themeFileText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every file under `root` by its relative path, with its length and a hash
// of its bytes (short enough to read in a failure).
std::map<std::string, std::string> themeTree(const fs::path &root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // The error-code forms keep a missing folder from throwing: the walk stops and the map holds
  // what was found so far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root).string();
    const std::string bytes = it->is_directory() ? std::string() : themeFileText(it->path());
    files[rel] = it->is_directory() ? "<folder>"
                                    : std::to_string(bytes.size()) + " bytes, hash " +
                                          std::to_string(std::hash<std::string>()(bytes));
  }
  return files;
}

bool themeTool(const std::vector<std::string> &args) {
  std::vector<std::string> argv = {"/usr/bin/python3", kTools + "theme_package.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::runToEnd(argv) == 0;
}

// The accepted names show the edges of the rules: "a..b/c" passes because ".." counts only as a
// whole part between slashes, and a leading "./" stays inside the folder.
TEST(ZQThemeArchive, EntryNamesThatStayInside) {
  const struct {
    const char *name;
    bool safe;
  } cases[] = {
      {"spring/theme.plist", true},
      {"spring/", true},
      {"a..b/c", true},
      {"./spring/x", true},
      {"", false},
      {"/abs", false},
      {"../x", false},
      {"spring/../../x", false},
      {"spring/..", false},
      {"..", false},
      {"spring\\x", false},
      {"C:x", false},
      {"c:/x", false},
      {"spring/a:b", false},
  };
  for (const auto &c : cases) EXPECT_EQ(zqThemeEntryNameIsSafe(c.name), c.safe) << c.name;
}

class ThemeDownload : public ::testing::Test {
 protected:
  // Made once for the whole suite and shared through the static members. `ok_` gathers the
  // results, so later steps are skipped after a failure, and SetUp then fails each test with one
  // message. The web server suite derives from this class, so it runs this again for itself.
  static void SetUpTestSuite() {
    certs_ = new testsupport::TestCertificates("zq_theme_download_test");
    const fs::path www = certs_->dir() / "www";
    fs::create_directories(www);
    source_ = new fs::path(certs_->dir() / "source");
    // The source tree stays on disk beside the served archive, as the tests compare installed
    // packages with it. Its "md5-spring" is the value offer() puts in the record, which install
    // requires to match.
    ok_ = certs_->ok() && themeTool({"tree", source_->string(), "spring", "md5-spring"}) &&
          themeTool({"zip", (www / "spring.zip").string(), (*source_ / "spring").string()});
    // These names double as file names under www, and HostileArchivesChangeNothing walks the same
    // list; a kind added here has to be added there to be tested.
    for (const char *kind : {"dotdot", "abs", "backslash", "drive", "link", "many", "bomb"}) {
      ok_ = ok_ &&
            themeTool({"hostile", (www / (std::string(kind) + ".zip")).string(), kind, "spring"});
    }
    archive_ = new std::string(themeFileText(www / "spring.zip"));
    server_ = new testsupport::PeerProcess();
    ok_ =
        ok_ && server_->start({"/usr/bin/python3", kTools + "theme_range_server.py",
                               certs_->path("local.pem"), certs_->path("local.key"), www.string()});
    port_ = ok_ ? server_->waitPort() : 0;
  }
  static void TearDownTestSuite() {
    delete server_;
    delete archive_;
    delete source_;
    delete certs_;
  }

  void SetUp() override {
    ASSERT_TRUE(ok_ && port_ > 0) << "the packages, certificates or server were not made";
    platform::Clock::install(std::make_shared<platform::ManualClock>(kNow));
    // Only Documents is made. Themes is left to the downloader, so tests can see whether it
    // touched the disk at all.
    fs::create_directories(scratch_.folder / "Documents");
    manager_ = makeManager();
  }
  void TearDown() override { platform::Clock::install(nullptr); }

  // A second manager over the same defaults and Documents folder plays the next start of the app:
  // whatever it knows has to come from what the first one stored.
  std::unique_ptr<ZQThemeManager> makeManager() {
    ZQThemeEnvironment env;
    env.defaults = scratch_.defaults.get();
    env.documentsPath = scratch_.folder / "Documents";
    env.language = [] { return std::string("zh-Hans-CN"); };
    return std::make_unique<ZQThemeManager>(env);
  }
  ZQThemeDownloadOptions options() const {
    ZQThemeDownloadOptions o;
    // A bundle given here keeps the ZQThemeDownload constructor from asking the shared
    // ZQAfnetWorkManager for one, which the plain ThemeDownload tests do not set up.
    o.session.caBundle = certs_->path("ca.pem");
    return o;
  }
  static std::string url(const std::string &route, const std::string &file = "spring.zip") {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + route + "/" + file;
  }
  // By default a record that can be installed: name and resourceMd5 agree with the package made in
  // SetUpTestSuite. Tests change single fields to get the case they need.
  static ZQThemeInfoBean offer(const std::string &link, int64_t version = 5) {
    ZQThemeInfoBean info;
    info.appName = "JQ";
    info.themeName = "spring";
    info.themeUrl = link;
    info.themeVersion = version;
    info.shouldShow = "true";
    info.resourceMd5 = "md5-spring";
    info.region = "CN";
    info.startStamp = static_cast<uint64_t>(kNow) - 10;
    info.endStamp = static_cast<uint64_t>(kNow) + 10;
    return info;
  }

  fs::path themes() const { return fs::path(scratch_.folder / "Documents") / "Themes"; }
  fs::path archiveFile() const { return themes() / "spring.zip"; }
  void writeArchive(const std::string &bytes) {
    fs::create_directories(themes());
    std::ofstream(archiveFile(), std::ios::binary) << bytes;
  }

  ThemeOutcome download(ZQThemeDownload &d, const ZQThemeInfoBean &info) {
    requestsBefore_ = requestsLogged();
    // Held by shared pointer because the promise must live until set_value has returned on the
    // callback's thread, which can be after get() has already woken this one.
    auto done = std::make_shared<std::promise<ThemeOutcome>>();
    d.downloadThemeAndCache(info, [done](ThemeOutcome o) { done->set_value(o); });
    auto future = done->get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return future.get();
  }
  static std::size_t requestsLogged() {
    const std::string out = server_->output();
    std::size_t n = 0;
    for (std::size_t at = out.find("REQ "); at != std::string::npos; at = out.find("REQ ", at + 1))
      ++n;
    return n;
  }
  // The Range header of the server's last request. The server logs a
  // request before it answers, but the line reaches output() through a
  // reader thread a busy machine may not have run yet: it is waited for, so
  // that the last download's request is the one read.
  std::string lastRange() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (requestsLogged() <= requestsBefore_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string range;
    const std::string out = server_->output();
    // Keeps the last match. In "REQ x bytes=0-" followed by a line end, the space after x is at 5
    // and the line end at 14, so the text starts at 6 and is 14 - 5 - 1 = 8 long: "bytes=0-".
    for (std::size_t at = out.find("REQ "); at != std::string::npos; at = out.find("REQ ", at + 1))
      range = out.substr(out.find(' ', at + 4) + 1, out.find('\n', at) - out.find(' ', at + 4) - 1);
    return range;
  }

  static testsupport::TestCertificates *certs_;
  static testsupport::PeerProcess *server_;
  static fs::path *source_;
  static std::string *archive_;
  static int port_;
  static bool ok_;
  // Declared before manager_, which is given a pointer to its defaults, so that the manager is
  // destroyed first.
  ScratchStorage scratch_;
  std::unique_ptr<ZQThemeManager> manager_;
  std::size_t requestsBefore_ = 0;
};

testsupport::TestCertificates *ThemeDownload::certs_ = nullptr;
testsupport::PeerProcess *ThemeDownload::server_ = nullptr;
fs::path *ThemeDownload::source_ = nullptr;
std::string *ThemeDownload::archive_ = nullptr;
int ThemeDownload::port_ = 0;
bool ThemeDownload::ok_ = false;

// Each row fixes what is on disk, how the server answers, the Range header that must go out, the
// outcome and what is left of the archive. The rows run with a fresh downloader and an emptied
// Themes folder.
TEST_F(ThemeDownload, ResumeAndStatusRules) {
  const std::size_t half = archive_->size() / 2;
  const std::string halfBytes = archive_->substr(0, half);
  // Its 1000 bytes make the request ask for "bytes=1000-", although nothing of them belongs to the
  // package; the 200 reply then has to replace them.
  const std::string junk(1000, 'j');
  struct Case {
    const char *name;
    std::optional<std::string> onDisk;
    std::string route;
    ThemeOutcome outcome;
    std::string range;                 // sent
    std::optional<std::string> after;  // the archive after; nothing: gone
  };
  // Two rows need care. With nothing on disk, the 403 row expects an empty archive, not a missing
  // one: the downloader makes an empty file along with the Themes folder before it asks. The cut
  // row expects exactly the first 150000 bytes, since a broken transfer keeps what it wrote.
  const Case cases[] = {
      {"a first download", std::nullopt, "range", ThemeOutcome::kInstalled, "bytes=0-",
       std::nullopt},
      {"a resumed 206", halfBytes, "range", ThemeOutcome::kInstalled,
       "bytes=" + std::to_string(half) + "-", std::nullopt},
      {"a 200 to a range rewrites", junk, "full", ThemeOutcome::kInstalled, "bytes=1000-",
       std::nullopt},
      {"a 416 for the whole file", *archive_, "gone", ThemeOutcome::kInstalled,
       "bytes=" + std::to_string(archive_->size()) + "-", std::nullopt},
      {"a 416 for another length", halfBytes, "other416", ThemeOutcome::kArchiveDropped,
       "bytes=" + std::to_string(half) + "-", std::nullopt},
      {"a 206 at another offset", halfBytes, "wrong", ThemeOutcome::kNothingWritten,
       "bytes=" + std::to_string(half) + "-", halfBytes},
      {"404", halfBytes, "status/404", ThemeOutcome::kNothingWritten,
       "bytes=" + std::to_string(half) + "-", halfBytes},
      {"500", halfBytes, "status/500", ThemeOutcome::kNothingWritten,
       "bytes=" + std::to_string(half) + "-", halfBytes},
      {"403, nothing on disk", std::nullopt, "status/403", ThemeOutcome::kNothingWritten,
       "bytes=0-", std::string()},
      {"cut off", std::nullopt, "cut/150000", ThemeOutcome::kPartialKept, "bytes=0-",
       archive_->substr(0, 150000)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(themes());
    if (c.onDisk) writeArchive(*c.onDisk);
    ZQThemeDownload d(*manager_, options());
    EXPECT_EQ(download(d, offer(url(c.route))), c.outcome);
    EXPECT_EQ(lastRange(), c.range);
    if (c.after) {
      EXPECT_EQ(themeFileText(archiveFile()), *c.after);
    } else {
      EXPECT_FALSE(fs::exists(archiveFile()));
    }
    const bool installed = c.outcome == ThemeOutcome::kInstalled;
    EXPECT_EQ(fs::is_directory(themes() / "spring"), installed);
    if (installed) {
      EXPECT_EQ(themeTree(themes() / "spring"), themeTree(*source_ / "spring"));
      auto stored = manager_->getRemoteThemeConfig();
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->themeVersion, 5);
      EXPECT_EQ(stored->themeUrl, url(c.route));
    }
    // Without this the next installing row could pass on the record an earlier row stored.
    scratch_.defaults->remove(ZQThemeManager::kThemeConfigKey);
  }
}

TEST_F(ThemeDownload, ACutTransferIsResumedByTheNextStart) {
  {
    ZQThemeDownload first(*manager_, options());
    ASSERT_EQ(download(first, offer(url("cut/100000"))), ThemeOutcome::kPartialKept);
    // The first request asks from byte 0, so after the cut the length stands at the 100000 bytes
    // received while the total is already the whole archive's.
    EXPECT_EQ(first.currentLength(), 100000);
    EXPECT_EQ(first.totalLength(), static_cast<int64_t>(archive_->size()));
  }
  // Nothing is carried over in memory: the resume point comes from the length of the file left in
  // Themes, hence "bytes=100000-" below.
  auto next = makeManager();
  ZQThemeDownload second(*next, options());
  EXPECT_EQ(download(second, offer(url("range"))), ThemeOutcome::kInstalled);
  EXPECT_EQ(lastRange(), "bytes=100000-");
  EXPECT_EQ(themeTree(themes() / "spring"), themeTree(*source_ / "spring"));
}

TEST_F(ThemeDownload, LinksAndNamesThatAreRefused) {
  const struct {
    const char *name;
    std::string link, themeName;
  } cases[] = {
      {"no link", "", "spring"},
      {"plain http", "http://127.0.0.1:" + std::to_string(port_) + "/range/spring.zip", "spring"},
      {"ftp", "ftp://127.0.0.1/spring.zip", "spring"},
      {"a way out", url("range"), "../spring"},
      {"a hidden name", url("range"), ".unpack"},
  };
  for (const auto &c : cases) {
    ZQThemeInfoBean info = offer(c.link);
    info.themeName = c.themeName;
    ZQThemeDownload d(*manager_, options());
    EXPECT_EQ(download(d, info), ThemeOutcome::kRefused) << c.name;
    // The refusal comes before the folder is made, so even Themes must be missing.
    EXPECT_FALSE(fs::exists(themes())) << c.name;
  }
}

TEST_F(ThemeDownload, HostileArchivesChangeNothing) {
  // An installed package and its record, which a refused archive leaves be.
  ZQThemeDownload d(*manager_, options());
  ASSERT_EQ(download(d, offer(url("range"), 1)), ThemeOutcome::kInstalled);
  // Taken over the whole scratch folder and not just Themes, so that a file written beside the
  // package, or one level up, changes the tree.
  const auto before = themeTree(scratch_.folder.path());
  for (const char *kind : {"dotdot", "abs", "backslash", "drive", "link", "many", "bomb"}) {
    SCOPED_TRACE(kind);
    ZQThemeInfoBean info = offer(url("range", std::string(kind) + ".zip"), 7);
    info.resourceMd5 = "x";  // the hostile archives' table names this one
    EXPECT_EQ(download(d, info), ThemeOutcome::kNotInstalled);
    EXPECT_EQ(themeTree(scratch_.folder.path()), before);
    EXPECT_EQ(manager_->getRemoteThemeConfig()->themeVersion, 1);
    EXPECT_FALSE(fs::exists("/abs"));
  }
  // Unpacked on their own, they write nothing at all.
  const fs::path www = certs_->dir() / "www";
  for (const char *kind : {"dotdot", "abs", "backslash", "drive", "link", "many", "bomb"}) {
    const fs::path into = scratch_.folder / (std::string("unpack-") + kind);
    std::string why;
    // The destination is one level below `into`, and neither exists. A missing `into` afterwards
    // shows that the refusal came before the destination was made and that nothing climbed out to
    // the parent.
    EXPECT_FALSE(zqUnpackThemeArchive((www / (std::string(kind) + ".zip")).string(),
                                      (into / "inside").string(), ZQThemeArchiveLimits{}, &why))
        << kind;
    EXPECT_FALSE(why.empty()) << kind;
    EXPECT_FALSE(fs::exists(into)) << kind;
  }
}

TEST_F(ThemeDownload, AForeignPackageIsNotInstalled) {
  ZQThemeInfoBean info = offer(url("range"));
  // The archive itself unpacks; only the record's resourceMd5 differs from the package's table, so
  // install gets as far as that comparison and then has to clear up.
  info.resourceMd5 = "md5-of-another";
  ZQThemeDownload d(*manager_, options());
  EXPECT_EQ(download(d, info), ThemeOutcome::kNotInstalled);
  EXPECT_FALSE(fs::exists(themes() / "spring"));
  EXPECT_FALSE(fs::exists(archiveFile()));
  EXPECT_FALSE(manager_->getRemoteThemeConfig());
  // Nothing of the temporary folder stays.
  EXPECT_TRUE(fs::is_empty(themes()));
}

TEST_F(ThemeDownload, AtMostThreePackagesStay) {
  fs::create_directories(themes());
  // Sorted by name these run new, old, older, oldest, the reverse of their age, so deleting by
  // name instead of by date would take "new" first and fail the test.
  const char *names[] = {"oldest", "older", "old", "new"};
  for (int i = 0; i < 4; ++i) {
    fs::create_directories(themes() / names[i]);
    // Dates 1000, 1100, 1200 and 1300, set by hand because folders made in quick succession could
    // carry dates too close to order.
    const struct utimbuf times = {1000 + i * 100, 1000 + i * 100};
    utime((themes() / names[i]).c_str(), &times);
  }
  std::ofstream(themes() / "loose.zip") << "partial";
  ZQThemeDownload d(*manager_, options());
  d.checkMemory();
  EXPECT_FALSE(fs::exists(themes() / "oldest"));
  for (const char *name : {"older", "old", "new"}) EXPECT_TRUE(fs::exists(themes() / name));
  EXPECT_TRUE(fs::exists(themes() / "loose.zip"));
  d.removeUnnecessaryThemeWithThemeCount(1);
  EXPECT_TRUE(fs::exists(themes() / "new"));
  EXPECT_FALSE(fs::exists(themes() / "old"));
}

TEST_F(ThemeDownload, WhetherTheUpdateCheckDownloads) {
  struct Case {
    const char *name;
    bool fails;
    std::optional<ZQThemeInfoBean> offered;
    ThemeOutcome outcome;
  };
  ZQThemeInfoBean same = offer(url("range"), 5);
  ZQThemeInfoBean older = offer(url("range"), 4);
  // Region beats version here: a copy of the older offer, version 4 against the stored 5, is still
  // downloaded once its region differs.
  ZQThemeInfoBean otherRegion = older;
  otherRegion.region = "EU";
  ZQThemeInfoBean newer = offer(url("range"), 6);
  const Case cases[] = {
      {"the fetch failed", true, std::nullopt, ThemeOutcome::kCheckFailed},
      {"no record", false, std::nullopt, ThemeOutcome::kNoOffer},
      {"same version and region", false, same, ThemeOutcome::kUpToDate},
      {"older, same region", false, older, ThemeOutcome::kUpToDate},
      {"older, another region", false, otherRegion, ThemeOutcome::kInstalled},
      {"newer", false, newer, ThemeOutcome::kInstalled},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(themes());
    ZQThemeDownload install(*manager_, options());
    // downloadThemeAndCache does not compare versions, so this puts version 5 back on disk and in
    // the record for each row, whatever the row before installed.
    ASSERT_EQ(download(install, offer(url("range"), 5)), ThemeOutcome::kInstalled);
    ZQThemeDownloadOptions o = options();
    // Answers at once on the calling thread, in place of the cloud service. The reference to the
    // row holds, as the answer is given before updateThemeConfig returns.
    o.fetchOffer = [&c](auto answer) { answer(c.offered, c.fails); };
    ZQThemeDownload d(*manager_, o);
    auto done = std::make_shared<std::promise<ThemeOutcome>>();
    d.updateThemeConfig([done](ThemeOutcome outcome) { done->set_value(outcome); });
    EXPECT_EQ(done->get_future().get(), c.outcome);
  }
  // No package on disk: downloaded whatever the stored record says.
  fs::remove_all(themes() / "spring");
  // The last row stored version 6, yet an offer of version 1 is wanted, because the package folder
  // is gone.
  ZQThemeDownload d(*manager_, options());
  EXPECT_TRUE(d.shouldDownloadThemeWithAdBean(offer(url("range"), 1)));
}

TEST_F(ThemeDownload, TheTestPackageAppliesAtTheNextStart) {
  ASSERT_TRUE(zqthemetest::installPackage(*manager_, kNow));
  auto next = makeManager();
  next->initAndUpdateTheme();
  ASSERT_TRUE(next->shouldUseRemoteTheme());
  EXPECT_TRUE((next->themeColorWithName("menu.selected.backgroundcolor") ==
               platform::Rgba{0xff, 0xd4, 0x3b, 255}));
  EXPECT_TRUE(
      (next->themeColorWithName("menu.normal.text.color") == platform::Rgba{255, 255, 255, 255}));
  EXPECT_EQ(next->getImageNamed("menu_background.png"),
            (themes() / "spring/menu_background@2x.png").string());
  EXPECT_EQ(next->getImageNamed("welcome_background"),
            (themes() / "spring/welcome_background.png").string());
  // Its icon and help page are English ones: in Chinese, the bundle's.
  EXPECT_EQ(next->getImageNamed("menu_icon"), platform::Paths::resource("menu_icon.png"));
  EXPECT_EQ(next->themeHtmlPathWithName("help"),
            platform::Paths::resource("Html/zh-Hans/help.html"));
}

// A web server serves the offered record (through the cloud client) and
// the archive with ranges over TLS, and logs "status "range" path" per
// request: nginx itself, or lighttpd behind a TLS front (socat), as
// lighttpd is built here without TLS.
class ThemeOnWebServer : public ThemeDownload, public ::testing::WithParamInterface<std::string> {
 protected:
  // Certificates, packages and the range server come from the base class; what is added here is a
  // web server over the same www folder, and the global storage and network objects the cloud
  // client uses.
  void SetUp() override {
    ThemeDownload::SetUp();
    const std::string d = scratch_.folder / "web";
    fs::create_directories(d);
    const std::string www = (certs_->dir() / "www").string();
    std::vector<int> ports;
    if (GetParam() == "nginx") {
      ASSERT_TRUE(
          testsupport::startOnFreePorts(server_process_, 1, ports, [&](const std::vector<int> &p) {
            // Written inside the callback because the port is known only there. The pid, log and
            // temporary paths all lie in the test's own folder.
            std::ofstream(d + "/nginx.conf")
                << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\nerror_log " << d
                << "/error.log;\nevents {}\nhttp {\n log_format ranges '$status \"$http_range\" "
                   "$uri';\n access_log "
                << d << "/access.log ranges;\n client_body_temp_path " << d
                << "/body;\n proxy_temp_path " << d << "/proxy;\n fastcgi_temp_path " << d
                << "/fastcgi;\n uwsgi_temp_path " << d << "/uwsgi;\n scgi_temp_path " << d
                << "/scgi;\n server {\n  listen 127.0.0.1:" << p[0] << " ssl;\n  ssl_certificate "
                << certs_->path("local.pem") << ";\n  ssl_certificate_key "
                << certs_->path("local.key") << ";\n  root " << www
                << ";\n  default_type application/json;\n }\n}\n";
            return std::vector<std::string>{
                "/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c", d + "/nginx.conf"};
          }));
    } else {
      ASSERT_TRUE(
          testsupport::startOnFreePorts(server_process_, 1, ports, [&](const std::vector<int> &p) {
            std::ofstream(d + "/lighttpd.conf")
                << "server.document-root = \"" << www << "\"\nserver.bind = \"127.0.0.1\"\n"
                << "server.port = " << p[0] << "\nserver.errorlog = \"" << d
                << "/error.log\"\n"
                // Files the test rewrites are read again, never from a cache.
                << "server.stat-cache-engine = \"disable\"\n"
                << "server.modules = (\"mod_accesslog\")\naccesslog.filename = \"" << d
                << "/access.log\"\naccesslog.format = \"%s \\\"%{Range}i\\\" %U\"\n"
                << "mimetype.assign = (\".json\" => \"application/json\", \".zip\" => "
                   "\"application/zip\")\n";
            return std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", d + "/lighttpd.conf"};
          }));
      // Copied out because `ports` is handed on for the front; host_ below needs the TLS port in
      // ports[0], not this plain one.
      const int backend = ports[0];
      ASSERT_TRUE(testsupport::startOnFreePorts(front_, 1, ports, [&](const std::vector<int> &p) {
        return std::vector<std::string>{
            "/usr/bin/socat",
            "OPENSSL-LISTEN:" + std::to_string(p[0]) +
                ",bind=127.0.0.1,reuseaddr,fork,verify=0,cert=" + certs_->path("local.pem") +
                ",key=" + certs_->path("local.key"),
            "TCP:127.0.0.1:" + std::to_string(backend)};
      }));
    }
    host_ = "127.0.0.1:" + std::to_string(ports[0]);
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    storage_->writeAppModel(3);
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey, host_);
    ZQPublicUtil::useStorage(storage_.get());
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    // Carries the test's CA. The downloads below are made with empty options, and the
    // ZQThemeDownload constructor then takes its bundle from this manager.
    network_ = std::make_unique<ZQAfnetWorkManager>(certs_->path("ca.pem"));
    ZQAfnetWorkManager::useManager(network_.get());
  }
  void TearDown() override {
    // The global pointers are cleared before the members they point to are destroyed, which
    // happens after TearDown.
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    front_.stop();
    server_process_.stop();
    ThemeDownload::TearDown();
  }

  void publish(const ZQThemeInfoBean &info) {
    std::ofstream(certs_->dir() / "www" / "theme_jq_cn.json")
        << R"({"result":0,"description":"","data":)" << YYJSONHelper::YYJSONString(info) << "}";
  }
  // The update check as the shell starts it: the answer of the cloud
  // client comes on the main queue, the download's end on a global one.
  ThemeOutcome update(ZQThemeDownload &d) {
    auto outcome = std::make_shared<std::optional<ThemeOutcome>>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // The outcome is written before the atomic flag is set, so once the main thread sees the flag
    // the outcome is there to read.
    d.updateThemeConfig([outcome, ended](ThemeOutcome o) {
      *outcome = o;
      *ended = true;
    });
    // Runs the main queue while waiting. The cloud client's answer is delivered there, so blocking
    // on a future as download() does would keep it from ever arriving.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return ended->load(); }, 60));
    return outcome->value_or(ThemeOutcome::kCheckFailed);
  }
  std::string accessLog() const { return themeFileText(scratch_.folder / "web/access.log"); }

  testsupport::PeerProcess server_process_;
  testsupport::PeerProcess front_;
  std::string host_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> network_;
};

TEST_P(ThemeOnWebServer, CutHalfwayTheNextStartResumesAndInstallsTheSourceTree) {
  const std::size_t half = archive_->size() / 2;
  // Three older packages on the phone: after the install, three remain.
  for (int i = 0; i < 3; ++i) {
    const fs::path folder = themes() / ("old" + std::to_string(i));
    fs::create_directories(folder);
    // Dates 1000, 1001 and 1002 make old0 the oldest, the one that has to go when spring becomes
    // the fourth package.
    const struct utimbuf times = {1000 + i, 1000 + i};
    utime(folder.c_str(), &times);
  }
  // The record comes from the web server, but its link leads to the test's range server, which
  // breaks off after half the archive.
  ZQThemeInfoBean offered = offer(url("cut/" + std::to_string(half)));
  publish(offered);
  {
    ZQThemeDownload first(*manager_, {});
    EXPECT_EQ(update(first), ThemeOutcome::kPartialKept);
  }
  EXPECT_EQ(fs::file_size(archiveFile()), half);

  // The next start: the service now points at the web server.
  offered.themeUrl = "https://" + host_ + "/spring.zip";
  publish(offered);
  auto next = makeManager();
  ZQThemeDownload second(*next, {});
  EXPECT_EQ(update(second), ThemeOutcome::kInstalled);
  EXPECT_EQ(themeTree(themes() / "spring"), themeTree(*source_ / "spring"));
  EXPECT_FALSE(fs::exists(archiveFile()));
  EXPECT_FALSE(fs::exists(themes() / "old0"));
  EXPECT_TRUE(fs::exists(themes() / "old1"));
  EXPECT_TRUE(fs::exists(themes() / "old2"));

  // The start after: the package is the theme, in its colours.
  auto after = makeManager();
  after->initAndUpdateTheme();
  EXPECT_TRUE(after->shouldUseRemoteTheme());
  EXPECT_EQ(after->themeName(), "spring");
  EXPECT_TRUE((after->themeColorWithName("navigation.backgroundcolor.portrait") ==
               platform::Rgba{0xd9, 0x48, 0x0f, 255}));
  EXPECT_EQ(after->themeAlphaWithName("menu.selected.background.alpha"), 0.3);
  EXPECT_EQ(after->getImageNamed("menu_background"),
            (themes() / "spring/menu_background@2x.png").string());
  // The same offer again: nothing more is fetched.
  ZQThemeDownload third(*after, {});
  // Same version and region, and the package is on disk, so shouldDownloadThemeWithAdBean says no.
  EXPECT_EQ(update(third), ThemeOutcome::kUpToDate);

  // The server's log, whole once it has ended (lighttpd writes it late):
  // the archive was asked for once, from where the cut left it, and
  // answered with its rest.
  front_.stop();
  server_process_.stop();
  const std::string log = accessLog();
  // For a half of 1000 this would read 206 "bytes=1000-" /spring.zip, the form both servers' log
  // settings produce.
  const std::string resumed = "206 \"bytes=" + std::to_string(half) + "-\" /spring.zip";
  EXPECT_NE(log.find(resumed), std::string::npos) << log;
  // Together the two checks prove a single request: the first mention of the path lies inside the
  // resumed line, and the last mention is the first. The cut transfer is not in this log, as the
  // range server answered it.
  EXPECT_EQ(log.find("/spring.zip"), log.find(resumed) + resumed.find("/spring.zip")) << log;
  EXPECT_EQ(log.rfind("/spring.zip"), log.find("/spring.zip")) << log;
}

// The names are compared in SetUp: "nginx" takes that branch, and any other value gets lighttpd
// behind socat.
INSTANTIATE_TEST_SUITE_P(Servers, ThemeOnWebServer, ::testing::Values("nginx", "lighttpd"));

}  // namespace
