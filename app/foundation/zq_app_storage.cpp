/*
 * Keeps the app's settings, account records and secrets, reading and writing them through
 * `platform::Defaults` or, for the keys in `kSecretKeys`, the keychain. A secret still found in
 * the settings moves to the keychain when it is first read. Account records pass through JSON text
 * and are then held in memory, with a flag beside each that remembers when there is none, so later
 * reads skip the storage. Settings holding a dictionary are changed by reading the whole, editing
 * one entry and writing it back, mostly under `lock_`. Consent to the privacy policy releases
 * tasks queued until then, and the end of the file maps and frees scratch memory.
 */
#include "app/foundation/zq_app_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

using platform::Value;

namespace {

// Strips spaces and tabs only: a line break counts as content, so text made of one is not empty to
// `isEmpty`.
std::string trimmed(const std::string &s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Renames one member of a JSON object; a value equal to the short name is
// left alone, as is an object lacking the member.
void renameMember(nlohmann::json &obj, const char *from, const char *to) {
  // The value is moved out before the erase, which ends the iterator. If the object already has a
  // member called `to`, the renamed value replaces it.
  auto it = obj.find(from);
  if (it == obj.end()) return;
  nlohmann::json v = std::move(*it);
  obj.erase(it);
  obj[to] = std::move(v);
}

// Writes the lowest byte first whatever the machine's own order, so 0x0102 becomes 02 01 followed
// by six zero bytes. `fisheyeFromBytes` reads the same order back.
void putLE(Value::Bytes &out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

ZQAppStorage &ZQAppStorage::sharedInstance() {
  // Created on the first call and never deleted, so code still running while the process exits can
  // go on using it.
  static ZQAppStorage *s = new ZQAppStorage(platform::Defaults::standard());
  return *s;
}

ZQAppStorage::ZQAppStorage(platform::Defaults &defaults) : defaults_(defaults) {
  // A first run after installation must not see the secrets of an earlier
  // installation, which the keychain keeps across a removal of the app.
  if (!defaults_.boolFor("STORAGE_LAUNCH_FLAG"))
    for (const char *k : kSecretKeys) ZQKeyChain::deleteItem(k);
}

// ---------------------------------------------------------------- primitives

void ZQAppStorage::saveValue(const std::string &key, const Value &v, bool flush) {
  // The typed savers below all come through here without naming `flush`, so the declared default
  // decides for them whether the settings are synchronized at once.
  defaults_.set(key, v);
  if (flush) defaults_.synchronize();
}

void ZQAppStorage::saveObject(const std::string &key, const Value &v) { saveValue(key, v); }
void ZQAppStorage::saveInteger(const std::string &key, int64_t v) { saveValue(key, Value(v)); }
void ZQAppStorage::saveFloat(const std::string &key, float v) { saveValue(key, Value(v)); }
void ZQAppStorage::saveDouble(const std::string &key, double v) { saveValue(key, Value(v)); }
void ZQAppStorage::saveBool(const std::string &key, bool v) { saveValue(key, Value(v)); }

std::string ZQAppStorage::currentLanguage() const {
  // A list stored in the settings is the app's own choice (the screenshots
  // and tests store one); otherwise the desktop's, as the string tables
  // read it, so the texts the tables give and the ones the code picks by
  // language agree.
  if (auto langs = defaults_.arrayFor("AppleLanguages"); langs && !langs->empty())
    return (*langs)[0].asString();
  const std::vector<std::string> preferred = platform::Localizer::preferredLanguages();
  // With no language known the result is empty text, which holds no "zh-Hans"; `englishUi` and
  // `readAppModel` then treat it as not Simplified Chinese.
  return preferred.empty() ? std::string() : preferred.front();
}

// Absent text and text of nothing but spaces and tabs are both empty. A stored password of blanks
// therefore counts as no login.
bool ZQAppStorage::isEmpty(const std::optional<std::string> &text) {
  return !text || trimmed(*text).empty();
}

// ------------------------------------------------------------------- secrets

std::optional<Value> ZQAppStorage::secretObject(const std::string &key) {
  // The keychain wins whenever it has the item; the settings are looked at only when it has none.
  if (auto v = ZQKeyChain::load(key)) return v;
  Value old = defaults_.object(key);
  if (old.isNull()) return std::nullopt;
  // An older install kept the secret in the settings file: move it, and
  // drop the clear copy only once the keychain holds it.
  if (ZQKeyChain::save(key, old)) {
    defaults_.remove(key);
    defaults_.synchronize();
  }
  // Returned even when the keychain refused it. The settings copy is then still there, and the
  // next read tries the move again.
  return old;
}

void ZQAppStorage::saveSecretObject(const std::string &key, const Value &v) {
  // Saving null is how a secret is deleted; `removePushToken` and a null record in
  // `writeJSONObject` rely on it.
  if (v.isNull())
    ZQKeyChain::deleteItem(key);
  else
    ZQKeyChain::save(key, v);
  // A copy left in the settings would be found by `secretObject` once the keychain item is gone,
  // and a deleted secret would come back.
  if (defaults_.has(key)) {
    defaults_.remove(key);
    defaults_.synchronize();
  }
}

std::optional<std::string> ZQAppStorage::secretText(const std::string &key) {
  auto v = secretObject(key);
  // A secret stored as something other than text reads as absent, not as a converted string.
  if (!v || !v->string()) return std::nullopt;
  return *v->string();
}

// ------------------------------------------------------------ JSON records

void ZQAppStorage::writeJSONObject(const YYJSONHelperProtocol *record, const std::string &key) {
  // A null record becomes a null value, which for a secret key deletes the stored item. That is
  // how `clearUserInfo` ends a login on disk.
  Value v = record ? Value(YYJSONHelper::YYJSONString(*record)) : Value();
  bool secret = false;
  // `key == k` compares the characters, not the pointers. The key alone decides where a record
  // goes, so callers need not know which records are secret.
  for (const char *k : kSecretKeys) secret = secret || key == k;
  if (secret)
    saveSecretObject(key, v);
  else
    saveObject(key, v);
}

std::string ZQAppStorage::legacyUserText(const std::string &text) {
  auto j = YYJSONHelper::YYJSONObject(text);
  // Text that is not a JSON object is handed back as it came, and `toModel` decides what to make
  // of it.
  if (!j || !j->is_object()) return text;
  // "uid" marks a record written with short names, and only then are these six renamed. For
  // example {"uid":"7","m":"5"} becomes {"UserGuid":"7","Mobile":"5"}, while a record already
  // using "UserGuid" skips the loop.
  if (j->contains("uid")) {
    static const std::pair<const char *, const char *> kNames[] = {
        {"uid", "UserGuid"}, {"u", "UserName"}, {"m", "Mobile"},
        {"ut", "UserType"},  {"e", "Email"},    {"rc", "RegisterCode"}};
    for (const auto &[from, to] : kNames) renameMember(*j, from, to);
  }
  // These two are renamed whether or not "uid" was there, so a record with long names but a short
  // "r" or "sa" is still brought up to date.
  renameMember(*j, "r", "CountryCode");
  renameMember(*j, "sa", "ServerAddress");
  return j->dump(4);
}

std::shared_ptr<ZQUserInfoBean> ZQAppStorage::readJSONObjectForKey(const std::string &key) {
  // The text is checked for blanks before and after the rewriting, so `toModel` is not called on
  // nothing. The rewritten form is used for this read only; the stored record keeps its old names
  // until the next write.
  auto text = secretText(key);
  if (isEmpty(text)) return nullptr;
  std::string rewritten = legacyUserText(*text);
  if (isEmpty(rewritten)) return nullptr;
  return YYJSONHelper::toModel<ZQUserInfoBean>(rewritten);
}

std::shared_ptr<ZQFastAddDeviceUserInfoBean> ZQAppStorage::readJSONObjectForKeyQuickDevAddUserInfo(
    const std::string &key) {
  auto text = secretText(key);
  if (isEmpty(text)) return nullptr;
  return YYJSONHelper::toModel<ZQFastAddDeviceUserInfoBean>(*text);
}

// ------------------------------------------------------------ cloud account

void ZQAppStorage::writeUserInfo(std::shared_ptr<ZQUserInfoBean> user) {
  // The cached pointer, its absent flag and the stored record change under one lock, so a reader
  // cannot load the old record between them. The cache keeps the caller's own object, so later
  // changes to it show up in `readUserInfo` without being stored.
  std::lock_guard<std::recursive_mutex> g(lock_);
  user_ = user;
  userAbsent_ = !user;
  writeJSONObject(user.get(), "STORAGE_USER_INFO");
}

std::shared_ptr<ZQUserInfoBean> ZQAppStorage::readUserInfo() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // `userAbsent_` separates "looked and found nothing" from "not looked yet". Without it every
  // read while nobody is logged in would go to the keychain again.
  if (user_ || userAbsent_) return user_;
  user_ = readJSONObjectForKey("STORAGE_USER_INFO");
  userAbsent_ = !user_;
  return user_;
}

void ZQAppStorage::clearUserInfo() { writeUserInfo(nullptr); }

bool ZQAppStorage::isLogin() {
  auto u = readUserInfo();
  // A user record alone is not a login: one whose password is blank gives false here, and
  // `readUserId` falls back to its default for it too.
  return u && !isEmpty(u->password);
}

std::string ZQAppStorage::readUserId() {
  auto u = readUserInfo();
  if (u && !isEmpty(u->password)) return u->uid;
  // Keys built from the user id, such as the one in `readSystemTimeBeanWithDeviceJqName`, share
  // this one name while nobody is logged in.
  return "DefaultUID";
}

bool ZQAppStorage::isSpecialCountry() {
  auto u = readUserInfo();
  return isLogin() && (u->areaCode == "AU" || u->areaCode == "NZ");
}

void ZQAppStorage::writeJWTUserGuid(const std::optional<std::string> &guid,
                                    const std::optional<std::string> &secretTokenKey) {
  // The two values are stored as a pair or not at all; when one is absent, the pair saved earlier
  // stays as it is.
  if (!guid || !secretTokenKey) return;
  nlohmann::json j = {{"UserGuid", *guid}, {"SecretTokenKey", *secretTokenKey}};
  saveSecretObject("JWT", Value(j.dump(4)));
}

std::optional<nlohmann::json> ZQAppStorage::readJWTUserGuidAndSecretTokenKey() {
  auto text = secretText("JWT");
  if (!text) return std::nullopt;
  auto j = YYJSONHelper::YYJSONObject(*text);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

int64_t ZQAppStorage::readLoginType() const { return defaults_.integerFor("STORAGE_LOGIN_TYPE"); }
void ZQAppStorage::writeLoginType(int64_t type) { saveInteger("STORAGE_LOGIN_TYPE", type); }

void ZQAppStorage::writeNoAccountUserInfoWithChina(std::shared_ptr<ZQFastAddDeviceUserInfoBean> u) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  chinaUser_ = u;
  chinaAbsent_ = !u;
  writeJSONObject(u.get(), "STORAGE_NO_ACCOUNT_USER_INFO_CHINA");
}

void ZQAppStorage::writeNoAccountUserInfoWithForeing(
    std::shared_ptr<ZQFastAddDeviceUserInfoBean> u) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  foreignUser_ = u;
  foreignAbsent_ = !u;
  writeJSONObject(u.get(), "STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN");
}

std::shared_ptr<ZQFastAddDeviceUserInfoBean> ZQAppStorage::readNoAccount(
    const std::string &key, std::shared_ptr<ZQFastAddDeviceUserInfoBean> &cache, bool &absent) {
  // `cache` and `absent` refer to members that the two writers above change under the same lock,
  // so they are first looked at after it is taken. Both no-account users share this code, each
  // with its own key, cache and flag.
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (cache || absent) return cache;
  cache = readJSONObjectForKeyQuickDevAddUserInfo(key);
  absent = !cache;
  return cache;
}

std::shared_ptr<ZQFastAddDeviceUserInfoBean> ZQAppStorage::readNoAccountUserInfoWithChina() {
  return readNoAccount("STORAGE_NO_ACCOUNT_USER_INFO_CHINA", chinaUser_, chinaAbsent_);
}

std::shared_ptr<ZQFastAddDeviceUserInfoBean> ZQAppStorage::readNoAccountUserInfoWithForeign() {
  return readNoAccount("STORAGE_NO_ACCOUNT_USER_INFO_FOREIGN", foreignUser_, foreignAbsent_);
}

// ------------------------------------------------- service area and servers

int64_t ZQAppStorage::readAppModel() {
  int64_t m = defaults_.integerFor("STORAGE_APP_MODEL");
  // 0 stands for not chosen yet. The first read picks 1 for Simplified Chinese and 3 for any other
  // language and stores it, so a later change of language does not alter the model.
  if (m != 0) return m;
  m = currentLanguage().find("zh-Hans") == std::string::npos ? 3 : 1;
  saveInteger("STORAGE_APP_MODEL", m);
  return m;
}

void ZQAppStorage::writeAppModel(int64_t model) { saveInteger("STORAGE_APP_MODEL", model); }

std::string ZQAppStorage::serverAddressKey() {
  // Model 1 keeps its server addresses apart from the other models. An address written under one
  // of the two keys is not found after the model changes to the other side.
  return readAppModel() == 1 ? "STORAGE_USER_INTERNAL_SERVER_ADDRESS" : "STORAGE_SERVER_ADDRESS";
}

void ZQAppStorage::writeServerAddressWithUserInfoBean(const ZQUserInfoBean &user) {
  if (user.serverAddress.empty()) return;
  std::lock_guard<std::recursive_mutex> g(lock_);
  const std::string key = serverAddressKey();
  Value::Dict d = defaults_.dictionaryFor(key).value_or(Value::Dict{});
  // The address is filed under each name the user may log in with, so `readServerAddressWithKey`
  // finds it by user name, email or mobile alike. Empty names are skipped, or users lacking one
  // would overwrite each other's entry.
  for (const std::string *name : {&user.username, &user.email, &user.mobile})
    if (!name->empty()) d[*name] = user.serverAddress;
  saveObject(key, Value(std::move(d)));
}

std::optional<std::string> ZQAppStorage::readServerAddressWithKey(const std::string &account) {
  auto d = defaults_.dictionaryFor(serverAddressKey());
  if (!d) return std::nullopt;
  auto it = d->find(account);
  if (it == d->end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}

void ZQAppStorage::cleanServerAddressWithUserInfoBean(const ZQUserInfoBean &user) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  const std::string key = serverAddressKey();
  Value::Dict d = defaults_.dictionaryFor(key).value_or(Value::Dict{});
  for (const std::string *name : {&user.username, &user.email, &user.mobile})
    if (!name->empty()) d.erase(*name);
  saveObject(key, Value(std::move(d)));
}

void ZQAppStorage::configServerAddress(const std::optional<std::string> &address) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Held in memory only: after a restart `serverAddress` gives nothing until this is called again.
  serverAddress_ = address;
}

