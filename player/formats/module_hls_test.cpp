/*
 * Checks the playlist parser with hand-written texts and with a real playlist that ffmpeg makes
 * and a local HTTP server hands out. Small helpers build the text, the fixture passes it to the
 * parser together with a list and a temporary cache folder, and the tests then look at the nodes,
 * the result code and the log. The list lives as long as the test, so several updates in a row
 * show how playlists merge. Log lines arrive through a callback in a shared vector, which is
 * emptied before each test.
 */
#include "player/formats/module_hls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "testsupport/http_get.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;

// Taken around each use of g_log, in the callback as well as in the tests.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// Stores a copy of the text, so the logger's buffer need not outlive the call. The other arguments
// are ignored.
void CollectLog(u32, u32, u32, const char *, u32, const char *text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text);
}

// Looks for a substring in all lines since the last clear. A test that runs several cases has to
// clear the log between them, or an old line could satisfy a new case.
bool Logged(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const std::string &l : g_log)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/hls_test_XXXXXX";
        const char *d = mkdtemp(tmpl);
        path = d != nullptr ? d : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// The temporary stream is closed at the end of the statement, so the file is on disk when this
// returns. An existing file is cut down to the one byte.
void Touch(const std::string &path) { std::ofstream(path) << "x"; }

// The segments text must end with a line break so that the end tag gets its own line. With the
// default target of 10, a segment of 10 seconds passes and one of 11 is refused.
std::string Playlist(const std::string &segments, int target = 10) {
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(target) + "\n" +
           segments + "#EXT-X-ENDLIST\n";
}

// The date is given without the closing comma, which is added here because the parser needs it to
// find the end of the zone.
std::string Segment(int duration, const std::string &date, const std::string &uri) {
    return "#EXTINF:" + std::to_string(duration) + ".000,\n#EXT-X-PROGRAM-DATE-TIME:" + date +
           ",\n" + uri + "\n";
}

// GoogleTest builds a new fixture for each test, so the folder and the list start out empty every
// time.
class HlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        JQP_SetLogCallBack(CollectLog);
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    void TearDown() override { JQP_SetLogCallBack(nullptr); }
    // Resets first_, because the parser fills it only while it is 0, but leaves list_ alone so
    // that consecutive calls merge. Tests that want a fresh list clear it themselves.
    u32 Update(const std::string &text) {
        first_ = 0;
        return HLS_m3u8_update(text.c_str(), &list_, dir_.path.c_str(), &first_);
    }
    // Gives the start times in list order, so comparing with a sorted vector checks the order as
    // well as the contents.
    std::vector<u64> Starts() const {
        std::vector<u64> v;
        for (const auto &n : list_) v.push_back(n.u64StartTime);
        return v;
    }
    TempDir dir_;
    HLS_NODE_LIST list_;
    u64 first_ = 0;
};

// 2021-01-01T00:00:00 at +08:00 is 2020-12-31 16:00:00 UTC.
constexpr u64 kNewYear = 1609430400;

// The query belongs to the URL and to the request path but must not reach the cache names:
// "seg1?tok=1" is stored as "seg1.ts".
TEST_F(HlsTest, SegmentGetsAbsoluteTimesAndUrlParts) {
    ASSERT_EQ(Update(Playlist(Segment(10, "2021-01-01T00:00:00.000+08:00",
                                      "http://cdn.example/rec/a/seg1?tok=1"))),
              0u);
    ASSERT_EQ(list_.size(), 1u);
    const tagHlsNodeInfoS &n = list_.front();
    EXPECT_EQ(n.u64StartTime, kNewYear);
    EXPECT_EQ(n.u64EndTime, kNewYear + 10);
    EXPECT_EQ(first_, kNewYear);
    EXPECT_EQ(n.strUrl, "http://cdn.example/rec/a/seg1?tok=1");
    EXPECT_EQ(n.strHost, "cdn.example");
    EXPECT_EQ(n.strPath, "/rec/a/seg1?tok=1");
    EXPECT_EQ(n.lPort, 80);
    EXPECT_EQ(n.lHttps, 0);
    EXPECT_EQ(n.strLocalFile, dir_.path + "/seg1.ts");
    EXPECT_EQ(n.strTempFile, dir_.path + "/seg1.temp");
    EXPECT_EQ(n.strSpare, "");
    EXPECT_EQ(n.lDownloadState, 0);
    EXPECT_TRUE(Logged("M3u8 Buffer Url Analyze, Start[1609430400], End[1609430410]."));

    // The copy constructor is written by hand, so a field forgotten there would show up only in a
    // copy.
    const tagHlsNodeInfoS copy(n);
    EXPECT_EQ(copy.strPath, n.strPath);
    EXPECT_EQ(copy.u64EndTime, n.u64EndTime);
    const tagHlsNodeInfoS empty;
    EXPECT_EQ(empty.u64StartTime, 0u);
    EXPECT_EQ(empty.lPort, 0);
    EXPECT_TRUE(empty.strUrl.empty());
}

