// Fisheye control: mode checks, pointer events turned into PTZ commands, the
// query cache, the fisheye reports of the decode thread, the per-picture
// dewarp against the engine itself, and a synthetic fisheye stream played
// through a port while the display mode is switched.
#include "player/core/module_fisheye.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec.h"
#include "player/core/module_sei.h"
#include "player/core/module_render.h"
#include "player/core/module_sei_test_support.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"

using namespace sei_test;

namespace {

// RtpPackets writes this number into the packet headers and the stream test maps it with
// TQPlayer_SetPayloadType, so both sides have to use the same value.
constexpr u8 kVideoPt = 96;
constexpr u32 kW = 640;
constexpr u32 kH = 480;
// The centre is given in ten-thousandths of the picture: 5000 and 5000 mean the middle, pixel 320,
// 240 of a 640x480 picture. MakePicture draws its disc around the same point.
constexpr u16 kCx = 5000;
constexpr u16 kCy = 5000;
constexpr u32 kRadius = 3750;  // 240 pixels of a 640-pixel picture

// Packs a pointer position as the On... calls take it: x in the low 16 bits and y in the high 16.
// Point(100, 1900) gives 1900 * 65536 + 100 = 124518500.
u32 Point(u16 x, u16 y) { return static_cast<u32>(x) | (static_cast<u32>(y) << 16); }

// Polls the predicate about every 10 ms, iMs / 10 times at most, so the default allows 1500 tries.
// The time spent inside the predicate comes on top. With iMs below 10 the predicate is not called
// and the result is false.
template <typename Pred>
bool WaitFor(Pred pred, int iMs = 15000) {
    for (int i = 0; i < iMs / 10; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Pictures collected by ShownCB, in order of arrival: the width and height first, then the compact
// yuv420p bytes. The mutex guards pics against the test body reading it meanwhile. Size() takes
// that mutex itself, so calling it with m already held would deadlock.
struct Shown {
    std::mutex m;
    std::vector<std::pair<std::pair<u32, u32>, std::vector<u8>>> pics;
    size_t Size() {
        std::lock_guard<std::mutex> lock(m);
        return pics.size();
    }
};
// ShownCB is a plain function without access to the fixture, so it finds the current test's store
// through this pointer. While it is null, pictures are dropped.
Shown *g_shown = nullptr;

struct Msgs {
    std::mutex m;
    std::vector<u32> codes;
    size_t Count(u32 code) {
        std::lock_guard<std::mutex> lock(m);
        size_t n = 0;
        // The comparison binds tighter than the conditional, so this adds 1 for a matching code
        // and 0 for another.
        for (u32 c : codes) n += c == code ? 1 : 0;
        return n;
    }
    size_t Size() {
        std::lock_guard<std::mutex> lock(m);
        return codes.size();
    }
};
Msgs *g_msgs = nullptr;

// Keeps just the code of a report. The lock is needed because the tests poll the same vector
// through Count and Size.
void RunMsgCB(u32, TQPLAYER_RUN_INFO_S *pstInfo) {
    if (g_msgs == nullptr) return;
    std::lock_guard<std::mutex> lock(g_msgs->m);
    g_msgs->codes.push_back(pstInfo->ulErrCode);
}

// A player with one port for the tests that need a port record.
class FisheyePortTest : public ::testing::Test {
protected:
    // The two global pointers are set before a port exists, so a callback finds its store from the
    // first report on. port_ and fe_ point into the player's own port record. They are borrowed,
    // and are not to be used once the port is freed.
    void SetUp() override {
        g_msgs = &msgs_;
        g_shown = &shown_;
        ASSERT_TRUE(TQPlayer_Init());
        ASSERT_TRUE(TQPlayer_AllocPort(&ulPort_));
        ASSERT_TRUE(TQPlayer_SetRunMsgCB(ulPort_, RunMsgCB));
        port_ = Player_GetPort(ulPort_);
        ASSERT_NE(nullptr, port_);
        fe_ = port_->pstFisheyeInfo;
        ASSERT_NE(nullptr, fe_);
    }
    // The port is freed and the player shut down first, and the pointers are cleared last, so a
    // report or picture arriving during shutdown still has a place to go.
    void TearDown() override {
        TQPlayer_FreePort(ulPort_);
        TQPlayer_Cleanup();
        g_msgs = nullptr;
        g_shown = nullptr;
    }
    LogCapture logs_;
    Msgs msgs_;
    Shown shown_;
    u32 ulPort_ = 0;
    tagPlayerPortS *port_ = nullptr;
    tagFisheyeInfoS *fe_ = nullptr;
};

TEST_F(FisheyePortTest, ModesAreCheckedAndKeptOnRefusal) {
    struct Case {
        u32 ptz, fix;
        bool ok;
        const char *log;
    } cases[] = {
        {7, 1, true, nullptr},
        {13, 0, false, "FE_PlayerModeToIsf Failed, ModeType[1] PlayerMode[13] Invalid."},
        {5, 3, false, "FE_PlayerModeToIsf Failed, ModeType[0] PlayerMode[3] Invalid."},
        {12, 2, true, nullptr},
        {0, 0, true, nullptr},
    };
    // The pair accepted last. A refused case leaves these two as they are, so the checks at the
    // end of the loop prove that the player kept its old modes as well.
    u32 ptz = 0, fix = 0;
    for (const auto &c : cases) {
        LogCapture::Clear();
        EXPECT_EQ(c.ok ? TRUE : FALSE, TQPlayer_SetPtzAndFixMode(ulPort_, c.ptz, c.fix));
        if (c.ok) {
            ptz = c.ptz;
            fix = c.fix;
        } else {
            EXPECT_EQ(PLAYER_ERR_PARAM, TQPlayer_GetLastError());
            EXPECT_TRUE(LogCapture::Has(c.log)) << c.log;
            // The second log line names the value that was refused: 13 for the pair 13, 0 because
            // it is above 12, and 3 for the pair 5, 3, where the PTZ mode is valid and the fix
            // mode is not.
            EXPECT_TRUE(LogCapture::Has("FE_PlayerModeToIsf Failed, FIX PlayerMode[" +
                                        std::to_string(c.ptz > 12 ? c.ptz : c.fix) + "] Invalid."));
        }
        EXPECT_EQ(ptz, fe_->ulPtzMode);
        EXPECT_EQ(fix, fe_->ulFixMode);
        // Dewarping counts as switched on by the PTZ mode alone: 12, 2 gives 1 and 0, 0 gives 0.
        EXPECT_EQ(ptz != 0 ? 1u : 0u, FE_IsFishEyeWorkOn(port_));
    }
    // Mode types 0 and 1 appear in the logs above as fix and PTZ. Type 2 is neither, and it is
    // refused although the mode value 0 is valid for both.
    EXPECT_EQ(PLAYER_ERR_PARAM, FE_PlayerModeToIsf(2, 0, nullptr));
    EXPECT_TRUE(LogCapture::Has("FE_PlayerModeToIsf Failed, ModeType Invalid."));
    // Ports that do not exist.
    const u32 ulFree = (ulPort_ + 1) % PLAYER_MAX_PORT;
    u16 center[2];
    u32 radius;
    LogCapture::Clear();
    EXPECT_EQ(PLAYER_ERR_PORT, Player_GetFishEyeParam(ulFree, center, &radius));
    char text[40];
    std::snprintf(text, sizeof text, "Get Port[%03u] Failed.", ulFree);
    EXPECT_TRUE(LogCapture::Has(text));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_SetPtzAndFixMode(ulFree, 1, 0));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_OnMouseMove(ulFree, 0, 0));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_OnLButtonDown(ulFree, 0, 0));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_OnLButtonUp(ulFree, 0, 0));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_OnMouseWheel(ulFree, 0, 120, 0));
}

