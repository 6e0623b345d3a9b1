/*
 * Checks the reader's bounds on blocks cut from one eight-byte array. A table drives each field
 * width through both forms of reading: the `At` form, which returns success and fills an output,
 * and the plain form, which returns the value or 0 and records a refusal in `Ok()`. The later
 * tests cover how long a refusal lasts, the 64-bit fields and a null block.
 */
#include "player/base/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The last byte has its top bit set, so a reader that widened it as a signed char would give
// 0xFFFFFFF8 and not 0xF8.
const u8 kBytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8};

enum class Kind { kU8, kBe16, kBe24, kBe32, kLe16, kLe32 };

struct Case {
    Kind enKind;
    size_t ulSize;  // of the block over kBytes
    // SIZE_MAX - 1 plus a width of 4 wraps round to 2, which a plain `offset + width <= size` test
    // would let through.
    size_t ulOff;
    bool bOk;
    u32 ulValue;
};

// Fields that end on the block's last byte are read; one byte further, a
// huge offset and an offset whose sum wraps are refused.
const Case kCases[] = {
    {Kind::kU8, 8, 7, true, 0xF8},         {Kind::kU8, 8, 8, false, 0},
    {Kind::kBe16, 8, 6, true, 0x07F8},     {Kind::kBe16, 8, 7, false, 0},
    {Kind::kBe24, 3, 0, true, 0x010203},   {Kind::kBe24, 3, 1, false, 0},
    {Kind::kBe32, 8, 4, true, 0x050607F8}, {Kind::kBe32, 8, 5, false, 0},
    {Kind::kBe32, 4, 0, true, 0x01020304}, {Kind::kBe32, 3, 0, false, 0},
    {Kind::kBe32, 0, 0, false, 0},         {Kind::kBe32, 8, SIZE_MAX - 1, false, 0},
    {Kind::kLe16, 2, 0, true, 0x0201},     {Kind::kLe16, 2, 1, false, 0},
    {Kind::kLe32, 8, 4, true, 0xF8070605}, {Kind::kLe32, 8, 5, false, 0},
};

bool ReadAt(const ByteReader &r, Kind k, size_t off, u32 *out) {
    switch (k) {
        case Kind::kU8: return r.U8At(off, out);
        case Kind::kBe16: return r.Be16At(off, out);
        case Kind::kBe24: return r.Be24At(off, out);
        case Kind::kBe32: return r.Be32At(off, out);
        case Kind::kLe16: return r.Le16At(off, out);
        case Kind::kLe32: return r.Le32At(off, out);
    }
    return false;
}

u32 Read(ByteReader &r, Kind k, size_t off) {
    switch (k) {
        case Kind::kU8: return r.U8(off);
        case Kind::kBe16: return r.Be16(off);
        case Kind::kBe24: return r.Be24(off);
        case Kind::kBe32: return r.Be32(off);
        case Kind::kLe16: return r.Le16(off);
        case Kind::kLe32: return r.Le32(off);
    }
    return 0;
}

TEST(ByteReader, ReadsInsideTheBlockAndRefusesPastItsEnd) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.enKind) << " size "
                                          << c.ulSize << " offset " << c.ulOff);
        // A new reader for each case, since a remembered refusal would spoil the `Ok()` check of
        // the cases after it. The array goes on past a shortened block, so reading too far would
        // show up as a wrong value.
        ByteReader r(kBytes, c.ulSize);
        u32 out = 0xDEADBEEF;
        EXPECT_EQ(ReadAt(r, c.enKind, c.ulOff, &out), c.bOk);
        EXPECT_EQ(out, c.bOk ? c.ulValue : 0xDEADBEEF);  // a refusal leaves the output alone
        // Refused cases carry the value 0 in the table, which is what the plain form must return.
        EXPECT_EQ(Read(r, c.enKind, c.ulOff), c.ulValue);
        EXPECT_EQ(r.Ok(), c.bOk);
    }
}

TEST(ByteReader, RefusalStaysUntilReset) {
    ByteReader r(kBytes, 4);
    EXPECT_EQ(r.Be32(1), 0u);
    EXPECT_EQ(r.Be16(0), 0x0102u);  // later good reads still read...
    EXPECT_FALSE(r.Ok());           // ...but the refusal is remembered
    r.Reset();
    EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, SixtyFourBitFieldsAndNullBlock) {
    u64 v = 0;
    EXPECT_TRUE(ByteReader(kBytes, 8).Be64At(0, &v));
    EXPECT_EQ(v, 0x01020304050607F8ull);
    EXPECT_TRUE(ByteReader(kBytes, 8).Le64At(0, &v));
    EXPECT_EQ(v, 0xF807060504030201ull);
    // A non-zero start value shows whether a refused read writes to its output. The second read
    // would need bytes 1 to 8 of a block that ends at byte 7.
    v = 7;
    EXPECT_FALSE(ByteReader(kBytes, 7).Be64At(0, &v));
    EXPECT_FALSE(ByteReader(kBytes, 8).Le64At(1, &v));
    EXPECT_EQ(v, 7u);
    ByteReader short_block(kBytes, 7);
    EXPECT_EQ(short_block.Le64(0), 0u);
    EXPECT_FALSE(short_block.Ok());
    ByteReader none(nullptr, 8);  // no data: nothing inside, whatever the size says
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_FALSE(none.Has(0, 1));
    EXPECT_TRUE(none.Has(0, 0));
}

}  // namespace
