/*
 * These tests pin down how a Value survives its stored text and JSON, and how it converts between
 * kinds. One shared sample holds every kind together with the awkward cases, and both the text and
 * the JSON tests send it out and back. Most tests walk a table of cases and print the case with
 * each failure, so a new case is one more row.
 */
#include "platform/foundation/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {
Value sample() {
    Value::Dict d;
    d["null"] = nullptr;
    d["yes"] = true;
    // This is -(2^53 + 1), which a double cannot hold, so a trip through floating point would
    // change it.
    d["int"] = int64_t{-9007199254740993};
    d["real"] = 2.5;
    // A whole number kept as a double must not come back as an Int.
    d["whole real"] = 3.0;
    d["text"] = "密码 pass";
    d["bytes"] = Value::Bytes{0, 1, 2, 0xff, 0xfe};
    d["list"] = Value::Array{1, "two", Value::Array{}, Value::Dict{}};
    // These two keys begin with "$" like the tags of the stored text, so they come back only if
    // they are escaped.
    d["$dollar"] = "escaped key";
    d["$data"] = "a key that looks like a tag";
    return Value(d);
}
}  // namespace

TEST(Value, StoredTextRoundTripsEveryKind) {
    struct Case {
        const char *name;
        Value v;
    };
    const Case cases[] = {
        {"null", Value()},
        {"false", false},
        {"int max", std::numeric_limits<int64_t>::max()},
        {"int min", std::numeric_limits<int64_t>::min()},
        {"real", 0.1},
        {"whole real stays real", 1.0},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"inf", -std::numeric_limits<double>::infinity()},
        {"empty text", ""},
        {"text not UTF-8", std::string("\xff\xfe\x00z", 4)},
        {"empty bytes", Value::Bytes{}},
        {"bytes", Value::Bytes{1, 2, 3, 4}},
        {"nested", sample()},
        {"deep list", Value::Array{Value::Array{Value::Array{Value::Dict{{"k", 1}}}}}},
    };
    for (const auto &c : cases) {
        for (bool pretty : {false, true}) {
            auto back = Value::deserialize(c.v.serialize(pretty));
            // ASSERT ends the test here, because the lines below dereference back.
            ASSERT_TRUE(back.has_value()) << c.name;
            EXPECT_EQ(back->type(), c.v.type()) << c.name;
            // The table holds a NaN, which plain double comparison would call unequal to itself;
            // Value's equality has to accept it.
            EXPECT_TRUE(*back == c.v) << c.name << ": " << c.v.serialize();
        }
    }
}

TEST(Value, RefusesBadStoredText) {
    // Beyond broken JSON these are bad tags: undecodable bytes, a number where text belongs, an
    // unknown tag, a tag beside another key and a word as a number.
    const char *cases[] = {
        "",
        "{",
        "{\"$data\":\"***\"}",
        "{\"$data\":12}",
        "{\"$what\":\"x\"}",
        "{\"a\":1,\"$data\":\"AA==\"}",
        "{\"$real\":\"big\"}",
    };
    for (const char *text : cases) EXPECT_FALSE(Value::deserialize(text).has_value()) << text;
    // The limit is inclusive: 257 nested arrays are refused, 256 are read.
    std::string deep(Value::kMaxDepth + 1, '[');
    deep += std::string(Value::kMaxDepth + 1, ']');
    EXPECT_FALSE(Value::deserialize(deep).has_value());
    std::string ok(Value::kMaxDepth, '[');
    ok += std::string(Value::kMaxDepth, ']');
    EXPECT_TRUE(Value::deserialize(ok).has_value());
}

TEST(Value, JsonBothWays) {
    auto j = nlohmann::json::parse(
        R"({"a":1,"b":[true,null,2.5,"x"],"c":{"d":18446744073709551615},"e":-3})");
    Value v = Value::fromJson(j);
    EXPECT_EQ(v["a"].type(), Value::Type::Int);
    EXPECT_EQ(v["b"].array()->size(), 4u);
    EXPECT_EQ(v["c"]["d"].type(), Value::Type::Double);  // past int64
    EXPECT_EQ(v["e"].asInt(), -3);
    // v now holds 2^64 as a double, so the expected document takes the same number.
    j["c"]["d"] = 1.8446744073709552e19;
    EXPECT_EQ(v.toJson(), j);
    // Bytes travel as JSON binary, which CBOR keeps.
    Value b(Value::Bytes{9, 8, 7});
    EXPECT_TRUE(b.toJson().is_binary());
    EXPECT_EQ(Value::fromJson(nlohmann::json::from_cbor(nlohmann::json::to_cbor(b.toJson()))), b);
    EXPECT_EQ(Value::fromJson(sample().toJson()), sample());
}

TEST(Value, ScalarReadingsConvert) {
    struct Case {
        Value v;
        bool b;
        int64_t i;
        double d;
        std::string s;
    };
    const Case cases[] = {
        {Value(), false, 0, 0, ""},    {true, true, 1, 1, "1"},
        {int64_t{7}, true, 7, 7, "7"}, {-2.9, true, -2, -2.9, "-2.9"},
        {"12", true, 12, 12, "12"},    {"true", true, 1, 0, "true"},
        {"abc", false, 0, 0, "abc"},   {Value::Array{1}, false, 0, 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.v.asBool(), c.b) << c.v.serialize();
        EXPECT_EQ(c.v.asInt(), c.i) << c.v.serialize();
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d) << c.v.serialize();
        EXPECT_EQ(c.v.asString(), c.s) << c.v.serialize();
    }
    // NaN has no integer reading and gives the default, while a number too large for int64 stops
    // at its maximum.
    EXPECT_EQ(Value(std::nan("")).asInt(42), 42);
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int64_t>::max());
}

TEST(Value, DictionaryAccess) {
    Value v;
    // v is not const, so this picks the overload that turns the null into a dictionary; the const
    // reference below reads without changing anything.
    EXPECT_TRUE(v["missing"].isNull());
    v["a"]["b"] = 1;
    EXPECT_EQ(v["a"]["b"].asInt(), 1);
    EXPECT_TRUE(v.contains("a"));
    const Value &c = v;
    EXPECT_TRUE(c["a"]["x"].isNull());
    // Equality looks at the kind too, whereas signed and unsigned sources both end up as Int.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_EQ(Value(uint64_t{5}), Value(5));
}
