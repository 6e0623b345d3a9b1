#include "player/core/module_queue.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec.h"

namespace {

std::vector<u8> Pattern(u32 ulLen, u8 ucSeed) {
    std::vector<u8> v(ulLen);
    for (u32 i = 0; i < ulLen; ++i) {
        v[i] = static_cast<u8>(ucSeed + i * 7);
    }
    return v;
}

class PacketQueueTest : public ::testing::Test {
protected:
    void TearDown() override { QUEUE_DestroyPacketBuffer(&m_stQueue); }

    std::vector<u8> Take(u32 ulExpectRet = PLAYER_OK) { return Take(&m_stQueue, ulExpectRet); }
    static std::vector<u8> Take(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulExpectRet = PLAYER_OK) {
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        EXPECT_EQ(ulExpectRet, QUEUE_GetPacket(pstQueue, &pucData, &ulLen));
        if (ulExpectRet != PLAYER_OK) {
            return {};
        }
        return std::vector<u8>(pucData, pucData + ulLen);
    }

    QUEUE_PACKET_BUFFER_S m_stQueue{};
};

TEST_F(PacketQueueTest, LongPacketSpansSlotsAndComesBackWhole) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 10));
    struct Case {
        u32 ulLen;
        u32 ulSlots;
    };
    // 5000 bytes: 2048 + 2048 + 904; exactly one payload takes the multi-slot path.
    const Case cases[] = {{5000, 3}, {2048, 1}, {2047, 1}, {1, 1}, {4096, 2}};
    u8 ucSeed = 1;
    for (const Case &c : cases) {
        const std::vector<u8> packet = Pattern(c.ulLen, ucSeed++);
        ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), c.ulLen, &m_stQueue));
        EXPECT_EQ(c.ulSlots, QUEUE_GetUsedSlots(&m_stQueue)) << c.ulLen;
        EXPECT_EQ(packet, Take()) << c.ulLen;
        EXPECT_EQ(0u, QUEUE_GetUsedSlots(&m_stQueue));
    }
    EXPECT_EQ(10240u, m_stQueue.ulOutBufSize);
}

TEST_F(PacketQueueTest, OutputBufferGrowsOnlyForLongerPackets) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 16));
    const std::vector<u8> fits = Pattern(10240, 3);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(fits.data(), 10240, &m_stQueue));
    EXPECT_EQ(fits, Take());
    EXPECT_EQ(10240u, m_stQueue.ulOutBufSize);
    const std::vector<u8> longer = Pattern(12000, 4);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(longer.data(), 12000, &m_stQueue));
    EXPECT_EQ(longer, Take());
    EXPECT_EQ(22000u, m_stQueue.ulOutBufSize);
}

TEST_F(PacketQueueTest, FullRingRefusesWholePacketsAndKeepsOneSlotFree) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 4));
    const std::vector<u8> small = Pattern(100, 5);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(small.data(), 100, &m_stQueue));
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(small.data(), 100, &m_stQueue));
    // One slot free, the packet needs two: refused whole, the slot stays free.
    const std::vector<u8> twoSlots = Pattern(3000, 6);
    EXPECT_EQ(PLAYER_ERR_QUEUE_FULL, QUEUE_AddPacket(twoSlots.data(), 3000, &m_stQueue));
    EXPECT_EQ(2u, QUEUE_GetUsedSlots(&m_stQueue));
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(small.data(), 100, &m_stQueue));
    EXPECT_EQ(3u, QUEUE_GetUsedSlots(&m_stQueue));
    // No slot free at all: refused and counted.
    EXPECT_EQ(PLAYER_ERR_QUEUE_FULL, QUEUE_AddPacket(small.data(), 100, &m_stQueue));
    EXPECT_EQ(2u, m_stQueue.ulOverflowCount);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(small, Take());
    }
    Take(PLAYER_ERR_QUEUE_EMPTY);
}

TEST_F(PacketQueueTest, PacketsWrapAroundTheRingInOrder) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 64, 5));
    u8 ucSeed = 0;
    std::vector<std::vector<u8>> pending;
    for (int round = 0; round < 20; ++round) {
        const u32 ulLen = 30 + static_cast<u32>(round % 3) * 60;  // 1 to 3 slots
        pending.push_back(Pattern(ulLen, ucSeed++));
        while (QUEUE_AddPacket(pending.back().data(), ulLen, &m_stQueue) != PLAYER_OK) {
            ASSERT_EQ(pending.front(), Take());
            pending.erase(pending.begin());
        }
    }
    for (const auto &packet : pending) {
        EXPECT_EQ(packet, Take());
    }
    Take(PLAYER_ERR_QUEUE_EMPTY);
}

TEST_F(PacketQueueTest, ClearingDropsEverythingQueued) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 8));
    const std::vector<u8> packet = Pattern(5000, 8);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), 5000, &m_stQueue));
    QUEUE_ClearPacketBuffer(&m_stQueue);
    Take(PLAYER_ERR_QUEUE_EMPTY);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), 5000, &m_stQueue));
    EXPECT_EQ(packet, Take());
}

TEST_F(PacketQueueTest, UncreatedQueueRefusesAdds) {
    const u8 ucByte = 1;
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddPacket(&ucByte, 1, &m_stQueue));
}

TEST_F(PacketQueueTest, StreamFormCountsFrameEnds) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 8));
    PLAYER_PAYLOAD_ENTRY_S astMap[2] = {{96, 3, 90000}, {0, 0, 0}};
    std::vector<u8> rtpEnd(20, 0);
    rtpEnd[0] = 0x80;
    rtpEnd[1] = 0x80 | 96;  // marker + H.264 by the map
    std::vector<u8> rtpMid = rtpEnd;
    rtpMid[1] = 96;
    const std::vector<u8> flv = {'F', 'L', 'V', 9, 0};
    ASSERT_EQ(PLAYER_OK, QUEUE_AddStreamPacket(rtpEnd.data(), 20, astMap, &m_stQueue));
    ASSERT_EQ(PLAYER_OK, QUEUE_AddStreamPacket(rtpMid.data(), 20, astMap, &m_stQueue));
    ASSERT_EQ(PLAYER_OK, QUEUE_AddStreamPacket(flv.data(), 5, astMap, &m_stQueue));
    EXPECT_EQ(2u, m_stQueue.ulFramesInQueue.load());
    u8 *pucData = nullptr;
    u32 ulLen = 0;
    ASSERT_EQ(PLAYER_OK, QUEUE_GetStreamPacket(&m_stQueue, astMap, &pucData, &ulLen));
    EXPECT_EQ(1u, m_stQueue.ulFramesInQueue.load());
}