std::optional<std::string> ZQAppStorage::serverAddress() const {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return serverAddress_;
}

void ZQAppStorage::writeDistributedFlag(const std::string &flag) {
  // Only the exact text "true" sets the flag; "1" or "True" stores false.
  saveBool("STORAGE_DISTRIBUTED_FLAG", flag == "true");
}

bool ZQAppStorage::readDistributedFlag() const {
  return defaults_.boolFor("STORAGE_DISTRIBUTED_FLAG");
}

// -------------------------------------------------------------------- push

namespace {
const char *pushKey(bool cloud) {
  return cloud ? "STORAGE_PUSH_DICTIONARY_SUPPORT_CLOUDALARM" : "STORAGE_PUSH_DICTIONARY";
}
}  // namespace

void ZQAppStorage::writePushDictionary(const Value::Dict &d, bool isSuportAlarmStorage) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  saveObject(pushKey(isSuportAlarmStorage), Value(d));
}

std::optional<Value::Dict> ZQAppStorage::readPushDictionaryIsSuportAlarmStorage(bool cloud) const {
  return defaults_.dictionaryFor(pushKey(cloud));
}

Value::Dict ZQAppStorage::readPushOnDictionaryIsSuportAlarmStorage(bool cloud) const {
  Value::Dict on;
  if (auto d = readPushDictionaryIsSuportAlarmStorage(cloud))
    for (const auto &[k, v] : *d)
      if (v.asBool()) on[k] = v;
  // Entries switched off are left out, so the result holds just the devices with push on, and is
  // empty when nothing was ever stored.
  return on;
}

