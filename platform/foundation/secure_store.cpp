/*
 * Keeps each secret as one AES-256-GCM sealed file in a private folder, named by a keyed hash of
 * its service so that a directory listing does not show the service. The public operations on
 * items take the mutex and then call ready(), which on first use prepares the folder, loads or
 * makes the master key and derives from it one key for sealing and one for naming. Writes then go
 * through itemName() and seal() to an atomic file write; reads go through open(), which checks the
 * seal, and then match the service stored inside. The private helpers take no lock and count on
 * the caller holding it with ready() already true.
 */
#include "platform/foundation/secure_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <mbedtls/gcm.h>
#include <mbedtls/md.h>
#include <mbedtls/platform_util.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/damaged_store.h"

namespace platform {

namespace {
// A sealed file is magic (bytes 0-3), nonce (4-15), tag (16-31), then the ciphertext from byte 32.
// seal() and open() both compute their offsets from these sizes, so changing one makes the items
// already on disk unreadable.
constexpr char kMagic[4] = {'T', 'K', 'S', '1'};
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr size_t kKeyBytes = 32;
// Does not end in ".item", so itemNames() passes over it and removeAll() leaves the key in place.
constexpr const char *kKeyFile = ".key";

// getrandom may be interrupted by a signal or give fewer bytes than asked, so the loop goes on
// from where it stopped. On false the buffer may be partly filled and must not be used.
bool randomBytes(uint8_t *out, size_t n) {
    while (n > 0) {
        ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

std::array<uint8_t, 32> hmac(const uint8_t *key, size_t keyLen, std::string_view data) {
    std::array<uint8_t, 32> out{};
    mbedtls_md_hmac(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), key, keyLen,
                    reinterpret_cast<const unsigned char *>(data.data()), data.size(), out.data());
    return out;
}

// High half of each byte first: 0x3f becomes "3f", so n bytes give 2n characters.
std::string hex(const uint8_t *p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Reads the folder's key, making it when there is none. Two processes making
// it at once agree: the key is linked into place, and the loser reads the
// winner's.
std::optional<std::string> loadOrMakeKey(const std::string &folder) {
    const std::string path = folder + "/" + kKeyFile;
    // Three turns cover the longest ordinary path: the first sets a damaged key aside, the second
    // makes a new one, the third reads it back. A key is returned only after being read from its
    // final place, so what is used is what later runs will find.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (auto k = readWholeFile(path, 4096)) {
            if (k->size() == kKeyBytes) return k;
            // A damaged key opens nothing any more: every stored secret is
            // lost with it. It is kept and told (the user's passwords need
            // entering again), and a new key is made in its place.
            if (!setDamagedStoreAside(StoreKind::Keychain, path,
                                      "a key of " + std::to_string(k->size()) + " bytes, not " +
                                          std::to_string(kKeyBytes))
                     .empty())
                continue;
            // Reached when setDamagedStoreAside answers with an empty path: the new key is then
            // written straight over the damaged one, and the next turn reads it back.
            std::string fresh(kKeyBytes, '\0');
            if (!randomBytes(reinterpret_cast<uint8_t *>(fresh.data()), fresh.size()) ||
                !writeFileAtomically(path, fresh, 0600))
                return std::nullopt;
            continue;
        }
        std::string fresh(kKeyBytes, '\0');
        if (!randomBytes(reinterpret_cast<uint8_t *>(fresh.data()), fresh.size()))
            return std::nullopt;
        // The process id keeps two processes from writing into the same temporary file; O_TRUNC
        // clears what an earlier process with that id may have left.
        std::string tmp = path + ".new." + std::to_string(getpid());
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return std::nullopt;
        // The whole key has to be written and synced before it is linked, so that nobody finds a
        // partial key under the final name.
        bool ok = ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) &&
                  ::fsync(fd) == 0;
        ::close(fd);
        // link() fails when the name already exists, where rename() would replace it. Replacing
        // would orphan the items another process has already sealed under the first key.
        if (ok && ::link(tmp.c_str(), path.c_str()) == 0) {
            ::unlink(tmp.c_str());
            mbedtls_platform_zeroize(fresh.data(), fresh.size());
            continue;  // read back what is now in place
        }
        ::unlink(tmp.c_str());
        mbedtls_platform_zeroize(fresh.data(), fresh.size());
        // A good file that could not be linked falls through to the next turn, which reads the key
        // that got there first.
        if (!ok) return std::nullopt;
    }
    return std::nullopt;
}

// A home made by an older build kept its key and items readable by others:
// what the folder holds is narrowed to its owner (files 0600, folders 0700),
// links left as they are. A few levels are more than the store ever makes.
void narrowToOwner(const std::string &folder, int depth = 0) {
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        // lstat looks at the link itself; chmod would follow it and change a file that may lie
        // outside the folder.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // The mask takes in the setuid, setgid and sticky bits too, so 02700 is also reset to
            // 0700. The mode is set before descending, since an owner without read permission
            // could not list the folder.
            if ((st.st_mode & 07777) != 0700) ::chmod(path.c_str(), 0700);
            if (depth < 4) narrowToOwner(path, depth + 1);
        } else if (S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600) {
            ::chmod(path.c_str(), 0600);
        }
    }
    ::closedir(dir);
}
}  // namespace