// Each packet is longer than the output buffer the take before it left, so
// every take grows that buffer: the case where two readers used to free it
// under each other.
u32 GrowingLength(u32 ulIndex) { return 10241 + ulIndex * 10001; }

void AddWhenRoom(QUEUE_PACKET_BUFFER_S *pstQueue, const std::vector<u8> &packet) {
    while (QUEUE_AddPacket(packet.data(), static_cast<u32>(packet.size()), pstQueue) ==
           PLAYER_ERR_QUEUE_FULL) {
        std::this_thread::yield();
    }
}

TEST_F(PacketQueueTest, TwoUnclaimedReadersEachTakeDistinctPacketsWithoutCorruption) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 65536, 64));
    constexpr u32 kPackets = 120;
    std::atomic<u32> taken{0};
    std::vector<u32> lengths[2];
    auto reader = [&](int iWho) {
        while (taken.load() < kPackets) {
            u8 *pucData = nullptr;
            u32 ulLen = 0;
            // Only the length is looked at: without a claim the data belong
            // to whichever reader takes next.
            if (QUEUE_GetPacket(&m_stQueue, &pucData, &ulLen) == PLAYER_OK) {
                lengths[iWho].push_back(ulLen);
                taken.fetch_add(1);
            } else {
                std::this_thread::yield();
            }
        }
    };
    std::thread a(reader, 0);
    std::thread b(reader, 1);
    for (u32 i = 0; i < kPackets; ++i) {
        AddWhenRoom(&m_stQueue, Pattern(GrowingLength(i), static_cast<u8>(i)));
    }
    a.join();
    b.join();
    std::vector<u32> all = lengths[0];
    all.insert(all.end(), lengths[1].begin(), lengths[1].end());
    std::sort(all.begin(), all.end());
    std::vector<u32> expected;
    for (u32 i = 0; i < kPackets; ++i) {
        expected.push_back(GrowingLength(i));
    }
    EXPECT_EQ(expected, all);
    EXPECT_EQ(0u, QUEUE_GetUsedSlots(&m_stQueue));
}

TEST_F(PacketQueueTest, ClaimedQueueHandsPacketsToItsReaderOnly) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 65536, 64));
    constexpr u32 kPackets = 60;
    std::atomic<bool> claimed{false};
    std::atomic<bool> mayRelease{false};
    std::atomic<bool> released{false};
    u32 ulIntact = 0;
    std::thread reader([&] {
        EXPECT_EQ(PLAYER_OK, QUEUE_ClaimReader(&m_stQueue));
        EXPECT_EQ(PLAYER_OK, QUEUE_ClaimReader(&m_stQueue));  // a repeated claim holds
        claimed.store(true);
        for (u32 i = 0; i < kPackets;) {
            u8 *pucData = nullptr;
            u32 ulLen = 0;
            if (QUEUE_GetPacket(&m_stQueue, &pucData, &ulLen) != PLAYER_OK) {
                std::this_thread::yield();
                continue;
            }
            const std::vector<u8> want = Pattern(GrowingLength(i), static_cast<u8>(i));
            ulIntact += std::vector<u8>(pucData, pucData + ulLen) == want ? 1 : 0;
            ++i;
        }
        while (!mayRelease.load()) {
            std::this_thread::yield();
        }
        QUEUE_ReleaseReader(&m_stQueue);
        released.store(true);
    });
    while (!claimed.load()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_ClaimReader(&m_stQueue));
    QUEUE_ReleaseReader(&m_stQueue);  // not ours: the reader keeps its claim
    u32 ulRefused = 0;
    for (u32 i = 0; i < kPackets; ++i) {
        AddWhenRoom(&m_stQueue, Pattern(GrowingLength(i), static_cast<u8>(i)));
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        ulRefused += QUEUE_GetPacket(&m_stQueue, &pucData, &ulLen) == PLAYER_ERR_PARAM ? 1 : 0;
    }
    EXPECT_EQ(kPackets, ulRefused);
    const std::vector<u8> last = Pattern(5, 9);
    AddWhenRoom(&m_stQueue, last);
    mayRelease.store(true);
    reader.join();
    EXPECT_TRUE(released.load());
    EXPECT_EQ(kPackets, ulIntact);
    // Released, the queue serves any thread again.
    EXPECT_EQ(last, Take());
}

// --- decoded-frame queue ---

struct Picture {
    std::vector<u8> y, u, v;
    QUEUE_PICTURE_S st{};
    Picture(u32 ulW, u32 ulH, u8 ucFill, u32 ulInfo)
        : y(ulW * ulH, ucFill), u(ulW * ulH / 4, ucFill), v(ulW * ulH / 4, ucFill) {
        st.pucY = y.data();
        st.pucU = u.data();
        st.pucV = v.data();
        st.ulYLineSize = ulW;
        st.ulULineSize = ulW / 2;
        st.ulVLineSize = ulW / 2;
        st.ulWidth = ulW;
        st.ulHeight = ulH;
        st.ulFrameInfo = ulInfo;
    }
};