bool ZQAppStorage::readPushStatusByDeviceInfo(const std::string &deviceId,
                                              const std::string &deviceOnlyId, bool kind) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // The hook may be unset, in which case nothing is rekeyed. Its true result means it changed the
  // dictionary, and only then is the dictionary saved.
  auto rekey = [&](Value::Dict &d) {
    return updatePushStateDictionary && updatePushStateDictionary(d, deviceId, deviceOnlyId);
  };
  Value::Dict other = readPushDictionaryIsSuportAlarmStorage(!kind).value_or(Value::Dict{});
  if (rekey(other)) saveObject(pushKey(!kind), Value(other));
  // A device belongs in the dictionary of its present `kind`. With `kind` true, an entry found in
  // the plain dictionary moves to the cloud one and replaces any value there, so the state set
  // before the device changed kind carries over.
  auto it = other.find(deviceOnlyId);
  if (it != other.end()) {
    Value::Dict mine = readPushDictionaryIsSuportAlarmStorage(kind).value_or(Value::Dict{});
    mine[deviceOnlyId] = it->second;
    other.erase(it);
    // The receiving dictionary is stored before the one losing the entry; a stop between the two
    // saves leaves the entry in both, and the next read settles it.
    saveObject(pushKey(kind), Value(std::move(mine)));
    saveObject(pushKey(!kind), Value(std::move(other)));
  }
  Value::Dict mine = readPushDictionaryIsSuportAlarmStorage(kind).value_or(Value::Dict{});
  if (rekey(mine)) saveObject(pushKey(kind), Value(mine));
  auto m = mine.find(deviceOnlyId);
  // A device found in neither dictionary reads as push off.
  return m != mine.end() && m->second.asBool();
}

