#pragma once
// The app's local database: one SQLite file, one connection, one serial
// queue running every statement. A row class's own fields (from the field
// table the JSON mapper reads) become the columns of its table; every value
// reaches SQLite as a bound parameter, and each SQL text is prepared once
// per connection and kept. Credential fields are never columns: each lives
// in a keychain item of its own per table, row and field, written only when
// its value changes.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/yy_json_helper.h"
#include "platform/foundation/dispatch.h"

// What to do with a table whose recorded version differs from the class's.
enum class ZQTableUpdate { Keep = 1, Recreate = 2, AddColumns = 4 };

// A field of raw bytes: kept in a file under dbdata/<table class>, the
// column holding the file's name.
struct ZQDataField {
  std::string name;
  std::function<const std::vector<uint8_t> *(const YYJSONHelperProtocol &)> get;
  std::function<void(YYJSONHelperProtocol &, std::vector<uint8_t>)> set;
};

// How a row class becomes a table.
struct ZQTableSpec {
  const YYRecordClass *cls = nullptr;
  std::string tableName;
  std::string primaryKey = "rowid";
  int version = 1;
  ZQTableUpdate onVersionChange = ZQTableUpdate::Keep;
  std::vector<std::string> secretFields;               // kept in the keychain
  std::map<std::string, std::string> columnAttribute;  // NOT NULL, CHECK, ...
  std::vector<ZQDataField> dataFields;
};

// A row class answers the questions it wants to (static getTableName,
// getPrimaryKey, getTableVersion, tableUpdateForOldVersion, secretFields,
// columnAttributes); the rest take their defaults.
template <class T>
const ZQTableSpec &zqTableSpec() {
  static const ZQTableSpec spec = [] {
    ZQTableSpec s;
    s.cls = &yyRecordClass<T>();
    s.tableName = T::kYYClassName;
    if constexpr (requires { T::getTableName(); }) s.tableName = T::getTableName();
    if constexpr (requires { T::getPrimaryKey(); }) s.primaryKey = T::getPrimaryKey();
    if constexpr (requires { T::getTableVersion(); }) s.version = T::getTableVersion();
    if constexpr (requires { T::tableUpdateForOldVersion(1, 2); })
      s.onVersionChange = T::tableUpdateForOldVersion(1, s.version);
    if constexpr (requires { T::secretFields(); }) s.secretFields = T::secretFields();
    if constexpr (requires { T::columnAttributes(); }) s.columnAttribute = T::columnAttributes();
    if constexpr (requires { T::dataFields(); }) s.dataFields = T::dataFields();
    return s;
  }();
  return spec;
}

using ZQSqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using ZQSqlParams = std::vector<ZQSqlValue>;

class ZQDataBase {
 public:
  static constexpr const char *kFileName = "talvex.db";
  static constexpr const char *kVersionTable = "ZQTableVersion";

  // The app's database in the documents folder ($APP_HOME/Documents).
  static ZQDataBase &sharedInstance();
  // For tests that move the app's home ($APP_HOME): the shared database, if
  // made, closes and opens again in the home's Documents as it is now, so
  // that it never goes on in a folder an earlier test has removed.
  static void reopenSharedForTests();
  // The database file in `documents`/db (made with its parents when
  // missing). A file SQLite cannot read (not a database, a torn schema or
  // table) is kept aside for the user (platform::setDamagedStoreAside) and
  // a fresh database takes its place. A file that can only be read, or
  // that SQLite finds torn while the app runs, is told once
  // (platform::noteStoreTrouble); the latter is kept aside at the next start.
  explicit ZQDataBase(std::string documents);
  ~ZQDataBase();
  ZQDataBase(const ZQDataBase &) = delete;
  ZQDataBase &operator=(const ZQDataBase &) = delete;

