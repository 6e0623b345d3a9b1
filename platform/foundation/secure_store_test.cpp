#include "platform/foundation/secure_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/damaged_store.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"

using namespace platform;
using foundation_test::ScratchFolder;

namespace {
const char *kSecret = "s3cr3t-pa55word";
const char *kService = "STORAGE_USER_INFO";

Value userRecord() {
    return Value::Dict{{"UserName", "owner"}, {"Password", kSecret}, {"TokenKey", kSecret}};
}
}  // namespace

TEST(SecureStore, SaveLoadRemove) {
    ScratchFolder dir;
    SecureStore s(dir / "keychain");
    EXPECT_FALSE(s.load("never saved"));
    const Value values[] = {Value("text"), Value(int64_t{12}), userRecord(),
                            Value(Value::Array{1, "x", Value::Bytes{0, 9}}), Value()};
    for (const Value &v : values) {
        ASSERT_TRUE(s.save("KeyChain", v));
        auto back = s.load("KeyChain");
        ASSERT_TRUE(back) << v.serialize();
        EXPECT_EQ(*back, v);
    }
    ASSERT_TRUE(s.save("KeyChain", Value::Dict{{"PushToken", "first"}}));
    ASSERT_TRUE(s.save("KeyChain", Value::Dict{{"PushToken", "second"}}));
    EXPECT_EQ((*s.load("KeyChain"))["PushToken"].asString(), "second");
    EXPECT_TRUE(s.remove("KeyChain"));
    EXPECT_FALSE(s.load("KeyChain"));
    EXPECT_TRUE(s.remove("KeyChain"));  // nothing to remove is fine
    // One item per service, plus the key.
    ASSERT_TRUE(s.save("a", 1));
    ASSERT_TRUE(s.save("b", 2));
    EXPECT_EQ(ScratchFolder::run("ls -A '" + s.folder() + "' | wc -l"), "3\n");
}

// Enough items for the one-flush path: new items and replaced ones read
// back, an item already holding its value keeps its file, and nothing but
// the items (no temporary file) is left in the folder.
TEST(SecureStore, SaveAllWritesOnlyWhatChanged) {
    ScratchFolder dir;
    SecureStore s(dir / "keychain");
    std::vector<std::pair<std::string, Value>> items;
    for (int i = 0; i < 20; ++i) items.emplace_back("item" + std::to_string(i), Value(int64_t{i}));
    ASSERT_TRUE(s.save("item3", "old"));
    ASSERT_TRUE(s.saveAll(items));
    const std::string kept = ScratchFolder::run("od -An -tx1 '" + s.itemPath("item5") + "'");
    items[7].second = Value("changed");
    ASSERT_TRUE(s.saveAll(items));
    for (const auto &[service, value] : items) EXPECT_EQ(s.load(service), value) << service;
    EXPECT_EQ(ScratchFolder::run("od -An -tx1 '" + s.itemPath("item5") + "'"), kept);
    EXPECT_EQ(ScratchFolder::run("ls -A '" + s.folder() + "' | wc -l"), "21\n");  // and the key
    EXPECT_EQ(ScratchFolder::run("find '" + s.folder() + "' -type f -printf '%m\\n' | sort -u"),
              "600\n");
}

