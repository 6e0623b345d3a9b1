#pragma once
// NetworkManager's dbusmock template on a private bus (tools/nm_mock.py)
// for the Wi-Fi tests: the bus is the process's system bus while a test
// runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/peer_process.h"

namespace testsupport {

using namespace std::chrono_literals;

inline const std::string kNmMock = std::string(TALVEX_SOURCE_DIR) + "/tools/nm_mock.py";

class NmMockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nm_.start({"/usr/bin/python3", kNmMock}));
        const auto address = nm_.waitLine("BUS ", 30s);
        ASSERT_TRUE(address) << nm_.errors();
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address->c_str(), 1);
    }
    void TearDown() override {
        nm_.writeInput("quit\n");
        nm_.stop();
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    // One command; its "OK" value.
    std::string Do(const std::string &command) {
        EXPECT_TRUE(nm_.writeInput(command + "\n"));
        const auto answer = nm_.waitLine("OK", 20s);
        EXPECT_TRUE(answer) << command << "\n" << nm_.output() << nm_.errors();
        return answer.value_or("<none>");
    }

    testsupport::PeerProcess nm_;
};

inline std::string Hex(const std::string &bytes) {
    static const char *digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace testsupport