// Whether thread ulTid of this process is asleep (state S in its stat line).
bool IsAsleep(long ulTid) {
    std::ifstream in("/proc/self/task/" + std::to_string(ulTid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t nEnd = line.rfind(')');
    return nEnd != std::string::npos && nEnd + 2 < line.size() && line[nEnd + 2] == 'S';
}

// A reader asleep on an empty queue is woken by each producer-side event. Its
// bound is far beyond the test's time limit, so a missing signal fails the
// test instead of passing slowly.
TEST_F(PacketQueueTest, WaitingReaderIsWokenByAddClearAndWake) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 64, 8));
    constexpr u32 kForeverUs = 3600u * 1000 * 1000;
    const std::vector<u8> packet = Pattern(10, 1);
    struct Case {
        const char *pcName;
        std::function<void()> fnWake;
        u32 ulQueued;
    };
    const Case cases[] = {
        {"add", [&] { ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), 10, &m_stQueue)); }, 1},
        {"clear", [&] { QUEUE_ClearPacketBuffer(&m_stQueue); }, 0},
        {"wake", [&] { QUEUE_WakeReader(&m_stQueue); }, 0},
    };
    for (const Case &c : cases) {
        QUEUE_ClearPacketBuffer(&m_stQueue);
        std::atomic<long> tid{0};
        u32 ulRet = PLAYER_ERR_PARAM;
        std::thread reader([&] {
            tid.store(static_cast<long>(syscall(SYS_gettid)));
            ulRet = QUEUE_WaitPacket(&m_stQueue, kForeverUs);
        });
        // Nothing else blocks the reader: asleep, it is inside the wait.
        while (tid.load() == 0 || !IsAsleep(tid.load())) {
            std::this_thread::yield();
        }
        c.fnWake();
        reader.join();
        EXPECT_EQ(PLAYER_OK, ulRet) << c.pcName;
        EXPECT_EQ(c.ulQueued, QUEUE_GetUsedSlots(&m_stQueue)) << c.pcName;
    }
}

// A quiet frame is queued without waking the reader asleep on the queue: the
// futex wake of a signal would have made it runnable before the add
// returned. The next frame wakes it, and it takes both in their order with
// their records.
TEST_F(PacketQueueTest, QuietFrameWaitsForTheNextFramesWake) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 64, 8));
    constexpr u32 kForeverUs = 3600u * 1000 * 1000;
    const std::vector<u8> audio = Pattern(10, 1);
    const std::vector<u8> video = Pattern(20, 2);
    QUEUE_FRAME_INFO_S stQuiet{};
    stQuiet.enCodec = CODEC_G711U;
    stQuiet.bQuiet = 1;
    QUEUE_FRAME_INFO_S stLoud{};
    stLoud.enCodec = CODEC_H264;
    stLoud.bCounted = 1;
    std::atomic<long> tid{0};
    u32 ulRet = PLAYER_ERR_PARAM;
    std::thread reader([&] {
        tid.store(static_cast<long>(syscall(SYS_gettid)));
        ulRet = QUEUE_WaitPacket(&m_stQueue, kForeverUs);
    });
    while (tid.load() == 0 || !IsAsleep(tid.load())) {
        std::this_thread::yield();
    }
    ASSERT_EQ(PLAYER_OK, QUEUE_AddFrame(audio.data(), 10, &stQuiet, &m_stQueue));
    EXPECT_TRUE(IsAsleep(tid.load()));
    ASSERT_EQ(PLAYER_OK, QUEUE_AddFrame(video.data(), 20, &stLoud, &m_stQueue));
    reader.join();
    EXPECT_EQ(PLAYER_OK, ulRet);
    EXPECT_EQ(1u, m_stQueue.ulFramesInQueue.load());
    for (const auto &[want, enCodec] :
         {std::pair{audio, u32{CODEC_G711U}}, std::pair{video, u32{CODEC_H264}}}) {
        QUEUE_FRAME_INFO_S stInfo{};
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(&m_stQueue, &stInfo, &pucData, &ulLen));
        EXPECT_EQ(want, std::vector<u8>(pucData, pucData + ulLen));
        EXPECT_EQ(enCodec, stInfo.enCodec);
    }
    EXPECT_EQ(0u, m_stQueue.ulFramesInQueue.load());
}

// A live queue behind by the span or more of its pictures' stamps goes on
// from its last key picture; one behind by less, or with no key picture
// after its first, keeps every frame. Frames are a picture a 40 ms (3,600
// ticks), a key picture every tenth, a sound frame after each, and long
// pictures span slots.
TEST_F(PacketQueueTest, LiveQueueBehindSkipsToItsLastKeyPicture) {
    struct Case {
        u32 ulPictures;      // queued, the first a key picture
        u32 ulKeyEvery;      // 0: only the first
        u64 u64Span;         // stamps
        u32 ulFirstTakenAt;  // the picture the next take gives
    };
    const Case cases[] = {
        {25, 10, 500 * 90, 20},  // 960 ms queued: from the key picture at 20
        {12, 10, 500 * 90, 0},   // 440 ms: behind by less
        {14, 10, 500 * 90, 10},  // 520 ms: from the one at 10
        {25, 0, 500 * 90, 0},    // no later key picture
        {25, 10, 2000 * 90, 0},  // within a larger span
    };
    auto isPicture = [](u32 enCodec) { return enCodec == CODEC_H264; };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ulPictures << " pictures, key every " << c.ulKeyEvery
                                        << ", span " << c.u64Span);
        QUEUE_PACKET_BUFFER_S stQueue{};
        ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&stQueue, 64, 512));
        for (u32 i = 0; i < c.ulPictures; ++i) {
            const bool bKey = i == 0 || (c.ulKeyEvery != 0 && i % c.ulKeyEvery == 0);
            const std::vector<u8> picture = Pattern(bKey ? 300 : 40, static_cast<u8>(i));
            QUEUE_FRAME_INFO_S stInfo{};
            stInfo.enCodec = CODEC_H264;
            stInfo.lFrameType = bKey ? 0 : 1;
            stInfo.u64TimeStamp = 90000 + u64{i} * 3600;
            stInfo.bSourceClock = 1;
            stInfo.bCounted = 1;
            ASSERT_EQ(PLAYER_OK, QUEUE_AddFrame(picture.data(), static_cast<u32>(picture.size()),
                                                &stInfo, &stQueue));
            QUEUE_FRAME_INFO_S stSound = stInfo;
            stSound.enCodec = CODEC_AAC;
            stSound.lFrameType = 0;
            ASSERT_EQ(PLAYER_OK, QUEUE_AddFrame(picture.data(), 8, &stSound, &stQueue));
        }
        const u32 ulDropped = QUEUE_SkipToLastKeyPicture(&stQueue, c.u64Span, isPicture);
        EXPECT_EQ(2 * c.ulFirstTakenAt, ulDropped);
        EXPECT_EQ(2 * (c.ulPictures - c.ulFirstTakenAt), stQueue.ulFramesInQueue.load());
        for (u32 i = c.ulFirstTakenAt; i < c.ulPictures; ++i) {
            QUEUE_FRAME_INFO_S stInfo{};
            u8 *pucData = nullptr;
            u32 ulLen = 0;
            ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(&stQueue, &stInfo, &pucData, &ulLen));
            EXPECT_EQ(90000 + u64{i} * 3600, stInfo.u64TimeStamp);
            EXPECT_EQ(Pattern(ulLen, static_cast<u8>(i)),
                      std::vector<u8>(pucData, pucData + ulLen));
            ASSERT_EQ(PLAYER_OK, QUEUE_GetFrame(&stQueue, &stInfo, &pucData, &ulLen));
        }
        QUEUE_FRAME_INFO_S stInfo{};
        u8 *pucData = nullptr;
        u32 ulLen = 0;
        EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_GetFrame(&stQueue, &stInfo, &pucData, &ulLen));
        QUEUE_DestroyPacketBuffer(&stQueue);
    }
}