void ZQAppStorage::writePushToken(const std::optional<std::string> &token) {
  saveSecretObject("STORAGE_PUSH_TOKEN", token ? Value(*token) : Value());
}

std::string ZQAppStorage::readPushToken() { return secretText("STORAGE_PUSH_TOKEN").value_or(""); }

void ZQAppStorage::removePushToken() { saveSecretObject("STORAGE_PUSH_TOKEN", Value()); }

// ------------------------------------------------------------------- media

int64_t ZQAppStorage::rangeRead(const std::string &key, bool (*allowed)(int64_t), int64_t def) {
  int64_t v = defaults_.integerFor(key);
  // A value outside the allowed set is replaced in the settings too, not just in the result. A
  // capture number of 2 reads as 1 and is stored as 1.
  if (allowed(v)) return v;
  saveInteger(key, def);
  return def;
}

int64_t ZQAppStorage::readCaptureNum() {
  return rangeRead(
      "STORAGE_CAPTURE_NUM", [](int64_t v) { return v == 1 || v == 3 || v == 5; }, 1);
}

int64_t ZQAppStorage::readInstantPlaybackTime() {
  return rangeRead(
      "STORAGE_INSTANT_PLAYBACK_TIME", [](int64_t v) { return v == 15; }, 15);
}

int64_t ZQAppStorage::readPTZRevolutions() {
  return rangeRead(
      "STORAGE_PTZ_REVOLUTION", [](int64_t v) { return v >= 1 && v <= 9; }, 6);
}

// ----------------------------------------------------------------- fisheye

Value::Bytes ZQAppStorage::fisheyeBytes(const ZQFisheyeConfigInfo &info) {
  Value::Bytes b;
  // The entry is four words of eight bytes in this order: `installModel`, `playModel`, then the X
  // and Y offsets. `fisheyeFromBytes` finds them by position, so a change of order would misread
  // entries already stored.
  b.reserve(32);
  putLE(b, static_cast<uint64_t>(info.installModel));
  putLE(b, static_cast<uint64_t>(info.playModel));
  uint64_t x, y;
  // The offset's bits are copied as they are, with no conversion to an integer, so it comes back
  // exactly as it was.
  std::memcpy(&x, &info.pointOffsetX, 8);
  std::memcpy(&y, &info.pointOffsetY, 8);
  putLE(b, x);
  putLE(b, y);
  return b;
}

ZQFisheyeConfigInfo ZQAppStorage::fisheyeFromBytes(const Value::Bytes &in) {
  // A short entry fills only its own length; the rest stays zero.
  std::array<uint8_t, 32> raw{};
  // The smaller of the two sizes is copied, so bytes past 32 in a longer entry are ignored.
  std::memcpy(raw.data(), in.data(), std::min<size_t>(in.size(), raw.size()));
  auto word = [&](int i) {
    uint64_t v = 0;
    // Goes from the highest byte down, so 02 01 and six zeros give 0x0102 again.
    for (int k = 7; k >= 0; --k) v = (v << 8) | raw[i * 8 + k];
    return v;
  };
  ZQFisheyeConfigInfo info;
  info.installModel = static_cast<int64_t>(word(0));
  info.playModel = static_cast<int64_t>(word(1));
  uint64_t x = word(2), y = word(3);
  std::memcpy(&info.pointOffsetX, &x, 8);
  std::memcpy(&info.pointOffsetY, &y, 8);
  return info;
}

