#include "app/foundation/zq_data_base.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "app/foundation/zq_favorites_channel_bean.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/damaged_store.h"
#include "testsupport/small_disk.h"

namespace {

using Run = foundation_test::ScratchFolder;

std::string sh(const std::string &cmd) { return Run::run(cmd); }

// A row class with a checked column, to make a list insert fail halfway.
struct CheckedRow : YYJSONHelperProtocol {
  YY_RECORD(CheckedRow)
  int32_t rowid = 0;
  int32_t port = 0;
  static std::map<std::string, std::string> columnAttributes() {
    return {{"port", "CHECK(port >= 0)"}};
  }
  static void yyDeclareFields(YYFields<CheckedRow> &f) {
    f.field("rowid", &CheckedRow::rowid).field("port", &CheckedRow::port);
  }
};

// A row with one byte field, whose file name the tests write by hand.
struct PhotoRow : YYJSONHelperProtocol {
  YY_RECORD(PhotoRow)
  int32_t rowid = 0;
  std::string label;
  std::optional<std::vector<uint8_t>> photo;
  static std::vector<ZQDataField> dataFields() {
    return {{"photo",
             [](const YYJSONHelperProtocol &r) -> const std::vector<uint8_t> * {
               const auto &p = static_cast<const PhotoRow &>(r).photo;
               return p ? &*p : nullptr;
             },
             [](YYJSONHelperProtocol &r, std::vector<uint8_t> b) {
               static_cast<PhotoRow &>(r).photo = std::move(b);
             }}};
  }
  static void yyDeclareFields(YYFields<PhotoRow> &f) {
    f.field("rowid", &PhotoRow::rowid).field("label", &PhotoRow::label);
  }
};

std::shared_ptr<ZQLocalDeviceInfoBean> device(std::string ip, int port) {
  auto d = std::make_shared<ZQLocalDeviceInfoBean>();
  d->ip = std::move(ip);
  d->port = port;
  d->deviceUserName = "admin";
  d->password = "Secr3t-pw";
  return d;
}

}  // namespace

TEST(ZQDataBase, VersionOneFileUpgrades) {
  ScratchStorage s;
  sh("mkdir -p '" + (s.folder / "db") + "'");
  int status = -1;
  Run::run(std::string(TALVEX_SOURCE_DIR) + "/tools/db_fixtures/make_v1_local_devices.sh '" +
               (s.folder / "db/") + ZQDataBase::kFileName + "'",
           &status);
  ASSERT_EQ(status, 0);
  ZQDataBase db(s.folder.path());
  ASSERT_TRUE(db.prepareTable(zqTableSpec<ZQLocalDeviceInfoBean>()));
  EXPECT_EQ(db.recordedVersion("ZQLocalDeviceInfo"), 3);
  auto rows = db.queryRows<ZQLocalDeviceInfoBean>({}, {}, "rowid");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->deviceName, "hall");
  EXPECT_EQ(rows[1]->ip, "192.168.1.11");
  EXPECT_EQ(rows[1]->port, 8080);
  EXPECT_EQ(rows[1]->sdkTypeProtocol, "SDK3");
  EXPECT_EQ(rows[1]->wifiName, "");
  EXPECT_EQ(sh("sqlite3 '" + db.path() +
               "' \"SELECT COUNT(*) FROM pragma_table_info('ZQLocalDeviceInfo') WHERE "
               "name='wifiName'\""),
            "1\n");
  EXPECT_EQ(sh("sqlite3 '" + db.path() + "' 'SELECT wifiName IS NULL FROM ZQLocalDeviceInfo'"),
            "1\n1\n");
  // A device stored before the owner could be asked about Basic in clear
  // has not said yes: its password stays unsent to a Basic-only device.
  EXPECT_FALSE(rows[0]->allowPlainBasic);
  EXPECT_FALSE(rows[1]->allowPlainBasic);
  // The word, once given, is kept with the device and taken back the same way.
  rows[1]->allowPlainBasic = true;
  ASSERT_TRUE(db.update(zqTableSpec<ZQLocalDeviceInfoBean>(), *rows[1]));
  auto kept = db.queryRows<ZQLocalDeviceInfoBean>({}, {}, "rowid");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_FALSE(kept[0]->allowPlainBasic);
  EXPECT_TRUE(kept[1]->allowPlainBasic);
  kept[1]->allowPlainBasic = false;
  ASSERT_TRUE(db.update(zqTableSpec<ZQLocalDeviceInfoBean>(), *kept[1]));
  EXPECT_FALSE(db.queryRows<ZQLocalDeviceInfoBean>({}, {}, "rowid")[1]->allowPlainBasic);
}