TEST_F(PacketQueueTest, WaitReturnsAtOnceWithAPacketAndRunsOutOnAnEmptyQueue) {
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_WaitPacket(&m_stQueue, 1000));  // not set up
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 64, 8));
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_WaitPacket(&m_stQueue, 1000));
    // A wake sent while nobody waits is not kept for a later wait.
    QUEUE_WakeReader(&m_stQueue);
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_WaitPacket(&m_stQueue, 1000));
    const std::vector<u8> packet = Pattern(10, 2);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), 10, &m_stQueue));
    EXPECT_EQ(PLAYER_OK, QUEUE_WaitPacket(&m_stQueue, 3600u * 1000 * 1000));
    EXPECT_EQ(packet, Take());
}

// Pages of [pv, pv + nBytes) resident now.
size_t ResidentPages(const void *pv, size_t nBytes) {
    const uintptr_t nPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t nFrom = reinterpret_cast<uintptr_t>(pv) / nPage * nPage;
    const uintptr_t nTo = (reinterpret_cast<uintptr_t>(pv) + nBytes + nPage - 1) / nPage * nPage;
    std::vector<unsigned char> in((nTo - nFrom) / nPage);
    if (mincore(reinterpret_cast<void *>(nFrom), nTo - nFrom, in.data()) != 0) {
        ADD_FAILURE() << "mincore: " << std::strerror(errno);
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

size_t PageBytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The packet numbered ulSeq: its number in its first bytes, then a pattern.
std::vector<u8> Numbered(u32 ulLen, u32 ulSeq) {
    std::vector<u8> v = Pattern(ulLen, static_cast<u8>(ulSeq * 13));
    for (u32 i = 0; i < 4 && i < ulLen; ++i) {
        v[i] = static_cast<u8>(ulSeq >> (8 * i));
    }
    return v;
}

// A stream's ring as the player makes it (2,000 slots of 2,048 bytes) run
// for several laps, with a few packets queued at a time: the ring keeps
// resident the pages of the slots it holds and a few more, never the slots
// it has passed, and its records likewise.
TEST_F(PacketQueueTest, RingKeepsResidentOnlyThePagesOfWhatItHoldsOverLaps) {
    struct Case {
        u32 ulLen;      // bytes a packet
        u32 ulBacklog;  // packets queued between takes
    };
    const Case cases[] = {{1400, 1}, {200, 8}, {5000, 4}, {2048, 30}, {60000, 2}};
    constexpr u32 kSlots = 2000;
    const size_t nPage = PageBytes();
    const size_t nSlot = 2048 + 4;
    // What was passed and not given back yet, the pages at both ends of
    // what is held, and the record pages.
    const size_t nSlack = ((64u << 10) + 2 * nSlot) / nPage + 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ulLen << " bytes, " << c.ulBacklog << " queued");
        QUEUE_PACKET_BUFFER_S stQueue{};
        ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&stQueue, 2048, kSlots));
        const size_t nSlotsBytes = size_t{kSlots} * nSlot;
        const size_t nInfosBytes = size_t{kSlots} * sizeof(QUEUE_FRAME_INFO_S);
        EXPECT_EQ(0u, ResidentPages(stQueue.pcSlots, nSlotsBytes));
        EXPECT_EQ(0u, ResidentPages(stQueue.pstInfos, nInfosBytes));
        const u32 ulPerPacket = (c.ulLen + 2047) / 2048;
        const u32 ulPackets = 3 * kSlots / ulPerPacket;
        u32 ulAdded = 0;
        u32 ulTaken = 0;
        size_t nWorst = 0;
        while (ulTaken < ulPackets) {
            while (ulAdded < ulPackets && ulAdded - ulTaken < c.ulBacklog) {
                const std::vector<u8> packet = Numbered(c.ulLen, ulAdded);
                ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), c.ulLen, &stQueue));
                ++ulAdded;
            }
            ASSERT_EQ(Numbered(c.ulLen, ulTaken), std::vector<u8>(Take(&stQueue)));
            ++ulTaken;
            const size_t nHeldPages = QUEUE_GetUsedSlots(&stQueue) * nSlot / nPage;
            const size_t nResident = ResidentPages(stQueue.pcSlots, nSlotsBytes);
            nWorst = std::max(nWorst, nResident > nHeldPages ? nResident - nHeldPages : 0);
            if (nResident > nHeldPages + nSlack) {
                ADD_FAILURE() << nResident << " pages resident holding " << nHeldPages
                              << ", after packet " << ulTaken;
                break;
            }
        }
        EXPECT_LE(nWorst, nSlack);
        EXPECT_LE(ResidentPages(stQueue.pstInfos, nInfosBytes), 3u);
        QUEUE_DestroyPacketBuffer(&stQueue);
    }
}

