// One entry per reader of the app's outside input: the cloud services'
// replies through the reply envelope and the JSON-to-record mapper, the XML
// reply reader, the remembered-account property-list files (XML and
// binary), keyed archives of records as the settings file keeps them, and
// database rows an older install or a hand-edited file left. The libFuzzer
// harnesses beside this file call these, and so does the corpus replay test
// of the main build (app/cloud/app_fuzz_corpus_test.cpp), so the seeds kept
// here run on every test run.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cloud/zq_account_records.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/cloud/zq_published_files.h"
#include "app/foundation/yy_json_helper.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_alarm_event_dao.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_beans.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/foundation/zq_xml_parser.h"
#include "app/net/qmtk_http_util.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"
#include "platform/foundation/value.h"

namespace app_fuzz {

inline std::string AsText(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// Record classes the cloud services' replies and the settings file are
// read into. The first input byte picks one (modulo the count); seeds name
// their class by its place here, so new classes go at the end.
inline const std::vector<const YYRecordClass *> &RecordClasses() {
  static const std::vector<const YYRecordClass *> classes = {
      &yyRecordClass<ZQUserInfoBean>(),
      &yyRecordClass<ZQCloudDeviceInfoBean>(),
      &yyRecordClass<ZQCloudDeviceBean>(),
      &yyRecordClass<ZQLocalDeviceInfoBean>(),
      &yyRecordClass<ZQSharePermissionBean>(),
      &yyRecordClass<ZQShareSetResultBean>(),
      &yyRecordClass<ZQAlarmEventBean>(),
      &yyRecordClass<ZQSmartAlarmEventBean>(),
      &yyRecordClass<ZQSDKCfg>(),
      &yyRecordClass<ZQZezeCfg>(),
      &yyRecordClass<ZQVersionUpgradeBean>(),
      &yyRecordClass<ZQADInfoBean>(),
      &yyRecordClass<ZQDeviceZoneAndDstTimeBean>(),
      &yyRecordClass<ZQSystemTimeBean>(),
      &yyRecordClass<ZQCloudChannelInfoBean>(),
      &yyRecordClass<ZQServicePageDevicesResultBean>(),
      &yyRecordClass<ZQCloudDeviceCountsBean>(),
      &yyRecordClass<ZQAlarmSettingInfoBean>(),
      &yyRecordClass<zqcloud::ZQShareFuncTypeRecordInfoBean>(),
      &yyRecordClass<ZQShareUserTypeRecordInfoBean>(),
      &yyRecordClass<ZQNetTestInfoBean>(),
      &yyRecordClass<ZQQRCodeInfoBean>(),
      &yyRecordClass<ZQSignUpBean>(),
      &yyRecordClass<ZQCodeBean>(),
      &yyRecordClass<ZQNoticeBean>(),
      &yyRecordClass<ZQThemeInfoBean>(),
      &yyRecordClass<ZQDemoInfo>(),
      &yyRecordClass<ZQTempDeviceInfoBean>(),
      &yyRecordClass<ZQFavoritesBean>(),
  };
  return classes;
}

// A scratch folder for one process, removed when the process ends.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    const char *base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/talvex-app-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Every record the mapper made goes back out as JSON and as a keyed
// archive, the way the app stores it afterwards.
inline void WriteBack(const YYRecordPtr &r) {
  if (!r) return;
  YYJSONHelper::YYJSONString(*r);
  yyArchive(*r);
}

inline void WriteBack(const ZQPublicUtil::ModelResult &m) {
  if (auto *r = std::get_if<YYRecordPtr>(&m)) WriteBack(*r);
  if (auto *l = std::get_if<YYRecordList>(&m))
    for (const auto &r : *l) WriteBack(r);
}

// ---- cloud replies -----------------------------------------------------------

// Byte 0 picks the record class, the rest is the reply body. It runs
// through the reply envelope (both the default keys and the account
// service's), the mapper's text entries and the member picker, and every
// record made is written back.
inline void FuzzReply(const uint8_t *data, size_t size) {
  if (size < 1) return;
  const auto &classes = RecordClasses();
  const YYRecordClass *cls = classes[data[0] % classes.size()];
  const std::string body = AsText(data + 1, size - 1);

  if (auto reply = YYJSONHelper::YYJSONObject(body)) {
    QMTKHttpUtil plain;
    QMTKHttpResponse r = plain.getHttpResponseWithJsonDict(*reply, cls);
    if (r.data) WriteBack(*r.data);
    QMTKHttpUtil account;
    account.statusKeyName = "code";
    account.infoKeyName = "msg";
    account.successStatusFlag = 200;
    r = account.getHttpResponseWithJsonDict(*reply, nullptr);
    if (auto m = ZQPublicUtil::toModelWithData(*reply, cls)) WriteBack(*m);
  }
  WriteBack(YYJSONHelper::toModel(body, cls));
  if (auto l = YYJSONHelper::toModels(body, cls, std::string("data")))
    for (const auto &r : *l) WriteBack(r);
  std::vector<YYJSONParser> parsers = {YYJSONParser::objectWithKey("data", cls),
                                       YYJSONParser::objectWithKey("info", nullptr, true)};
  YYJSONParser::parseToObjectWithParsers(body, parsers);
  WriteBack(parsers[0].smartRecord());
  YYJSONHelper::dictForJsonKeys(body, {"status", "data"});
}

// ---- XML replies ---------------------------------------------------------------

// The input is an XML reply; the names asked for are those the app's
// callers ask for, plus one the input names in its first line.
inline void FuzzXml(const uint8_t *data, size_t size) {
  const std::string text = AsText(data, size);
  std::vector<std::string> names = {"status", "Status", "code", "url", "deviceId", "result"};
  const size_t eol = text.find('\n');
  if (eol != std::string::npos && eol < 64) names.push_back(text.substr(0, eol));
  ZQXMLParser parser;
  parser.getResultDictionaryWithXMLData(text, names);
  int called = 0;
  parser.getResultDictionaryWithXMLData(text, names,
                                        [&](const ZQXMLParser::ResultDictionary &) { ++called; });
  // The block answers a parse that reached its end, and only such a parse.
  if (called > 1 || (called == 1) != parser.lastError().empty()) __builtin_trap();
}

// ---- remembered-account files --------------------------------------------------

struct AccountFiles {
  ScratchFolder scratch;
  std::string docs = scratch.path + "/Documents";
  platform::SecureStore keychain{scratch.path + "/keychain"};
  platform::Defaults defaults{scratch.path + "/settings.json"};
  ZQAppStorage storage{defaults};
  AccountFiles() {
    std::filesystem::create_directories(docs);
    ZQKeyChain::useStore(&keychain);
    zqAccountUseStorage(&storage);
  }
  ~AccountFiles() {
    zqAccountUseStorage(nullptr);
    ZQKeyChain::useStore(nullptr);
  }
};

// Made on first use and removed, with its folder, when the process ends.
inline AccountFiles &Accounts() {
  static AccountFiles files;
  return files;
}

// Byte 0 picks the file the rest becomes (bit 0: the old account file,
// migrated when the model is made, or the account list; bit 1: the notice
// list instead), and the app mode and login kind the account lists are
// read under. The property list may be XML or binary.
inline void FuzzPlist(const uint8_t *data, size_t size) {
  if (size < 1) return;
  AccountFiles &files = Accounts();
  const uint8_t pick = data[0];
  files.storage.writeAppModel((pick & 4) ? 1 : 3);
  files.storage.writeLoginType((pick & 8) ? 1 : 0);
  const char *name = (pick & 1)   ? ZQAccountModel::kOldAccountFile
                     : (pick & 2) ? "AccountNoticeContentInfoList.plist"
                                  : "AccountInfomationList.plist";
  const std::string path = files.docs + "/" + name;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  ZQAccountModel model(files.docs);
  if (auto accounts = model.readAccounts()) {
    for (const auto &a : *accounts) {
      model.readPasswordWithAccount(a);
      model.existAccount(a);
    }
  }
  model.readNoticeContentWithAccountUid("1001");
  for (const char *list : {ZQAccountModel::kAccountList, ZQAccountModel::kNoticeContentList}) {
    std::error_code ec;
    std::filesystem::remove(model.getPlistPathWithName(list), ec);
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// ---- keyed archives ------------------------------------------------------------

// Byte 0 picks the record class, the rest is a stored value as the settings
// file and the secure store keep it.
inline void FuzzUnarchive(const uint8_t *data, size_t size) {
  if (size < 1) return;
  const auto &classes = RecordClasses();
  const YYRecordClass *cls = classes[data[0] % classes.size()];
  auto stored = platform::Value::deserialize(
      std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
  if (!stored) return;
  WriteBack(yyUnarchive(*stored, *cls));
  // A dictionary may also sit under a key, as the settings store keeps it.
  if (const platform::Value::Dict *d = stored->dict())
    for (const auto &[key, v] : *d) WriteBack(yyUnarchive(v, *cls));
}

// ---- database rows -------------------------------------------------------------

// The tables the data-access objects read, each made once by the database
// itself, and a second connection the harness writes raw rows through.
struct RowTables {
  ScratchFolder scratch;
  platform::SecureStore keychain{scratch.path + "/keychain"};
  std::unique_ptr<ZQDataBase> db;
  sqlite3 *raw = nullptr;
  std::function<std::string()> user = [] { return std::string("DefaultUID"); };
  struct Table {
    const ZQTableSpec *spec;
    std::vector<std::string> columns;  // every column but the key
  };
  std::vector<Table> tables;

  RowTables() {
    ZQKeyChain::useStore(&keychain);
    db = std::make_unique<ZQDataBase>(scratch.path);
    for (const ZQTableSpec *t :
         {&zqTableSpec<ZQLocalDeviceInfoBean>(), &zqTableSpec<ZQAlarmEventBean>(),
          &zqTableSpec<ZQFavoritesBean>(), &zqTableSpec<ZQFavoritesChannelBean>(),
          &zqTableSpec<ZQTempDeviceInfoBean>(), &zqTableSpec<ZQTempChannelInfoBean>(),
          &zqTableSpec<ZQCloudDeviceInfoBean>()}) {
      if (!db->prepareTable(*t)) __builtin_trap();
      tables.push_back({t, {}});
    }
    if (sqlite3_open(db->path().c_str(), &raw) != SQLITE_OK) __builtin_trap();
    sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    for (Table &t : tables) {
      sqlite3_stmt *st = nullptr;
      const std::string sql = "PRAGMA table_info(\"" + t.spec->tableName + "\")";
      if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) __builtin_trap();
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::string col = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        if (col != t.spec->primaryKey) t.columns.push_back(col);
      }
      sqlite3_finalize(st);
      if (t.columns.empty()) __builtin_trap();
    }
  }
  ~RowTables() {
    sqlite3_close(raw);
    db.reset();
    ZQKeyChain::useStore(nullptr);
  }
};

inline RowTables &Rows() {
  static RowTables rows;
  return rows;
}

// Reads fuzz bytes in order; past the end everything is zero.
struct ByteReader {
  const uint8_t *p;
  size_t left;
  uint8_t byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
  std::string take(size_t n) {
    n = std::min(n, left);
    std::string s(reinterpret_cast<const char *>(p), n);
    p += n;
    left -= n;
    return s;
  }
};

// Binds one column's value, of any SQLite type, as the input describes it:
// a kind byte (null, integer, real, text, blob) and, for the variable-sized
// kinds, a length byte and that many bytes.
inline void BindFuzzedValue(sqlite3_stmt *st, int i, ByteReader &in) {
  const uint8_t kind = in.byte();
  switch (kind % 5) {
    case 0: sqlite3_bind_null(st, i); break;
    case 1: {
      int64_t n = 0;
      const std::string b = in.take(8);
      std::memcpy(&n, b.data(), b.size());
      // Small numbers (the flags and kinds the rows hold) as often as wide ones.
      if (kind & 0x80) n = static_cast<int8_t>(n & 0xff);
      sqlite3_bind_int64(st, i, n);
      break;
    }
    case 2: {
      double d = 0;
      const std::string b = in.take(8);
      std::memcpy(&d, b.data(), b.size());
      sqlite3_bind_double(st, i, d);
      break;
    }
    case 3: {
      const std::string s = in.take(in.byte());
      sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const std::string s = in.take(in.byte());
      sqlite3_bind_blob(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// Byte 0 picks the table; then, for each of up to three rows, one value per
// column in table order (see BindFuzzedValue). The rows go in through the
// harness's own connection and are read back through the table's
// data-access object, then removed. The columns the lists select on are set
// so that the rows are listed: the user and group on every row, the
// deletion mark and group kind on the first.
inline void FuzzRows(const uint8_t *data, size_t size) {
  if (size < 1) return;
  RowTables &rows = Rows();
  const size_t which = data[0] % rows.tables.size();
  const RowTables::Table &t = rows.tables[which];
  std::string cols, marks;
  for (const std::string &c : t.columns) {
    cols += (cols.empty() ? "\"" : ", \"") + c + "\"";
    marks += marks.empty() ? "?" : ", ?";
  }
  const std::string insert =
      "INSERT INTO \"" + t.spec->tableName + "\" (" + cols + ") VALUES (" + marks + ")";
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(rows.raw, insert.c_str(), -1, &st, nullptr) != SQLITE_OK) __builtin_trap();
  ByteReader in{data + 1, size - 1};
  for (int row = 0; row < 3 && in.left; ++row) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      BindFuzzedValue(st, at, in);
      const std::string &c = t.columns[i];
      if (c == "uid") sqlite3_bind_text(st, at, "DefaultUID", -1, SQLITE_STATIC);
      // Later rows keep their fuzzed marks and kinds.
      if (row == 0 && (c == "isDelete" || c == "temp")) sqlite3_bind_int64(st, at, 0);
      if (c == "fid") sqlite3_bind_int64(st, at, 1);
    }
    sqlite3_step(st);
  }
  sqlite3_finalize(st);

  ZQDataBase &db = *rows.db;
  switch (which) {
    case 0: ZQLocalDeviceInfoDao(db).allLocalDeviceInfoList(); break;
    case 1: {
      ZQAlarmEventDao dao(db, rows.user);
      for (const auto &e : dao.queryAllAlarmEventList()) WriteBack(YYRecordPtr(e));
      dao.unreadCount();
      break;
    }
    case 2: {
      ZQFavoritesDao dao(db, rows.user);
      dao.queryAllFavoritesList();
      dao.queryTempFavorites();
      break;
    }
    case 3: ZQFavoritesChannelDao(db).queryFavoritesChannelByFavoritesId(1); break;
    case 4: ZQTempInfoDao(db, rows.user).allDeviceInfoList(); break;
    case 5: ZQTempInfoDao(db, rows.user).allChannelInfoList(); break;
    default: ZQLocalFastAddDeviceDao(db).allFastAddDeviceInfoList(); break;
  }
  const std::string clear = "DELETE FROM \"" + t.spec->tableName + "\"";
  sqlite3_exec(rows.raw, clear.c_str(), nullptr, nullptr, nullptr);
}

// ---- the table -----------------------------------------------------------------

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"reply", FuzzReply},         {"xml", FuzzXml},   {"plist", FuzzPlist},
      {"unarchive", FuzzUnarchive}, {"rows", FuzzRows},
  };
  return all;
}

}  // namespace app_fuzz
