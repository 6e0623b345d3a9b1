/*
 * Builds big-endian lists and stream frames by hand, feeds them to IvaV2Parse and DataParse, and
 * checks the host-order record that results. Copies are then drawn from the record until DataCopy
 * returns nullptr, which measures how long the data stays valid. The fixture holds one enabled
 * record, and steps within a test build on what earlier steps left in it, so their order matters.
 * The last test takes its input from the stream generator and also goes through the SEI parser.
 */
#include "player/core/module_iva.h"

#include <gtest/gtest.h>

#include <cstring>

#include "player/core/codec.h"
#include "player/core/module_sei.h"
#include "player/core/module_sei_test_support.h"

namespace {

using namespace sei_test;

// The fixed part is 36 bytes with the attribute length at offset 28, followed by that many filler
// bytes.
Bytes Target(u32 ulAtt) {
    Bytes t = Cat({Be32(0x11), Be32(0x22), Be16(1), Be16(2), Be16(3), Be16(4), Be32(5), Be32(6),
                   Be32(7), Be32(ulAtt), Be32(9)});
    t.insert(t.end(), ulAtt, 0xAB);
    return t;
}

// The second header word defaults to a nonzero value because a list with zero there is ignored.
Bytes ListHead(u16 count, u16 showMs, u32 header2 = 7) {
    return Cat({Be32(1), Be32(header2), Be16(count), Be16(showMs)});
}

// A rule is four words, sixteen points of two half-words and padding: 16 + 64 bytes, filled up to
// 108. Each point has different values, so swapped halves would show.
Bytes RuleList(u16 count, u16 showMs) {
    Bytes out = ListHead(count, showMs);
    for (u16 r = 0; r < count; ++r) {
        Bytes rule = Cat({Be32(1), Be32(2), Be32(3), Be32(4)});
        for (int p = 0; p < 16; ++p) {
            rule =
                Cat({rule, Be16(static_cast<u16>(0x0102 + p)), Be16(static_cast<u16>(0x0304 + p))});
        }
        rule.resize(108, 0);
        out = Cat({out, rule});
    }
    return out;
}

class IvaTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataInitRecord(&info);
        info.bEnableA = 1;
    }
    void TearDown() override { DataRelease(&info); }
    LogCapture logs;
    tagIvaInfoS info;
};

TEST_F(IvaTest, TargetListLengths) {
    // 12 header bytes, 36 + 4 for the first target and 36 for the second make 88.
    Bytes list = Cat({ListHead(2, 200), Target(4), Target(0)});
    ASSERT_EQ(88u, list.size());
    EXPECT_EQ(0u, IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), 88));
    EXPECT_EQ(1u, info.bTargetValid);
    EXPECT_EQ(4u, info.Attlen);
    EXPECT_EQ(2, info.stTargetHead.usCount);
    u32 w;
    std::memcpy(&w, info.pucTargetData + 28, 4);
    EXPECT_EQ(4u, w);

    list.push_back(0);
    // The walk over both targets still succeeds with one byte left over; it is the total that no
    // longer matches.
    IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), 89);
    EXPECT_EQ(0u, info.bTargetValid);
    EXPECT_TRUE(LogCapture::Has(
        "IvaV2Parse: ulDataLen Is Invalid, TargetNum Is [2], ulDataLen Is [89], Attlen Is [4]."));

    // A target whose attributes run past the data.
    Bytes bad = Cat({ListHead(1, 200), Target(4)});
    // 38 bytes remain after the list header: the fixed 36 fit, but the 4 attribute bytes would
    // need 40.
    bad.resize(bad.size() - 2);
    EXPECT_EQ(PLAYER_ERR_PARAM,
              IvaV2Parse(IVA_KIND_TARGET_LIST, &info, bad.data(), static_cast<u32>(bad.size())));
    EXPECT_EQ(0u, info.bTargetValid);
    EXPECT_TRUE(LogCapture::Has("IvaV2Parse: Data Malloc And Copy Failed, Error[0x2]."));

    EXPECT_EQ(IVA_ERR_NO_DATA, IvaV2Parse(IVA_KIND_TARGET_LIST, &info, nullptr, 10));
    EXPECT_EQ(PLAYER_ERR_PARAM, IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), 11));
}