TEST_F(FisheyePortTest, PointerEventsBecomePtzCommands) {
    // Two windows: id 7 at the top-left, id 9 over the rest.
    ISF_UD_OUTPUT_S &res = fe_->stResult;
    res.windowCount = 2;
    res.windows[0].id = 7;
    res.windows[0].right = 2000;
    res.windows[0].bottom = 2000;
    res.windows[1].id = 9;
    res.windows[1].left = 2000;
    res.windows[1].right = 10000;
    res.windows[1].bottom = 10000;
    // A case is a press point, a pointer position and the expected command, pan speed, tilt speed
    // and window. The speeds fit (distance - 1) / 150 in whole numbers, capped at 5: 300 gives 1,
    // 301 gives 2, 600 gives 3, and 1000 would give 6 but stays at 5. A distance of 150 or less
    // gives 0 on that axis, and y grows downwards.
    struct Case {
        u16 sx, sy, cx, cy;
        i32 cmd, s1, s2, wnd;
    } cases[] = {
        {100, 100, 401, 120, FE_CMD_RIGHT, 2, 0, 7},
        {100, 100, 400, 120, FE_CMD_RIGHT, 1, 0, 7},
        {500, 500, 300, 300, FE_CMD_LEFT_UP, 1, 1, 7},
        {500, 500, 650, 500, 0, 0, 0, 0},  // exactly 150: no direction
        {500, 500, 500, 651, FE_CMD_DOWN, 0, 1, 7},
        {100, 1900, 100, 1100, FE_CMD_UP, 0, 5, 7},
        {1000, 1000, 1500, 400, FE_CMD_RIGHT_UP, 3, 3, 7},
        {2500, 100, 3100, 900, FE_CMD_RIGHT_DOWN, 3, 5, 9},
        {2500, 900, 1800, 1601, FE_CMD_LEFT_DOWN, 4, 4, 9},
        {3000, 100, 2000, 100, FE_CMD_LEFT, 5, 0, 9},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(PLAYER_OK, Player_OnLButtonDown(ulPort_, 0, Point(c.sx, c.sy)));
        ASSERT_EQ(PLAYER_OK, Player_OnMouseMove(ulPort_, 0, Point(c.cx, c.cy)));
        // A fresh zeroed frame per case, so a command left over from the case before cannot pass
        // for a new one.
        ISF_UD_FRAME_S frame{};
        FE_ParseMouseEven(fe_, &frame);
        const UD_PTZ_COMMAND_S &cmd = frame.ptzCommand;
        EXPECT_EQ(c.cmd, cmd.command) << c.sx << "," << c.sy << " -> " << c.cx << "," << c.cy;
        EXPECT_EQ(c.s1, cmd.panSpeed) << c.cx;
        EXPECT_EQ(c.s2, cmd.tiltSpeed) << c.cx;
        // Without a direction there is no target window, so the id is compared just for real
        // commands.
        if (c.cmd != 0) {
            EXPECT_EQ(c.wnd, cmd.windowId);
        }
        // The pointer position is passed on to the engine even when no command results, as in the
        // case of exactly 150.
        EXPECT_EQ(c.cx, frame.pointX);
        EXPECT_EQ(c.cy, frame.pointY);
        // Releasing ends the drag, so the next case starts from its own press point.
        ASSERT_EQ(PLAYER_OK, Player_OnLButtonUp(ulPort_, 0, Point(c.cx, c.cy)));
    }
    // Released: moves set the press point, nothing is commanded.
    ASSERT_EQ(PLAYER_OK, Player_OnMouseMove(ulPort_, 0, Point(4000, 4100)));
    ISF_UD_FRAME_S frame{};
    FE_ParseMouseEven(fe_, &frame);
    EXPECT_EQ(0, frame.ptzCommand.command);
    EXPECT_EQ(4000, frame.pointX);
    EXPECT_EQ(4100, frame.pointY);
    // The wheel commands once, in the window of the press point.
    for (i32 delta : {120, -120}) {
        ASSERT_EQ(PLAYER_OK, Player_OnMouseWheel(ulPort_, 0, delta, 0));
        // The frame is reused from here on, which also shows that FE_ParseMouseEven overwrites the
        // command of the previous call.
        FE_ParseMouseEven(fe_, &frame);
        EXPECT_EQ(delta > 0 ? FE_CMD_ZOOM_IN : FE_CMD_ZOOM_OUT, frame.ptzCommand.command);
        EXPECT_EQ(1, frame.ptzCommand.panSpeed);
        EXPECT_EQ(0, frame.ptzCommand.tiltSpeed);
        // The press point was last set by the move to 4000, 4100, which lies in window 9.
        EXPECT_EQ(9, frame.ptzCommand.windowId);
        // The wheel step was used up by the previous parse, so a second parse without a new event
        // has to give no command.
        FE_ParseMouseEven(fe_, &frame);
        EXPECT_EQ(0, frame.ptzCommand.command);
    }
    // Only the low 16 bits of the delta count.
    ASSERT_EQ(PLAYER_OK, Player_OnMouseWheel(ulPort_, 0, 0x10000, 0));
    // 0x10000 has zero in its low 16 bits, so it counts as a delta of 0 and does not zoom in.
    FE_ParseMouseEven(fe_, &frame);
    EXPECT_EQ(0, frame.ptzCommand.command);
    // A press outside every window, and a layout of a single window.
    ASSERT_EQ(PLAYER_OK, Player_OnLButtonDown(ulPort_, 0, Point(100, 12000)));
    ASSERT_EQ(PLAYER_OK, Player_OnMouseMove(ulPort_, 0, Point(800, 12000)));
    // The move of 700 to the right would give a speed of 4, but y = 12000 lies below both windows.
    // The failed lookup has to leave both the command and the speed at zero.
    FE_ParseMouseEven(fe_, &frame);
    EXPECT_EQ(0, frame.ptzCommand.command);
    EXPECT_EQ(0, frame.ptzCommand.panSpeed);
    EXPECT_TRUE(
        LogCapture::Has("FE_ParseMouseEven Failed, GetWndIdFromPoint Failed, Error[1282]."));
    res.windowCount = 1;
    ASSERT_EQ(PLAYER_OK, Player_OnLButtonDown(ulPort_, 0, Point(100, 100)));
    ASSERT_EQ(PLAYER_OK, Player_OnMouseMove(ulPort_, 0, Point(900, 100)));
    // The press lies in window 7 and the move of 800 is long enough, so the window count of 1 is
    // what stops the command.
    FE_ParseMouseEven(fe_, &frame);
    EXPECT_EQ(0, frame.ptzCommand.command);
    EXPECT_TRUE(LogCapture::Has("GetWndIdFromPoint Failed, PtzNum[1]."));
    // A count beyond the table is bounded by the table.
    res.windowCount = 1000;
    i32 wnd = -1;
    // The point lies outside both windows, so the search goes through the whole table and has to
    // stop at its end instead of at the count of 1000.
    EXPECT_EQ(PLAYER_ERR_FISHEYE_NO_WINDOW, GetWndIdFromPoint(&res, 20000, 20000, &wnd));
    // x = 2000 is the shared edge. The right side of window 7 does not include it and the left
    // side of window 9 does, so the answer is 9.
    EXPECT_EQ(PLAYER_OK, GetWndIdFromPoint(&res, 2000, 0, &wnd));
    EXPECT_EQ(9, wnd);
}