// Covers the default and explicit ports and the cache names. The ending is added even to a name
// that has one, so "x.ts" gives "x.ts.ts"; the slash in "?sig=a/b" doesn't count as a folder; and
// "%" and "*" each become "_".
TEST_F(HlsTest, UriFormsGivePortSchemeAndCacheNames) {
    struct Case {
        std::string uri;
        std::string host;
        i32 port;
        i32 https;
        std::string local;  // name in the cache folder
    } cases[] = {
        {"https://cloud.example/v/x.ts", "cloud.example", 443, 1, "x.ts.ts"},
        {"http://127.0.0.1:8080/v/y", "127.0.0.1", 8080, 0, "y.ts"},
        {"https://cloud.example:8443/v/z?sig=a/b", "cloud.example", 8443, 1, "z.ts"},
        {"http://h/v/we%20ird*name.ts", "h", 80, 0, "we_20ird_name.ts.ts"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        // All cases share one date. Without the clear, the later ones would merge into the first
        // node, which keeps its old cache name.
        list_.clear();
        ASSERT_EQ(Update(Playlist(Segment(4, "2021-01-01T00:00:00.000+08:00", c.uri))), 0u);
        ASSERT_EQ(list_.size(), 1u);
        EXPECT_EQ(list_.front().strHost, c.host);
        EXPECT_EQ(list_.front().lPort, c.port);
        EXPECT_EQ(list_.front().lHttps, c.https);
        EXPECT_EQ(list_.front().strLocalFile, dir_.path + "/" + c.local);
    }
    list_.clear();
    ASSERT_EQ(Update(Playlist(Segment(4, "2021-01-01T00:00:00.000+08:00", "http://h/v/x.ts"))), 0u);
    EXPECT_EQ(list_.front().strTempFile, dir_.path + "/x.ts.temp");
}

// Most texts put a good segment before the bad one, and `kept` then expects 1: a refusal doesn't
// undo earlier merges. Where the header check fails, nothing has been parsed and 0 is expected.
// The "no date" case is the exception that ends early and still returns 0.
TEST_F(HlsTest, RefusedPlaylistsAndSegments) {
    const std::string good = Segment(10, "2021-01-01T00:00:00.000+08:00", "http://h/a.ts");
    // Starts 10 seconds after `good`; with an equal start time the two would merge into one node
    // and the "fine" case would keep 1.
    const std::string second = Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/b.ts");
    struct Case {
        std::string name;
        std::string text;
        u32 result;
        size_t kept;
        std::string message;
    } cases[] = {
        {"no header", "#EXT-X-TARGETDURATION:10\n" + good + "#EXT-X-ENDLIST\n", 2, 0,
         "Invalid M3u8 Buffer!"},
        {"growing", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n" + good, 2, 0, "Invalid M3u8 Buffer!"},
        {"no target", "#EXTM3U\n" + good + "#EXT-X-ENDLIST\n", 2, 0, "Invalid M3u8 Buffer!"},
        {"too long", Playlist(good + Segment(11, "2021-01-01T00:00:10.000+08:00", "http://h/b.ts")),
         2, 1, "M3u8 Media Segment Duration Exception."},
        {"no date", Playlist(good + "#EXTINF:10,\nhttp://h/b.ts\n"), 0, 1,
         "M3u8 Buffer Exception."},
        {"no comma",
         Playlist(good + "#EXTINF:10,\n#EXT-X-PROGRAM-DATE-TIME:2021-01-01T00:00:10.000+08:"
                         "00\nhttp://h/b.ts\n"),
         2, 1, "M3u8 Buffer Date Time Exception."},
        {"crlf",
         Playlist(good + "#EXTINF:10,\r\n#EXT-X-PROGRAM-DATE-TIME:2021-01-01T00:00:10.000+08:00,"
                         "\r\nhttp://h/b.ts\r\n"),
         2, 1, "M3u8 Buffer"},
        {"cr uri", Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/b.ts\r")),
         2, 1, "M3u8 Buffer Url Exception."},
        {"long zone",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00:00:00:00", "http://h/b.ts")), 2,
         1, "M3u8 Buffer Date Time Exception."},
        {"zone out of range",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+15:00", "http://h/b.ts")), 2, 1,
         "M3u8 Buffer Date Time Exception."},
        {"bad month",
         Playlist(good + Segment(10, "2021-13-01T00:00:10.000+08:00", "http://h/b.ts")), 2, 1,
         "M3u8 Buffer Date Time Exception."},
        {"huge year",
         Playlist(good +
                  Segment(10, "922337203685477580-01-01T00:00:10.000+08:00", "http://h/b.ts")),
         2, 1, "M3u8 Buffer Date Time Exception."},
        {"negative year",
         Playlist(good + Segment(10, "-021-01-01T00:00:10.000+08:00", "http://h/b.ts")), 2, 1,
         "M3u8 Buffer Date Time Exception."},
        {"long uri",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00",
                                 "http://h/" + std::string(1100, 'a'))),
         2, 1, "M3u8 Buffer Url Exception."},
        {"dot dot",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/v/..?x=1")), 2, 1,
         "M3u8 Buffer Filename Exception."},
        {"encoded dot dot",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/v/%2e%2e..x")), 2,
         1, "M3u8 Buffer Filename Exception."},
        {"dot name", Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/v/.")),
         2, 1, "M3u8 Buffer Filename Exception."},
        {"trailing dot",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/v/b.")), 2, 1,
         "M3u8 Buffer Filename Exception."},
        {"no file name",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h/v/")), 2, 1,
         "M3u8 Buffer Filename Exception."},
        {"not http", Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "ftp://h/b.ts")),
         2, 1, "M3u8 Buffer Filename Exception."},
        {"bad port",
         Playlist(good + Segment(10, "2021-01-01T00:00:10.000+08:00", "http://h:99999/b.ts")), 2, 1,
         "M3u8 Buffer Url Exception."},
        {"fine", Playlist(good + second), 0, 2, "M3u8 Buffer Url Analyze"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list_.clear();
        {
            // The lock is held for this block only, because Update logs through CollectLog, which
            // takes the same non-recursive mutex and would deadlock.
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        EXPECT_EQ(Update(c.text), c.result);
        EXPECT_EQ(list_.size(), c.kept);
        EXPECT_TRUE(Logged(c.message));
    }
    EXPECT_EQ(HLS_m3u8_update(nullptr, &list_, dir_.path.c_str(), &first_), 2u);
    EXPECT_TRUE(Logged("M3u8 Buffer Is NULL!"));
}