TEST(SecureStore, ItemsSurviveARestartAndDeletingTheAppFolder) {
    ScratchFolder dir;
    // The app's default home and the store's default folder, with the
    // environment a desktop session gives: HOME only.
    const char *oldHome = getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    unsetenv("APP_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("TALVEX_KEYCHAIN_DIR");
    setenv("HOME", dir.path().c_str(), 1);
    const std::string folder = SecureStore::defaultFolder();
    const std::string app = appHomeFolder();
    ASSERT_NE((folder + "/").rfind(app + "/", 0), 0u) << folder << " lies in " << app;
    ASSERT_NE((app + "/").rfind(folder + "/", 0), 0u) << app << " lies in " << folder;
    setenv("XDG_DATA_HOME", (dir / ".local/share").c_str(), 1);
    EXPECT_EQ(SecureStore::defaultFolder(), folder);

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Defaults d(Defaults::standardPath());
        d.set("STORAGE_LAUNCH_FLAG", true);
        bool ok = d.synchronize() &&
                  SecureStore(SecureStore::defaultFolder()).save(kService, userRecord());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_TRUE(Defaults(Defaults::standardPath()).boolFor("STORAGE_LAUNCH_FLAG"));
    EXPECT_EQ(SecureStore(folder).load(kService), userRecord());

    ScratchFolder::run("rm -rf '" + app + "'");  // the app is removed and installed again
    EXPECT_FALSE(Defaults(Defaults::standardPath()).has("STORAGE_LAUNCH_FLAG"));
    EXPECT_EQ(SecureStore(folder).load(kService), userRecord());
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(SecureStore, ModesAndNoSecretBytesOnDisk) {
    ScratchFolder dir;
    ASSERT_EQ(system(("mkdir -m 755 '" + (dir / "keychain") + "'").c_str()), 0);
    SecureStore s(dir / "keychain");
    ASSERT_TRUE(s.save(kService, userRecord()));
    ASSERT_TRUE(s.save("JWT", Value::Dict{{"token", kSecret}}));
    EXPECT_EQ(ScratchFolder::mode(s.folder()), "700");  // narrowed from 755
    std::string modes =
        ScratchFolder::run("find '" + s.folder() + "' -type f -printf '%m\\n' | sort -u");
    EXPECT_EQ(modes, "600\n");
    int rc = -1;
    for (const char *needle : {kSecret, kService, "JWT", "owner", "Password"}) {
        std::string hits = ScratchFolder::run(
            "grep -r -l -F '" + std::string(needle) + "' '" + dir.path() + "'", &rc);
        EXPECT_EQ(rc, 1) << needle << " found in " << hits;
    }
}

// A home an older build made left its key and items readable by others:
// the next start narrows every file to 0600 and every folder to 0700, and
// the items still open.
TEST(SecureStore, AnOlderHomesFilesAreNarrowedAtStart) {
    ScratchFolder dir;
    const std::string folder = dir / "keychain";
    {
        SecureStore s(folder);
        ASSERT_TRUE(s.save(kService, userRecord()));
    }
    ASSERT_EQ(system(("mkdir -p '" + folder + "/kept' && touch '" + folder +
                      "/kept/old.key' && chmod 644 '" + folder + "'/* '" + folder + "'/.key '" +
                      folder + "/kept/old.key' && chmod 755 '" + folder + "' '" + folder + "/kept'")
                         .c_str()),
              0);
    ASSERT_EQ(ScratchFolder::mode(folder + "/.key"), "644");
    SecureStore again(folder);
    EXPECT_EQ(again.load(kService), userRecord());
    EXPECT_EQ(ScratchFolder::run("find '" + folder + "' -type f -printf '%m\\n' | sort -u"),
              "600\n");
    EXPECT_EQ(ScratchFolder::run("find '" + folder + "' -type d -printf '%m\\n' | sort -u"),
              "700\n");
}

TEST(SecureStore, AlteredRenamedOrForeignItemsReadAsAbsent) {
    ScratchFolder dir;
    SecureStore s(dir / "keychain");
    ASSERT_TRUE(s.save(kService, userRecord()));
    const std::string path = s.itemPath(kService);
    const std::string good = *readWholeFile(path, 1 << 20);
    // A byte flipped anywhere (marker, nonce, tag, sealed bytes), cut or grown.
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t at : {size_t{0}, size_t{5}, size_t{20}, size_t{40}, good.size() - 1}) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        cases.emplace_back("flip " + std::to_string(at), bad);
    }
    cases.emplace_back("cut", good.substr(0, good.size() - 1));
    cases.emplace_back("grown", good + "x");
    cases.emplace_back("header only", good.substr(0, 32));
    cases.emplace_back("empty", "");
    for (const auto &[name, bytes] : cases) {
        ASSERT_TRUE(writeFileAtomically(path, bytes, 0600));
        EXPECT_FALSE(SecureStore(dir / "keychain").load(kService)) << name;
    }
    ASSERT_TRUE(writeFileAtomically(path, good, 0600));
    EXPECT_TRUE(SecureStore(dir / "keychain").load(kService)) << "restored";

    // Another service's item put in this one's place.
    ASSERT_TRUE(s.save("other", userRecord()));
    ASSERT_TRUE(writeFileAtomically(path, *readWholeFile(s.itemPath("other"), 1 << 20), 0600));
    EXPECT_FALSE(s.load(kService));
    // An item of another store (another key) under the right name.
    SecureStore foreign(dir / "foreign");
    ASSERT_TRUE(foreign.save(kService, userRecord()));
    ASSERT_TRUE(
        writeFileAtomically(path, *readWholeFile(foreign.itemPath(kService), 1 << 20), 0600));
    EXPECT_FALSE(s.load(kService));
    // Names differ between stores too: nothing links the two folders.
    EXPECT_NE(foreign.itemPath(kService).substr(foreign.folder().size()),
              s.itemPath(kService).substr(s.folder().size()));
}