TEST_F(FisheyePortTest, QueryAnswersStayAsAtTheFirstQueryWhileHeld) {
    // The ten values all differ, so an answer shows which query it came from: markWindow is 1 or
    // 6, hitWindow 2 or 7, and markDy 5 or 10.
    UD_QUERY_S q1{1, 2, 3, 4, 5};
    UD_QUERY_S q2{6, 7, 8, 9, 10};
    // Without the user parameter there is no cache to use. The answer then has 1 in markWindow,
    // and the other four fields add up to zero.
    UD_QUERY_S a = FE_QueryRsltCB(&q1, nullptr);
    EXPECT_TRUE(LogCapture::Has("FE_QueryRsltCB Failed, UserParam Is NULL."));
    EXPECT_EQ(1, a.markWindow);
    EXPECT_EQ(0, a.hitWindow + a.hitKind + a.markDx + a.markDy);
    a = FE_QueryRsltCB(&q2, fe_);  // not held: the engine's own values
    EXPECT_EQ(7, a.hitWindow);
    ASSERT_EQ(PLAYER_OK, Player_OnLButtonDown(ulPort_, 0, Point(10, 10)));
    // This is the first query after the press, so q1's own values are returned and kept.
    a = FE_QueryRsltCB(&q1, fe_);
    EXPECT_EQ(5, a.markDy);
    // The button is still down, so the answer is 1, 2 and 5 from the first query rather than q2's
    // 6, 7 and 10.
    a = FE_QueryRsltCB(&q2, fe_);
    EXPECT_EQ(1, a.markWindow);
    EXPECT_EQ(2, a.hitWindow);
    EXPECT_EQ(5, a.markDy);
    ASSERT_EQ(PLAYER_OK, Player_OnLButtonUp(ulPort_, 0, Point(10, 10)));
    // The release has ended the hold: q2 gets its own values again, and -1 in the first cache slot
    // marks the cache as empty.
    a = FE_QueryRsltCB(&q2, fe_);
    EXPECT_EQ(6, a.markWindow);
    EXPECT_EQ(-1, fe_->alQueryCache[0]);
    // A new press caches the first query after it.
    ASSERT_EQ(PLAYER_OK, Player_OnLButtonDown(ulPort_, 0, Point(10, 10)));
    // The order is reversed this time: q2 fills the cache, so the q1 query after it answers 6. A
    // cache surviving from the first press would have answered 1.
    a = FE_QueryRsltCB(&q2, fe_);
    a = FE_QueryRsltCB(&q1, fe_);
    EXPECT_EQ(6, a.markWindow);
}