// Packets of every length from none to the longest the ring holds, taken
// with backlogs that come and go, so that packets wrap round the ring's end
// and pages are given back beside queued slots: each comes back whole, in
// the order queued.
TEST_F(PacketQueueTest, OrderAndContentHoldOverLapsWithPacketsOfEveryLength) {
    constexpr u32 kSlots = 61;
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, kSlots));
    const u32 ulLongest = static_cast<u32>(QUEUE_GetLongestPacket(&m_stQueue));
    EXPECT_EQ((kSlots - 1) * 2048u, ulLongest);
    const u32 aulLengths[] = {0, 1, 700, 2047, 2048, 2049, 4096, 10000, 30000, ulLongest};
    u32 ulRandom = 12345;
    auto next = [&ulRandom](u32 ulBelow) {
        ulRandom = ulRandom * 1103515245u + 12345u;
        return (ulRandom >> 8) % ulBelow;
    };
    std::vector<std::pair<u32, u32>> queued;  // length and number, oldest first
    u32 ulSeq = 0;
    u32 ulSlotsWritten = 0;
    while (ulSlotsWritten < 40 * kSlots) {
        const u32 ulLen = aulLengths[next(sizeof(aulLengths) / sizeof(aulLengths[0]))];
        const std::vector<u8> packet = Numbered(ulLen, ulSeq);
        u32 ulRet = QUEUE_AddPacket(packet.data(), ulLen, &m_stQueue);
        while (ulRet == PLAYER_ERR_QUEUE_FULL) {
            ASSERT_FALSE(queued.empty());
            ASSERT_EQ(Numbered(queued.front().first, queued.front().second), Take());
            queued.erase(queued.begin());
            ulRet = QUEUE_AddPacket(packet.data(), ulLen, &m_stQueue);
        }
        ASSERT_EQ(PLAYER_OK, ulRet) << ulLen;
        queued.emplace_back(ulLen, ulSeq++);
        ulSlotsWritten += ulLen == 0 ? 1 : (ulLen + 2047) / 2048;
        // Now and then the reader catches up, part way or whole.
        for (u32 n = next(4) == 0 ? next(static_cast<u32>(queued.size()) + 1) : 0; n > 0; --n) {
            ASSERT_EQ(Numbered(queued.front().first, queued.front().second), Take());
            queued.erase(queued.begin());
        }
    }
    for (const auto &entry : queued) {
        EXPECT_EQ(Numbered(entry.first, entry.second), Take());
    }
    Take(PLAYER_ERR_QUEUE_EMPTY);
}

// A packet longer than the ring can ever hold would wait for room for good:
// it is refused at once, before a byte of it is read (here the length is
// far beyond the data given), and the ring is as it was.
TEST_F(PacketQueueTest, PacketLongerThanTheRingHoldsIsRefusedUnread) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&m_stQueue, 2048, 4));
    EXPECT_EQ(3u * 2048, QUEUE_GetLongestPacket(&m_stQueue));
    const std::vector<u8> longest = Pattern(3 * 2048, 9);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(longest.data(), 3 * 2048, &m_stQueue));
    EXPECT_EQ(longest, Take());
    const std::vector<u8> small = Pattern(100, 5);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(small.data(), 100, &m_stQueue));
    const u32 aulTooLong[] = {3 * 2048 + 1, 1u << 20, 0xFFFFFFFFu};
    for (u32 ulLen : aulTooLong) {
        EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddPacket(small.data(), ulLen, &m_stQueue)) << ulLen;
        QUEUE_FRAME_INFO_S stInfo{};
        EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddFrame(small.data(), ulLen, &stInfo, &m_stQueue));
    }
    EXPECT_EQ(1u, QUEUE_GetUsedSlots(&m_stQueue));
    EXPECT_EQ(0u, m_stQueue.ulOverflowCount);
    EXPECT_EQ(small, Take());
    Take(PLAYER_ERR_QUEUE_EMPTY);

    // Slots with no room for data hold only empty packets.
    QUEUE_PACKET_BUFFER_S stEmpty{};
    ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&stEmpty, 0, 4));
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddPacket(small.data(), 1, &stEmpty));
    EXPECT_EQ(PLAYER_OK, QUEUE_AddPacket(small.data(), 0, &stEmpty));
    QUEUE_DestroyPacketBuffer(&stEmpty);
}

// Whatever moves the reader past queued packets gives their pages back:
// a clear, and a live view's skip to its last key picture.
TEST_F(PacketQueueTest, ClearAndSkipGiveBackThePagesOfWhatTheyDrop) {
    constexpr u32 kSlots = 2000;
    const size_t nSlotsBytes = size_t{kSlots} * (2048 + 4);
    const size_t nFew = ((64u << 10) + 2 * (2048 + 4)) / PageBytes() + 3;
    auto isPicture = [](u32 enCodec) { return enCodec == CODEC_H264; };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "clear" : "skip");
        QUEUE_PACKET_BUFFER_S stQueue{};
        ASSERT_EQ(PLAYER_OK, QUEUE_InitPacketBuffer(&stQueue, 2048, kSlots));
        // Past a lap's end, so that what is dropped wraps round the ring.
        for (u32 i = 0; i < 1500; ++i) {
            const std::vector<u8> packet = Pattern(2000, static_cast<u8>(i));
            ASSERT_EQ(PLAYER_OK, QUEUE_AddPacket(packet.data(), 2000, &stQueue));
            Take(&stQueue);
        }
        for (u32 i = 0; i < 1000; ++i) {
            const std::vector<u8> picture = Pattern(2000, static_cast<u8>(i));
            QUEUE_FRAME_INFO_S stInfo{};
            stInfo.enCodec = CODEC_H264;
            stInfo.lFrameType = i == 0 || i == 999 ? 0 : 1;
            stInfo.u64TimeStamp = 90000 + u64{i} * 3600;
            stInfo.bSourceClock = 1;
            ASSERT_EQ(PLAYER_OK, QUEUE_AddFrame(picture.data(), 2000, &stInfo, &stQueue));
        }
        EXPECT_GE(ResidentPages(stQueue.pcSlots, nSlotsBytes), 1000 * 2048 / PageBytes());
        if (round == 0) {
            QUEUE_ClearPacketBuffer(&stQueue);
            EXPECT_EQ(0u, QUEUE_GetUsedSlots(&stQueue));
        } else {
            EXPECT_EQ(999u, QUEUE_SkipToLastKeyPicture(&stQueue, 90000, isPicture));
            EXPECT_EQ(1u, QUEUE_GetUsedSlots(&stQueue));
        }
        EXPECT_LE(ResidentPages(stQueue.pcSlots, nSlotsBytes), nFew);
        QUEUE_DestroyPacketBuffer(&stQueue);
    }
}