// Scopes of one folder (two owners and the unscoped store): each reads,
// lists and removes only its own items, also under the same service name,
// and an item file of one put in another's place reads as absent.
TEST(SecureStore, ScopesKeepTheirItemsApart) {
    ScratchFolder dir;
    SecureStore plain(dir / "keychain"), a(dir / "keychain", "home-a"),
        b(dir / "keychain", "home-b");
    ASSERT_TRUE(plain.save(kService, "plain"));
    ASSERT_TRUE(a.save(kService, "a"));
    ASSERT_TRUE(a.saveAll({{"only-a", 1}, {"also-a", 2}}));
    EXPECT_FALSE(b.load(kService));
    ASSERT_TRUE(b.save(kService, "b"));
    struct Case {
        SecureStore *store;
        Value value;
        std::vector<std::string> services;
    };
    const Case cases[] = {{&plain, Value("plain"), {kService}},
                          {&a, Value("a"), {kService, "also-a", "only-a"}},
                          {&b, Value("b"), {kService}}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.store->load(kService), c.value) << c.store->scope();
        std::vector<std::string> listed = c.store->services();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.services) << c.store->scope();
    }
    // A second object of a scope (the next start) finds them.
    EXPECT_EQ(SecureStore(dir / "keychain", "home-a").load("only-a"), Value(1));

    // One scope's file in another's place.
    const std::string bPath = b.itemPath(kService);
    const std::string bBytes = *readWholeFile(bPath, 1 << 20);
    ASSERT_TRUE(writeFileAtomically(bPath, *readWholeFile(a.itemPath(kService), 1 << 20), 0600));
    EXPECT_FALSE(b.load(kService));
    EXPECT_TRUE(b.services().empty());
    ASSERT_TRUE(writeFileAtomically(bPath, bBytes, 0600));

    // Removing all of a scope leaves the others whole.
    EXPECT_TRUE(a.removeAll());
    EXPECT_TRUE(a.services().empty());
    EXPECT_FALSE(a.load("only-a"));
    EXPECT_EQ(plain.load(kService), Value("plain"));
    EXPECT_EQ(b.load(kService), Value("b"));
    EXPECT_EQ(ScratchFolder::run("ls -A '" + plain.folder() + "' | wc -l"), "3\n");  // and the key
}

TEST(SecureStore, FailedSaveKeepsThePreviousValue) {
    ScratchFolder dir;
    SecureStore s(dir / "keychain");
    ASSERT_TRUE(s.save(kService, "old"));
    Value::Bytes huge(SecureStore::kMaxItemBytes, 0);
    EXPECT_FALSE(s.save(kService, Value(huge)));
    EXPECT_EQ(s.load(kService), Value("old"));
}

TEST(SecureStore, ReplacementIsNeverSeenAbsent) {
    ScratchFolder dir;
    SecureStore writer(dir / "keychain");
    ASSERT_TRUE(writer.save(kService, 0));
    std::atomic<bool> stop{false};
    std::atomic<int> absent{0}, reads{0};
    std::thread w([&] {
        for (int i = 1; i <= 300; ++i) writer.save(kService, i);
        stop = true;
    });
    // A second store object on the same folder reads as another process would.
    SecureStore reader(dir / "keychain");
    while (!stop) {
        if (!reader.load(kService)) ++absent;
        ++reads;
    }
    w.join();
    EXPECT_EQ(absent, 0) << "of " << reads;
    EXPECT_EQ(reader.load(kService), Value(300));
    EXPECT_EQ(ScratchFolder::run("ls -A '" + writer.folder() + "' | grep -c tmp"), "0\n");
}

// A damaged key opens no item any more: it is kept aside and told (every
// stored password is gone with it), and a new key serves from then on.
TEST(SecureStore, DamagedKeyIsKeptAsideToldAndReplaced) {
    ScratchFolder dir;
    {
        SecureStore s(dir / "keychain");
        ASSERT_TRUE(s.save(kService, "v"));
    }
    (void)takeDamagedStores();
    ASSERT_TRUE(writeFileAtomically(dir / "keychain/.key", "short", 0600));
    SecureStore again(dir / "keychain");
    EXPECT_FALSE(again.load(kService));
    const auto told = takeDamagedStores();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, StoreKind::Keychain);
    EXPECT_EQ(told[0].path, dir / "keychain/.key");
    EXPECT_EQ(told[0].reason, "a key of 5 bytes, not 32");
    EXPECT_EQ(readWholeFile(told[0].keptAs, 64), std::string("short"));
    ASSERT_TRUE(again.save(kService, "new"));
    EXPECT_EQ(SecureStore(dir / "keychain").load(kService), Value("new"));
    EXPECT_TRUE(takeDamagedStores().empty());
}