void ZQAppStorage::writeFisheyeConfigInfo(const ZQFisheyeConfigInfo &info, const std::string &key) {
  // The whole dictionary is read, changed and written back; without the lock two writers could
  // each start from the same copy and the second would drop the first one's entry.
  std::lock_guard<std::recursive_mutex> g(lock_);
  Value::Dict d = defaults_.dictionaryFor("STORAGE_FISHEYE_CONFIG_INFO").value_or(Value::Dict{});
  d[key] = Value(fisheyeBytes(info));
  saveObject("STORAGE_FISHEYE_CONFIG_INFO", Value(std::move(d)));
}

ZQFisheyeConfigInfo ZQAppStorage::readFisheyeConfigInfoWithKey(const std::string &key) const {
  auto d = defaults_.dictionaryFor("STORAGE_FISHEYE_CONFIG_INFO");
  if (!d) return {};
  auto it = d->find(key);
  if (it == d->end() || !it->second.bytes()) return {};
  return fisheyeFromBytes(*it->second.bytes());
}

void ZQAppStorage::deleteFisheyeInfoWithDeviceOnlyId(const std::string &deviceOnlyId) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  auto d = defaults_.dictionaryFor("STORAGE_FISHEYE_CONFIG_INFO");
  if (!d) return;
  // The part of a key before its first "/" is compared, or all of it when there is none. For the
  // id "A", both "A" and "A/2" go and "AB/2" stays. `erase` returns the next entry, so the loop
  // steps on by itself only when it keeps one.
  for (auto it = d->begin(); it != d->end();)
    it = it->first.substr(0, it->first.find('/')) == deviceOnlyId ? d->erase(it) : std::next(it);
  saveObject("STORAGE_FISHEYE_CONFIG_INFO", Value(std::move(*d)));
}

// ------------------------------------------------- statistics and memory

void ZQAppStorage::saveP2pLoginTypeWithDeviceType(int deviceType, int loginType) {
  // `loginType` is the column of the counter table, which has a place for 0, 1 and 2; other values
  // are dropped before they can index it.
  if (loginType < 0 || loginType > 2) return;
  // Counter rows follow the report's order: NVR, IPC, VMS, DVR, unknown.
  int row = deviceType == 1   ? 0
            : deviceType == 0 ? 1
            : deviceType == 2 ? 2
            : deviceType == 3 ? 3
                              : 4;
  // Device type 0 with login type 2 counts in row 1, column 2, which `loginTypeStr(2)` prints
  // after "IPC:".
  p2pLoginCounts[row][loginType]++;
}

std::string ZQAppStorage::loginTypeStr(int kind) const {
  // `kind` is the login type, 0 to 2. Labels and the fixed "off:0" take 34 characters and five
  // counters at most 11 each, 89 in all, so the text fits.
  char buf[128];
  std::snprintf(buf, sizeof buf, "NVR:%d;IPC:%d;VMS:%d;DVR:%d;unknown:%d;off:%d",
                p2pLoginCounts[0][kind].load(), p2pLoginCounts[1][kind].load(),
                p2pLoginCounts[2][kind].load(), p2pLoginCounts[3][kind].load(),
                p2pLoginCounts[4][kind].load(), 0);
  return buf;
}

namespace {
// 0 means no size was set, and `maxMemorySizeMB` then asks the system.
std::atomic<uint64_t> g_storagePhysicalMemoryMB{0};
}  // namespace

void ZQAppStorage::setPhysicalMemoryMB(uint64_t mb) { g_storagePhysicalMemoryMB.store(mb); }

int64_t ZQAppStorage::maxMemorySizeMB() {
  uint64_t mb = g_storagePhysicalMemoryMB.load();
  if (mb == 0) {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Both factors are widened first, so the product cannot overflow where `long` has 32 bits.
    // 2097152 pages of 4096 bytes shifted by 20 give 8192 MB, and the 0.48 below makes that 3932.
    mb = (static_cast<uint64_t>(pages) * static_cast<uint64_t>(size)) >> 20;
  }
  return static_cast<int64_t>(static_cast<double>(mb) * 0.48);
}

int64_t ZQAppStorage::memorySizeMBWithHeigh(double height, double width) {
  // Scales 100 MB by the picture's share of 1920 x 1080 and adds a fixed 25: 1920 x 1080 gives
  // 125, 3840 x 2160 gives 425. The arithmetic is in doubles, so the divisions lose no fraction
  // before the final cast.
  return static_cast<int64_t>(height * width / 1920 / 1080 * 100 + 25);
}

// ------------------------------------------------------- keys by kind

bool ZQAppStorage::readWord(const std::string &key, bool absent) const {
  auto s = defaults_.stringFor(key);
  if (!s) return absent;
  // Any stored word other than "false" is true; `absent` answers only when nothing is stored.
  return *s != "false";
}

std::optional<int64_t> ZQAppStorage::stamp(const std::string &key) const {
  Value v = defaults_.object(key);
  // Unlike `integerFor`, this tells a missing stamp from a stored 0. Values that are not numbers
  // count as missing.
  if (v.type() != Value::Type::Int && v.type() != Value::Type::Double) return std::nullopt;
  return v.asInt();
}