// A version-2 table (the wifiName column, not yet the Basic word) opens as
// well, its devices without the word.
TEST(ZQDataBase, VersionTwoFileUpgrades) {
  ScratchStorage s;
  sh("mkdir -p '" + (s.folder / "db") + "'");
  int status = -1;
  Run::run(std::string(TALVEX_SOURCE_DIR) + "/tools/db_fixtures/make_v1_local_devices.sh '" +
               (s.folder / "db/") + ZQDataBase::kFileName + "'",
           &status);
  ASSERT_EQ(status, 0);
  const std::string file = s.folder / "db/" + ZQDataBase::kFileName;
  sh("sqlite3 '" + file +
     "' \"ALTER TABLE ZQLocalDeviceInfo ADD COLUMN wifiName text; "
     "UPDATE ZQTableVersion SET version = 2\"");
  ZQDataBase db(s.folder.path());
  ASSERT_TRUE(db.prepareTable(zqTableSpec<ZQLocalDeviceInfoBean>()));
  EXPECT_EQ(db.recordedVersion("ZQLocalDeviceInfo"), 3);
  auto rows = db.queryRows<ZQLocalDeviceInfoBean>({}, {}, "rowid");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]->deviceName, "yard");
  EXPECT_FALSE(rows[0]->allowPlainBasic);
  EXPECT_FALSE(rows[1]->allowPlainBasic);
}

TEST(ZQDataBase, InsertWritesTheRowNumberBackAndReplacesOnTheSecond) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
  auto a = device("192.168.1.10", 80), b = device("192.168.1.11", 80);
  ASSERT_TRUE(db.insert(t, *a));
  ASSERT_TRUE(db.insert(t, *b));
  EXPECT_EQ(a->rowid, 1);
  EXPECT_EQ(b->rowid, 2);
  a->deviceName = "renamed";
  ASSERT_TRUE(db.insert(t, *a));
  EXPECT_EQ(db.count(t), 2);
  auto back = db.queryRows<ZQLocalDeviceInfoBean>("ip = ?", {std::string("192.168.1.10")});
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->rowid, 1);
  EXPECT_EQ(back[0]->deviceName, "renamed");
  EXPECT_EQ(back[0]->password, "Secr3t-pw");
  // An address that only starts like a stored one matches nothing.
  EXPECT_TRUE(db.queryRows<ZQLocalDeviceInfoBean>("ip = ?", {std::string("192.168.1.1")}).empty());
  // A value is never part of the statement.
  EXPECT_TRUE(db.queryRows<ZQLocalDeviceInfoBean>("ip = ?", {std::string("x' OR '1'='1")}).empty());
  EXPECT_TRUE(db.queryRows<ZQLocalDeviceInfoBean>({}, {}, "ip; DROP TABLE x").empty());
  EXPECT_EQ(db.count(t), 2);
}

