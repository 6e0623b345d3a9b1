#include "platform/foundation/defaults.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/damaged_store.h"
#include "platform/foundation/foundation_test_support.h"

using namespace platform;
using foundation_test::ScratchFolder;

TEST(Defaults, TypedReadingsOfAbsentAndPresentKeys) {
    ScratchFolder dir;
    Defaults d(dir / "settings.json");
    EXPECT_FALSE(d.boolFor("STORAGE_LAUNCH_FLAG"));
    EXPECT_EQ(d.integerFor("n"), 0);
    EXPECT_EQ(d.floatFor("f"), 0.0f);
    EXPECT_FALSE(d.stringFor("s"));
    EXPECT_FALSE(d.dictionaryFor("JWT"));
    d.set("b", true);
    d.set("n", int64_t{1} << 40);
    d.set("f", 7.9);
    d.set("s", "text");
    d.set("dict", Value::Dict{{"a", 1}});
    d.set("data", Value::Bytes{1, 2});
    EXPECT_TRUE(d.boolFor("b"));
    EXPECT_EQ(d.integerFor("n"), int64_t{1} << 40);
    EXPECT_EQ(d.integerFor("f"), 7);  // whole numbers read back truncated
    EXPECT_EQ(*d.stringFor("s"), "text");
    EXPECT_FALSE(d.stringFor("n"));  // no conversion for typed objects
    EXPECT_FALSE(d.dictionaryFor("s"));
    EXPECT_EQ((*d.dictionaryFor("dict"))["a"].asInt(), 1);
    EXPECT_EQ(*d.dataFor("data"), (Value::Bytes{1, 2}));
    d.set("s", Value());
    EXPECT_FALSE(d.has("s"));
}

TEST(Defaults, SurviveARestartInAnotherProcess) {
    ScratchFolder dir;
    std::string path = dir / "Library/Preferences/settings.json";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Defaults d(path);
        d.set("STORAGE_LAUNCH_FLAG", true);
        d.set("name", "相机");
        d.set("bytes", Value::Bytes{0, 0xff});
        _exit(d.synchronize() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Defaults again(path);
    EXPECT_TRUE(again.boolFor("STORAGE_LAUNCH_FLAG"));
    EXPECT_EQ(again.object("name"), Value("相机"));
    EXPECT_EQ(again.object("bytes"), Value(Value::Bytes{0, 0xff}));
    // Unsynchronised changes are not in the file.
    again.set("later", 1);
    Defaults third(path);
    EXPECT_FALSE(third.has("later"));
    // The file and its folder are the user's alone; the file is JSON.
    EXPECT_EQ(ScratchFolder::mode(path), "600");
    EXPECT_EQ(ScratchFolder::mode(dir / "Library/Preferences"), "700");
    int rc = -1;
    ScratchFolder::run("python3 -m json.tool '" + path + "' > /dev/null", &rc);
    EXPECT_EQ(rc, 0);
}

TEST(Defaults, ChildKilledMidSynchronizeLeavesAReadableFile) {
    ScratchFolder dir;
    std::string path = dir / "settings.json";
    // Large enough that most of a synchronize is spent writing.
    const std::string payload(1u << 20, 'x');
    for (int round = 0; round < 4; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            Defaults d(path);
            for (int64_t i = 0;; ++i) {
                d.set("generation", i);
                d.set("payload", payload + std::to_string(i));
                if (i > 0 && write(pipefd[1], "s", 1) != 1) _exit(2);  // about to synchronize
                d.synchronize();
            }
        }
        close(pipefd[1]);
        // Wait for the child to start its (round + 1)th synchronize, then kill it.
        char c;
        for (int k = 0; k <= round; ++k) ASSERT_EQ(read(pipefd[0], &c, 1), 1);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(pipefd[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        Defaults after(path);
        int64_t gen = after.integerFor("generation");
        EXPECT_EQ(*after.stringFor("payload"), payload + std::to_string(gen)) << round;
        int rc = -1;
        ScratchFolder::run("python3 -m json.tool '" + path + "' > /dev/null", &rc);
        EXPECT_EQ(rc, 0) << round;
    }
    // The only files are the settings and what a killed writer left
    // unrenamed; nothing else was written beside them.
    std::string others = ScratchFolder::run(
        "ls '" + dir.path() + "' | grep -v '^settings.json' | grep -v '^settings.json.tmp.'");
    EXPECT_EQ(others, "");
}

TEST(Defaults, ChildKilledHalfwayThroughTheWriteLeavesThePreviousFile) {
    ScratchFolder dir;
    std::string path = dir / "settings.json";
    {
        Defaults d(path);
        d.set("generation", 1);
        ASSERT_TRUE(d.synchronize());
    }
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        // Stops the writer once half of the new file is written.
        setAtomicWriteProgressHook([&](size_t done, size_t total) {
            if (done * 2 >= total) {
                if (write(pipefd[1], "h", 1) != 1) _exit(2);
                for (;;) pause();
            }
        });
        Defaults d(path);
        d.set("generation", 2);
        d.set("payload", std::string(1u << 20, 'y'));
        d.synchronize();
        _exit(3);
    }
    close(pipefd[1]);
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    close(pipefd[0]);
    // The half-written temporary file is there beside the settings.
    std::string temps =
        ScratchFolder::run("ls '" + dir.path() + "' | grep -c '^settings.json.tmp.'");
    EXPECT_EQ(temps, "1\n");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    Defaults after(path);
    EXPECT_EQ(after.integerFor("generation"), 1);
    EXPECT_FALSE(after.has("payload"));
    int rc = -1;
    ScratchFolder::run("python3 -m json.tool '" + path + "' > /dev/null", &rc);
    EXPECT_EQ(rc, 0);
}

// A settings file that is there but holds no settings is never written
// over: it is kept aside under its name with the time, noted once for the
// start-up notice, and the settings start empty on a fresh file.
TEST(Defaults, DamagedFileIsKeptAsideAndTheSettingsStartAfresh) {
    ScratchFolder dir;
    std::string path = dir / "settings.json";
    (void)takeDamagedStores();
    // A missing file is a first start, nothing to tell.
    { Defaults fresh(path); }
    EXPECT_TRUE(takeDamagedStores().empty());
    const std::string whole = Value(Value::Dict{{"STORAGE_LAUNCH_FLAG", true}}).serialize(true);
    const std::string bad[] = {"",
                               whole.substr(0, whole.size() / 2),  // torn
                               std::string("\x00\xff\x13garbage", 10),
                               "[1,2]",
                               "{\"$data\":\"!\"}",
                               "\"text\""};
    for (const std::string &text : bad) {
        SCOPED_TRACE(text);
        ScratchFolder::run("rm -f '" + path + "'.damaged-*");
        ASSERT_TRUE(writeFileAtomically(path, text, 0600));
        Defaults d(path);
        EXPECT_TRUE(d.snapshot().empty());
        const auto told = takeDamagedStores();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, StoreKind::Settings);
        EXPECT_EQ(told[0].path, path);
        EXPECT_FALSE(told[0].reason.empty());
        EXPECT_EQ(told[0].keptAs.rfind(path + ".damaged-", 0), 0u) << told[0].keptAs;
        EXPECT_EQ(readWholeFile(told[0].keptAs, 1024), text);
        EXPECT_FALSE(readWholeFile(path, 1024));
        d.set("k", 1);
        ASSERT_TRUE(d.synchronize());
        EXPECT_EQ(Defaults(path).integerFor("k"), 1);
        EXPECT_TRUE(takeDamagedStores().empty());
    }
}