// The decode thread's view: frames with their SEI record, one at a time.
TEST_F(FisheyePortTest, ReportsFollowTheSeiOnKeyFrames) {
    tagSeiInfoS *sei = port_->pstSeiInfo;
    ASSERT_NE(nullptr, sei);
    // Stands in for the decode thread: it fills the port's current frame and, if asked, the SEI
    // record, then runs the detection directly. In these calls type 0 is a key frame and type 1 is
    // not. The flag is set but not cleared here, because clearing it is the detection's job and is
    // checked below.
    auto frame = [&](i32 type, bool withSei, u32 codec = CODEC_H264) {
        port_->stCurFrame.lFrameType = type;
        port_->stCurFrame.enCodec = codec;
        if (withSei) {
            sei->ulFlags |= SEI_FLAG_FISHEYE;
            sei->usFishCenterX = 5000;
            sei->usFishCenterY = 5000;
            sei->ulFishRadius = 4900;
        }
        Player_CatchFishState(port_);
    };
    // The arguments are totals since the port was set up, not increments. Once enough reports are
    // in, the extra 50 ms gives a surplus report time to arrive, so one report too many fails the
    // test as well.
    auto expectMsgs = [&](size_t fe, size_t notFe) {
        const size_t want = fe + notFe;
        EXPECT_TRUE(WaitFor([&] { return msgs_.Size() >= want; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(fe, msgs_.Count(PLAYER_MSG_CODE_FISHEYE));
        EXPECT_EQ(notFe, msgs_.Count(PLAYER_MSG_CODE_NOT_FISHEYE));
    };
    u16 center[2] = {1, 1};
    u32 radius = 1;
    // Before the first SEI the call succeeds and overwrites the ones with zeros.
    ASSERT_EQ(PLAYER_OK, Player_GetFishEyeParam(ulPort_, center, &radius));
    EXPECT_EQ(0u, center[0] + center[1] + radius);
    frame(1, true);  // a non-key frame is not looked at
    EXPECT_EQ(0u, FE_IsFishEyeStream(port_));
    // The flag has to survive the non-key frame, so the SEI is still there for the next key frame
    // to use.
    EXPECT_NE(0u, sei->ulFlags & SEI_FLAG_FISHEYE);
    frame(0, true);
    expectMsgs(1, 0);
    // The key frame has consumed the SEI, so a later key frame does not count the same record
    // again.
    EXPECT_EQ(0u, sei->ulFlags & SEI_FLAG_FISHEYE);
    EXPECT_EQ(1u, FE_IsFishEyeStream(port_));
    char text[80];
    std::snprintf(text, sizeof text, "Port[%03u] Send Report This is Fisheye Stream.", ulPort_);
    EXPECT_TRUE(LogCapture::Has(text));
    ASSERT_EQ(PLAYER_OK, Player_GetFishEyeParam(ulPort_, center, &radius));
    EXPECT_EQ(5000, center[0]);
    EXPECT_EQ(5000, center[1]);
    EXPECT_EQ(4900u, radius);
    // With the first one, these make seven key frames that carry the SEI, yet five reports are
    // expected: repeats stop at the fifth.
    for (int k = 2; k <= 7; ++k) frame(0, true);
    expectMsgs(5, 0);
    // Three key frames without the SEI keep it fisheye; the fourth does not.
    for (int k = 0; k < 3; ++k) {
        // The key frames without an SEI are counted, and the non-key frames between them are not.
        // If they were, the six frames of this loop would already have passed the limit of three.
        frame(0, false);
        frame(1, false);
    }
    EXPECT_EQ(1u, FE_IsFishEyeStream(port_));
    EXPECT_EQ(1u, fe_->bFisheyeStream);
    frame(0, false);
    expectMsgs(5, 1);
    EXPECT_EQ(0u, FE_IsFishEyeStream(port_));
    EXPECT_EQ(0u, fe_->bFisheyeStream);
    // The values of the last SEI stay readable.
    ASSERT_EQ(PLAYER_OK, Player_GetFishEyeParam(ulPort_, center, &radius));
    EXPECT_EQ(4900u, radius);
    // A return is reported although five reports were sent; a JPEG frame ends it at once.
    frame(0, true);
    frame(0, true);
    // Two key frames with the SEI raise the total by one, from 5 to 6. The return itself is
    // reported, but the five repeats do not start over.
    expectMsgs(6, 1);
    // No run of four key frames is needed here: this single frame, with type -1 and the JPEG
    // codec, ends the fisheye state and sends the second report.
    frame(-1, false, CODEC_JPEG);
    expectMsgs(6, 2);
    EXPECT_EQ(0u, FE_IsFishEyeStream(port_));
}

// ---- The per-picture dewarp against the engine itself.

using Bytes = std::vector<u8>;

// A fisheye picture: a bright disc of the lens circle with a few marks.
Bytes MakePicture(u32 w, u32 h) {
    // A compact yuv420p picture takes w * h bytes for Y and a quarter of that each for U and V:
    // 460800 bytes for 640x480. Both sides have to be even for the plane offsets to fit.
    Bytes yuv(static_cast<size_t>(w) * h * 3 / 2, 128);
    // The radius is in ten-thousandths of the width, also for other picture sizes: 704 * 3750 /
    // 10000 = 264 pixels.
    const int cx = w / 2, cy = h / 2, r = static_cast<int>(w * kRadius / 10000);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            const int dx = static_cast<int>(x) - cx, dy = static_cast<int>(y) - cy;
            // Inside the circle luma runs from 60 to 209 and changes from pixel to pixel, so a
            // shifted or wrongly scaled view gives different bytes. Outside it is a flat 16.
            yuv[y * w + x] =
                dx * dx + dy * dy <= r * r ? static_cast<u8>(60 + (x * 7 + y * 3) % 150) : 16;
        }
    for (size_t i = static_cast<size_t>(w) * h; i < yuv.size(); ++i)
        yuv[i] = static_cast<u8>(i % 200);
    return yuv;
}

// The node owns nothing: its planes point into yuv, which must outlive it and keep its size. For
// 640x480, U starts at byte 307200 and V at 384000.
QUEUE_DECODED_NODE_S Node(Bytes &yuv, u32 w, u32 h) {
    QUEUE_DECODED_NODE_S n{};
    n.pucY = yuv.data();
    n.pucU = yuv.data() + static_cast<size_t>(w) * h;
    n.pucV = n.pucU + static_cast<size_t>(w) * h / 4;
    n.ulYLineSize = w;
    n.ulULineSize = n.ulVLineSize = w / 2;
    n.ulWidth = w;
    n.ulHeight = h;
    return n;
}

// The output of a compact yuv420p picture given by planes and stride.
Bytes Compact(const u8 *y, const u8 *u, const u8 *v, u32 stride, u32 w, u32 h) {
    Bytes out;
    const u8 *planes[3] = {y, u, v};
    for (int p = 0; p < 3; ++p) {
        // The chroma stride is taken as half the luma stride. Copying row by row drops the
        // padding, so with a stride of 704 and a width of 640 the last 64 bytes of a luma row are
        // left out.
        const u32 s = p == 0 ? stride : stride / 2, pw = p == 0 ? w : w / 2,
                  ph = p == 0 ? h : h / 2;
        for (u32 r = 0; r < ph; ++r)
            out.insert(out.end(), planes[p] + r * s, planes[p] + r * s + pw);
    }
    return out;
}

// A width of 0 means that the engine refused the picture. Callers check for it first, because an
// empty result would otherwise be compared as if it were a picture.
struct EngineOut {
    u32 w = 0, h = 0;
    Bytes yuv;
};

// What the engine itself makes of the picture, on a handle of its own.
EngineOut Reference(const Bytes &yuv, u32 w, u32 h, u32 mode, u32 fix) {
    ISF_UD_INIT_PARAM_S p{};
    p.width = w;
    p.height = h;
    p.stride = w;
    // The engine takes the radius in pixels, 240 for a 640-pixel picture, while the centre goes in
    // unscaled as ten-thousandths.
    p.radius = static_cast<int32_t>(kRadius * w / 10000);
    p.centerX = kCx;
    p.centerY = kCy;
    ISF_UD_PARAM_S *hd = nullptr;
    EngineOut e;
    if (ISF_Undistort_InterfaceInit(&p, &hd) != 0) return e;
    // The frame takes writable plane pointers, so the engine works on a copy and the caller's
    // picture stays as it was for later comparisons.
    Bytes copy = yuv;
    ISF_UD_FRAME_S f{};
    f.y = copy.data();
    f.chroma = copy.data() + static_cast<size_t>(w) * h;
    f.width = w;
    f.height = h;
    f.stride = w;
    f.installMode = fix;
    f.mode = mode;
    f.voiceAngle = 0xFFFF;
    ISF_UD_OUTPUT_S o{};
    if (ISF_Undistort_InterfaceWork(hd, &f, &o) == 0) {
        e.w = static_cast<u32>(o.width);
        e.h = static_cast<u32>(o.height);
        const u32 s = static_cast<u32>(o.stride);
        // V follows U after a quarter of stride * height bytes: for a stride of 640 and a height
        // of 480 that is 320 * 480 / 2 = 76800. The planes are copied before the handle is
        // destroyed.
        e.yuv = Compact(o.y, o.chroma, o.chroma + s / 2 * e.h / 2, s, e.w, e.h);
    }
    ISF_Undistort_InterfaceDestroy(hd);
    return e;
}

// Reads a player result with the same plane layout as Reference, so the two byte vectors can be
// compared directly.
Bytes ResultPicture(const FE_RESULT_S &r) {
    return Compact(r.pucY, r.pucUV, r.pucUV + (r.ulStride / 2 * r.ulHeight) / 2, r.ulStride,
                   r.ulWidth, r.ulHeight);
}

// Runs the dewarp on a bare fisheye record without a player or a port. The record is initialised
// before each test and cleaned up after it, which also covers the engine handle it may hold.
class FisheyeWorkTest : public ::testing::Test {
protected:
    void SetUp() override { FE_InitFisheyeInfo(&fe_); }
    void TearDown() override { FE_CleanupFisheyeInfo(&fe_); }
    LogCapture logs_;
    tagFisheyeInfoS fe_;
};

TEST_F(FisheyeWorkTest, DewarpsAsTheEngineDoes) {
    Bytes pic = MakePicture(kW, kH);
    QUEUE_DECODED_NODE_S node = Node(pic, kW, kH);
    FE_RESULT_S res{};
    EXPECT_EQ(PLAYER_ERR_PARAM, FE_FishEyeWork(nullptr, &fe_, &res));
    EXPECT_EQ(PLAYER_ERR_PARAM, FE_FishEyeWork(&node, nullptr, &res));
    // Dewarping needs both a PTZ mode and lens values. The mode comes first without the lens, then
    // the lens with mode 0, and both halves have to be refused as inactive.
    ASSERT_EQ(PLAYER_OK, FE_SetPtzAndFixMode(7, 0, &fe_));
    // Not a fisheye stream yet: nothing to dewarp.
    EXPECT_EQ(PLAYER_ERR_FISHEYE_INACTIVE, FE_FishEyeWork(&node, &fe_, &res));
    ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(kCx, kCy, kRadius, &fe_));
    ASSERT_EQ(PLAYER_OK, FE_SetPtzAndFixMode(0, 0, &fe_));
    EXPECT_EQ(PLAYER_ERR_FISHEYE_INACTIVE, FE_FishEyeWork(&node, &fe_, &res));
    // The engine handle is made on demand, so the refused calls must not have created one.
    EXPECT_EQ(nullptr, fe_.pstHandle);
    struct Case {
        u32 mode, fix;
    } cases[] = {{7, 0}, {1, 0}, {2, 1}, {4, 0}, {9, 2}, {12, 2}};
    // The cases share one record while each reference comes from a new handle. Equal pictures
    // therefore also prove that nothing of an earlier mode carries over into the next.
    for (const auto &c : cases) {
        ASSERT_EQ(PLAYER_OK, FE_SetPtzAndFixMode(c.mode, c.fix, &fe_));
        LogCapture::Clear();
        ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&node, &fe_, &res)) << c.mode;
        const EngineOut want = Reference(pic, kW, kH, c.mode, c.fix);
        // Guards the comparison below: if the engine failed on the reference, the sizes would be
        // 0.
        ASSERT_GT(want.w, 0u);
        EXPECT_EQ(want.w, res.ulWidth) << c.mode;
        EXPECT_EQ(want.h, res.ulHeight) << c.mode;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole pictures.
        EXPECT_TRUE(want.yuv == ResultPicture(res)) << "mode " << c.mode;
    }
}