TEST(ZQDataBase, PasswordsAreKeychainItemsNeverColumns) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
  auto a = device("10.0.0.1", 80);
  ASSERT_TRUE(db.insert(t, *a));
  EXPECT_EQ(ZQKeyChain::load(ZQDataBase::secretService(t, a->rowid, "password")),
            platform::Value("Secr3t-pw"));
  std::string dump = sh("sqlite3 '" + db.path() + "' .dump");
  EXPECT_NE(dump.find("10.0.0.1"), std::string::npos);
  EXPECT_EQ(dump.find("Secr3t-pw"), std::string::npos);
  EXPECT_EQ(dump.find("password"), std::string::npos);
  a->password = "other";
  ASSERT_TRUE(db.update(t, *a));
  EXPECT_EQ(db.queryRows<ZQLocalDeviceInfoBean>()[0]->password, "other");
  // A read for a caller that sets the credentials afresh leaves them out.
  auto bare = db.queryWithoutSecrets(t, "ip = ?", {std::string("10.0.0.1")});
  ASSERT_EQ(bare.size(), 1u);
  auto row = std::dynamic_pointer_cast<ZQLocalDeviceInfoBean>(bare[0]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->ip, "10.0.0.1");
  EXPECT_EQ(row->password, "");
  ASSERT_TRUE(db.deleteRecord(t, *a));
  EXPECT_FALSE(ZQKeyChain::load(ZQDataBase::secretService(t, a->rowid, "password")));
  EXPECT_FALSE(db.update(t, *a));  // no such row any more
}

TEST(ZQDataBase, ListInsertIsAllOrNothing) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &t = zqTableSpec<CheckedRow>();
  YYRecordList good, bad;
  for (int port : {1, 2}) {
    auto r = std::make_shared<CheckedRow>();
    r->port = port;
    good.push_back(r);
  }
  ASSERT_TRUE(db.insertList(t, good));
  EXPECT_EQ(db.count(t), 2);
  for (int port : {3, -1, 4}) {
    auto r = std::make_shared<CheckedRow>();
    r->port = port;
    bad.push_back(r);
  }
  EXPECT_FALSE(db.insertList(t, bad));
  EXPECT_EQ(db.count(t), 2);
  for (auto &r : bad) EXPECT_EQ(std::static_pointer_cast<CheckedRow>(r)->rowid, 0);
}

// A batch is one transaction: a statement failing inside it, even one whose
// answer the batch ignores, takes back every write of the batch (keychain
// items included) and the batch answers NO; a nested batch that fails
// fails the one around it.
TEST(ZQDataBase, FailedBatchLeavesNothingAndSaysSo) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &checked = zqTableSpec<CheckedRow>();
  const auto &lan = zqTableSpec<ZQLocalDeviceInfoBean>();
  auto row = [](int port) {
    auto r = std::make_shared<CheckedRow>();
    r->port = port;
    return r;
  };
  struct Case {
    const char *name;
    std::function<bool()> body;
  };
  auto a = device("10.0.0.1", 80);
  const Case cases[] = {
      {"failure answered", [&] { return db.insert(lan, *a) && db.insert(checked, *row(-1)); }},
      {"failure ignored",
       [&] {
         db.insert(lan, *a);
         db.insert(checked, *row(-1));
         return db.insert(checked, *row(5));
       }},
      {"inner batch fails",
       [&] {
         db.insert(lan, *a);
         db.batch([&] { return db.insert(checked, *row(-1)); });
         return true;
       }},
      {"body says no", [&] { return db.insert(lan, *a) && false; }},
  };
  for (const auto &c : cases) {
    a->rowid = 0;
    EXPECT_FALSE(db.batch(c.body)) << c.name;
    EXPECT_EQ(db.count(lan), 0) << c.name;
    EXPECT_EQ(db.count(checked), 0) << c.name;
    EXPECT_FALSE(ZQKeyChain::load(ZQDataBase::secretService(lan, a->rowid, "password"))) << c.name;
  }
  // Failed batches leave the connection usable, and a good one lands whole.
  a->rowid = 0;
  ASSERT_TRUE(db.batch(
      [&] { return db.insert(lan, *a) && db.batch([&] { return db.insert(checked, *row(1)); }); }));
  EXPECT_EQ(db.count(lan), 1);
  EXPECT_EQ(db.count(checked), 1);
  EXPECT_EQ(db.queryRows<ZQLocalDeviceInfoBean>()[0]->password, "Secr3t-pw");
}