  bool isOpen() const { return db_ != nullptr; }
  // Whether the last write that failed found the disk full (SQLITE_FULL),
  // so that a caller tells the user so instead of an unknown error.
  bool lastWriteFoundDiskFull() const { return lastError_.load() == SQLITE_FULL; }
  // Whether the file can only be read (its mode, its owner, the disk): the
  // connection answers every write NO, and the start-up notice tells it
  // (platform::noteStoreTrouble). The file's mode is left as it is.
  bool isReadOnly() const { return readOnly_.load(); }
  const std::string &path() const { return path_; }
  // The folder of a table's byte fields.
  std::string dataFolder(const ZQTableSpec &t) const;

  // Runs `fn` as one job on the database queue: the statements it sends run
  // with no other statement between them. Jobs may nest.
  void job(const std::function<void()> &fn);

  // Creation and upgrade of the class's table; done once per connection.
  bool prepareTable(const ZQTableSpec &t);
  std::optional<int> recordedVersion(const std::string &table);

  // Insert-or-replace by the primary key; a key of 0 makes a new row, whose
  // number is written back into the record.
  bool insert(const ZQTableSpec &t, YYJSONHelperProtocol &r);
  // All or nothing: one transaction; NO, with no row written and the
  // records' keys as they were, when any record fails.
  bool insertList(const ZQTableSpec &t, const YYRecordList &list);
  // Runs `fn` as one job in one transaction, so that a batch of writes costs
  // one commit. All or nothing: NO, with none of the batch's rows, keychain
  // items or byte-field files left, when `fn` answers NO or any statement
  // inside it fails. Keychain items and file removals follow the commit.
  // Batches may nest; an inner one that fails takes back only its own writes
  // (and the outer one then fails too). Record keys written back by inserts
  // of a failed batch are not restored (insertList restores its own).
  bool batch(const std::function<bool()> &fn);
  // Every column of the row with the record's key; NO when no such row.
  bool update(const ZQTableSpec &t, const YYJSONHelperProtocol &r);
  bool deleteRecord(const ZQTableSpec &t, const YYJSONHelperProtocol &r);
  // `where` is a condition with "?" placeholders for `params`.
  bool deleteWhere(const ZQTableSpec &t, const std::string &where, const ZQSqlParams &params);
  // `orderBy` names a column of the table, optionally followed by ASC/DESC.
  YYRecordList query(const ZQTableSpec &t, const std::string &where = {},
                     const ZQSqlParams &params = {}, const std::string &orderBy = {},
                     int limit = 0);
  // As query, with the rows' credential fields left empty: for a caller
  // that sets them afresh before writing the rows back, which saves a
  // keychain read per row.
  YYRecordList queryWithoutSecrets(const ZQTableSpec &t, const std::string &where = {},
                                   const ZQSqlParams &params = {});
  bool updateColumn(const ZQTableSpec &t, const std::string &column, const ZQSqlValue &value,
                    const std::string &where, const ZQSqlParams &params);
  int64_t count(const ZQTableSpec &t, const std::string &where = {},
                const ZQSqlParams &params = {});

  template <class T>
  std::vector<std::shared_ptr<T>> queryRows(const std::string &where = {},
                                            const ZQSqlParams &params = {},
                                            const std::string &orderBy = {}, int limit = 0) {
    std::vector<std::shared_ptr<T>> out;
    for (auto &r : query(zqTableSpec<T>(), where, params, orderBy, limit))
      if (auto p = std::dynamic_pointer_cast<T>(r)) out.push_back(std::move(p));
    return out;
  }

  // Stored form of dates: local time, "yyyy-MM-dd HH:mm:ss", Gregorian.
  static std::string dateText(std::chrono::system_clock::time_point t);
  static YYDate dateFromText(const std::string &text);
  // The keychain service of one credential field of one row.
  static std::string secretService(const ZQTableSpec &t, int64_t key, const std::string &field);