// A start that never shows its notice (no window, or one closed first)
// leaves it standing: the store's next opening, in the next process, notes
// it again, until it is shown.
TEST(Defaults, ANoticeNeverShownIsNotedAgainAtTheNextStart) {
    ScratchFolder dir;
    const std::string path = dir / "settings.json";
    (void)takeDamagedStores();
    ASSERT_TRUE(writeFileAtomically(path, "{\"torn", 0600));
    std::string kept;
    {
        // The first start: taken (as a headless start's log would), never shown.
        Defaults first(path);
        const auto taken = takeDamagedStores();
        ASSERT_EQ(taken.size(), 1u);
        kept = taken[0].keptAs;
    }
    ASSERT_FALSE(kept.empty());
    // Each start is a process of its own: the next one remembers nothing.
    const auto nextStart = [&] {
        forgetDamagedStoresForTests();
        Defaults next(path);
        return takeDamagedStores();
    };
    const auto again = nextStart();
    ASSERT_EQ(again.size(), 1u) << "the notice is noted again";
    EXPECT_EQ(again[0].keptAs, kept);
    EXPECT_EQ(again[0].kind, StoreKind::Settings);
    EXPECT_EQ(again[0].path, path);
    EXPECT_NE(again[0].reason.find("not a settings text"), std::string::npos) << again[0].reason;
    EXPECT_EQ(nextStart().size(), 1u) << "taken is not shown";
    markDamagedStoresTold(again);
    EXPECT_TRUE(nextStart().empty()) << "once shown, never again";
    EXPECT_EQ(readWholeFile(kept, 64), std::string("{\"torn"));
    // In this process it was noted once: a reopening does not note it twice.
    { Defaults reopened(path); }
    EXPECT_TRUE(takeDamagedStores().empty());
}

// A marker whose copy the user took away tells nothing and goes.
TEST(Defaults, AMarkerWithoutItsCopyIsDropped) {
    ScratchFolder dir;
    const std::string path = dir / "settings.json";
    (void)takeDamagedStores();
    const std::string kept = path + ".damaged-20260101-000000";
    ASSERT_TRUE(writeFileAtomically(untoldMarkerOf(kept), "empty", 0600));
    { Defaults d(path); }
    EXPECT_TRUE(takeDamagedStores().empty());
    EXPECT_FALSE(readWholeFile(untoldMarkerOf(kept), 64));
}

TEST(Defaults, DamagedStoresAreNamedWithTheLocalTime) {
    const char *was = std::getenv("TZ");
    const std::string before = was ? was : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(damagedStoreName("/h/settings.json", 1798748100),
              "/h/settings.json.damaged-20261231-201500");
    if (was)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Defaults, ThreadsSettingReadingAndSynchronizing) {
    ScratchFolder dir;
    std::string path = dir / "settings.json";
    Defaults d(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                d.set("k" + std::to_string(t), i);
                (void)d.integerFor("k" + std::to_string((t + 1) % 8));
                if (i % 50 == 0) d.synchronize();
            }
        });
    for (auto &th : threads) th.join();
    ASSERT_TRUE(d.synchronize());
    Defaults back(path);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(back.integerFor("k" + std::to_string(t)), 199);
}

TEST(Defaults, WriteToAFolderThatCannotBeMadeFails) {
    ScratchFolder dir;
    ASSERT_TRUE(writeFileAtomically(dir / "file", "x", 0600));
    Defaults d(dir / "file/settings.json");
    d.set("k", 1);
    EXPECT_FALSE(d.synchronize());
}