TEST_F(IvaTest, RulePointsKeepXBeforeY) {
    const Bytes list = RuleList(1, 400);
    ASSERT_EQ(120u, list.size());
    EXPECT_EQ(0u, IvaV2Parse(IVA_KIND_RULE_LIST, &info, list.data(), 120));
    EXPECT_EQ(1u, info.bRuleValid);
    u16 x, y;
    // Read as two separate half-words, so the check covers their order in memory as well as their
    // values.
    std::memcpy(&x, info.pucRuleData + 16, 2);
    std::memcpy(&y, info.pucRuleData + 18, 2);
    EXPECT_EQ(0x0102, x);
    EXPECT_EQ(0x0304, y);
    u32 w;
    std::memcpy(&w, info.pucRuleData + 4, 4);
    EXPECT_EQ(2u, w);

    // 107 item bytes do not hold one whole rule, so no points are swapped, and the expected length
    // of 120 does not match either.
    IvaV2Parse(IVA_KIND_RULE_LIST, &info, list.data(), 119);
    EXPECT_EQ(0u, info.bRuleValid);
    EXPECT_TRUE(LogCapture::Has("IvaV2Parse: ulDataLen Is Invalid, ulDataLen Is [119]."));
}

TEST_F(IvaTest, HeaderWordTwoZeroKeepsPreviousList) {
    const Bytes list = Cat({ListHead(1, 200), Target(0)});
    IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), static_cast<u32>(list.size()));
    // A count of 5 would not fit this body, yet the call succeeds because the zero word ends
    // parsing before the count is read.
    const Bytes ignored = Cat({ListHead(5, 999, 0), Target(0)});
    EXPECT_EQ(0u, IvaV2Parse(IVA_KIND_TARGET_LIST, &info, ignored.data(),
                             static_cast<u32>(ignored.size())));
    EXPECT_EQ(1u, info.bTargetValid);
    EXPECT_EQ(1, info.stTargetHead.usCount);
    EXPECT_EQ(200, info.stTargetHead.usShowTimeMs);
}

TEST_F(IvaTest, CopiesAgeWithDisplayTime) {
    const Bytes list = Cat({ListHead(1, 200), Target(0)});
    IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), static_cast<u32>(list.size()));
    // IvaV2Parse does not set the version; without this line DataCopy would return nullptr at
    // once.
    info.ulDataVersion = 2;
    EXPECT_EQ(nullptr, DataCopy(0, &info, 0));
    int copies = 0;
    // Each copy at 25 frames per second counts 40 ms against the 200 ms display time: 5 * 40 is
    // not above 200, 6 * 40 is, so the sixth copy is the last. The limit of 100 stops the loop if
    // the list never expires.
    while (tagIvaInfoS *c = DataCopy(25, &info, 0)) {
        EXPECT_EQ(1u, c->bTargetValid);
        EXPECT_EQ(0, std::memcmp(c->pucTargetData, info.pucTargetData, 36));
        DataFree(c);
        ++copies;
        ASSERT_LT(copies, 100);
    }
    EXPECT_EQ(6, copies);

    // Display time 0: the first copy ends the list.
    const Bytes zero = Cat({ListHead(1, 0), Target(0)});
    IvaV2Parse(IVA_KIND_TARGET_LIST, &info, zero.data(), static_cast<u32>(zero.size()));
    DataFree(DataCopy(25, &info, 0));
    EXPECT_EQ(0u, info.bTargetValid);
    EXPECT_EQ(nullptr, DataCopy(25, &info, 0));

    // No copies for a record that is not enabled.
    IvaV2Parse(IVA_KIND_TARGET_LIST, &info, list.data(), static_cast<u32>(list.size()));
    info.bEnableA = 0;
    EXPECT_EQ(nullptr, DataCopy(25, &info, 0));
}

// Analysis-stream frame: type byte, first segment length, then payload;
// further segments each start with a three-byte header.
Bytes StreamFrame(u8 type, const Bytes &payload, size_t split = 0) {
    // A split of 0, or one at or past the end, gives a single segment.
    if (split == 0 || split >= payload.size()) {
        return Cat({{type}, Be16(static_cast<u16>(payload.size())), payload});
    }
    Bytes a(payload.begin(), payload.begin() + static_cast<long>(split));
    Bytes b(payload.begin() + static_cast<long>(split), payload.end());
    // The 0xEE stands where the second segment's type byte would be; DataParse drops it unread, as
    // only the first type byte counts.
    return Cat(
        {{type}, Be16(static_cast<u16>(a.size())), a, {0xEE}, Be16(static_cast<u16>(b.size())), b});
}

