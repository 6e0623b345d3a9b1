// Test helper: the player's log lines, collected while the sink is installed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "player/base/player_os.h"

namespace player_test {

// Log lines of the player, collected for the tests.
class LogSink {
public:
    // Replaces whatever callback was set before. Remove sets none instead of bringing the earlier
    // one back, and the collected lines stay until Clear.
    static void Install() { JQP_SetLogCallBack(Collect); }
    static void Remove() { JQP_SetLogCallBack(nullptr); }
    static void Clear() {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static int Count(const std::string &needle) {
        std::lock_guard<std::mutex> lock(Mutex());
        int n = 0;
        for (const std::string &l : Lines()) n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }

    static std::string All() {
        std::lock_guard<std::mutex> lock(Mutex());
        std::string out;
        for (const std::string &l : Lines()) out += l + "\n";
        return out;
    }

private:
    // Runs on the thread that logs, hence the lock. The text is copied because it points into the
    // logger's stack buffer.
    static void Collect(u32, u32, u32, const char *, u32, const char *text) {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(text);
    }
    // A static inside the function is built on first use and shared by all sources that include
    // this header.
    static std::mutex &Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &Lines() {
        static std::vector<std::string> v;
        return v;
    }
};

}  // namespace player_test
