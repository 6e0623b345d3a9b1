// The desktop's Wi-Fi link read from NetworkManager's dbusmock template on
// a private bus (tools/nm_mock.py), and from the kernel.
#include "platform/wifi/wifi_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/wifi/nm_mock_test_support.h"

namespace {

using platform::WifiLink;

using WifiLinkBus = testsupport::NmMockTest;
using testsupport::Hex;

TEST_F(WifiLinkBus, TheActivatedWifiDevicesAccessPointGivesNameBytesAndBssid) {
    const std::string chinese = "\xE5\xAE\xB6\xE7\x9A\x84\xE7\xBD\x91\xE7\xBB\x9C";  // 家的网络
    Do("ethernet eth0 enp1s0 100");
    Do("wifi wlan0 wlp2s0 100");
    Do("ap wlan0 home " + Hex(chinese) + " AA:BB:CC:DD:EE:01");
    // Activated but on no access point yet: no network.
    EXPECT_FALSE(WifiLink::activeAccessPoint());
    Do("active wlan0 home");
    auto ap = WifiLink::activeAccessPoint();
    ASSERT_TRUE(ap);
    EXPECT_EQ(ap->interfaceName, "wlp2s0");
    EXPECT_EQ(ap->ssid, chinese);
    EXPECT_EQ(ap->bssid, "AA:BB:CC:DD:EE:01");

    // The active one switched: a 32-byte name, not UTF-8, arrives byte for byte.
    std::string raw(32, 'A');
    raw[0] = '\xFF';
    raw[31] = '\x00';
    Do("ap wlan0 cam " + Hex(raw) + " 02:00:00:00:00:02");
    Do("active wlan0 cam");
    ap = WifiLink::activeAccessPoint();
    ASSERT_TRUE(ap);
    EXPECT_EQ(ap->ssid, raw);
    EXPECT_EQ(ap->bssid, "02:00:00:00:00:02");

    // Another interface asked for: not this one.
    EXPECT_FALSE(WifiLink::activeAccessPoint("wlp3s0"));
    EXPECT_TRUE(WifiLink::activeAccessPoint("wlp2s0"));

    // Off the access point, or the device no longer activated.
    Do("active wlan0 -");
    EXPECT_FALSE(WifiLink::activeAccessPoint());
    Do("active wlan0 cam");
    Do("state wlan0 30");
    EXPECT_FALSE(WifiLink::activeAccessPoint());
}

TEST_F(WifiLinkBus, ASecondWifiDeviceIsFoundByItsInterfaceName) {
    Do("wifi wlan0 wlp2s0 100");
    Do("wifi wlan1 wlx0011 100");
    Do("ap wlan0 a " + Hex("First") + " 02:00:00:00:00:0a");
    Do("ap wlan1 b " + Hex("Second") + " 02:00:00:00:00:0b");
    Do("active wlan0 a");
    Do("active wlan1 b");
    EXPECT_EQ(WifiLink::activeAccessPoint()->ssid, "First");
    EXPECT_EQ(WifiLink::activeAccessPoint("wlx0011")->ssid, "Second");
}

TEST_F(WifiLinkBus, NoWifiDeviceOrNoBusGivesNoNetwork) {
    Do("ethernet eth0 enp1s0 100");
    EXPECT_FALSE(WifiLink::activeAccessPoint());
    Do("wifi wlan0 wlp2s0 100");
    Do("ap wlan0 home " + Hex("Home") + " 02:00:00:00:00:01");
    Do("active wlan0 home");
    ASSERT_TRUE(WifiLink::activeAccessPoint());
    Do("bus-gone");
    EXPECT_FALSE(WifiLink::activeAccessPoint());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/talvex-bus", 1);
    EXPECT_FALSE(WifiLink::activeAccessPoint());
}

TEST(WifiLinkText, NamesThatAreNotUtf8ShowReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"Home", "Home"},
        {"\xE5\xAE\xB6", "\xE5\xAE\xB6"},
        {"\xF0\x9F\x93\xB7 cam", "\xF0\x9F\x93\xB7 cam"},
        {"a\xFF"
         "b",
         "a" + replacement + "b"},
        {"\xE5\xAE", replacement + replacement},                    // cut short
        {"\xC0\xAF", replacement + replacement},                    // overlong
        {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto &c : cases) EXPECT_EQ(WifiLink::ssidText(c.bytes), c.text) << Hex(c.bytes);
}

TEST(WifiLinkKernel, AddressesAndGatewayComeFromTheNamedInterfaceOnly) {
    const auto loopback = WifiLink::ipv4Addresses("lo");
    ASSERT_FALSE(loopback.empty());
    EXPECT_EQ(loopback.front().address, "127.0.0.1");
    EXPECT_EQ(loopback.front().netmask, "255.0.0.0");
    // The loopback has no default route; an unknown name has nothing.
    EXPECT_EQ(WifiLink::gateway("lo"), "0.0.0.0");
    EXPECT_TRUE(WifiLink::ipv4Addresses("no-such-if0").empty());
    EXPECT_EQ(WifiLink::gateway("no-such-if0"), "0.0.0.0");
    EXPECT_EQ(WifiLink::gateway(""), "0.0.0.0");
}

}  // namespace