class FrameQueueTest : public ::testing::Test {
protected:
    void TearDown() override { QUEUE_DestroyDecodedBufferQueue(&m_stQueue); }

    void Add(u32 ulInfo) {
        Picture pic(16, 8, static_cast<u8>(ulInfo), ulInfo);
        ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeData(&pic.st, &m_stQueue));
    }
    // Takes the next picture, releasing the one held before.
    u32 Take(u32 *pulInfo) {
        const u32 ulRet = QUEUE_GetDecodeData(&m_stQueue, &m_pstHeld);
        if (ulRet == PLAYER_OK) {
            *pulInfo = m_pstHeld->ulFrameInfo;
        }
        return ulRet;
    }

    QUEUE_DECODED_BUFFER_S m_stQueue{};
    QUEUE_DECODED_NODE_S *m_pstHeld = nullptr;
};

TEST_F(FrameQueueTest, FirstTakeIsTheGreyPlaceholder) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    EXPECT_EQ(1, m_stQueue.ulFramesWaiting.load());
    ASSERT_EQ(PLAYER_OK, QUEUE_GetDecodeData(&m_stQueue, &m_pstHeld));
    EXPECT_EQ(800u, m_pstHeld->ulWidth);
    EXPECT_EQ(600u, m_pstHeld->ulHeight);
    EXPECT_EQ(0x3E, m_pstHeld->pucY[0]);
    EXPECT_EQ(0x80, m_pstHeld->pucV[400 * 300 - 1]);
    EXPECT_EQ(1u, m_pstHeld->bInUse);
    u32 ulInfo = 0;
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
}

TEST_F(FrameQueueTest, ALateFirstTakePassesOverThePlaceholderToTheFirstPicture) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    Add(1);
    Add(2);
    EXPECT_EQ(3, m_stQueue.ulFramesWaiting.load());
    u32 ulInfo = 0;
    for (u32 ulExpected : {1u, 2u}) {
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(ulExpected, ulInfo);
        EXPECT_EQ(16u, m_pstHeld->ulWidth);
    }
    EXPECT_EQ(0, m_stQueue.ulFramesWaiting.load());
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
    // The placeholder's node, written again as the ring turns, is a
    // picture like the others.
    for (u32 i = 3; i <= 6; ++i) {
        Add(i);
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(i, ulInfo);
    }
}

TEST_F(FrameQueueTest, FullRingWhileShowingCoversTheOldestAndSparesTheShownPicture) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));  // placeholder on screen
    QUEUE_DECODED_NODE_S *pstShown = m_pstHeld;
    for (u32 i = 1; i <= 5; ++i) {
        Add(i);
    }
    EXPECT_EQ(0x3E, pstShown->pucY[0]);
    EXPECT_EQ(800u, pstShown->ulWidth);
    EXPECT_EQ(3, m_stQueue.ulFramesWaiting.load());
    for (u32 ulExpected : {3u, 4u, 5u}) {
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(ulExpected, ulInfo);
        EXPECT_EQ(static_cast<u8>(ulExpected), m_pstHeld->pucY[0]);
    }
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
}

TEST_F(FrameQueueTest, FullRingBeforeAnyTakeKeepsTheNewestAndNeverLooksEmpty) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    for (u32 i = 1; i <= 6; ++i) {
        Add(i);
        EXPECT_NE(m_stQueue.pstReadNode, m_stQueue.pstWriteNode) << i;
    }
    EXPECT_EQ(3, m_stQueue.ulFramesWaiting.load());
    u32 ulInfo = 0;
    for (u32 ulExpected : {4u, 5u, 6u}) {
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(ulExpected, ulInfo);
    }
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
}

TEST_F(FrameQueueTest, TwoNodeRingReplacesTheWaitingPicture) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 2));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    Add(1);
    Add(2);
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(2u, ulInfo);
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
    Add(3);
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(3u, ulInfo);
}

TEST_F(FrameQueueTest, OneNodeRingHandsOutItsOnlyNode) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 1));
    Add(9);
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(9u, ulInfo);
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(9u, ulInfo);
}

TEST_F(FrameQueueTest, RefusesBadQueuesAndPictures) {
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_InitDecodedBufferQueue(nullptr, 4));
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_InitDecodedBufferQueue(&m_stQueue, 0));
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddDecodeData(nullptr, &m_stQueue));
    Picture narrow(16, 8, 1, 1);
    narrow.st.ulYLineSize = 8;
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddDecodeData(&narrow.st, &m_stQueue));
    Picture noChroma(16, 8, 1, 1);
    noChroma.st.pucU = nullptr;
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddDecodeData(&noChroma.st, &m_stQueue));
    EXPECT_EQ(1, m_stQueue.ulFramesWaiting.load());
}