// Traces the fallbacks through three segments. The target falls back to 5, and the first segment
// of 5 seconds just fits. The second has "x" for a duration and takes over the 5. The third has 6,
// which exceeds the target, so the call returns 2 with two nodes kept.
TEST_F(HlsTest, TargetAndDurationFallBacks) {
    // No number after the target tag: the target is 5.
    const std::string text =
        "#EXTM3U\n#EXT-X-TARGETDURATION:\n" +
        Segment(5, "2021-01-01T00:00:00.000+08:00", "http://h/a.ts") +
        "#EXTINF:x,\n#EXT-X-PROGRAM-DATE-TIME:2021-01-01T00:00:05.000+08:00,\nhttp://h/b.ts\n" +
        Segment(6, "2021-01-01T00:00:10.000+08:00", "http://h/c.ts") + "#EXT-X-ENDLIST\n";
    EXPECT_EQ(Update(text), 2u);
    EXPECT_TRUE(Logged("M3u8 Buffer Not Contains TARGETDURATION."));
    EXPECT_TRUE(Logged("M3u8 Buffer Not Contains Target Duration."));
    ASSERT_EQ(list_.size(), 2u);
    EXPECT_EQ(list_.back().u64EndTime - list_.back().u64StartTime, 5u)
        << "the previous duration carries over";
}