TEST_F(FisheyeWorkTest, HandleFollowsGeometryAndLens) {
    ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(kCx, kCy, kRadius, &fe_));
    ASSERT_EQ(PLAYER_OK, FE_SetPtzAndFixMode(7, 0, &fe_));
    Bytes a = MakePicture(kW, kH);
    Bytes b = MakePicture(704, 576);
    QUEUE_DECODED_NODE_S na = Node(a, kW, kH), nb = Node(b, 704, 576);
    FE_RESULT_S res{};
    ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&na, &fe_, &res));
    // The version line is logged when a handle is made, so its count tells how many handles there
    // have been.
    EXPECT_EQ(1, LogCapture::Count("Fish Eye Version: DSPRV500R035B01D008 ."));
    ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&na, &fe_, &res));
    EXPECT_EQ(1, LogCapture::Count("Fish Eye Version: DSPRV500R035B01D008 ."));  // kept
    // The change from 640x480 to 704x576 forces a new handle, the second one.
    ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&nb, &fe_, &res));
    EXPECT_EQ(2, LogCapture::Count("Fish Eye Version: DSPRV500R035B01D008 ."));
    EXPECT_EQ(704u, fe_.ulHandleWidth);
    EXPECT_EQ(576u, fe_.ulHandleHeight);
    // A new circle from the camera gets a handle made for it.
    ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(kCx, kCy, 3000, &fe_));
    ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&nb, &fe_, &res));
    EXPECT_EQ(3, LogCapture::Count("Fish Eye Version: DSPRV500R035B01D008 ."));
    // The picture size is the same as before, so the new radius alone caused the third handle.
    EXPECT_EQ(3000u, fe_.ulHandleRadius);
    // Circles the engine cannot use are refused, and so is a picture it cannot take.
    struct Bad {
        u16 cx, cy;
        u32 radius;
    } bad[] = {{12000, 5000, 3750}, {5000, 5000, 0}, {5000, 5000, 65535}};
    for (const auto &c : bad) {
        LogCapture::Clear();
        ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(c.cx, c.cy, c.radius, &fe_));
        // The centre 12000 lies beyond the full range of 10000, radius 0 leaves no circle, and
        // 65535 would be 4194 pixels in a 640-pixel picture. Setting such values succeeds, and the
        // refusal comes when the engine is to be initialised.
        EXPECT_EQ(PLAYER_ERR_FISHEYE_ENGINE, FE_FishEyeWork(&na, &fe_, &res))
            << c.cx << " " << c.radius;
        EXPECT_TRUE(LogCapture::Has(
            "FE_CheckResource Failed, ISF_Undistort_InterfaceInit Failed, Error[3]."));
        EXPECT_TRUE(
            LogCapture::Has("FE_FishEyeWork Failed, FE_CheckResource Failed, Error[0x501]."));
        // After a failed start no handle may remain, so that a later picture with good values gets
        // a new one.
        EXPECT_EQ(nullptr, fe_.pstHandle);
    }
    ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(kCx, kCy, 4000, &fe_));
    Bytes small = MakePicture(320, 240);
    QUEUE_DECODED_NODE_S ns = Node(small, 320, 240);
    LogCapture::Clear();
    // The lens is valid again, so this failure comes from the dewarping step: the engine takes the
    // lens but not a 320x240 picture. That is why the codes are 0x504 and
    // PLAYER_ERR_FISHEYE_DEWARP.
    EXPECT_EQ(PLAYER_ERR_FISHEYE_DEWARP, FE_FishEyeWork(&ns, &fe_, &res));
    EXPECT_TRUE(
        LogCapture::Has("FE_YuvDataAdjust Failed, ISF_Undistort_InterfaceWork Failed, Error[3]."));
    EXPECT_TRUE(LogCapture::Has("FE_FishEyeWork Failed, FE_YuvDataAdjust Failed, Error[0x504]."));
}