TEST_F(IvaTest, AnalysisStreamFrames) {
    Bytes head;
    for (u32 i = 0; i < 9; ++i) head = Cat({head, Be32(i + 1)});
    const Bytes withData = Cat({head, Be32(0xCAFEBABE)});
    // 43 bytes are the 3-byte frame header, nine header words and one data word.
    EXPECT_EQ(0u, DataParse(&info, StreamFrame(0, withData).data(), 43));
    EXPECT_EQ(1u, info.bType0Valid);
    EXPECT_EQ(1u, info.ulDataVersion);
    EXPECT_EQ(9u, info.aulType0Head[8]);

    // 39 bytes: a new header, data and validity unchanged.
    Bytes head2;
    for (u32 i = 0; i < 9; ++i) head2 = Cat({head2, Be32(100 + i)});
    info.bType0Valid = 0;
    EXPECT_EQ(0u, DataParse(&info, StreamFrame(0, head2).data(), 39));
    EXPECT_EQ(108u, info.aulType0Head[8]);
    EXPECT_EQ(0u, info.bType0Valid);
    EXPECT_EQ(4, info.lType0DataLen);

    // Split in two segments: the second header is not part of the payload.
    Bytes block;
    for (u32 i = 0; i < 252; ++i) block = Cat({block, Be32(i)});
    // The split at byte 500 falls between words 124 and 125, so index 124 checks the end of the
    // first segment and index 251 the end of the second.
    const Bytes split = StreamFrame(1, block, 500);
    EXPECT_EQ(0u, DataParse(&info, split.data(), static_cast<u32>(split.size())));
    EXPECT_EQ(1u, info.bType1Valid);
    EXPECT_EQ(124u, info.aulType1[124]);
    EXPECT_EQ(251u, info.aulType1[251]);

    // Segments that do not add up, and a type-1 block that is too short.
    Bytes broken = split;
    // The first length turns from 0x01F4 (500) into 0xFFF4 (65524), far past the frame, so the
    // joining loop is skipped and the final length check refuses it. The flag is cleared first to
    // show that neither bad frame sets it.
    broken[1] = 0xFF;
    info.bType1Valid = 0;
    EXPECT_EQ(0u, DataParse(&info, broken.data(), static_cast<u32>(broken.size())));
    EXPECT_TRUE(LogCapture::Has("DataParse: IVADataLen Failed."));
    const Bytes shortBlock = StreamFrame(1, Bytes(100, 1));
    EXPECT_EQ(0u, DataParse(&info, shortBlock.data(), static_cast<u32>(shortBlock.size())));
    EXPECT_EQ(0u, info.bType1Valid);

    // Version-1 copies: type-0 carried by six copies.
    DataParse(&info, StreamFrame(0, withData).data(), 43);
    int copies = 0;
    while (tagIvaInfoS *c = DataCopy(25, &info, 0)) {
        DataFree(c);
        ++copies;
        ASSERT_LT(copies, 100);
    }
    EXPECT_EQ(6, copies);

    EXPECT_EQ(IVA_ERR_NO_DATA, DataParse(&info, nullptr, 10));
    info.bEnableA = 0;
    info.bType0Valid = 0;
    // With bEnableA off and bEnableB still zero from DataInitRecord, the frame is ignored before
    // its content is looked at.
    EXPECT_EQ(0u, DataParse(&info, StreamFrame(0, withData).data(), 43));
    EXPECT_EQ(0u, info.bType0Valid);
}

}  // namespace

namespace {

// Takes one access unit through Sei_Parse, where a target list and a rule list must both arrive,
// and then two stream frames through DataParse, which must leave both version-1 blocks valid in
// the same record.
TEST_F(IvaTest, GeneratedPayloads) {
    sei_test::TempDir out;
    ASSERT_TRUE(RunStreamGen("iva --out " + out.path()));
    const auto aus = ReadAus(out.path() + "/iva_sei.aus");
    ASSERT_FALSE(aus.empty());
    tagSeiInfoS sei;
    Sei_InitSeiInfo(&sei);
    Sei_Parse(CODEC_H264, aus[0].data(), static_cast<i32>(aus[0].size()), &sei);
    EXPECT_EQ(SEI_FLAG_IVA_RESULT | SEI_FLAG_IVA_RULE, sei.ulFlags);
    EXPECT_EQ(3, sei.stIvaInfo.stTargetHead.usCount);
    EXPECT_EQ(16u, sei.stIvaInfo.Attlen);
    EXPECT_EQ(2, sei.stIvaInfo.stRuleHead.usCount);
    EXPECT_EQ(1u, sei.stIvaInfo.bTargetValid);
    EXPECT_EQ(1u, sei.stIvaInfo.bRuleValid);
    Sei_FreeSeiInfo(&sei);

    const auto frames = ReadAus(out.path() + "/iva_stream.aus");
    ASSERT_EQ(2u, frames.size());
    for (const auto &f : frames) {
        EXPECT_EQ(0u, DataParse(&info, f.data(), static_cast<u32>(f.size())));
    }
    // Must hold before the data is read, since pucType0Data stays null until a type-0 frame with
    // data has been parsed.
    ASSERT_EQ(1u, info.bType0Valid);
    u32 w;
    std::memcpy(&w, info.pucType0Data, 4);
    EXPECT_EQ(0xCAFEBABEu, w);
    EXPECT_EQ(1u, info.bType1Valid);
    EXPECT_EQ(251u, info.aulType1[251]);
}

}  // namespace