TEST_F(HlsTest, ReparsingMergesInTimeOrder) {
    // The query changes the URL but neither the start time nor the cache name, so the same second
    // with another query stands for a renewed link to the same segment.
    auto seg = [](int second, const std::string &query) {
        char date[64];
        // Expects a second from 0 to 59, since it goes straight into the seconds field of the
        // date.
        snprintf(date, sizeof(date), "2021-01-01T00:00:%02d.000-05:30", second);
        return Segment(10, date, "http://h/s" + std::to_string(second) + query);
    };
    ASSERT_EQ(Update(Playlist(seg(10, "") + seg(30, ""))), 0u);
    // kNewYear is midnight at +08:00. Adding 8 hours gives midnight UTC, and 5 more give midnight
    // at -05:00, so base is 1609430400 + 46800 = 1609477200.
    const u64 base = kNewYear + 8 * 3600 + 5 * 3600;  // zone -05:30 counts as -5 hours
    EXPECT_EQ(Starts(), (std::vector<u64>{base + 10, base + 30}));
    EXPECT_EQ(first_, base + 10);
    // A later playlist: known segments get their fresh URL, new ones go in order.
    Touch(dir_.path + "/s0.ts");
    ASSERT_EQ(
        Update(Playlist(seg(30, "?t=2") + seg(0, "?t=2") + seg(20, "?t=2") + seg(40, "?t=2"))), 0u);
    // The second playlist lists second 30 before second 0, and the start reported is that of the
    // first segment in the text, not the earliest one.
    EXPECT_EQ(first_, base + 30);
    EXPECT_EQ(Starts(), (std::vector<u64>{base, base + 10, base + 20, base + 30, base + 40}));
    auto it = list_.begin();
    // Second 0 is new in this playlist and its s0.ts was created beforehand, so the node is born
    // as done.
    EXPECT_EQ(it->lDownloadState, 2);
    ++it;
    // Merging never removes nodes: second 10 is missing from the later text and keeps its place
    // and its old URL.
    EXPECT_EQ(it->strUrl, "http://h/s10") << "not in the later playlist";
    // From index 1 to index 3, the node at second 30, which was in both playlists.
    std::advance(it, 2);
    EXPECT_EQ(it->strUrl, "http://h/s30?t=2");
    EXPECT_EQ(it->strPath, "/s30?t=2");
    // Parsing the same text again adds nothing.
    ASSERT_EQ(
        Update(Playlist(seg(30, "?t=2") + seg(0, "?t=2") + seg(20, "?t=2") + seg(40, "?t=2"))), 0u);
    EXPECT_EQ(list_.size(), 5u);
}

// The names in the folder decide the state: done.ts marks its segment as downloaded, while
// half.temp alone leaves the state at 0 and is deleted during the parse.
TEST_F(HlsTest, CacheFilesSetTheDownloadState) {
    Touch(dir_.path + "/done.ts");
    Touch(dir_.path + "/half.temp");
    ASSERT_EQ(Update(Playlist(Segment(4, "2021-01-01T00:00:00.000+08:00", "http://h/done") +
                              Segment(4, "2021-01-01T00:00:04.000+08:00", "http://h/half"))),
              0u);
    ASSERT_EQ(list_.size(), 2u);
    EXPECT_EQ(list_.front().lDownloadState, 2);
    EXPECT_EQ(list_.back().lDownloadState, 0);
    EXPECT_FALSE(fs::exists(dir_.path + "/half.temp")) << "an unfinished download starts over";
    EXPECT_TRUE(fs::exists(dir_.path + "/done.ts"));
}

// --- playlists made by ffmpeg, served over HTTP from 127.0.0.1 ---

using HttpServer = testsupport::StaticHttpServer;

using testsupport::HttpGet;

// Binary mode keeps the bytes of a media segment unchanged. A file that can't be opened gives an
// empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a node should hold, worked out from ffmpeg's own text by separate code, so the parser isn't
// compared with itself.
struct Expected {
    u64 start;
    u64 end;
    std::string name;
};

// ffmpeg writes "+hhmm" zones and no comma; the cloud form has "+hh:mm,".
std::string ToCloudForm(const std::string &text, std::vector<Expected> *expected) {
    // Copies the text line by line, rewriting the date lines and collecting the expected values on
    // the way. It relies on the order EXTINF, date, URI within a segment: the duration must be
    // known when the date is met, and the name goes into the entry that the date has just added.
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    int duration = 0;
    while (std::getline(in, line)) {
        // atoi starts behind the 8 characters of the tag and stops at the decimal point, giving
        // whole seconds as the parser does.
        if (line.rfind("#EXTINF:", 0) == 0) duration = atoi(line.c_str() + 8);
        if (line.rfind("#EXT-X-PROGRAM-DATE-TIME:", 0) == 0 && line.size() > 5) {
            // The last five characters are the zone, for example "+0800". It is saved first
            // because the next line turns the end into "+08:00,".
            const std::string zone = line.substr(line.size() - 5);
            line = line.substr(0, line.size() - 2) + ":" + line.substr(line.size() - 2) + ",";
            struct tm t = {};
            // 25 is the length of the date tag with its colon. The format ends at the seconds, so
            // the fraction and the zone are left unread.
            strptime(line.c_str() + 25, "%Y-%m-%dT%H:%M:%S", &t);
            const int hours = atoi(zone.substr(0, 3).c_str());
            // timegm reads the fields as UTC, so the zone's hours are taken off: at "+0800" the
            // result is 28800 seconds earlier.
            const u64 start = static_cast<u64>(timegm(&t) - hours * 3600);
            expected->push_back({start, start + static_cast<u64>(duration), ""});
        } else if (line.rfind("http", 0) == 0 && !expected->empty()) {
            // Keeps the file name behind the last slash, such as "seg0.ts".
            expected->back().name = line.substr(line.rfind('/') + 1);
        }
        out << line << "\n";
    }
    return out.str();
}