// A picture queued without its pixels takes its node as a copied one would:
// the same covering of the oldest waiting picture and the same counts; the
// node gets the picture's size and frame word, gives up any planes it held
// and the shown picture stays as it is. The next copied picture gets planes
// again.
TEST_F(FrameQueueTest, PictureWithoutPixelsTakesItsNodeButNoPlanes) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));  // placeholder on screen
    QUEUE_DECODED_NODE_S *pstShown = m_pstHeld;
    Add(1);
    for (u32 i = 2; i <= 5; ++i) {
        Picture pic(16, 8, static_cast<u8>(i), i);
        ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataWithoutPixels(&pic.st, &m_stQueue));
    }
    Picture narrow(16, 8, 1, 1);
    narrow.st.ulYLineSize = 8;
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddDecodeDataWithoutPixels(&narrow.st, &m_stQueue));
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_AddDecodeDataWithoutPixels(nullptr, &m_stQueue));
    EXPECT_EQ(0x3E, pstShown->pucY[0]);
    EXPECT_EQ(3, m_stQueue.ulFramesWaiting.load());
    for (u32 ulExpected : {3u, 4u, 5u}) {
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(ulExpected, ulInfo);
        EXPECT_EQ(nullptr, m_pstHeld->pucY);
        EXPECT_EQ(nullptr, m_pstHeld->pucU);
        EXPECT_EQ(16u, m_pstHeld->ulWidth);
        EXPECT_EQ(8u, m_pstHeld->ulHeight);
    }
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
    Add(6);
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(6u, ulInfo);
    ASSERT_NE(nullptr, m_pstHeld->pucY);
    EXPECT_EQ(6, m_pstHeld->pucY[0]);
}

// A one-node ring's only node is the one on screen: it is not emptied, the
// picture is copied into it.
TEST_F(FrameQueueTest, OneNodeRingCopiesAPictureQueuedWithoutPixels) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 1));
    Picture pic(16, 8, 7, 7);
    ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataWithoutPixels(&pic.st, &m_stQueue));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(7u, ulInfo);
    ASSERT_NE(nullptr, m_pstHeld->pucY);
    EXPECT_EQ(7, m_pstHeld->pucY[0]);
}

TEST_F(FrameQueueTest, CompressHalvesThePicture) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    Picture big(1920, 8, 0, 5);
    for (u32 r = 0; r < 8; ++r) {
        for (u32 c = 0; c < 1920; ++c) {
            big.y[r * 1920 + c] = static_cast<u8>(r * 16 + (c % 16));
        }
    }
    ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataCompress(&big.st, 960, 960, 4, &m_stQueue));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(5u, ulInfo);
    EXPECT_EQ(960u, m_pstHeld->ulYLineSize);
    EXPECT_EQ(static_cast<u8>(2 * 16 + 2), m_pstHeld->pucY[960 + 1]);  // source (2, 2)
    // A destination line that is not half the source: the frame is left out.
    EXPECT_EQ(PLAYER_OK, QUEUE_AddDecodeDataCompress(&big.st, 964, 964, 4, &m_stQueue));
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, Take(&ulInfo));
    QUEUE_DECODED_NODE_S stNode{};
    stNode.ulYLineSize = 964;
    stNode.pucY = big.y.data();
    EXPECT_EQ(PLAYER_ERR_PARAM, Image_Compress(&big.st, &stNode));
}

// Halving keeps the even samples of the even rows of each plane, whatever
// the width: the wide rows go sixteen samples at a time, their ends and the
// narrow ones one at a time.
TEST_F(FrameQueueTest, CompressKeepsTheEvenSamplesOfEachPlane) {
    for (const u32 ulW : {1920u, 968u, 40u, 36u}) {
        SCOPED_TRACE(ulW);
        constexpr u32 kH = 8;
        Picture src(ulW, kH, 0, 0);
        u32 ulSeed = ulW;
        for (std::vector<u8> *pPlane : {&src.y, &src.u, &src.v}) {
            for (u8 &b : *pPlane) {
                ulSeed = ulSeed * 1103515245u + 12345u;
                b = static_cast<u8>(ulSeed >> 16);
            }
        }
        const u32 ulDstW = ulW / 2;
        std::vector<u8> y(ulDstW * kH / 2), u(ulDstW * kH / 8), v(ulDstW * kH / 8);
        QUEUE_DECODED_NODE_S stNode{};
        stNode.ulYLineSize = ulDstW;
        stNode.ulHeight = kH / 2;
        stNode.pucY = y.data();
        stNode.pucU = u.data();
        stNode.pucV = v.data();
        ASSERT_EQ(PLAYER_OK, Image_Compress(&src.st, &stNode));
        for (u32 r = 0; r < kH / 2; ++r) {
            for (u32 c = 0; c < ulDstW; ++c) {
                ASSERT_EQ(src.y[2 * r * ulW + 2 * c], y[r * ulDstW + c]) << r << "," << c;
            }
        }
        for (u32 r = 0; r < kH / 4; ++r) {
            for (u32 c = 0; c < ulDstW / 2; ++c) {
                ASSERT_EQ(src.u[2 * r * (ulW / 2) + 2 * c], u[r * (ulDstW / 2) + c]) << r;
                ASSERT_EQ(src.v[2 * r * (ulW / 2) + 2 * c], v[r * (ulDstW / 2) + c]) << r;
            }
        }
    }
}

// A render thread asleep on a queue with nothing to take is woken by every
// kind of add and by a wake. As for packets, the bound is far beyond the
// test's time limit: a missing signal hangs the test instead of passing slowly.
// A one-node ring always holds its node, so there the reader waits for the
// next add. Pictures without pixels are only drained: with four nodes the
// reader is woken for two of them at a time, with fewer at each.
TEST_F(FrameQueueTest, WaitingReaderIsWokenByEveryAddAndByWake) {
    constexpr u32 kForeverUs = 3600u * 1000 * 1000;
    Picture pic(16, 8, 3, 3);
    Picture big(16, 8, 4, 4);
    struct Case {
        const char *pcName;
        u32 ulNodes;
        std::function<void()> fnWake;
    };
    const Case cases[] = {
        {"add", 4, [&] { ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeData(&pic.st, &m_stQueue)); }},
        {"two adds without pixels", 4,
         [&] {
             ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataWithoutPixels(&pic.st, &m_stQueue));
             ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataWithoutPixels(&pic.st, &m_stQueue));
         }},
        {"add without pixels to three nodes", 3,
         [&] { ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataWithoutPixels(&pic.st, &m_stQueue)); }},
        {"add halved", 4,
         [&] { ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeDataCompress(&big.st, 8, 8, 4, &m_stQueue)); }},
        {"wake", 4, [&] { QUEUE_WakeDecodeReader(&m_stQueue); }},
        {"add to one node", 1,
         [&] { ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeData(&pic.st, &m_stQueue)); }},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, c.ulNodes));
        m_pstHeld = nullptr;
        u32 ulInfo = 0;
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo)) << c.pcName;  // the placeholder
        std::atomic<long> tid{0};
        u32 ulRet = PLAYER_ERR_PARAM;
        std::thread reader([&] {
            tid.store(static_cast<long>(syscall(SYS_gettid)));
            ulRet = QUEUE_WaitDecodeData(&m_stQueue, kForeverUs);
        });
        // Nothing else blocks the reader: asleep, it is inside the wait.
        while (tid.load() == 0 || !IsAsleep(tid.load())) {
            std::this_thread::yield();
        }
        c.fnWake();
        reader.join();
        EXPECT_EQ(PLAYER_OK, ulRet) << c.pcName;
    }
}