void ZQAppStorage::setDictEntry(const std::string &key, const std::string &entry, const Value &v) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  Value::Dict d = defaults_.dictionaryFor(key).value_or(Value::Dict{});
  // A null value removes the entry, so `writePushType` with null types forgets the device.
  if (v.isNull())
    d.erase(entry);
  else
    d[entry] = v;
  saveObject(key, Value(std::move(d)));
}

void ZQAppStorage::writeChannelAndDevicePushDictionary(const Value::Dict &d) {
  saveObject("STORAGE_CHANNEL_PUSH_DICTIONARY", Value(d));
}

std::optional<Value::Dict> ZQAppStorage::readChannelAndDevicePushDictionary() const {
  return defaults_.dictionaryFor("STORAGE_CHANNEL_PUSH_DICTIONARY");
}

std::optional<Value::Dict> ZQAppStorage::readChannelAndDevicePushDictionaryByDeviceId(
    const std::string &deviceId) const {
  auto d = readChannelAndDevicePushDictionary();
  if (!d) return std::nullopt;
  auto it = d->find(deviceId);
  if (it == d->end() || !it->second.dict()) return std::nullopt;
  return *it->second.dict();
}

bool ZQAppStorage::readPushStatusByDeviceId(const std::string &deviceId, int64_t channelID) const {
  auto d = readChannelAndDevicePushDictionaryByDeviceId(deviceId);
  if (!d) return false;
  // The settings nest a dictionary per device whose keys are channel numbers as decimal text, so
  // channel 3 is looked up as "3". A missing device or channel reads as off.
  auto it = d->find(std::to_string(channelID));
  return it != d->end() && it->second.asBool();
}

void ZQAppStorage::writePushType(const Value &types, const std::string &deviceID) {
  setDictEntry("STORAGE_CHANNEL_PUSH_TYPE_DICTIONARY", deviceID, types);
}

Value ZQAppStorage::readPushTypeByDeviceId(const std::string &deviceID) const {
  auto d = defaults_.dictionaryFor("STORAGE_CHANNEL_PUSH_TYPE_DICTIONARY");
  if (!d) return {};
  auto it = d->find(deviceID);
  return it == d->end() ? Value() : it->second;
}

void ZQAppStorage::writePushType(uint64_t type) {
  std::fprintf(stderr, "PUSH:writePushType => %llu\n", static_cast<unsigned long long>(type));
  // Stored as a signed number and cast back in `readPushType`, which keeps all 64 bits even when
  // the top one is set.
  saveInteger("STORAGE_PUSH_TYPE", static_cast<int64_t>(type));
}

uint64_t ZQAppStorage::readPushType() const {
  return static_cast<uint64_t>(defaults_.integerFor("STORAGE_PUSH_TYPE"));
}

void ZQAppStorage::writePushTypeCfg(uint64_t type) {
  std::fprintf(stderr, "PUSH:writePushTypeCfg => %llu\n", static_cast<unsigned long long>(type));
  saveInteger("STORAGE_PUSH_TYPE_CFG", static_cast<int64_t>(type));
}

uint64_t ZQAppStorage::readPushTypeCfg() const {
  return static_cast<uint64_t>(defaults_.integerFor("STORAGE_PUSH_TYPE_CFG"));
}

std::optional<std::string> ZQAppStorage::cloudKey(const ZQDeviceInfoBean &d) {
  // Stream and protocol choices are kept here only for devices with a cloud record and no local
  // one. For the rest there is no key: the three writers below do nothing and the readers give
  // their defaults.
  if (!d.cloudDeviceInfo() || d.localDeviceInfo()) return std::nullopt;
  // A shared device is filed by its device id, an owned one by its serial number. An empty key is
  // refused, as devices without a number would otherwise share one entry.
  std::string key = d.isFuncShareDevice() ? d.deviceId() : d.cloudDeviceInfo()->serialNumber;
  if (key.empty()) return std::nullopt;
  return key;
}

void ZQAppStorage::writeCloudDeviceLiveStreamType(int64_t type, const ZQDeviceInfoBean &d) {
  if (auto k = cloudKey(d)) setDictEntry("STORAGE_CLOUD_LIVE_STREAM", *k, Value(type));
}

void ZQAppStorage::writeCloudDeviceRecordStreamType(int64_t type, const ZQDeviceInfoBean &d) {
  if (auto k = cloudKey(d)) setDictEntry("STORAGE_CLOUD_RECORD_STREAM", *k, Value(type));
}

void ZQAppStorage::writeCloudDeviceSdkTypeProtocol(const std::string &sdk,
                                                   const ZQDeviceInfoBean &d) {
  if (auto k = cloudKey(d)) setDictEntry("STORAGE_CLOUD_DEVICE_SDK_TYPE", *k, Value(sdk));
}

namespace {
Value dictEntry(const platform::Defaults &defaults, const char *key,
                const std::optional<std::string> &entry) {
  // Takes the optional key straight from `cloudKey`, so readers need no check of their own; every
  // miss gives a null value.
  if (!entry) return {};
  auto d = defaults.dictionaryFor(key);
  if (!d) return {};
  auto it = d->find(*entry);
  return it == d->end() ? Value() : it->second;
}
}  // namespace

int64_t ZQAppStorage::readCloudDeviceLiveStreamWithDeviceInfo(const ZQDeviceInfoBean &d) const {
  int64_t v = dictEntry(defaults_, "STORAGE_CLOUD_LIVE_STREAM", cloudKey(d)).asInt();
  // 0 is taken as not set, so a stored 0 cannot be told from no choice and reads as 4. The record
  // stream below does the same with 3.
  return v == 0 ? 4 : v;
}