// Decoders hand out chroma planes apart from each other and with line
// sizes of their own: the engine still sees the picture as it is.
TEST_F(FisheyeWorkTest, SeparateChromaPlanesGiveTheSamePicture) {
    ASSERT_EQ(PLAYER_OK, FE_SetFisheyeParam(kCx, kCy, kRadius, &fe_));
    ASSERT_EQ(PLAYER_OK, FE_SetPtzAndFixMode(7, 0, &fe_));
    Bytes pic = MakePicture(kW, kH);
    // 320 picture bytes plus 32 bytes of padding give a chroma line of 352, which is no longer
    // half the luma line of 640.
    const u32 line = kW / 2 + 32;
    // The padding keeps the fill values, 0 in U and 255 in V, so padding taken for picture data
    // would show in the result.
    Bytes u(static_cast<size_t>(line) * kH / 2, 0), v(static_cast<size_t>(line) * kH / 2, 255);
    const u8 *srcU = pic.data() + kW * kH, *srcV = srcU + kW * kH / 4;
    for (u32 r = 0; r < kH / 2; ++r) {
        std::memcpy(u.data() + r * line, srcU + r * kW / 2, kW / 2);
        std::memcpy(v.data() + r * line, srcV + r * kW / 2, kW / 2);
    }
    QUEUE_DECODED_NODE_S node = Node(pic, kW, kH);
    node.pucU = u.data();
    node.pucV = v.data();
    node.ulULineSize = node.ulVLineSize = line;
    FE_RESULT_S res{};
    ASSERT_EQ(PLAYER_OK, FE_FishEyeWork(&node, &fe_, &res));
    // The reference is made from the compact picture, so the separate planes must have been read
    // with their own line sizes.
    EXPECT_TRUE(Reference(pic, kW, kH, 7, 0).yuv == ResultPicture(res));
}

