#include "app/foundation/yy_keyed_archive.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/foundation/defaults.h"
#include "platform/foundation/secure_store.h"

using nlohmann::json;
using platform::Value;

namespace {

struct DstRule : YYJSONHelperProtocol {
  YY_RECORD(DstRule)
  int64_t month = 0;
  int64_t weekInMonth = 0;
  int64_t dayInWeek = 0;
  int64_t hour = 0;
  static void yyDeclareFields(YYFields<DstRule> &f) {
    f.field("month", &DstRule::month, {"Month"})
        .field("weekInMonth", &DstRule::weekInMonth, {"WeekNum"})
        .field("dayInWeek", &DstRule::dayInWeek, {"WeekDay"})
        .field("hour", &DstRule::hour, {"Hour"});
  }
};

struct Base : YYJSONHelperProtocol {
  YY_RECORD(Base)
  std::string deviceId;
  static void yyDeclareFields(YYFields<Base> &f) { f.field("deviceId", &Base::deviceId); }
};

struct ZoneAndDst : Base {
  YY_RECORD(ZoneAndDst)
  std::string zone;
  bool dst = false;
  double offset = 0;
  int channels = 0;
  json extra;
  std::shared_ptr<DstRule> begin;
  std::vector<std::shared_ptr<DstRule>> rules;
  static void yyDeclareFields(YYFields<ZoneAndDst> &f) {
    f.inherits<Base>(false)
        .field("zone", &ZoneAndDst::zone, {"Zone"})
        .field("dst", &ZoneAndDst::dst)
        .field("offset", &ZoneAndDst::offset)
        .field("channels", &ZoneAndDst::channels)
        .field("extra", &ZoneAndDst::extra, {}, YYFieldKind::Dictionary)
        .record("begin", &ZoneAndDst::begin)
        .records("rules", &ZoneAndDst::rules);
  }
};

std::shared_ptr<DstRule> rule(int64_t m, int64_t w, int64_t d, int64_t h) {
  auto r = std::make_shared<DstRule>();
  r->month = m;
  r->weekInMonth = w;
  r->dayInWeek = d;
  r->hour = h;
  return r;
}

ZoneAndDst sample() {
  ZoneAndDst z;
  z.deviceId = "dev-1";
  z.zone = "GMT+08:00";
  z.dst = true;
  z.offset = 5.75;
  z.channels = 16;
  z.extra = {{"k", "v"}, {"n", 3}};
  z.begin = rule(3, 5, 7, 2);
  z.rules = {rule(3, 5, 7, 2), rule(10, 5, 7, 3)};
  return z;
}

json asJson(const YYJSONHelperProtocol &r) { return YYJSONHelper::YYJSONDictionary(r); }

}  // namespace

TEST(YYKeyedArchive, FieldsUnderUnderscoredNames) {
  Value a = yyArchive(*rule(3, 5, 7, 2));
  EXPECT_EQ(
      a, Value(Value::Dict{{"_month", 3}, {"_weekInMonth", 5}, {"_dayInWeek", 7}, {"_hour", 2}}));
  Value z = yyArchive(sample());
  EXPECT_EQ(z["_deviceId"], Value("dev-1"));  // the superclass's field too
  EXPECT_EQ(z["_zone"], Value("GMT+08:00"));
  EXPECT_EQ(z["_begin"]["_month"], Value(3));
  ASSERT_TRUE(z["_rules"].array());
  EXPECT_EQ(z["_rules"].array()->size(), 2u);
  EXPECT_FALSE(z.contains("Zone"));
}

TEST(YYKeyedArchive, RecordArchivedAndReadBackIsEqual) {
  ZoneAndDst z = sample();
  auto back = yyUnarchive<ZoneAndDst>(yyArchive(z));
  ASSERT_TRUE(back);
  EXPECT_EQ(asJson(*back), asJson(z));
  EXPECT_EQ(back->deviceId, "dev-1");
  // Through the stored text as well.
  auto text = yyArchive(z).serialize();
  auto again = yyUnarchive<ZoneAndDst>(*Value::deserialize(text));
  ASSERT_TRUE(again);
  EXPECT_EQ(asJson(*again), asJson(z));
}

TEST(YYKeyedArchive, EdgeCases) {
  struct Case {
    const char *what;
    Value archive;
    std::optional<json> expected;  // the record as JSON; nullopt: nothing
  };
  json empty = asJson(ZoneAndDst{});
  json partial = empty;
  partial["Zone"] = "UTC";
  const Case cases[] = {
      {"not a dictionary", Value(Value::Array{}), std::nullopt},
      {"null", Value(), std::nullopt},
      {"empty dictionary keeps initial values", Value(Value::Dict{}), empty},
      {"only some fields", Value(Value::Dict{{"_zone", "UTC"}}), partial},
      {"names without underscore are not fields", Value(Value::Dict{{"zone", "UTC"}}), empty},
      {"wrong forms are left",
       Value(Value::Dict{{"_begin", "x"}, {"_rules", 3}, {"_dst", Value::Array{}}}), empty},
  };
  for (const auto &c : cases) {
    auto r = yyUnarchive<ZoneAndDst>(c.archive);
    if (!c.expected) {
      EXPECT_FALSE(r) << c.what;
      continue;
    }
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(asJson(*r), *c.expected) << c.what;
  }
}

TEST(YYKeyedArchive, KeptBySettingsAndSecureStore) {
  char name[] = "/tmp/keyed_archive_test.XXXXXX";
  ASSERT_TRUE(mkdtemp(name));
  std::string dir = name;
  {
    platform::Defaults d(dir + "/settings.json");
    d.set("ZoneAndDstdev-1", yyArchive(sample()));
    ASSERT_TRUE(d.synchronize());
    platform::SecureStore s(dir + "/keychain");
    ASSERT_TRUE(s.save("ZoneAndDstdev-1", yyArchive(sample())));
  }
  platform::Defaults d(dir + "/settings.json");
  auto fromSettings = yyUnarchive<ZoneAndDst>(d.object("ZoneAndDstdev-1"));
  ASSERT_TRUE(fromSettings);
  EXPECT_EQ(asJson(*fromSettings), asJson(sample()));
  auto stored = platform::SecureStore(dir + "/keychain").load("ZoneAndDstdev-1");
  ASSERT_TRUE(stored);
  auto fromStore = yyUnarchive<ZoneAndDst>(*stored);
  ASSERT_TRUE(fromStore);
  EXPECT_EQ(asJson(*fromStore), asJson(sample()));
  EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}