TEST(ZQDataBase, DatesAreGregorianLocalText) {
  const char *oldTz = getenv("TZ");
  std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "Asia/Bangkok", 1);
  tzset();
  const char *oldLocale = setlocale(LC_ALL, nullptr);
  std::string savedLocale = oldLocale ? oldLocale : "C";
  setlocale(LC_ALL, "th_TH.UTF-8");  // a Buddhist-calendar locale where present
  {
    ScratchStorage s;
    ZQDataBase db(s.folder.path());
    std::tm tm{};
    tm.tm_year = 121;
    tm.tm_mon = 2;
    tm.tm_mday = 2;
    tm.tm_hour = 13;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(mktime(&tm));
    ZQFavoritesChannelBean c;
    c.selectTime = when;
    c.cellStatus = 0xFFFFFFFFull;
    ASSERT_TRUE(db.insert(zqTableSpec<ZQFavoritesChannelBean>(), c));
    EXPECT_EQ(sh("sqlite3 '" + db.path() + "' 'SELECT selectTime FROM ZQFavoritesChannel'"),
              "2021-03-02 13:05:09\n");
    auto back = db.queryRows<ZQFavoritesChannelBean>();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->selectTime, when);
    EXPECT_FALSE(back[0]->recordEndTime);
    EXPECT_EQ(back[0]->cellStatus, 0xFFFFFFFFull);
  }
  setlocale(LC_ALL, savedLocale.c_str());
  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(ZQLocalDeviceInfoBean, DefaultsAndSameness) {
  ZQLocalDeviceInfoBean d;
  EXPECT_EQ(d.liveStreamType, 4);
  EXPECT_EQ(d.recordingStreamType, 3);
  EXPECT_EQ(d.sdkTypeProtocol, "Default");
  auto a = device("1.2.3.4", 80), b = device("1.2.3.4", 81), c = device("1.2.3.4", 80);
  EXPECT_FALSE(a->isSame(*b));
  EXPECT_TRUE(a->isSame(*c));
  a->rowid = 3;
  EXPECT_EQ(a->description(), "rowid : 3 | ip : 1.2.3.4 | port : 80 | username : admin");
  auto fromJson =
      YYJSONHelper::toModel<ZQLocalDeviceInfoBean>(R"({"n":"cam.example","ip":"5.6.7.8","np":90})");
  ASSERT_TRUE(fromJson);
  EXPECT_EQ(fromJson->domain, "cam.example");
  EXPECT_EQ(fromJson->port, 90);
}

TEST(ZQDataBase, StatementsFromManyThreadsAllLand) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &t = zqTableSpec<ZQFavoritesChannelBean>();
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      for (int k = 0; k < 20; ++k) {
        ZQFavoritesChannelBean c;
        c.fid = i;
        c.cellIndex = k;
        db.insert(t, c);
      }
    });
  for (auto &th : threads) th.join();
  EXPECT_EQ(db.count(t), 160);
  EXPECT_EQ(db.count(t, "fid = ?", {int64_t(3)}), 20);
}