// Touches nothing on disk; the folder and key are made by the first call that needs them.
SecureStore::SecureStore(std::string folder, std::string scope)
    : folder_(std::move(folder)), scope_(std::move(scope)) {}

// The first variable that is set and not empty wins. With XDG_DATA_HOME=/data and no override the
// folder is /data/talvex-keychain.
std::string SecureStore::defaultFolder() {
    if (const char *d = std::getenv("TALVEX_KEYCHAIN_DIR"); d && *d) return d;
    // A sibling of the app's default home ($HOME/.local/share/talvex), never
    // inside it.
    if (const char *x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::string(x) + "/talvex-keychain";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/talvex-keychain";
    return "/tmp/talvex-keychain";
}

SecureStore &SecureStore::standard() {
    // Never deleted, so code running in static destructors at exit can still use it.
    static SecureStore *const s = new SecureStore(defaultFolder());
    return *s;
}

// Call with mutex_ held. ready_ is set last, so a failure at any step leaves it false and the next
// call tries everything again.
bool SecureStore::ready() const {
    if (ready_) return true;
    if (!makeFolders(folder_, 0700)) return false;
    // An existing folder may have been made with a wider mode.
    if (::chmod(folder_.c_str(), 0700) != 0) return false;
    narrowToOwner(folder_);
    auto master = loadOrMakeKey(folder_);
    if (!master) return false;
    recallUntoldDamagedStores(StoreKind::Keychain, folder_ + "/" + kKeyFile);
    auto *m = reinterpret_cast<const uint8_t *>(master->data());
    // A scope's keys are its own: its names and seals match no other's.
    const std::string of = scope_.empty() ? std::string() : " of " + scope_;
    // The two labels keep the sealing and naming keys apart. A scope named work derives from
    // "secure item seal of work", an empty scope from the label alone; altering either text would
    // cut off every item stored so far.
    sealKey_ = hmac(m, master->size(), "secure item seal" + of);
    nameKey_ = hmac(m, master->size(), "secure item name" + of);
    mbedtls_platform_zeroize(master->data(), master->size());
    ready_ = true;
    return true;
}

// The same service in the same scope gives the same name, which is how a save replaces the earlier
// item. The 32-byte hash makes 64 hex digits plus ".item", so slashes or great length in a service
// never reach the path.
std::string SecureStore::itemName(const std::string &service) const {
    auto h = hmac(nameKey_.data(), nameKey_.size(), service);
    return hex(h.data(), h.size()) + ".item";
}

// Empty when the store cannot be made ready; otherwise the path is given whether or not the item
// exists. It takes the lock itself, so a method already holding mutex_ must not call it.
std::string SecureStore::itemPath(const std::string &service) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return {};
    return folder_ + "/" + itemName(service);
}

std::optional<std::string> SecureStore::seal(const std::string &name, const std::string &service,
                                             const Value &value) const {
    // The hashed file name cannot be turned back into a service, so the service travels inside the
    // sealed text, where serviceOf() finds it.
    Value::Dict item{{"service", service}, {"value", value}};
    if (!scope_.empty()) item["scope"] = scope_;
    std::string plain = Value(std::move(item)).serialize();
    // kMaxItemBytes bounds the whole file, and open() reads with the same bound, so the 32 bytes
    // of header come off what the plain text may take.
    if (plain.size() > kMaxItemBytes - sizeof kMagic - kNonceBytes - kTagBytes) {
        mbedtls_platform_zeroize(plain.data(), plain.size());
        return std::nullopt;
    }
    std::string file(sizeof kMagic + kNonceBytes + kTagBytes + plain.size(), '\0');
    auto *out = reinterpret_cast<uint8_t *>(file.data());
    std::memcpy(out, kMagic, sizeof kMagic);
    uint8_t *nonce = out + sizeof kMagic;
    uint8_t *tag = nonce + kNonceBytes;
    uint8_t *sealed = tag + kTagBytes;
    // The file's name is bound in, so an item moved to another name fails.
    std::string aad = std::string(kMagic, sizeof kMagic) + name;
    // Each seal needs a fresh nonce: repeating one under the same key breaks GCM's secrecy and its
    // authentication.
    bool ok = randomBytes(nonce, kNonceBytes);
    if (ok) {
        mbedtls_gcm_context gcm;
        mbedtls_gcm_init(&gcm);
        ok = mbedtls_gcm_setkey(&gcm, MBEDTLS_CIPHER_ID_AES, sealKey_.data(), 256) == 0 &&
             mbedtls_gcm_crypt_and_tag(&gcm, MBEDTLS_GCM_ENCRYPT, plain.size(), nonce, kNonceBytes,
                                       reinterpret_cast<const unsigned char *>(aad.data()),
                                       aad.size(),
                                       reinterpret_cast<const unsigned char *>(plain.data()),
                                       sealed, kTagBytes, tag) == 0;
        mbedtls_gcm_free(&gcm);
    }
    mbedtls_platform_zeroize(plain.data(), plain.size());
    if (!ok) return std::nullopt;
    return file;
}