int64_t ZQAppStorage::readCloudDeviceRecordStreamWithDeviceInfo(const ZQDeviceInfoBean &d) const {
  int64_t v = dictEntry(defaults_, "STORAGE_CLOUD_RECORD_STREAM", cloudKey(d)).asInt();
  return v == 0 ? 3 : v;
}

std::string ZQAppStorage::readCloudDeviceSdkTypeProtocolWithDeviceInfo(
    const ZQDeviceInfoBean &d) const {
  Value v = dictEntry(defaults_, "STORAGE_CLOUD_DEVICE_SDK_TYPE", cloudKey(d));
  return v.string() && !v.string()->empty() ? *v.string() : "Default";
}

bool ZQAppStorage::readUpgradeDeviceAlertFlag() {
  auto s = defaults_.stringFor("STORAGE_UPGRADE_DEVICE_ALERT_FLAG");
  if (isSpecialCountry()) {
    if (s && *s == "true_1") return true;
    // For these users an unset flag or the older "true" is upgraded to "true_1" and reads as on;
    // another value, such as "false", stays off. Elsewhere "true" alone is not enough, only
    // "true_1" is.
    if (!s || *s == "true") {
      saveObject("STORAGE_UPGRADE_DEVICE_ALERT_FLAG", "true_1");
      return true;
    }
    return false;
  }
  return s && *s == "true_1";
}

std::shared_ptr<ZQFavoritesBean> ZQAppStorage::readLiveFavorites() const {
  auto s = defaults_.stringFor("STORAGE_FAVORITES_BUTTON_SELECTED");
  if (isEmpty(s)) return nullptr;
  return YYJSONHelper::toModel<ZQFavoritesBean>(*s);
}

std::optional<std::pair<std::string, int32_t>> ZQAppStorage::readLivePickedChannel() const {
  const auto d = defaults_.dictionaryFor("LIVE_PICKED_CHANNEL");
  if (!d) return std::nullopt;
  const auto id = d->find("deviceId");
  const auto channel = d->find("channelIndex");
  if (id == d->end() || channel == d->end() || id->second.asString().empty()) return std::nullopt;
  // The fallback of -1 lets an unusable channel value fail the range check below, where 0 would
  // pass for the first channel. The check comes before the narrowing, so 2147483648 is refused and
  // not wrapped.
  const int64_t index = channel->second.asInt(-1);
  if (index < 0 || index > INT32_MAX) return std::nullopt;
  return std::make_pair(id->second.asString(), static_cast<int32_t>(index));
}

// ---------------------------------------------------------- privacy policy

namespace {
bool englishUi(const std::string &language) {
  // Everything except Simplified Chinese counts as English, "zh-Hant" included.
  return language.find("zh-Hans") == std::string::npos;
}
}  // namespace

void ZQAppStorage::whenConsented(std::function<void()> task) {
  if (!task) return;
  {
    // Checked and kept under the lock the consent takes them under, so a
    // task cannot be kept just after the consent took the others.
    std::lock_guard<std::mutex> hold(consentMutex_);
    if (!readSecurityFlag()) {
      awaitingConsent_.push_back(std::move(task));
      return;
    }
  }
  // Runs at once on the caller's thread, with the lock already released, so a task may itself call
  // `whenConsented` without waiting on a mutex its own thread holds.
  task();
}

std::size_t ZQAppStorage::tasksAwaitingConsent() const {
  std::lock_guard<std::mutex> hold(consentMutex_);
  return awaitingConsent_.size();
}

void ZQAppStorage::writeSecurityFlag(bool accepted) {
  // The flag is stored before the waiting tasks are taken. A `whenConsented` that gets the lock
  // afterwards sees consent and runs its task; one that got it earlier has its task in the list
  // taken below.
  saveBool("PRIVACY_POLICY_FLAG", accepted);
  if (accepted) {
    std::vector<std::function<void()>> waiting;
    {
      std::lock_guard<std::mutex> hold(consentMutex_);
      // Swapping empties the list while the lock is held, so each task is taken once even if
      // consent is written twice. They run later on the main queue, in the order they came. A
      // refusal leaves them waiting.
      waiting.swap(awaitingConsent_);
    }
    if (!waiting.empty())
      platform::mainQueue()->async([waiting = std::move(waiting)] {
        for (const auto &task : waiting) task();
      });
  }
  // Notes which version of the policy was answered, under the key of the current language.
  // `isNeedShowPrivacyPolicy` compares this with the newest known version.
  auto record = [this](const Value::Dict &versions) {
    const bool en = englishUi(currentLanguage());
    auto it = versions.find(en ? "versionEn" : "versionZh");
    Value v = it == versions.end() ? Value() : it->second;
    saveObject(en ? "PRIVACY_POLICY_WERSION_EN" : "PRIVACY_POLICY_WERSION", v);
  };
  if (auto versions = readPrivacyPolicyVersion()) {
    record(*versions);
    return;
  }
  if (!getDemoDeviceInfo) return;
  // The answer may arrive after this function has returned, so `record` is captured by copy; a
  // reference to the local would dangle. An answer without a usable "PrivacyPolicyCfg" records
  // nothing.
  getDemoDeviceInfo([this, record](const nlohmann::json &data) {
    if (!data.is_object() || !data.contains("PrivacyPolicyCfg")) return;
    Value cfg = Value::fromJson(data["PrivacyPolicyCfg"]);
    if (!cfg.dict()) return;
    writePrivacyPolicyVersion(*cfg.dict());
    record(*cfg.dict());
  });
}