TEST(ZQDataBase, ByteFieldFileNameMustBeAPlainName) {
  ScratchStorage s;
  ZQDataBase db(s.folder.path());
  const auto &t = zqTableSpec<PhotoRow>();
  ASSERT_TRUE(db.prepareTable(t));
  const std::string folder = db.dataFolder(t), outside = s.folder / "outside";
  sh("mkdir -p '" + folder + "/sub' && printf kept > '" + folder + "/dataKept' && printf kept > '" +
     folder + "/sub/dataKept' && printf secret > '" + outside + "'");
  const std::vector<uint8_t> kept{'k', 'e', 'p', 't'};
  const struct {
    std::string name;
    bool read;
  } cases[] = {
      {"../../outside", false},
      {outside, false},
      {"sub/dataKept", false},
      {"", false},
      {".", false},
      {"..", false},
      {std::string("dataKept\0/../../outside", 23), false},
      {"dataKept", true},  // last: deleting its row takes the file
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    PhotoRow row;
    row.label = "hall door";
    ASSERT_TRUE(db.insert(t, row));
    ASSERT_TRUE(db.updateColumn(t, "photo", c.name, "rowid = ?", {int64_t(row.rowid)}));
    ::testing::internal::CaptureStderr();
    auto back = db.queryRows<PhotoRow>("rowid = ?", {int64_t(row.rowid)});
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->label, row.label);  // the rest of the row is still there
    if (c.read) {
      EXPECT_EQ(back[0]->photo, kept);
      EXPECT_EQ(log, "");
    } else {
      EXPECT_FALSE(back[0]->photo);
      EXPECT_NE(log.find("[ZQDataBase] PhotoRow row " + std::to_string(row.rowid) +
                         ": refused file name in photo"),
                std::string::npos)
          << log;
      // Nor does deleting the row remove a file the name points at.
      ASSERT_TRUE(db.deleteRecord(t, *back[0]));
      EXPECT_TRUE(std::filesystem::exists(folder + "/dataKept"));
      EXPECT_TRUE(std::filesystem::exists(outside));
    }
  }
}

// A database file SQLite cannot use is kept aside under its name with the
// time and told once; the app goes on with a fresh database that takes
// rows, instead of failing every statement for good.
TEST(ZQDataBase, DamagedFileIsKeptAsideAndAFreshOneTakesItsPlace) {
  const struct {
    const char *what;
    std::string damage;  // shell, run on the file $F after two rows are in
  } cases[] = {
      {"garbage", "head -c 20000 /dev/urandom > \"$F\""},
      {"a torn table",
       // The first table's pages overwritten past the schema page.
       "dd if=/dev/urandom of=\"$F\" bs=4096 seek=2 count=3 conv=notrunc 2>/dev/null"},
      {"a broken schema",
       "sqlite3 \"$F\" \"PRAGMA writable_schema=ON; UPDATE sqlite_master SET "
       "sql='CREATE TABLE ZQLocalDeviceInfo(' WHERE name='ZQLocalDeviceInfo'\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ScratchStorage s;
    (void)platform::takeDamagedStores();
    std::string path;
    {
      ZQDataBase db(s.folder.path());
      const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
      for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db.insert(t, *device("10.0.0." + std::to_string(i % 250), 80 + i)));
      path = db.path();
    }
    EXPECT_TRUE(platform::takeDamagedStores().empty());
    const std::string before = sh("F='" + path + "'; " + c.damage + " && md5sum < \"$F\"");
    ZQDataBase db(s.folder.path());
    const auto told = platform::takeDamagedStores();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, platform::StoreKind::Database);
    EXPECT_EQ(told[0].path, path);
    EXPECT_FALSE(told[0].reason.empty());
    ASSERT_EQ(told[0].keptAs.rfind(path + ".damaged-", 0), 0u) << told[0].keptAs;
    EXPECT_EQ(sh("md5sum < '" + told[0].keptAs + "'"), before);
    const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
    EXPECT_EQ(db.count(t), 0);
    auto row = device("192.168.1.10", 80);
    ASSERT_TRUE(db.insert(t, *row));
    EXPECT_EQ(db.queryRows<ZQLocalDeviceInfoBean>().size(), 1u);
  }
}

