/*
 * Checks the log's line format, level filter, colours and sink, then how log files are chosen,
 * renewed and deleted. The file tests build a folder of sparse files in a temporary directory and
 * pass LogFiles::check a redirect that only records the path, so the runner keeps its own standard
 * streams; the one test that really moves the streams does so in a forked child. The sink, level
 * and colour switch are process-wide, so a test that changes them puts them back before it ends.
 */
#include "platform/foundation/logger.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/foundation/dates.h"

namespace fs = std::filesystem;
using platform::LogFiles;
using platform::Logger;
using platform::LogLevel;

namespace {

// A test's sink captures objects on its stack, which go once it puts the
// sink back: setSink must not return while another thread still runs the
// sink it replaces.
TEST(Logger, ReplacingTheSinkWaitsForItsCallOnAnotherThread) {
    // The writer thread enters the sink and stays there until release is set, so the replacer
    // calls setSink while a call is surely in progress.
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> once{false}, replaced{false}, replacedWhileInside{false};
    Logger::setSink([&](LogLevel, const std::string &) {
        // Only the first line blocks; a second set_value on entered would throw.
        if (once.exchange(true)) return;
        entered.set_value();
        released.wait();
        // Read while the sink still runs: true here means setSink returned too early.
        replacedWhileInside = replaced.load();
    });
    testing::internal::CaptureStderr();
    std::thread writer([] { APP_LOG_INFO("held in the sink"); });
    entered.get_future().wait();
    std::thread replacer([&] {
        Logger::setSink(nullptr);
        replaced = true;
    });
    // Without the wait in setSink the replacer is done within these turns.
    for (int i = 0; i < 100000 && !replaced; ++i) std::this_thread::yield();
    release.set_value();
    replacer.join();
    writer.join();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(replacedWhileInside);
}

TEST(Logger, LinesNameTheFunctionAndLine) {
    EXPECT_EQ(Logger::formatLine("-[ZQLogger deleteJQViewLogWithPath:fileName:]", 88,
                                 "Log file does not exist"),
              "-[ZQLogger deleteJQViewLogWithPath:fileName:] [Line 88]\n\tLog file does not exist");
    std::vector<std::pair<LogLevel, std::string>> got;
    Logger::setSink([&](LogLevel level, const std::string &line) { got.push_back({level, line}); });
    testing::internal::CaptureStderr();
    // Must stay directly above the logging call, whose line number it works out in advance.
    const int line = __LINE__ + 1;
    APP_LOG_INFO("%@_SDK3:delete %@Log succeed", "App", "App");
    // Debug is 4 and Info is 3, so the next line is dropped, from the sink and from standard error
    // alike.
    Logger::setLevel(LogLevel::Info);
    APP_LOG_DEBUG("dropped");
    Logger::setColorsEnabled(true);
    Logger::setForegroundColor(LogLevel::Info, 35);
    APP_LOG_INFO("purple %d", 1);
    Logger::setColorsEnabled(false);
    Logger::setLevel(LogLevel::Verbose);
    const std::string err = testing::internal::GetCapturedStderr();
    Logger::setSink(nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, LogLevel::Info);
    // __func__ is TestBody because the TEST macro puts the body in a method of that name.
    EXPECT_EQ(got[0].second,
              "TestBody [Line " + std::to_string(line) + "]\n\tApp_SDK3:delete AppLog succeed");
    // The sink gets the bare line; colour codes wrap it on standard error only, and the first
    // line, logged before colours were on, has none.
    EXPECT_EQ(err, got[0].second + "\n\033[35m" + got[1].second + "\033[0m\n");
}

// Gives each test a folder path under a directory named by the process id, so test processes
// running side by side stay apart. SetUp does not make the folder itself; make() does. The zone is
// fixed because new file names are written in local time.
class LogFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() / ("logfiles." + std::to_string(getpid())) / "JQViewLog")
                   .string();
        fs::remove_all(fs::path(dir_).parent_path());
        ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    }
    void TearDown() override {
        fs::remove_all(fs::path(dir_).parent_path());
        platform::TimeZone::setSystem("");
    }
    // Files made oldest first, each of `bytes` (sparse).
    void make(const std::vector<std::pair<std::string, long>> &files) {
        fs::create_directories(dir_);
        for (const auto &[name, bytes] : files) {
            std::ofstream(dir_ + "/" + name);
            fs::resize_file(dir_ + "/" + name, static_cast<std::uintmax_t>(bytes));
        }
    }
    LogFiles::CheckResult check(double now) {
        return LogFiles::check(dir_, now, [&](const std::string &path) {
            redirectedTo_ = path;
            // Append mode makes a missing file and keeps an existing one, as the real redirect
            // does, so later checks find the new file in the folder.
            std::ofstream(path, std::ios::app);
            return true;
        });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string dir_;
    std::string redirectedTo_;
};

const long MB = 1048576;
const double kNow = 1614648605;  // 2021-03-02 09:30:05 in Shanghai
const char *kNewName = "2021-03-02 09:30:05.txt";

