/*
 * Stores records described by a ZQTableSpec in a SQLite database, with secret fields in the
 * keychain and byte fields as separate files that the rows name. Record calls enter through job(),
 * which runs them on a serial queue, and prepare their table before touching it. Writes go files
 * first, then the row, then secrets. Inside batch(), keychain changes and removals of replaced
 * files wait in pending lists until the outermost savepoint is released, because neither can be
 * rolled back. Queries join the three stores again.
 */
#include "app/foundation/zq_data_base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/damaged_store.h"
#include "platform/foundation/defaults.h"

namespace {

// The database whose job is running on this thread, or null. job() compares it with itself to tell
// a nested call, which must not wait for the serial queue it already occupies.
thread_local const ZQDataBase *tOnQueue = nullptr;

// Doubles a quote inside the name so that the result stays a single SQL identifier: a"b becomes
// "a""b".
std::string quoted(const std::string &name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Creates each leading part of the path in turn: for "/a/b" it tries "/a", then "/a/b". A part
// that exists already counts as success, so callers may repeat the call before each write. New
// folders are open to the owner only.
bool makeFolders(const std::string &path) {
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over the slash found last and over a leading one. When no slash
    // is left, pos is npos, substr takes the whole path, and the loop ends after that round.
    pos = path.find('/', pos + 1);
    cur = path.substr(0, pos);
    if (cur.empty()) continue;
    if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "[ZQDataBase] cannot create %s: %s\n", cur.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  return true;
}

// Writes the bytes to a new file "data<random>" in the folder; its name, or
// the empty text when it could not be written.
std::string writeUniqueFile(const std::string &folder, const std::vector<uint8_t> &bytes) {
  std::string path = folder + "/dataXXXXXX";
  // mkstemp replaces the X's in place, so path holds the real name from here on. It creates the
  // file exclusively and never opens an existing one.
  int fd = mkstemp(path.data());
  if (fd < 0) return {};
  size_t done = 0;
  // write() may take fewer bytes than asked, so the loop goes on from where it stopped. With no
  // bytes the loop is skipped and an empty file is still made.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The bytes are flushed before the caller stores the name in a row, so that a committed row does
  // not get ahead of its file's content.
  bool ok = done == bytes.size() && fsync(fd) == 0;
  // close() stands first in the expression so that the descriptor is released even when ok is
  // already false.
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(path.c_str());
    return {};
  }
  return path.substr(folder.size() + 1);
}

// A byte field's file name as a row holds it. Rows may come from an older
// or hand-edited database, so a name is only ever joined to the data folder
// when it names a file directly inside it.
bool plainFileName(const std::string &name) {
  // The set of refused characters is built with an explicit length of 2 so that it holds both the
  // slash and the NUL; built from the bare literal it would end before the NUL.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The text of a column with any NUL bytes it holds, so that the name check
// sees them instead of a name cut short at the first.
std::optional<std::string> columnText(sqlite3_stmt *st, int i) {
  // The text is asked for before its size: sqlite3_column_bytes then gives the length of that same
  // UTF-8 form. A NULL column gives a null pointer and so nullopt, not an empty string.
  const unsigned char *text = sqlite3_column_text(st, i);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char *>(text),
                     static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

// An empty file gives an empty vector, while a file that cannot be opened gives nullopt, so a
// caller can tell the two apart.
std::optional<std::vector<uint8_t>> readDataFile(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> out;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

bool isIntegerKind(YYFieldKind k) {
  return k == YYFieldKind::Integer || k == YYFieldKind::Integer64 || k == YYFieldKind::Boolean;
}

// A field's value as it is bound.
ZQSqlValue columnValue(const YYField &f, const YYJSONHelperProtocol &r) {
  // Dates go through their own getter and are stored as text in the form dateText() writes, which
  // setColumn() reads back.
  if (f.kind == YYFieldKind::Date) {
    YYDate d = f.getDate ? f.getDate(r) : std::nullopt;
    if (!d) return {};
    return ZQDataBase::dateText(*d);
  }
  nlohmann::json v = f.get(r);
  if (v.is_null()) return {};
  // SQLite has no boolean type, so true is stored as 1 and false as 0.
  if (v.is_boolean()) return int64_t(v.get<bool>() ? 1 : 0);
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
  if (v.is_number_float()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  // What is left, arrays and objects, is stored as JSON text; setColumn() parses it again for
  // Dictionary and List fields.
  return v.dump();
}

void setColumn(const YYField &f, YYJSONHelperProtocol &r, sqlite3_stmt *st, int i) {
  int type = sqlite3_column_type(st, i);
  // A NULL column leaves the field as the new record has it. Returning here also keeps the text
  // conversions below from building a string out of a null pointer.
  if (type == SQLITE_NULL) return;
  if (f.kind == YYFieldKind::Date) {
    if (f.setDate)
      f.setDate(
          r, ZQDataBase::dateFromText(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    return;
  }
  if (isIntegerKind(f.kind)) {
    // Any non-zero number reads as true for a Boolean field, so a stored 2 is true as well as a
    // stored 1.
    int64_t n = sqlite3_column_int64(st, i);
    f.set(r, f.kind == YYFieldKind::Boolean ? nlohmann::json(n != 0) : nlohmann::json(n));
    return;
  }
  std::string text(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                   static_cast<size_t>(sqlite3_column_bytes(st, i)));
  // Real fields live in columns declared "text", so 1.5 is held as the text "1.5";
  // sqlite3_column_double converts it back.
  if (f.kind == YYFieldKind::Real) {
    f.set(r, sqlite3_column_double(st, i));
  } else if (f.kind == YYFieldKind::Dictionary || f.kind == YYFieldKind::List) {
    // Text that does not parse as JSON leaves the field untouched and the rest of the row is still
    // read.
    auto j = YYJSONHelper::YYJSONObject(text);
    if (j) f.set(r, *j);
  } else {
    f.set(r, text);
  }
}

// Returns 0 for a record that has no key yet, and also when the key field is absent or not a
// number. insertLocked() takes 0 as the sign to let SQLite assign the key.
int64_t keyOf(const ZQTableSpec &t, const YYJSONHelperProtocol &r) {
  const YYField *f = t.cls->field(t.primaryKey);
  if (!f) return 0;
  nlohmann::json v = f->get(r);
  return v.is_number() ? v.get<int64_t>() : 0;
}

void setKey(const ZQTableSpec &t, YYJSONHelperProtocol &r, int64_t key) {
  if (const YYField *f = t.cls->field(t.primaryKey)) f->set(r, key);
}

// Why SQLite cannot use the open file (not a database, a schema it cannot
// read, pages of a table or index torn), or nothing when it can.
std::optional<std::string> damageOf(sqlite3 *db) {
  // quick_check answers "ok" for a sound file, or otherwise text about what it found, limited to
  // one problem by the argument. The callback keeps the row's text here and returns 0 so that
  // sqlite3_exec carries on.
  std::string first;
  char *message = nullptr;
  const int rc = sqlite3_exec(
      db, "PRAGMA quick_check(1)",
      [](void *out, int n, char **values, char **) {
        if (n > 0 && values[0]) *static_cast<std::string *>(out) = values[0];
        return 0;
      },
      &first, &message);
  // The message is copied before it is freed, since it belongs to SQLite's allocator and is still
  // needed for the result.
  std::string error = message ? message : "";
  sqlite3_free(message);
  // A busy or locked file is in use, not damaged.
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return std::nullopt;
  if (rc != SQLITE_OK) return error.empty() ? std::string(sqlite3_errstr(rc)) : error;
  // The check can run without an error and still report damage, so the answer itself is compared
  // with "ok". An empty answer is treated as damage too.
  if (first != "ok") return first.empty() ? std::string("no answer to the check") : first;
  return std::nullopt;
}

}  // namespace

// A statement of the connection's cache, handed back (reset, its bindings
// cleared) at the end of the scope.
class ZQStatement {
 public:
  ZQStatement(ZQDataBase &db, const std::string &sql) : db_(&db), st_(db.acquire(sql, &entry_)) {}
  ~ZQStatement() {
    if (!st_) return;
    // With an entry, the statement stays in the cache and must be reset, or an unfinished SELECT
    // would keep its read open; busy is cleared last, when it is ready for the next user. Without
    // an entry this object is the sole owner and finalizes it.
    if (entry_) {
      sqlite3_reset(st_);
      sqlite3_clear_bindings(st_);
      entry_->busy = false;
    } else {
      sqlite3_finalize(st_);
    }
  }
  ZQStatement(const ZQStatement &) = delete;
  ZQStatement &operator=(const ZQStatement &) = delete;
  explicit operator bool() const { return st_ != nullptr; }
  bool bind(int i, const ZQSqlValue &v) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v))
      rc = sqlite3_bind_null(st_, i);
    else if (auto *n = std::get_if<int64_t>(&v))
      rc = sqlite3_bind_int64(st_, i, *n);
    else if (auto *d = std::get_if<double>(&v))
      rc = sqlite3_bind_double(st_, i, *d);
    else {
      const auto &s = std::get<std::string>(v);
      // SQLITE_TRANSIENT makes SQLite copy the text, so v may go away before the statement is
      // stepped. Passing the size keeps NUL bytes inside the value.
      rc = sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    return rc == SQLITE_OK;
  }
  // SQLite numbers parameters from 1, so params[0] goes to parameter 1 by default. The first value
  // that cannot be bound ends the loop with false.
  bool bindAll(const ZQSqlParams &params, int first = 1) {
    for (size_t i = 0; i < params.size(); ++i)
      if (!bind(first + static_cast<int>(i), params[i])) return false;
    return true;
  }
  // Passes errors to stepFailed(), so that damage or a read-only file is noted whichever method
  // ran the statement. The caller still gets the full code.
  int step() {
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->stepFailed(rc);
    return rc;
  }
  sqlite3_stmt *get() { return st_; }

 private:
  ZQDataBase *db_;
  // Must stay declared before st_: members are initialized in this order, and acquire() fills
  // entry_ while st_ is being initialized. The other way round, the nullptr here would wipe out
  // what acquire() stored.
  ZQDataBase::Cached *entry_ = nullptr;
  sqlite3_stmt *st_ = nullptr;
};

namespace {
// The shared database once made, for the tests that move the app's home.
std::atomic<ZQDataBase *> gShared{nullptr};
}  // namespace

ZQDataBase &ZQDataBase::sharedInstance() {
  // The object is created on first use and never deleted, so references to it stay valid until the
  // process ends and its destructor does not run.
  static ZQDataBase *db = [] {
    auto *made = new ZQDataBase(platform::appHomeFolder() + "/Documents");
    gShared = made;
    return made;
  }();
  return *db;
}

// Does nothing if the shared database was never made, since its first use will read the current
// home anyway. Closing, changing the folder and opening happen in one job, so no other job runs
// between them.
void ZQDataBase::reopenSharedForTests() {
  ZQDataBase *db = gShared.load();
  if (!db) return;
  // Same object: whoever holds the shared database keeps a good reference.
  db->queue_->waitUntilEmpty();
  db->job([db] {
    db->close();
    db->documents_ = platform::appHomeFolder() + "/Documents";
    db->open();
  });
}

// The member initializers set up documents_ and the queue before open() uses documents_. open()
// runs directly on the constructing thread, not through job().
ZQDataBase::ZQDataBase(std::string documents)
    : documents_(documents), queue_(platform::DispatchQueue::serial("database")) {
  open();
}

// Leaves db_ null when the folder or the file cannot be opened. The other methods test for that,
// so their calls then fail or return empty results instead of using a missing connection.
void ZQDataBase::open() {
  const std::string folder = documents_ + "/db";
  path_ = folder + "/" + kFileName;
  if (!makeFolders(folder)) return;
  if (sqlite3_open_v2(path_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "[ZQDataBase] cannot open %s: %s\n", path_.c_str(),
                 db_ ? sqlite3_errmsg(db_) : "out of memory");
    // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle has to be
    // closed; closing a null one does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  if (auto damage = damageOf(db_)) {
    // A file SQLite cannot read fails every statement for good: it is kept
    // for the user and the app goes on with a fresh database.
    sqlite3_close(db_);
    db_ = nullptr;
    // The handle was closed before this so that the file is no longer in use when it is set aside.
    // The CREATE flag then lets the second open make a new file at the same path.
    platform::setDamagedStoreAside(platform::StoreKind::Database, path_, *damage);
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "[ZQDataBase] cannot open %s: %s\n", path_.c_str(),
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
  }
  // A copy an earlier start set aside and never told of.
  platform::recallUntoldDamagedStores(platform::StoreKind::Database, path_);
  readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
  // Used below to narrow the file's mode: 0644 has 044 in the bits for group and others, so it
  // becomes 0600, while 0600 is left alone.
  struct stat st {};
  if (readOnly_) {
    // SQLite fell back to reading a file it may not write. Its mode is the
    // user's (or another user's) to change: the app tells and only reads.
    platform::noteStoreTrouble(platform::StoreKind::ReadOnlyDatabase, path_,
                               "the file can only be read: changes are not kept");
  } else if (stat(path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    // The devices' rows are nobody else's: only other users' bits go.
    chmod(path_.c_str(), st.st_mode & 0700);
  }
  // Lets a statement wait up to five seconds for another connection's lock before it fails with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 5000);
  // prepareLocked() reads this table before it does anything else, so it has to exist before the
  // first record call.
  exec(std::string("CREATE TABLE IF NOT EXISTS ") + kVersionTable +
       " (tableName TEXT PRIMARY KEY, version INTEGER)");
}

// Queued jobs use db_, so they must finish before the connection is closed.
ZQDataBase::~ZQDataBase() {
  queue_->waitUntilEmpty();
  close();
}

// Statements are finalized first, because sqlite3_close refuses to close a connection that still
// has some. The sets of prepared tables go too: they describe the file just closed, and open() may
// find another one.
void ZQDataBase::close() {
  for (auto &[sql, c] : statements_) sqlite3_finalize(c.st);
  statements_.clear();
  sqlite3_close(db_);
  db_ = nullptr;
  prepared_.clear();
  preparedInBatch_.clear();
  lastError_ = SQLITE_OK;
  readOnly_ = false;
}

// Returns a statement ready to bind, or null when there is no connection or the text does not
// compile. *entry is set only when the statement belongs to the cache; ZQStatement decides by it
// whether to reset or finalize.
sqlite3_stmt *ZQDataBase::acquire(const std::string &sql, Cached **entry) {
  // Texts differ by table, condition and order; a few dozen cover the app.
  constexpr size_t kMaxKept = 128;
  *entry = nullptr;
  if (!db_) return nullptr;
  // A cached statement that is busy is being stepped further up the call stack. Sharing it would
  // reset the outer loop, so the same text is compiled a second time for the inner use.
  auto it = statements_.find(sql);
  if (it != statements_.end() && !it->second.busy) {
    it->second.busy = true;
    *entry = &it->second;
    return it->second.st;
  }
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "[ZQDataBase] %s\n", sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return nullptr;
  }
  // Schema statements run once per connection, and a pragma's answer may be
  // fixed when it is prepared: those are never kept.
  const bool keep = sql.rfind("PRAGMA", 0) != 0 && sql.rfind("CREATE", 0) != 0 &&
                    sql.rfind("ALTER", 0) != 0 && sql.rfind("DROP", 0) != 0;
  // A second copy of a busy text is not stored, as the map already has that key. At 128 texts the
  // cache stops growing instead of evicting, and further texts are compiled for each use.
  // ZQStatement keeps the entry's address, so the container must not move its elements.
  if (keep && it == statements_.end() && statements_.size() < kMaxKept) {
    Cached &c = statements_[sql];
    c.st = st;
    c.busy = true;
    *entry = &c;
  }
  return st;
}

// Runs fn on the queue and waits for it. A call made from inside a job of the same database runs
// at once, which lets batch() call insert() or update() without blocking on itself.
void ZQDataBase::job(const std::function<void()> &fn) {
  if (tOnQueue == this) {
    fn();
    return;
  }
  queue_->sync([&] {
    // The former value is put back instead of null, in case the block runs on a thread that is
    // already inside another database's job.
    const ZQDataBase *outer = tOnQueue;
    tOnQueue = this;
    fn();
    tOnQueue = outer;
  });
}

// Runs one statement for its effect, with a single step. A returned row counts as success, as some
// statements answer with one. Each failure after the connection test goes through
// statementFailed(), so it also fails an open batch.
bool ZQDataBase::exec(const std::string &sql, const ZQSqlParams &params) {
  if (!db_) return false;
  ZQStatement st(*this, sql);
  if (!st || !st.bindAll(params)) return statementFailed();
  int rc = st.step();
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "[ZQDataBase] %s\n", sqlite3_errmsg(db_));
    // The low byte of an extended code is its primary code: 266, a read error, becomes 10,
    // SQLITE_IOERR.
    lastError_ = rc & 0xff;
    return statementFailed();
  }
  lastError_ = SQLITE_OK;
  return true;
}

void ZQDataBase::stepFailed(int rc) {
  // Extended codes are reduced first, so that 267, for example, is recognized as 11,
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    // Torn under the running app (by another program, the disk): each
    // statement would fail on its own with a line on stderr only.
    platform::noteStoreTrouble(platform::StoreKind::DatabaseDamagedAtRun, path_,
                               db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  } else if (primary == SQLITE_READONLY) {
    readOnly_ = true;
    platform::noteStoreTrouble(platform::StoreKind::ReadOnlyDatabase, path_,
                               db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  }
}

// Marks the open batch as failed, so batch() rolls back even when its function ignores the result.
// It returns false so that exec() can return the call itself.
bool ZQDataBase::statementFailed() {
  if (batchDepth_ > 0) batchFailed_ = true;
  return false;
}

// Builds the column list and insert texts once for each pair of spec address and table name. The
// list holds pointers into the spec and its class, so both must stay in place and unchanged while
// the database is used.
const ZQDataBase::TableText &ZQDataBase::tableText(const ZQTableSpec &t) const {
  auto key = std::make_pair(&t, t.tableName);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  TableText out;
  for (const YYField &f : t.cls->fields) {
    // Secret fields get no column, so their values never reach the database file. The key is left
    // out because the statements name it separately.
    if (f.name == t.primaryKey || isSecret(t, f.name)) continue;
    // Nested records and lists of records get no column either, so they are not stored with the
    // row.
    if (f.kind == YYFieldKind::Record || f.kind == YYFieldKind::RecordList) continue;
    out.columns.push_back({f.name, &f, nullptr, isIntegerKind(f.kind) ? "integer" : "text"});
  }
  for (const ZQDataField &d : t.dataFields) out.columns.push_back({d.name, nullptr, &d, "text"});
  // Bound in this order: the key (when the record has one), the columns of
  // the mapper's fields, then the byte fields' file names.
  std::string names, marks;
  // With key id and columns name and age, insertNew takes ("name", "age") VALUES (?, ?), and
  // insertKeyed puts "id" and one more mark in front.
  for (const auto &c : out.columns) {
    names += (names.empty() ? "" : ", ") + quoted(c.name);
    marks += marks.empty() ? "?" : ", ?";
  }
  const std::string head = "INSERT OR REPLACE INTO " + quoted(t.tableName);
  out.insertNew =
      head + (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
  out.insertKeyed = head + " (" + quoted(t.primaryKey) + (names.empty() ? "" : ", " + names) +
                    ") VALUES (?" + (marks.empty() ? "" : ", " + marks) + ")";
  return texts_.emplace(key, std::move(out)).first->second;
}

bool ZQDataBase::isSecret(const ZQTableSpec &t, const std::string &field) const {
  for (const auto &s : t.secretFields)
    if (s == field) return true;
  return false;
}

// Key 7 and field token of table devices give "devices/7/token". The key is part of the name, so a
// record must have its final key before its secrets are written.
std::string ZQDataBase::secretService(const ZQTableSpec &t, int64_t key, const std::string &field) {
  return t.tableName + "/" + std::to_string(key) + "/" + field;
}

// Reads the recorded version without preparing the table, so it can be asked before the table is
// created or changed. No result means no record, or that it could not be read.
std::optional<int> ZQDataBase::recordedVersion(const std::string &table) {
  std::optional<int> v;
  job([&] {
    if (!db_) return;
    ZQStatement st(*this,
                   std::string("SELECT version FROM ") + kVersionTable + " WHERE tableName = ?");
    if (!st || !st.bind(1, table)) return;
    if (st.step() == SQLITE_ROW) v = sqlite3_column_int(st.get(), 0);
  });
  return v;
}

bool ZQDataBase::prepareTable(const ZQTableSpec &t) {
  bool ok = false;
  job([&] { ok = prepareLocked(t); });
  return ok;
}

// Brings the table to the shape of the spec, once per connection. It uses the connection directly,
// so callers must already be inside job(). A failure is not remembered, so the next call tries
// again.
bool ZQDataBase::prepareLocked(const ZQTableSpec &t) {
  if (!db_) return false;
  if (prepared_.count(t.tableName)) return true;
  // The attribute goes into the statement as it stands, unquoted, so it has to be valid SQL for a
  // column definition.
  auto attr = [&](const std::string &name) {
    auto it = t.columnAttribute.find(name);
    return it == t.columnAttribute.end() ? std::string() : " " + it->second;
  };
  auto create = [&] {
    // AUTOINCREMENT keeps SQLite from giving a deleted row's key to a new row. File and keychain
    // clean-up depend on keys, and secret names contain them.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(t.tableName) + " (" +
                      quoted(t.primaryKey) + " integer PRIMARY KEY AUTOINCREMENT";
    for (const auto &c : columns(t)) sql += ", " + quoted(c.name) + " " + c.type + attr(c.name);
    return exec(sql + ")");
  };
  auto record = [&] {
    return exec(std::string("INSERT OR REPLACE INTO ") + kVersionTable +
                    " (tableName, version) VALUES (?, ?)",
                {t.tableName, int64_t(t.version)});
  };
  auto addMissing = [&] {
    std::set<std::string> have;
    {
      // The inner scope ends this statement before ALTER TABLE runs. In each row of table_info,
      // column 1 is the column's name.
      ZQStatement st(*this, "PRAGMA table_info(" + quoted(t.tableName) + ")");
      if (!st) return false;
      while (st.step() == SQLITE_ROW)
        have.insert(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
    }
    // table_info gives no rows for a table that does not exist, so an empty set means the table
    // must be created whole.
    if (have.empty()) return create();
    // Columns added to an existing table get their type only; columnAttribute applies to tables
    // made by create().
    for (const auto &c : columns(t))
      if (!have.count(c.name) && !exec("ALTER TABLE " + quoted(t.tableName) + " ADD COLUMN " +
                                       quoted(c.name) + " " + c.type))
        return false;
    return true;
  };

  std::optional<int> stored;
  {
    ZQStatement st(*this,
                   std::string("SELECT version FROM ") + kVersionTable + " WHERE tableName = ?");
    if (!st || !st.bind(1, t.tableName)) return false;
    if (st.step() == SQLITE_ROW) stored = sqlite3_column_int(st.get(), 0);
  }
  bool ok;
  if (!stored) {
    // The table may exist although no version was recorded. CREATE IF NOT EXISTS then leaves it
    // alone, and addMissing() supplies the columns it lacks.
    ok = create() && addMissing() && record();
  } else if (*stored == t.version) {
    // Columns are compared even when the version matches, so a field added without a new version
    // number still gets its column.
    ok = addMissing();
  } else {
    // Any difference counts, a lower number as well as a higher one. Recreate drops the table and
    // its rows; a policy other than the two handled below adds columns but leaves the old version
    // on record.
    ok = addMissing();
    if (ok && t.onVersionChange == ZQTableUpdate::Recreate)
      ok = exec("DROP TABLE IF EXISTS " + quoted(t.tableName)) && create() && record();
    else if (ok && t.onVersionChange == ZQTableUpdate::AddColumns)
      ok = record();
  }
  if (ok) {
    prepared_.insert(t.tableName);
    // Rolling back the batch also undoes the table's creation, so batch() needs this list to know
    // which tables to forget.
    if (batchDepth_ > 0) preparedInBatch_.push_back(t.tableName);
  }
  return ok;
}

// Writes the row and its byte files but not the secrets, which the caller writes afterwards, once
// setKey() has put the key in the record. Must run inside job().
bool ZQDataBase::insertLocked(const ZQTableSpec &t, YYJSONHelperProtocol &r) {
  if (!prepareLocked(t)) return false;
  const int64_t key = keyOf(t, r);
  const TableText &text = tableText(t);
  ZQSqlParams params;
  params.reserve(text.columns.size() + 1);
  // The order of params has to match the marks in the insert text: the key if there is one, the
  // mapper's columns, then the file names that writeDataFiles() appends.
  if (key != 0) params.push_back(key);
  for (const auto &c : text.columns)
    if (!c.data) params.push_back(columnValue(*c.field, r));
  // REPLACE overwrites the names in an existing row, so they are read beforehand to know which
  // files become unused. A new row has none.
  std::vector<std::string> old;
  if (key != 0 && !t.dataFields.empty())
    old = dataFilesWhere(t, quoted(t.primaryKey) + " = ?", {key});
  std::vector<std::string> written = writeDataFiles(t, r, params);
  if (!exec(key != 0 ? text.insertKeyed : text.insertNew, params)) {
    // No row refers to the new files after a failed insert, so they are removed at once.
    removeDataFiles(t, written);
    return false;
  }
  filesReplaced(t, old, written);
  // last_insert_rowid belongs to the latest insert on the connection, so no other insert may run
  // before this; filesReplaced() runs no SQL.
  setKey(t, r, key != 0 ? key : sqlite3_last_insert_rowid(db_));
  return true;
}

// An empty, null or non-string value removes the keychain item, so clearing a field and saving the
// record deletes its stored secret.
void ZQDataBase::writeSecrets(const ZQTableSpec &t, const YYJSONHelperProtocol &r) {
  const int64_t key = keyOf(t, r);
  for (const auto &name : t.secretFields) {
    const YYField *f = t.cls->field(name);
    if (!f) continue;
    nlohmann::json v = f->get(r);
    if (v.is_string() && !v.get<std::string>().empty())
      secretChanged(secretService(t, key, name), v.get<std::string>());
    else
      secretChanged(secretService(t, key, name), std::nullopt);
  }
}

void ZQDataBase::deleteSecrets(const ZQTableSpec &t, int64_t key) {
  for (const auto &name : t.secretFields) secretChanged(secretService(t, key, name), std::nullopt);
}

void ZQDataBase::secretChanged(std::string service, std::optional<std::string> value) {
  if (batchDepth_ > 0)
    pendingSecrets_.push_back({std::move(service), std::move(value)});
  else
    applySecrets({{std::move(service), std::move(value)}});
}

// Searches the pending changes from the newest back. A pending deletion is a match without a value
// and ends the search, so the old secret still in the keychain is not returned.
std::optional<std::string> ZQDataBase::secretValue(const std::string &service) const {
  // Inside a batch, the rows read back carry the batch's own changes.
  for (auto it = pendingSecrets_.rbegin(); it != pendingSecrets_.rend(); ++it)
    if (it->service == service) return it->value;
  auto v = ZQKeyChain::load(service);
  if (v && v->string()) return *v->string();
  return std::nullopt;
}

// A secret saved and then cleared in the same batch ends as one deletion, and the value in between
// never reaches the keychain. Deletions go one by one, while saves are gathered for a single call.
void ZQDataBase::applySecrets(std::vector<SecretChange> changes) {
  // The last change of a service wins; the keychain leaves an item already
  // holding its value alone, so that saving an unchanged row writes no file.
  std::map<std::string, std::optional<std::string>> last;
  for (auto &c : changes) last[std::move(c.service)] = std::move(c.value);
  std::vector<std::pair<std::string, platform::Value>> saves;
  for (auto &[service, value] : last) {
    if (value)
      saves.emplace_back(service, platform::Value(*value));
    else
      ZQKeyChain::deleteItem(service);
  }
  if (!saves.empty()) ZQKeyChain::saveAll(saves);
}

// Outside a batch the old files go at once. Inside one both lists are kept: a rollback needs the
// old files back in use and the new ones removed, a commit the reverse.
void ZQDataBase::filesReplaced(const ZQTableSpec &t, const std::vector<std::string> &old,
                               const std::vector<std::string> &written) {
  if (batchDepth_ == 0) {
    removeDataFiles(t, old, written);
    return;
  }
  if (old.empty() && written.empty()) return;
  const std::string folder = dataFolder(t);
  for (const auto &n : old) pendingOld_.push_back({folder, n});
  for (const auto &n : written) pendingWritten_.push_back({folder, n});
}

bool ZQDataBase::insert(const ZQTableSpec &t, YYJSONHelperProtocol &r) {
  bool ok = false;
  job([&] {
    ok = insertLocked(t, r);
    if (ok) writeSecrets(t, r);
  });
  return ok;
}

bool ZQDataBase::insertList(const ZQTableSpec &t, const YYRecordList &list) {
  bool ok = false;
  job([&] {
    // A successful insert puts the new key into its record. If the list then fails, the rows are
    // gone, and a leftover key would make the next attempt look like a replacement, so the former
    // keys are restored.
    std::vector<int64_t> before;
    for (const auto &r : list) before.push_back(r ? keyOf(t, *r) : 0);
    // The table is prepared before the savepoint opens, so that undoing the rows does not undo the
    // table as well. A null record in the list fails the whole list.
    ok = prepareLocked(t) && batch([&] {
           for (const auto &r : list) {
             if (!r || !insertLocked(t, *r)) return false;
             writeSecrets(t, *r);
           }
           return true;
         });
    if (!ok)
      for (size_t i = 0; i < before.size(); ++i)
        if (list[i]) setKey(t, *list[i], before[i]);
  });
  return ok;
}

// Runs fn as one unit: its changes stay only if fn returns true and no exec() failed inside.
// Batches may be nested under the same savepoint name, since SQLite matches RELEASE and ROLLBACK
// TO with the most recent one.
bool ZQDataBase::batch(const std::function<bool()> &fn) {
  bool ok = false;
  job([&] {
    if (!db_) return;
    // These sizes mark where this batch's entries begin, so a failed inner batch cuts off its own
    // and leaves those of the outer batch. With 3 pending files before and 5 after, entries 3 and
    // 4 are undone.
    const size_t secrets = pendingSecrets_.size(), old = pendingOld_.size(),
                 written = pendingWritten_.size(), tables = preparedInBatch_.size();
    const bool outerFailed = batchFailed_;
    if (!exec("SAVEPOINT zq_batch")) return;
    ++batchDepth_;
    batchFailed_ = false;
    ok = fn() && !batchFailed_;
    --batchDepth_;
    // Releasing the outermost savepoint is the commit.
    if (ok) ok = exec("RELEASE zq_batch");
    if (!ok) {
      // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it closes
      // it.
      exec("ROLLBACK TO zq_batch");
      exec("RELEASE zq_batch");
      for (size_t i = written; i < pendingWritten_.size(); ++i) {
        const auto &f = pendingWritten_[i];
        if (plainFileName(f.name)) unlink((f.folder + "/" + f.name).c_str());
      }
      pendingSecrets_.resize(secrets);
      pendingOld_.resize(old);
      pendingWritten_.resize(written);
      for (size_t i = tables; i < preparedInBatch_.size(); ++i)
        prepared_.erase(preparedInBatch_[i]);
      preparedInBatch_.resize(tables);
    }
    // A failure inside fails every batch around it.
    batchFailed_ = batchDepth_ > 0 && (outerFailed || !ok);
    // An inner batch stops here and leaves its pending entries to the outer one, which may still
    // roll back.
    if (!ok || batchDepth_ > 0) return;
    preparedInBatch_.clear();
    // From here on the rows are committed, so secrets and file removals, which cannot be undone,
    // may be carried out.
    applySecrets(std::move(pendingSecrets_));
    pendingSecrets_.clear();
    for (const auto &f : pendingOld_) {
      // A name that was also written in this batch is in use and must survive, even if an earlier
      // row gave it up.
      bool kept = false;
      for (const auto &w : pendingWritten_)
        kept = kept || (w.folder == f.folder && w.name == f.name);
      // Only names this store made: a column cannot send a removal elsewhere.
      if (!kept && f.name.rfind("data", 0) == 0 && plainFileName(f.name))
        unlink((f.folder + "/" + f.name).c_str());
    }
    pendingOld_.clear();
    pendingWritten_.clear();
  });
  return ok;
}

bool ZQDataBase::update(const ZQTableSpec &t, const YYJSONHelperProtocol &r) {
  bool ok = false;
  job([&] {
    if (!prepareLocked(t)) return;
    std::string sets;
    ZQSqlParams params;
    // columns() lists byte fields after the mapper's fields, so the names writeDataFiles() adds
    // line up with the marks. The key is bound last, for the WHERE.
    for (const auto &c : columns(t)) {
      sets += (sets.empty() ? "" : ", ") + quoted(c.name) + " = ?";
      if (!c.data) params.push_back(columnValue(*c.field, r));
    }
    if (sets.empty()) return;
    const int64_t key = keyOf(t, r);
    std::vector<std::string> old;
    if (!t.dataFields.empty()) old = dataFilesWhere(t, quoted(t.primaryKey) + " = ?", {key});
    std::vector<std::string> written = writeDataFiles(t, r, params);
    params.push_back(key);
    // sqlite3_changes counts the rows matched, even if the values were equal already. An update
    // that finds no row with the key gives 0 and so returns false, and its new files are removed.
    ok = exec("UPDATE " + quoted(t.tableName) + " SET " + sets + " WHERE " + quoted(t.primaryKey) +
                  " = ?",
              params) &&
         sqlite3_changes(db_) > 0;
    if (ok) {
      writeSecrets(t, r);
      filesReplaced(t, old, written);
    } else {
      removeDataFiles(t, written);
    }
  });
  return ok;
}

// Returns true also when no row has the key, as deleteWhere() looks at the statement's success and
// not at the number of rows.
bool ZQDataBase::deleteRecord(const ZQTableSpec &t, const YYJSONHelperProtocol &r) {
  return deleteWhere(t, quoted(t.primaryKey) + " = ?", {keyOf(t, r)});
}

std::vector<int64_t> ZQDataBase::keysWhere(const ZQTableSpec &t, const std::string &where,
                                           const ZQSqlParams &params) {
  std::vector<int64_t> keys;
  ZQStatement st(*this, "SELECT " + quoted(t.primaryKey) + " FROM " + quoted(t.tableName) +
                            (where.empty() ? "" : " WHERE " + where));
  if (!st || !st.bindAll(params)) return keys;
  while (st.step() == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st.get(), 0));
  return keys;
}

// An empty condition deletes every row. Values belong in params, because the condition is placed
// in the SQL as it stands.
bool ZQDataBase::deleteWhere(const ZQTableSpec &t, const std::string &where,
                             const ZQSqlParams &params) {
  bool ok = false;
  job([&] {
    if (!prepareLocked(t)) return;
    // Keys and file names are collected before the DELETE, since afterwards the condition no
    // longer finds the rows they came from.
    std::vector<int64_t> keys;
    if (!t.secretFields.empty()) keys = keysWhere(t, where, params);
    std::vector<std::string> files;
    if (!t.dataFields.empty()) files = dataFilesWhere(t, where, params);
    ok = exec("DELETE FROM " + quoted(t.tableName) + (where.empty() ? "" : " WHERE " + where),
              params);
    if (ok) {
      for (int64_t k : keys) deleteSecrets(t, k);
      filesReplaced(t, files, {});
    }
  });
  return ok;
}

// Names and directions in ORDER BY cannot be bound as parameters, so both are checked here. "name
// DESC" splits into a column that must belong to the spec and one of four accepted spellings;
// "name DESC, x" is refused.
bool ZQDataBase::validOrder(const ZQTableSpec &t, const std::string &orderBy) const {
  std::string col = orderBy, dir;
  if (auto sp = orderBy.find(' '); sp != std::string::npos) {
    col = orderBy.substr(0, sp);
    dir = orderBy.substr(sp + 1);
  }
  if (!dir.empty() && dir != "ASC" && dir != "DESC" && dir != "asc" && dir != "desc") return false;
  if (col == t.primaryKey) return true;
  for (const auto &c : columns(t))
    if (c.name == col) return true;
  return false;
}

YYRecordList ZQDataBase::query(const ZQTableSpec &t, const std::string &where,
                               const ZQSqlParams &params, const std::string &orderBy, int limit) {
  return queryRecords(t, where, params, orderBy, limit, true);
}

// Leaves the secret fields as the new record has them and saves a keychain lookup for each of them
// in each row.
YYRecordList ZQDataBase::queryWithoutSecrets(const ZQTableSpec &t, const std::string &where,
                                             const ZQSqlParams &params) {
  return queryRecords(t, where, params, {}, 0, false);
}

YYRecordList ZQDataBase::queryRecords(const ZQTableSpec &t, const std::string &where,
                                      const ZQSqlParams &params, const std::string &orderBy,
                                      int limit, bool withSecrets) {
  YYRecordList out;
  job([&] {
    if (!prepareLocked(t)) return;
    // An order that is not accepted gives an empty list, not an unsorted one.
    if (!orderBy.empty() && !validOrder(t, orderBy)) return;
    const auto cols = columns(t);
    std::string sql = "SELECT " + quoted(t.primaryKey);
    for (const auto &c : cols) sql += ", " + quoted(c.name);
    sql += " FROM " + quoted(t.tableName);
    if (!where.empty()) sql += " WHERE " + where;
    if (!orderBy.empty()) {
      auto sp = orderBy.find(' ');
      // Only the column is quoted; the rest, with its leading space, is appended: name DESC
      // becomes "name" DESC.
      sql += " ORDER BY " + quoted(orderBy.substr(0, sp)) +
             (sp == std::string::npos ? "" : orderBy.substr(sp));
    }
    // A limit of zero or less means no limit.
    if (limit > 0) sql += " LIMIT " + std::to_string(limit);
    ZQStatement st(*this, sql);
    if (!st || !st.bindAll(params)) return;
    while (st.step() == SQLITE_ROW) {
      YYRecordPtr r = t.cls->make();
      const int64_t key = sqlite3_column_int64(st.get(), 0);
      setKey(t, *r, key);
      for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].data) {
          // Column 0 is the key, so field i is in column i + 1. A NULL, a refused name or an
          // unreadable file leaves just this field unset, and the record is still returned.
          auto name = columnText(st.get(), static_cast<int>(i + 1));
          if (!name) continue;
          if (!plainFileName(*name)) {
            std::fprintf(stderr, "[ZQDataBase] %s row %lld: refused file name in %s\n",
                         t.tableName.c_str(), static_cast<long long>(key), cols[i].name.c_str());
            continue;
          }
          if (auto bytes = readDataFile(dataFolder(t) + "/" + *name)) cols[i].data->set(*r, *bytes);
        } else {
          setColumn(*cols[i].field, *r, st.get(), static_cast<int>(i + 1));
        }
      }
      if (withSecrets)
        for (const auto &name : t.secretFields)
          if (const YYField *f = t.cls->field(name))
            if (auto v = secretValue(secretService(t, key, name))) f->set(*r, *v);
      out.push_back(std::move(r));
    }
  });
  return out;
}

bool ZQDataBase::updateColumn(const ZQTableSpec &t, const std::string &column,
                              const ZQSqlValue &value, const std::string &where,
                              const ZQSqlParams &params) {
  bool ok = false;
  job([&] {
    // validOrder() limits the column to those of the spec, which excludes secret fields. It also
    // accepts a direction such as "name DESC", so a space is refused separately.
    if (!prepareLocked(t) || !validOrder(t, column) || column.find(' ') != std::string::npos)
      return;
    // The new value comes first because its mark stands in SET, ahead of those in the condition.
    ZQSqlParams all{value};
    all.insert(all.end(), params.begin(), params.end());
    ok = exec("UPDATE " + quoted(t.tableName) + " SET " + quoted(column) + " = ?" +
                  (where.empty() ? "" : " WHERE " + where),
              all);
  });
  return ok;
}

// Returns 0 for a failed preparation or statement as well as for no matching rows.
int64_t ZQDataBase::count(const ZQTableSpec &t, const std::string &where,
                          const ZQSqlParams &params) {
  int64_t n = 0;
  job([&] {
    if (!prepareLocked(t)) return;
    ZQStatement st(*this, "SELECT COUNT(*) FROM " + quoted(t.tableName) +
                              (where.empty() ? "" : " WHERE " + where));
    if (st && st.bindAll(params) && st.step() == SQLITE_ROW) n = sqlite3_column_int64(st.get(), 0);
  });
  return n;
}

// The folder is named after the record class, not the table, so tables of the same class share it;
// the unique file names keep their files apart.
std::string ZQDataBase::dataFolder(const ZQTableSpec &t) const {
  return documents_ + "/dbdata/" + t.cls->name;
}

// Adds exactly one parameter for each byte field, so later ones keep their positions. A field
// without bytes, or whose file could not be written, becomes NULL. The result lists just the files
// made, for removal if the statement fails.
std::vector<std::string> ZQDataBase::writeDataFiles(const ZQTableSpec &t,
                                                    const YYJSONHelperProtocol &r,
                                                    ZQSqlParams &params) {
  std::vector<std::string> written;
  for (const auto &d : t.dataFields) {
    const std::vector<uint8_t> *bytes = d.get(r);
    if (!bytes) {
      params.emplace_back(std::in_place_type<std::monostate>);
      continue;
    }
    const std::string folder = dataFolder(t);
    std::string name;
    if (makeFolders(folder)) name = writeUniqueFile(folder, *bytes);
    if (name.empty()) {
      params.emplace_back(std::in_place_type<std::monostate>);
      continue;
    }
    written.push_back(name);
    params.push_back(name);
  }
  return written;
}

// Needs at least one byte field, or the SELECT would have no columns; callers check this first.
// NULL columns are skipped, so the result may be shorter than rows times fields.
std::vector<std::string> ZQDataBase::dataFilesWhere(const ZQTableSpec &t, const std::string &where,
                                                    const ZQSqlParams &params) {
  std::vector<std::string> names;
  std::string cols;
  for (const auto &d : t.dataFields) cols += (cols.empty() ? "" : ", ") + quoted(d.name);
  ZQStatement st(*this, "SELECT " + cols + " FROM " + quoted(t.tableName) +
                            (where.empty() ? "" : " WHERE " + where));
  if (!st || !st.bindAll(params)) return names;
  while (st.step() == SQLITE_ROW)
    for (int i = 0; i < static_cast<int>(t.dataFields.size()); ++i)
      if (auto n = columnText(st.get(), i)) names.push_back(std::move(*n));
  return names;
}

// Both name tests are needed: "data/../x" begins as expected but holds a slash, and "notes" is a
// plain name but not of the form writeUniqueFile() gives.
void ZQDataBase::removeDataFiles(const ZQTableSpec &t, const std::vector<std::string> &names,
                                 const std::vector<std::string> &keep) {
  for (const auto &n : names) {
    if (std::find(keep.begin(), keep.end(), n) != keep.end()) continue;
    // Only names this store made: a column cannot send a removal elsewhere.
    if (n.rfind("data", 0) != 0 || !plainFileName(n)) continue;
    unlink((dataFolder(t) + "/" + n).c_str());
  }
}

// Writes local time in whole seconds; fractions are lost. Fixed-width, zero-padded parts make the
// text sort in date order for four-digit years. tm counts years from 1900 and months from 0, so
// 124 and 2 become 2024-03.
std::string ZQDataBase::dateText(std::chrono::system_clock::time_point t) {
  std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&s, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

YYDate ZQDataBase::dateFromText(const std::string &text) {
  std::tm tm{};
  // All six numbers must be present: "2024-03-05 07:08:09" passes, while "2024-03-05" fills three
  // and gives no date.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
    return std::nullopt;
  // Rows may come from an older or hand-edited database: a year or month
  // this store never writes, or a time the clock cannot hold, is no date.
  if (tm.tm_year < 1 || tm.tm_year > 9999 || tm.tm_mon < 1 || tm.tm_mon > 12) return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // -1 lets mktime work out whether daylight saving applies on that date. mktime also carries over
  // excess days, so 2023-02-31 becomes 3 March.
  tm.tm_isdst = -1;
  std::time_t s = mktime(&tm);
  if (s == static_cast<std::time_t>(-1)) return std::nullopt;
  // A clock counting nanoseconds in 64 bits holds about 9.2 billion seconds, some 292 years either
  // side of 1970. Year 9999 passes the test above but would overflow in from_time_t, so the range
  // is checked in seconds first.
  constexpr auto kClockSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max())
          .count();
  if (s > kClockSeconds || s < -kClockSeconds) return std::nullopt;
  return std::chrono::system_clock::from_time_t(s);
}