TEST_F(FrameQueueTest, WaitReturnsAtOnceWithAPictureAndRunsOutWithNone) {
    EXPECT_EQ(PLAYER_ERR_PARAM, QUEUE_WaitDecodeData(&m_stQueue, 1000));  // not set up
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    constexpr u32 kForeverUs = 3600u * 1000 * 1000;
    EXPECT_EQ(PLAYER_OK, QUEUE_WaitDecodeData(&m_stQueue, kForeverUs));  // the placeholder
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_WaitDecodeData(&m_stQueue, 1000));
    // A wake sent while nobody waits is not kept for a later wait.
    QUEUE_WakeDecodeReader(&m_stQueue);
    EXPECT_EQ(PLAYER_ERR_QUEUE_EMPTY, QUEUE_WaitDecodeData(&m_stQueue, 1000));
    Add(9);
    EXPECT_EQ(PLAYER_OK, QUEUE_WaitDecodeData(&m_stQueue, kForeverUs));
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
    EXPECT_EQ(9u, ulInfo);
}

// A lent picture is kept by its hold, not copied: the node's planes are the
// decoder's, and the hold goes back only once the node takes another picture
// (the render side having moved past it) or the queue goes. Where it cannot
// be kept, it is copied and given back at once.
struct LentPicture {
    Picture pic;
    int released = 0;
    LentPicture(u8 ucFill, u32 ulInfo) : pic(16, 8, ucFill, ulInfo) {
        pic.st.pvHeld = this;
        pic.st.pfnRelease = [](void *pv) { ++static_cast<LentPicture *>(pv)->released; };
    }
};

TEST_F(FrameQueueTest, LentPictureIsKeptUntilItsNodeTakesAnotherPicture) {
    ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, 4));
    u32 ulInfo = 0;
    ASSERT_EQ(PLAYER_OK, Take(&ulInfo));  // the placeholder
    std::vector<std::unique_ptr<LentPicture>> lent;
    for (u32 i = 1; i <= 6; ++i) {
        lent.push_back(std::make_unique<LentPicture>(static_cast<u8>(i), i));
        ASSERT_EQ(PLAYER_OK, QUEUE_AddDecodeData(&lent.back()->pic.st, &m_stQueue));
        ASSERT_EQ(PLAYER_OK, Take(&ulInfo));
        EXPECT_EQ(i, ulInfo);
        // The render side reads the decoder's own planes.
        EXPECT_EQ(lent.back()->pic.y.data(), m_pstHeld->pucY);
        EXPECT_EQ(lent.back()->pic.v.data(), m_pstHeld->pucV);
        // Nothing held by the node in hand nor by the nodes not yet reused
        // has gone back; a ring of four reuses a node every fourth picture.
        for (u32 k = 0; k < i; ++k) {
            EXPECT_EQ(k + 4 < i ? 1 : 0, lent[k]->released) << i << " " << k;
        }
    }
    // Blanking the node in hand gives its picture back and writes into the
    // node's own planes, never the decoder's.
    ASSERT_EQ(PLAYER_OK, QUEUE_OwnNodePlanes(m_pstHeld));
    EXPECT_EQ(1, lent.back()->released);
    EXPECT_NE(lent.back()->pic.y.data(), m_pstHeld->pucY);
    EXPECT_EQ(nullptr, m_pstHeld->pvHeld);
    QUEUE_DestroyDecodedBufferQueue(&m_stQueue);
    for (const auto &p : lent) EXPECT_EQ(1, p->released);
}

TEST_F(FrameQueueTest, LentPictureIsCopiedAndGivenBackWhereNoNodeCanKeepIt) {
    struct Case {
        const char *name;
        u32 ulNodes;
        bool bBadPicture;
        u32 ulWant;
    };
    for (const Case &c : {Case{"one-node ring", 1, false, PLAYER_OK},
                          Case{"refused picture", 4, true, PLAYER_ERR_PARAM}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PLAYER_OK, QUEUE_InitDecodedBufferQueue(&m_stQueue, c.ulNodes));
        m_pstHeld = nullptr;
        LentPicture lent(7, 9);
        if (c.bBadPicture) lent.pic.st.ulYLineSize = 8;  // narrower than the picture
        EXPECT_EQ(c.ulWant, QUEUE_AddDecodeData(&lent.pic.st, &m_stQueue));
        EXPECT_EQ(1, lent.released);
        if (c.ulWant == PLAYER_OK) {
            ASSERT_EQ(PLAYER_OK, QUEUE_GetDecodeData(&m_stQueue, &m_pstHeld));
            EXPECT_NE(lent.pic.y.data(), m_pstHeld->pucY);
            EXPECT_EQ(7, m_pstHeld->pucY[16 * 8 - 1]);
            EXPECT_EQ(7, m_pstHeld->pucV[8 * 4 - 1]);
        }
        QUEUE_DestroyDecodedBufferQueue(&m_stQueue);
        EXPECT_EQ(1, lent.released);
    }
}

}  // namespace