// A database that can only be read (another user's file, its write bit
// taken away, an immutable file) is told once and only read: its mode stays
// as it is, and writes answer NO with the file unchanged.
TEST(ZQDataBase, AReadOnlyFileIsToldOnceAndLeftAsItIs) {
  ScratchStorage s;
  const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
  std::string path;
  {
    ZQDataBase db(s.folder.path());
    ASSERT_TRUE(db.insert(t, *device("10.0.0.1", 80)));
    path = db.path();
    EXPECT_FALSE(db.isReadOnly());
  }
  // The root of a test machine writes any mode: an immutable file is what
  // it, too, may only read.
  sh("chmod 0400 '" + path + "'");
  if (!sh("chattr +i '" + path + "' 2>&1 && echo made").ends_with("made\n"))
    GTEST_SKIP() << "no immutable files here";
  struct Mutable {
    std::string path;
    ~Mutable() { sh("chattr -i '" + path + "' 2>/dev/null"); }
  } leaveMutable{path};
  (void)platform::takeDamagedStores();
  {
    ZQDataBase db(s.folder.path());
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.queryRows<ZQLocalDeviceInfoBean>().size(), 1u);
    EXPECT_FALSE(db.insert(t, *device("10.0.0.2", 80)));
    EXPECT_FALSE(db.insert(t, *device("10.0.0.3", 80)));
    const auto told = platform::takeDamagedStores();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, platform::StoreKind::ReadOnlyDatabase);
    EXPECT_EQ(told[0].path, path);
    EXPECT_TRUE(told[0].keptAs.empty());
  }
  EXPECT_EQ(sh("stat -c %a '" + path + "'"), "400\n") << "no silent mode change";
  sh("chattr -i '" + path + "'");
  // Writable again, it takes rows; told once per process, not again.
  sh("chmod 0600 '" + path + "'");
  ZQDataBase db(s.folder.path());
  EXPECT_FALSE(db.isReadOnly());
  EXPECT_TRUE(db.insert(t, *device("10.0.0.4", 80)));
  EXPECT_EQ(db.queryRows<ZQLocalDeviceInfoBean>().size(), 2u);
  EXPECT_TRUE(platform::takeDamagedStores().empty());
}

// Pages torn under the running app: told once, not statement by statement,
// and kept aside at the next start.
TEST(ZQDataBase, AFileTornWhileTheAppRunsIsToldOnce) {
  ScratchStorage s;
  (void)platform::takeDamagedStores();
  const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
  ZQDataBase db(s.folder.path());
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(db.insert(t, *device("10.0.0." + std::to_string(i % 250), 80 + i)));
  // The table's pages overwritten, and the file's change counter moved so
  // that the connection reads them again rather than its cache.
  sh("F='" + db.path() +
     "'; dd if=/dev/urandom of=\"$F\" bs=4096 seek=2 count=3 conv=notrunc 2>/dev/null; "
     "printf '\\377\\377\\377\\376' | dd of=\"$F\" bs=1 seek=24 conv=notrunc 2>/dev/null");
  for (int i = 0; i < 3; ++i) {
    (void)db.queryRows<ZQLocalDeviceInfoBean>();
    (void)db.insert(t, *device("10.1.0.1", 80 + i));
  }
  const auto told = platform::takeDamagedStores();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, platform::StoreKind::DatabaseDamagedAtRun);
  EXPECT_EQ(told[0].path, db.path());
  EXPECT_FALSE(told[0].reason.empty());
}

// A write that finds the disk full says so, for the caller to tell the user.
TEST(ZQDataBase, AFullDiskIsToldApartFromOtherFailures) {
  if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("256k");
  ScratchStorage s;
  ZQDataBase db(testsupport::smallDisk());
  const auto &t = zqTableSpec<ZQLocalDeviceInfoBean>();
  ASSERT_TRUE(db.prepareTable(t));
  bool failed = false;
  for (int i = 0; i < 20000 && !failed; ++i) {
    auto row = device(std::string(200, 'a') + std::to_string(i), 80);
    failed = !db.insert(t, *row);
  }
  ASSERT_TRUE(failed) << "the disk never filled";
  EXPECT_TRUE(db.lastWriteFoundDiskFull());
}