bool SecureStore::save(const std::string &service, const Value &value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return false;
    const std::string name = itemName(service);
    auto file = seal(name, service, value);
    return file && writeFileAtomically(folder_ + "/" + name, *file, 0600);
}

bool SecureStore::saveAll(const std::vector<std::pair<std::string, Value>> &items) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return false;
    std::vector<std::pair<std::string, std::string>> files;
    // One item that cannot be sealed makes the answer false but does not hold back the others: the
    // return line writes the files before it looks at ok.
    bool ok = true;
    for (const auto &[service, value] : items) {
        const std::string name = itemName(service);
        // Unchanged items are not written again. A missing or unreadable item loads as nothing,
        // which equals no value, so it is written.
        if (loadNamed(name, service) == value) continue;
        if (auto file = seal(name, service, value))
            files.emplace_back(folder_ + "/" + name, std::move(*file));
        else
            ok = false;
    }
    // A new item may be written in place: a torn file fails its seal and
    // reads as no item, which is what was there before.
    return writeFilesAtomically(files, 0600, true) && ok;
}

std::optional<Value> SecureStore::load(const std::string &service) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return std::nullopt;
    return loadNamed(itemName(service), service);
}

std::optional<Value> SecureStore::open(const std::string &name) const {
    auto file = readWholeFile(folder_ + "/" + name, kMaxItemBytes);
    const size_t head = sizeof kMagic + kNonceBytes + kTagBytes;
    // The size check comes first because the pointers and the subtraction below need at least 32
    // bytes; a shorter file would wrap file->size() - head around to a huge length.
    if (!file || file->size() < head || std::memcmp(file->data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const auto *in = reinterpret_cast<const uint8_t *>(file->data());
    const uint8_t *nonce = in + sizeof kMagic;
    const uint8_t *tag = nonce + kNonceBytes;
    const uint8_t *sealed = tag + kTagBytes;
    std::string plain(file->size() - head, '\0');
    std::string aad = std::string(kMagic, sizeof kMagic) + name;
    mbedtls_gcm_context gcm;
    mbedtls_gcm_init(&gcm);
    // The tag covers the ciphertext and the name, so a changed byte, another key or another file
    // name all fail here, and the plain text is parsed only on success.
    bool ok = mbedtls_gcm_setkey(&gcm, MBEDTLS_CIPHER_ID_AES, sealKey_.data(), 256) == 0 &&
              mbedtls_gcm_auth_decrypt(&gcm, plain.size(), nonce, kNonceBytes,
                                       reinterpret_cast<const unsigned char *>(aad.data()),
                                       aad.size(), tag, kTagBytes, sealed,
                                       reinterpret_cast<unsigned char *>(plain.data())) == 0;
    mbedtls_gcm_free(&gcm);
    std::optional<Value> item = ok ? Value::deserialize(plain) : std::nullopt;
    mbedtls_platform_zeroize(plain.data(), plain.size());
    // seal() leaves "scope" out when the scope is empty, so an absent entry is compared with a
    // default Value.
    const Value scope = scope_.empty() ? Value() : Value(scope_);
    if (!item || !item->dict() || !item->contains("value") ||
        std::as_const(*item)["scope"] != scope)
        return std::nullopt;
    return item;
}

std::optional<Value> SecureStore::loadNamed(const std::string &name,
                                            const std::string &service) const {
    std::optional<Value> item = open(name);
    if (!item || std::as_const(*item)["service"] != Value(service)) return std::nullopt;
    return std::as_const(*item)["value"];
}

std::optional<std::string> SecureStore::serviceOf(const std::string &name) const {
    std::optional<Value> item = open(name);
    if (!item) return std::nullopt;
    const std::string *service = std::as_const(*item)["service"].string();
    // A copy under another name than its own is no item.
    if (!service || itemName(*service) != name) return std::nullopt;
    return *service;
}

std::vector<std::string> SecureStore::itemNames() const {
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder_.c_str());
    if (!dir) return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The length test shuts out a file called just ".item".
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".item") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::vector<std::string> SecureStore::services() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    if (!ready()) return out;
    // Stores of several scopes can share one folder; items of another scope do not open under this
    // sealKey_ and are skipped.
    for (const std::string &name : itemNames())
        if (auto service = serviceOf(name)) out.push_back(std::move(*service));
    return out;
}

bool SecureStore::removeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return false;
    bool ok = true;
    // The names are gathered before anything is unlinked, so the folder is not changed while being
    // read. Only items that open here are removed; a failed unlink is remembered and the rest
    // still go.
    for (const std::string &name : itemNames())
        if (serviceOf(name) && ::unlink((folder_ + "/" + name).c_str()) != 0 && errno != ENOENT)
            ok = false;
    return ok;
}

bool SecureStore::remove(const std::string &service) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready()) return false;
    // An item that is already absent counts as removed. The file is not opened first, so one whose
    // seal no longer holds can be removed as well.
    return ::unlink((folder_ + "/" + itemName(service)).c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