// ---- A synthetic fisheye stream played through a port.

bool RunFisheyeGen(const std::string &args) {
    const std::string cmd =
        std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR + "/tools/fisheye_gen.py " + args;
    // A nonzero status from the generator gives false, and the stream test stops there.
    return std::system(cmd.c_str()) == 0;
}

// RTP packets of one access unit (single NAL units, FU-A above 1400 bytes).
std::vector<Bytes> RtpPackets(const Bytes &au, u32 ts, u16 *seq) {
    // Start and end offsets of the NAL units in au, without their start codes.
    std::vector<std::pair<size_t, size_t>> nals;
    size_t start = 0;
    bool open = false;
    for (size_t i = 0; i + 3 <= au.size();) {
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1) {
            if (open) {
                // Zero bytes before the next start code do not belong to the NAL unit. This also
                // removes the leading zero of a four-byte start code.
                size_t end = i;
                while (end > start && au[end - 1] == 0) --end;
                nals.emplace_back(start, end);
            }
            i += 3;
            start = i;
            open = true;
        } else {
            ++i;
        }
    }
    // The last NAL unit has no start code after it, so it runs to the end of the buffer.
    if (open) nals.emplace_back(start, au.size());
    std::vector<Bytes> out;
    // Builds the 12-byte RTP header with its numbers in network byte order. The sequence number
    // lives with the caller, so it goes on from one access unit to the next and wraps from 65535
    // to 0. The marker bit is set on the packet that ends the access unit.
    auto header = [&](bool marker) {
        const u16 s = (*seq)++;
        return Bytes{0x80,
                     static_cast<u8>((marker ? 0x80 : 0) | kVideoPt),
                     static_cast<u8>(s >> 8),
                     static_cast<u8>(s),
                     static_cast<u8>(ts >> 24),
                     static_cast<u8>(ts >> 16),
                     static_cast<u8>(ts >> 8),
                     static_cast<u8>(ts),
                     0x12,
                     0x34,
                     0x56,
                     0x78};
    };
    for (size_t n = 0; n < nals.size(); ++n) {
        const bool last = n + 1 == nals.size();
        const u8 *p = au.data() + nals[n].first;
        const size_t len = nals[n].second - nals[n].first;
        if (len <= 1400) {
            out.push_back(header(last));
            out.back().insert(out.back().end(), p, p + len);
            continue;
        }
        // Starts at 1 because the NAL header byte is not sent as payload, its bits travel in the
        // two bytes below. A unit of 3000 bytes gives chunks of 1400, 1400 and 199 at offsets 1,
        // 1401 and 2801.
        for (size_t off = 1; off < len; off += 1400) {
            const size_t chunk = std::min<size_t>(1400, len - off);
            const bool end = off + chunk >= len;
            out.push_back(header(last && end));
            // FU indicator: the top three bits of the NAL header with type 28, so 0x65 becomes
            // 0x7C.
            out.back().push_back(static_cast<u8>((p[0] & 0xE0) | 28));
            // FU header: the start bit, the end bit and the original type. For 0x65 split in three
            // this gives 0x85, 0x05 and 0x45.
            out.back().push_back(
                static_cast<u8>((off == 1 ? 0x80 : 0) | (end ? 0x40 : 0) | (p[0] & 0x1F)));
            out.back().insert(out.back().end(), p + off, p + off + chunk);
        }
    }
    return out;
}

// The planes belong to the caller, so they are copied before returning. The copy is made outside
// the lock, which is held just for the append.
void ShownCB(u32, TQPLAYER_PICTURE_DATA_S *d, void *, void *) {
    Bytes yuv = Compact(d->pucData[0], d->pucData[1], d->pucData[2],
                        static_cast<u32>(d->lLineSize[0]), d->ulWidth, d->ulHeight);
    // The chroma line sizes are handed over as given.
    EXPECT_EQ(d->lLineSize[0] / 2, d->lLineSize[1]);
    if (g_shown == nullptr) return;
    std::lock_guard<std::mutex> lock(g_shown->m);
    g_shown->pics.push_back({{d->ulWidth, d->ulHeight}, std::move(yuv)});
}