bool ZQAppStorage::isHasShowPrivacy() const {
  return readSwitch(englishUi(currentLanguage()) ? "EN_HASSHOW_PRIVACY_POLICY"
                                                 : "ZH_HASSHOW_PRIVACY_POLICY");
}

bool ZQAppStorage::isNeedShowPrivacyPolicy(const std::string &shortVersion) {
  // Dropping the dots turns "2.21.9" into 2219, which is below 2220 and marks the policy as shown
  // in the current language, while "2.22.0" gives 2220 and leaves the mark alone.
  std::string digits;
  for (char c : shortVersion)
    if (c != '.') digits += c;
  const int64_t version = Value(digits).asInt();
  const bool en = englishUi(currentLanguage());
  if (version < 2220) {
    if (en)
      writeisHasShowPrivacyEn();
    else
      writeisHasShowPrivacyZh();
  }
  if (!isHasShowPrivacy()) return true;
  auto versions = readPrivacyPolicyVersion().value_or(Value::Dict{});
  auto it = versions.find(en ? "versionEn" : "versionZh");
  const int64_t current = it == versions.end() ? 0 : it->second.asInt();
  const int64_t answered =
      defaults_.object(en ? "PRIVACY_POLICY_WERSION_EN" : "PRIVACY_POLICY_WERSION").asInt();
  // A policy already shown comes up again only when a newer version is known: answered 3 against
  // current 4 gives true. With no version stored, `current` is 0.
  return answered < current;
}

// ------------------------------------------------------------ device time

void ZQAppStorage::updateDeviceZoneAndDstTimeBeanWithDeviceOnlyId(
    const std::string &deviceOnlyId, const ZQDeviceZoneAndDstTimeBean &bean) {
  // Only these four fields are stored; whatever else the caller's bean carries is left out of the
  // archive.
  ZQDeviceZoneAndDstTimeBean kept;
  kept.deviceTimeZone = bean.deviceTimeZone;
  kept.deviceTimeDST = bean.deviceTimeDST;
  kept.beginTime = bean.beginTime;
  kept.endTime = bean.endTime;
  const std::string key = "ZoneAndDst" + deviceOnlyId;
  defaults_.remove(key);
  saveObject(key, yyArchive(kept));
  std::fprintf(stderr,
               "ZoneAndDstTimeBean:  setValues deviceOnlyId = %s  deviceTimeZone = %s "
               "endTime.hour = %ld\n",
               deviceOnlyId.c_str(), kept.deviceTimeZone.c_str(),
               static_cast<long>(kept.endTime ? kept.endTime->hour : 0));
}

std::shared_ptr<ZQDeviceZoneAndDstTimeBean>
ZQAppStorage::readDeviceZoneAndDstTimeBeanWithDeviceOnlyId(const std::string &deviceOnlyId) const {
  Value v = defaults_.object("ZoneAndDst" + deviceOnlyId);
  // Null means nothing is stored for this device, and callers must check for it before using the
  // result.
  if (v.isNull()) return nullptr;
  auto bean = yyUnarchive<ZQDeviceZoneAndDstTimeBean>(v);
  if (bean)
    std::fprintf(stderr,
                 "ZoneAndDstTimeBean: temp getValues deviceOnlyId = %s deviceTimeZone = %s "
                 "endTime.hour = %ld\n",
                 deviceOnlyId.c_str(), bean->deviceTimeZone.c_str(),
                 static_cast<long>(bean->endTime ? bean->endTime->hour : 0));
  return bean;
}

void ZQAppStorage::removeDeviceZoneAndDstTimeBeanWithDeviceOnlyId(const std::string &deviceOnlyId) {
  removeKey("ZoneAndDst" + deviceOnlyId);
  std::fprintf(stderr, "ZoneAndDstTimeBean: remove deviceOnlyId = %s \n", deviceOnlyId.c_str());
}

std::shared_ptr<ZQSystemTimeBean> ZQAppStorage::readSystemTimeBeanWithDeviceJqName(
    const std::string &name) {
  Value v = defaults_.object(readUserId() + name);
  // The key starts with the user id, so each account sees its own time settings for a device, and
  // a change of login changes the entry read.
  if (v.isNull()) return nullptr;
  return yyUnarchive<ZQSystemTimeBean>(v);
}

bool ZQScratchBytes::allocate(size_t bytes) {
  // Frees the previous block first, so one object can be reused for another size, but its old
  // bytes are gone even if the new mapping fails. After a failure the object is empty.
  release();
  // Zero bytes succeeds with no block, since `mmap` refuses a length of 0.
  if (bytes == 0) return true;
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<uint8_t *>(p);
  size_ = bytes;
  return true;
}

void ZQScratchBytes::release() {
  // `munmap` needs the size the block was mapped with, so `size_` must stay unchanged until here.
  // Clearing both members makes a second release do nothing.
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

void ZQScratchBytes::zero() {
  // A private anonymous mapping reads as zero pages after this; should the
  // system refuse, the bytes are cleared by hand.
  if (data_ && madvise(data_, size_, MADV_DONTNEED) != 0) std::memset(data_, 0, size_);
}
