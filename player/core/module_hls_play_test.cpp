// The per-port HLS time line: refreshes, lookups and its life with the port.
#include "player/core/module_hls_play.h"

#include <gtest/gtest.h>

#include <string>

#include "player/core/fileplay_test_support.h"
#include "player/core/player_manager.h"

namespace {

using fileplay_test::LogSink;

// 2021-01-01T00:00:00+08:00
constexpr u32 kT0 = 1609430400;

// The clock is a time of day at UTC+8, the zone kT0 is given in, so "00:00:10" names a segment
// that starts at kT0 + 10.
std::string Segment(const std::string &clock, int seconds, const std::string &name) {
    return "#EXTINF:" + std::to_string(seconds) + ".000,\n#EXT-X-PROGRAM-DATE-TIME:2021-01-01T" +
           clock + ".000+08:00,\nhttp://127.0.0.1:8080/rec/" + name + "\n";
}

std::string Playlist(const std::string &segments) {
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n" +
           segments + "#EXT-X-ENDLIST\n";
}

// Runs each test on a freshly started player with one allocated port, and with the log sink
// emptied first so that counted lines belong to that test.
class HlsPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogSink::Install();
        LogSink::Clear();
        ASSERT_EQ(Player_Startup(), 0U);
        ASSERT_EQ(Player_AllocPort(&port_), 0U);
    }
    void TearDown() override {
        // SetUp is undone in reverse: the player goes down while the log sink is still installed.
        Player_Cleanup();
        LogSink::Remove();
    }
    u32 port_ = 0;
};

TEST_F(HlsPlayTest, RefreshAndLookups) {
    // An empty list covers nothing; the given time is logged.
    EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, 1234), 1805U);
    EXPECT_EQ(LogSink::Count("Player_UpdatePlayInfo: Time Node not Exist, Time:[1234]."), 1);

    // Two touching segments of 10 s, then a gap, then one more.
    const std::string text =
        Playlist(Segment("00:00:00", 10, "a.ts") + Segment("00:00:10", 10, "b.ts") +
                 Segment("00:01:00", 10, "c.ts"));
    ASSERT_EQ(Player_UpdatePlayInfo(port_, text.c_str(), 0), 0U);
    const HLS_NODE_LIST list = Player_GetHlsList(port_);
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list.front().u64StartTime, kT0);
    // The end is the start plus the EXTINF duration.
    EXPECT_EQ(list.front().u64EndTime, kT0 + 10U);

    struct Case {
        u32 time;
        u32 result;
    };
    // Both ends of a segment count as covered: kT0 + 20 is the end of b.ts and is found, kT0 + 21
    // falls in the gap, and c.ts covers kT0 + 60 to kT0 + 70. The null play list makes these pure
    // lookups.
    for (const Case &c : {Case{kT0, 0}, Case{kT0 + 5, 0}, Case{kT0 + 10, 0}, Case{kT0 + 20, 0},
                          Case{kT0 + 21, 1805}, Case{kT0 + 59, 1805}, Case{kT0 + 60, 0},
                          Case{kT0 + 70, 0}, Case{kT0 + 71, 1805}, Case{kT0 - 1, 1805}}) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, c.time), c.result);
    }

    // A later play list merges: known start times stay single.
    const std::string later =
        Playlist(Segment("00:00:10", 10, "b2.ts") + Segment("00:00:20", 10, "d.ts"));
    // b2.ts starts at kT0 + 10 just as b.ts does, so only d.ts is new and three nodes become four.
    // The wanted kT0 + 25 lies inside d.ts, which runs from kT0 + 20 to kT0 + 30.
    ASSERT_EQ(Player_UpdatePlayInfo(port_, later.c_str(), kT0 + 25), 0U);
    EXPECT_EQ(Player_GetHlsList(port_).size(), 4U);
    // A refresh with time 0 looks up that play list's first start.
    ASSERT_EQ(Player_UpdatePlayInfo(port_, later.c_str(), 0), 0U);
}

TEST_F(HlsPlayTest, ReaderErrorLeavesTheListAsItWas) {
    const std::string text = Playlist(Segment("00:00:00", 10, "a.ts"));
    ASSERT_EQ(Player_UpdatePlayInfo(port_, text.c_str(), 0), 0U);
    const u32 ret = Player_UpdatePlayInfo(port_, "not a play list", 0);
    // An unreadable play list must be told apart from 1805, the result for a time that no segment
    // covers.
    EXPECT_NE(ret, 0U);
    EXPECT_NE(ret, 1805U);
    EXPECT_EQ(LogSink::Count("Player_UpdatePlayInfo: HLS_m3u8_update Failed"), 1);
    EXPECT_EQ(Player_GetHlsList(port_).size(), 1U);
    EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, kT0 + 3), 0U);
}

TEST_F(HlsPlayTest, CloseAndFreeForgetTheList) {
    const std::string text = Playlist(Segment("00:00:00", 10, "a.ts"));
    ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0U);
    ASSERT_EQ(Player_UpdatePlayInfo(port_, text.c_str(), 0), 0U);
    ASSERT_EQ(Player_CloseHlsStream(port_), 0U);
    EXPECT_EQ(Player_GetPort(port_)->enStreamKind, static_cast<u32>(PLAYER_STREAM_NONE));
    // The port is still allocated, so the lookup reports an uncovered time (1805) and not an empty
    // slot (0x103).
    EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, kT0 + 3), 1805U);

    // Freeing the port forgets its list: the number's next user starts empty.
    ASSERT_EQ(Player_UpdatePlayInfo(port_, text.c_str(), 0), 0U);
    // The list was filled again just before, because the close above had already emptied it and
    // the check below would prove nothing.
    Player_FreePort(port_);
    EXPECT_TRUE(Player_GetHlsList(port_).empty());
}

TEST_F(HlsPlayTest, EmptySlotsAreRefused) {
    for (u32 port : {port_ + 1, 300U}) {
        EXPECT_EQ(Player_UpdatePlayInfo(port, nullptr, kT0), 0x103U);
        EXPECT_EQ(Player_CloseHlsStream(port), 0x103U);
    }
    // Two slots times two calls, with one line logged per refusal.
    EXPECT_EQ(LogSink::Count("Get Port["), 4);
}

}  // namespace