 private:
  struct Column {
    std::string name;
    const YYField *field;     // a field of the mapper's table, or
    const ZQDataField *data;  // a byte field kept in a file
    std::string type;         // "integer" or "text"
  };
  // The class's columns and its insert texts, made once per table.
  struct TableText {
    std::vector<Column> columns;
    std::string insertKeyed, insertNew;  // with the primary key, and without
  };
  const TableText &tableText(const ZQTableSpec &t) const;
  const std::vector<Column> &columns(const ZQTableSpec &t) const { return tableText(t).columns; }
  bool isSecret(const ZQTableSpec &t, const std::string &field) const;
  // The connection to documents_/db, and its end.
  void open();
  void close();
  bool exec(const std::string &sql, const ZQSqlParams &params = {});
  // A prepared statement of the SQL text, kept for the next use of the same
  // text; released (reset, bindings cleared) with release(). A text already
  // in use (a statement running while another of the same text starts) gets
  // a statement of its own, finalized on release.
  struct Cached {
    sqlite3_stmt *st = nullptr;
    bool busy = false;
  };
  sqlite3_stmt *acquire(const std::string &sql, Cached **entry);
  friend class ZQStatement;
  bool prepareLocked(const ZQTableSpec &t);
  bool insertLocked(const ZQTableSpec &t, YYJSONHelperProtocol &r);
  void writeSecrets(const ZQTableSpec &t, const YYJSONHelperProtocol &r);
  void deleteSecrets(const ZQTableSpec &t, int64_t key);
  std::vector<int64_t> keysWhere(const ZQTableSpec &t, const std::string &where,
                                 const ZQSqlParams &params);
  bool validOrder(const ZQTableSpec &t, const std::string &orderBy) const;
  YYRecordList queryRecords(const ZQTableSpec &t, const std::string &where,
                            const ZQSqlParams &params, const std::string &orderBy, int limit,
                            bool withSecrets);
  // Byte fields: files written before a statement, and the files of rows a
  // statement replaces or deletes.
  std::vector<std::string> writeDataFiles(const ZQTableSpec &t, const YYJSONHelperProtocol &r,
                                          ZQSqlParams &params);
  std::vector<std::string> dataFilesWhere(const ZQTableSpec &t, const std::string &where,
                                          const ZQSqlParams &params);
  void removeDataFiles(const ZQTableSpec &t, const std::vector<std::string> &names,
                       const std::vector<std::string> &keep = {});

  // Keychain items and data files follow the rows: inside a batch they wait
  // for the outermost commit (or are undone with a rollback).
  struct SecretChange {
    std::string service;
    std::optional<std::string> value;  // none: the item goes
  };
  struct FileChange {
    std::string folder, name;
  };
  void secretChanged(std::string service, std::optional<std::string> value);
  void applySecrets(std::vector<SecretChange> changes);
  std::optional<std::string> secretValue(const std::string &service) const;
  void filesReplaced(const ZQTableSpec &t, const std::vector<std::string> &old,
                     const std::vector<std::string> &written);
  bool statementFailed();
  // Every failed step passes here: a read-only or torn file is noted.
  void stepFailed(int rc);
  std::atomic<bool> readOnly_{false};
  int batchDepth_ = 0;
  bool batchFailed_ = false;
  std::vector<SecretChange> pendingSecrets_;
  std::vector<FileChange> pendingOld_, pendingWritten_;
  // Tables made or upgraded inside the running batch: a rollback takes
  // their creation back, so they are prepared again afterwards.
  std::vector<std::string> preparedInBatch_;
  std::map<std::string, Cached> statements_;
  mutable std::map<std::pair<const ZQTableSpec *, std::string>, TableText> texts_;
  std::atomic<int> lastError_{SQLITE_OK};
  std::string documents_;
  std::string path_;
  sqlite3 *db_ = nullptr;
  std::shared_ptr<platform::DispatchQueue> queue_;
  std::set<std::string> prepared_;
};