TEST_F(LogFilesTest, NamesAndSizes) {
    EXPECT_EQ(LogFiles::newFileName(kNow), kNewName);
    make({{"a.txt", MB / 2}});
    EXPECT_FLOAT_EQ(LogFiles::fileSizeMB(dir_, "a.txt"), 0.5f);
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(LogFiles::fileSizeMB(dir_, "none.txt"), -1.0f);
    EXPECT_TRUE(LogFiles::creationDate(dir_, "a.txt"));
    EXPECT_FALSE(LogFiles::creationDate(dir_, "none.txt"));
}

TEST_F(LogFilesTest, ChecksFollowSizeAndCount) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, long>> files;  // oldest first
        const char *wantFile;
        const char *wantDeleted;
    };
    // 1.25 MB is 1310720 bytes and is still continued; 126 / 100 gives 1321205 bytes, past the
    // limit, so a new file starts. Three files all stay, a fourth costs the oldest.
    const Case cases[] = {
        {"empty folder", {}, kNewName, ""},
        {"newest small", {{"1.txt", MB / 5}, {"2.txt", MB / 2}}, "2.txt", ""},
        {"newest at 1.25 MB", {{"1.txt", MB * 5 / 4}}, "1.txt", ""},
        {"newest at 1.26 MB", {{"1.txt", MB * 126 / 100}}, kNewName, ""},
        {"three files", {{"1.txt", 1}, {"2.txt", 1}, {"3.txt", 1}}, "3.txt", ""},
        {"four files", {{"1.txt", 1}, {"2.txt", 1}, {"3.txt", 1}, {"4.txt", 1}}, "4.txt", "1.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        make(c.files);
        redirectedTo_.clear();
        const LogFiles::CheckResult r = check(kNow);
        EXPECT_TRUE(r.folderReady);
        EXPECT_EQ(r.file, c.wantFile);
        EXPECT_EQ(redirectedTo_, dir_ + "/" + c.wantFile);
        EXPECT_TRUE(r.redirected);
        EXPECT_EQ(r.deleted, c.wantDeleted);
        EXPECT_FALSE(r.deleteFailed);
        if (*c.wantDeleted) {
            EXPECT_FALSE(fs::exists(dir_ + "/" + c.wantDeleted));
        }
    }
}

TEST_F(LogFilesTest, OneOldFileGoesPerCheck) {
    // Named as the checks name them, so that files made within one tick of
    // the file system's clock still sort by age.
    const std::string old[] = {"2021-03-01 00:00:01.txt", "2021-03-01 00:00:02.txt",
                               "2021-03-01 00:00:03.txt", "2021-03-01 00:00:04.txt",
                               "2021-03-01 00:00:05.txt"};
    make({{old[0], 1}, {old[1], 1}, {old[2], 1}, {old[3], 1}, {old[4], MB * 2}});
    EXPECT_EQ(check(kNow).deleted, old[0]);
    // The full newest file made a new one; five files remain, the next check
    // continues the new one and deletes the next oldest.
    EXPECT_EQ(names(), (std::vector<std::string>{old[1], old[2], old[3], old[4], kNewName}));
    // A new file at this time would be named 09:30:15, so getting kNewName back shows that the
    // file was continued.
    const LogFiles::CheckResult second = check(kNow + 10);
    EXPECT_EQ(second.file, kNewName);
    EXPECT_EQ(second.deleted, old[1]);
    EXPECT_EQ(names().size(), 4u);
}

TEST_F(LogFilesTest, TwoNewFilesInOneSecondShareTheName) {
    make({{"1.txt", MB * 2}});
    EXPECT_EQ(check(kNow).file, kNewName);
    fs::resize_file(dir_ + "/" + kNewName, MB * 2);
    // Half a second later the name, which counts whole seconds, is the same, so the full file is
    // opened again and the folder holds only it and 1.txt.
    EXPECT_EQ(check(kNow + 0.5).file, kNewName);
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(LogFilesTest, AFolderThatCannotBeMadeChangesNothing) {
    make({});
    // A plain file in the place of a parent folder makes creating the folder fail whatever the
    // user's rights.
    std::ofstream(dir_ + "/blocker");
    bool called = false;
    const auto r = LogFiles::check(dir_ + "/blocker/JQViewLog", kNow, [&](const std::string &) {
        called = true;
        return true;
    });
    EXPECT_FALSE(r.folderReady);
    EXPECT_FALSE(called);
}

TEST_F(LogFilesTest, StandardStreamsGoIntoTheFile) {
    make({});
    const std::string path = dir_ + "/out.txt";
    // Text already there shows that the redirect appends instead of truncating.
    std::ofstream(path) << "before\n";
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The child's streams go to the file while the runner's stay as they are; its exit status
    // carries the result back.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(0);
        const bool ok = LogFiles::redirectStandardStreams(path);
        std::printf("to stdout\n");
        // Standard output is buffered when it goes to a file, so without this flush the stderr
        // line could come first.
        std::fflush(stdout);
        std::fprintf(stderr, "to stderr\n");
        std::fflush(stdout);
        // _exit skips the exit handlers inherited from the parent test process.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "before\nto stdout\nto stderr\n");
    // The owner's alone, though the file was older and the mask let all in.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(LogFiles::redirectStandardStreams(dir_ + "/missing/dir/x.txt"));
}

}  // namespace
