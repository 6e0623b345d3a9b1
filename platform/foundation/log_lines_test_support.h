#pragma once
// The app log's lines, caught while one of these lives: tests that check what
// was logged (or that something was not) hold one around the code they run.

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/logger.h"

namespace platform_test {

class LogLines {
public:
    LogLines() {
        platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
            std::lock_guard<std::mutex> g(m_);
            lines_.push_back(line);
        });
    }
    ~LogLines() { platform::Logger::setSink(nullptr); }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> g(m_);
        return lines_;
    }
    // How many lines hold `text`.
    size_t count(const std::string &text) const {
        std::lock_guard<std::mutex> g(m_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto &l) {
            return l.find(text) != std::string::npos;
        }));
    }
    bool has(const std::string &text) const { return count(text) > 0; }

private:
    mutable std::mutex m_;
    std::vector<std::string> lines_;
};

}  // namespace platform_test