// Runs the whole path with real media: encode, serve, fetch, parse, and then load the segments
// through the parsed host, port and path. It needs an ffmpeg with libx264 on the machine.
TEST_F(HlsTest, FfmpegPlaylistFromLocalServer) {
    // Declared before the server, so it is destroyed after it and the files outlive the server
    // that hands them out.
    TempDir web;
    HttpServer server(web.path);
    ASSERT_GT(server.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    // 10 seconds at 25 frames with a key frame every 50 frames allow a cut every 2 seconds, hence
    // five segments. List size 0 keeps them all in the playlist, the base URL makes the URIs
    // absolute as the parser requires, and TZ fixes the zone at +0800.
    const std::string cmd =
        "TZ=Asia/Shanghai ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi "
        "-i testsrc=size=160x120:rate=25 -t 10 -c:v libx264 -g 50 -f hls -hls_time 2 "
        "-hls_list_size 0 -hls_flags program_date_time -hls_base_url " +
        base + " -hls_segment_filename '" + web.path + "/seg%d.ts' '" + web.path +
        "/index.m3u8' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char sink[256];
    // Reads the output to its end, so ffmpeg can't block on a full pipe; pclose then waits for it
    // to finish.
    while (fgets(sink, sizeof(sink), p) != nullptr) {
    }
    pclose(p);

    const std::string fetched = HttpGet("127.0.0.1", server.port(), "/index.m3u8");
    ASSERT_FALSE(fetched.empty());
    // ToCloudForm handles the zone as "+hhmm", so the form is confirmed before the conversion.
    ASSERT_NE(fetched.find("+0800"), std::string::npos);
    std::vector<Expected> expected;
    const std::string cloud = ToCloudForm(fetched, &expected);
    ASSERT_EQ(expected.size(), 5u);

    // The first half of the recording, then the whole of it.
    const size_t cut = cloud.find("#EXTINF", cloud.find("seg2.ts"));
    // The cut lies at the first EXTINF behind seg2.ts, so seg0 to seg2 remain. The end tag is cut
    // away with the rest and has to be put back for the parser to accept the text.
    ASSERT_NE(cut, std::string::npos);
    ASSERT_EQ(Update(cloud.substr(0, cut) + "#EXT-X-ENDLIST\n"), 0u);
    EXPECT_EQ(list_.size(), 3u);
    // Three of the five segments are already in the list and are matched by start time; only the
    // last two are added.
    ASSERT_EQ(Update(cloud), 0u);
    EXPECT_EQ(first_, expected[0].start);
    ASSERT_EQ(list_.size(), expected.size());
    size_t i = 0;
    for (const tagHlsNodeInfoS &n : list_) {
        SCOPED_TRACE(i);
        EXPECT_EQ(n.u64StartTime, expected[i].start);
        EXPECT_EQ(n.u64EndTime, expected[i].end);
        // The served name already ends in ".ts", so the cache name is "seg0.ts.ts" for the first
        // segment.
        EXPECT_EQ(n.strLocalFile, dir_.path + "/" + expected[i].name + ".ts");
        EXPECT_EQ(n.strHost, "127.0.0.1");
        EXPECT_EQ(n.lPort, server.port());
        // The parsed parts reach the segment on the server.
        const std::string body = HttpGet(n.strHost, n.lPort, n.strPath);
        // ReadFile also returns an empty string on failure, so without this check two failed reads
        // would compare as equal.
        EXPECT_FALSE(body.empty());
        EXPECT_EQ(body, ReadFile(web.path + "/" + expected[i].name));
        ++i;
    }
    ASSERT_EQ(Update(cloud), 0u);
    EXPECT_EQ(list_.size(), expected.size());
}

}  // namespace