TEST_F(FisheyePortTest, StreamPlaysUndewarpedThenInTheChosenMode) {
    TempDir dir;
    ASSERT_TRUE(RunFisheyeGen("--out " + dir.path() + " --frames 30 --gop 5"));
    const auto aus = ReadAus(dir.path() + "/fisheye.aus");
    const Bytes expect = ReadFile(dir.path() + "/expect.yuv");
    const size_t frameSize = static_cast<size_t>(kW) * kH * 3 / 2;
    ASSERT_EQ(30u, aus.size());
    ASSERT_EQ(aus.size() * frameSize, expect.size());
    // Picture k of expect.yuv sits at k * 460800, and decoded[k] matches access unit k.
    std::vector<Bytes> decoded;
    for (size_t k = 0; k < aus.size(); ++k)
        decoded.emplace_back(expect.begin() + static_cast<long>(k * frameSize),
                             expect.begin() + static_cast<long>((k + 1) * frameSize));

    Shown &shown = shown_;
    const TQPLAYER_PAYLOAD_MAP_S map[1] = {{kVideoPt, 0, 2, 90000}};
    ASSERT_TRUE(TQPlayer_SetPayloadType(ulPort_, 1, map));
    ASSERT_TRUE(TQPlayer_SetDecodeVideoMediaDataCB(ulPort_, ShownCB, 1, nullptr));
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    u16 seq = 1;
    // Time stamps keep rising when a picture is sent again.
    u32 stamp = 0;
    // Sends one access unit and waits 40 ms, which equals the time stamp step of 3600 at a clock
    // of 90000. A failed ASSERT in here leaves the lambda but not the test.
    auto push = [&](size_t k) {
        for (const Bytes &pkt : RtpPackets(aus[k], stamp++ * 3600, &seq))
            ASSERT_TRUE(TQPlayer_InputMediaData(ulPort_, pkt.data(), static_cast<u32>(pkt.size())));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    };
    // Display mode 0: the pictures pass unchanged.
    for (size_t k = 0; k < 10; ++k) push(k);
    // With a key frame every five pictures, the first ten contain two, at 0 and 5, hence two
    // reports.
    ASSERT_TRUE(WaitFor([&] { return msgs_.Count(PLAYER_MSG_CODE_FISHEYE) >= 2; }));
    ASSERT_TRUE(WaitFor([&] { return shown.Size() >= 8; }));
    u16 center[2] = {0, 0};
    u32 radius = 0;
    ASSERT_TRUE(TQPlayer_GetFishEyeParam(ulPort_, center, &radius));
    EXPECT_EQ(kCx, center[0]);
    EXPECT_EQ(kCy, center[1]);
    EXPECT_EQ(kRadius, radius);
    // Lets late pictures arrive before the count is taken. One that came after it would be checked
    // against the size of mode 7 further down.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(shown.m);
        before = shown.pics.size();
        for (size_t i = 0; i < before; ++i) {
            ASSERT_EQ((std::pair<u32, u32>(kW, kH)), shown.pics[i].first);
            bool found = false;
            // A shown picture may equal any of the ten sent, because the order is not part of this
            // check.
            for (size_t k = 0; k < 10 && !found; ++k) found = decoded[k] == shown.pics[i].second;
            EXPECT_TRUE(found) << "picture " << i << " is not a decoded picture";
        }
    }
    // Mode 7 (four PTZ windows), then a refused mode that changes nothing.
    ASSERT_TRUE(TQPlayer_SetPtzAndFixMode(ulPort_, 7, 0));
    EXPECT_FALSE(TQPlayer_SetPtzAndFixMode(ulPort_, 13, 0));
    EXPECT_EQ(PLAYER_ERR_PARAM, TQPlayer_GetLastError());
    for (size_t k = 10; k < 20; ++k) push(k);
    std::vector<EngineOut> views;
    // Without PTZ commands a view depends on its picture alone, so a separate handle per picture
    // gives the expected bytes.
    for (size_t k = 10; k < 20; ++k) views.push_back(Reference(decoded[k], kW, kH, 7, 0));
    const EngineOut &first = views[0];
    ASSERT_GT(first.w, 0u);
    ASSERT_TRUE(WaitFor([&] { return shown.Size() >= before + 8; }));
    // The pause also matters for the next step: a picture from this phase arriving after the new
    // count would match none of the still views and be taken for a moved one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    size_t dewarped = 0;
    {
        std::lock_guard<std::mutex> lock(shown.m);
        for (size_t i = before; i < shown.pics.size(); ++i) {
            ASSERT_EQ((std::pair<u32, u32>(first.w, first.h)), shown.pics[i].first) << i;
            bool found = false;
            for (size_t k = 0; k < views.size() && !found; ++k)
                found = views[k].yuv == shown.pics[i].second;
            EXPECT_TRUE(found) << "picture " << i << " is not the engine's view of a picture";
            dewarped += found ? 1 : 0;
        }
        before = shown.pics.size();
    }
    EXPECT_GE(dewarped, 8u);
    // A PTZ drag in the dewarped view is accepted while pictures flow.
    EXPECT_TRUE(TQPlayer_OnLButtonDown(ulPort_, 0, Point(1000, 1000)));
    // The drag goes 600 to the right and the button stays down, so the pan goes on until the
    // release further below.
    EXPECT_TRUE(TQPlayer_OnMouseMove(ulPort_, 0, Point(1600, 1000)));
    EXPECT_TRUE(TQPlayer_OnMouseWheel(ulPort_, 0, 120, 0));
    // The commands move the view away from where it stood: the views of
    // these pictures as they would be without them.
    std::vector<EngineOut> still;
    for (size_t k = 20; k < 30; ++k) still.push_back(Reference(decoded[k], kW, kH, 7, 0));
    // Counts the pictures since before that match none of the still views. It takes the lock on
    // shown itself, so it must not be called with that lock held.
    const auto moved = [&] {
        std::lock_guard<std::mutex> lock(shown.m);
        size_t n = 0;
        for (size_t i = before; i < shown.pics.size(); ++i) {
            bool same = false;
            for (const EngineOut &e : still) same = same || e.yuv == shown.pics[i].second;
            n += same ? 0 : 1;
        }
        return n;
    };
    // The drag is applied to each picture as it is dewarped: it is released
    // only once a moved picture has come through, however far decoding lags
    // (on a loaded machine the first pictures may be dewarped before the
    // commands are taken: five more are sent then).
    for (size_t k = 20; k < 25; ++k) push(k);
    if (!WaitFor([&] { return moved() >= 1; }, 5000))
        for (size_t k = 25; k < 30; ++k) push(k);
    EXPECT_TRUE(WaitFor([&] { return moved() >= 1; }));
    EXPECT_TRUE(TQPlayer_OnLButtonUp(ulPort_, 0, Point(1600, 1000)));
    // Back to mode 0: undewarped again.
    ASSERT_TRUE(TQPlayer_SetPtzAndFixMode(ulPort_, 0, 0));
    // Pictures dewarped before the switch may still be on their way. They have to be in the count
    // taken next, because the size check after it expects 640x480.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::lock_guard<std::mutex> lock(shown.m);
        before = shown.pics.size();
    }
    // Picture 25 is a key frame, so this group decodes by itself, even if it was already sent
    // above.
    for (size_t k = 25; k < 30; ++k) push(k);
    ASSERT_TRUE(WaitFor([&] { return shown.Size() >= before + 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::lock_guard<std::mutex> lock(shown.m);
        for (size_t i = before; i < shown.pics.size(); ++i) {
            EXPECT_EQ((std::pair<u32, u32>(kW, kH)), shown.pics[i].first) << i;
        }
    }
    // Switching modes must not disturb the detection: through the whole run the stream was not
    // once reported as no longer fisheye.
    EXPECT_EQ(0u, msgs_.Count(PLAYER_MSG_CODE_NOT_FISHEYE));
}

}  // namespace
