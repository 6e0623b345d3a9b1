/*
 * Maps JSON text to small record classes declared here and, for the most part, writes the result
 * back as a dictionary, so that one comparison covers key lookup, conversion and output together.
 * The field tables of these records are the fixtures. Each class description is built on first use
 * and shared for the life of the process, which is why a test that changes a key table or depends
 * on first use has a record class of its own.
 */
#include "app/foundation/yy_json_helper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

using nlohmann::json;

namespace {

struct Port : YYJSONHelperProtocol {
  YY_RECORD(Port)
  int number = 0;
  std::string name;
  static void yyDeclareFields(YYFields<Port> &f) {
    f.field("number", &Port::number).field("name", &Port::name);
  }
};

// The key lists drive most cases. With "n" bound, "domain" is not a key at all; port reads "np"
// before "port" and is written under "np"; "a.b" is a path when read but one flat key when
// written. The json member tags would be deduced as Dictionary, so List is passed explicitly.
struct Host : YYJSONHelperProtocol {
  YY_RECORD(Host)
  std::string domain;
  int port = 0;
  int64_t serial = 0;
  bool online = false;
  std::string inner;
  YYDate added;
  json tags;
  std::shared_ptr<Port> main;
  std::vector<std::shared_ptr<Port>> ports;
  static void yyDeclareFields(YYFields<Host> &f) {
    f.field("domain", &Host::domain, {"n"})
        .field("port", &Host::port, {"np", "port"})
        .field("serial", &Host::serial)
        .field("online", &Host::online)
        .field("inner", &Host::inner, {"a.b"})
        .field("added", &Host::added)
        .field("tags", &Host::tags, {}, YYFieldKind::List)
        .record("main", &Host::main)
        .records("ports", &Host::ports, {"ports", "PortInfos"});
  }
};

const YYRecordClass *host() { return &yyRecordClass<Host>(); }

// The dictionary a freshly constructed Host writes: plain scalars appear with their initial
// values, while the unset date, tags, main and ports have no entry. The patch replaces whole
// top-level entries, so {"np", 80} overrides the 0 and leaves the other four alone.
json defaults(json patch = json::object()) {
  json d = {{"n", ""}, {"np", 0}, {"serial", 0}, {"online", false}, {"a.b", ""}};
  d.update(patch);
  return d;
}

// Keeps "no record" apart from a record that holds only initial values; the latter yields a
// dictionary.
std::optional<json> dictOf(const YYRecordPtr &r) {
  if (!r) return std::nullopt;
  return YYJSONHelper::YYJSONDictionary(*r);
}
// A missing list stays nullopt while an empty list becomes [], a difference the table below relies
// on.
std::optional<json> dictsOf(const std::optional<YYRecordList> &l) {
  if (!l) return std::nullopt;
  json a = json::array();
  for (const auto &r : *l) a.push_back(YYJSONHelper::YYJSONDictionary(*r));
  return a;
}

// deepList(2) is "[[]]". deep() adds the enclosing object as one more level, so deep(100) nests
// 101 deep.
std::string deepList(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }
std::string deep(int levels) { return "{\"tags\":" + deepList(levels) + "}"; }

// ManyParsed passes an already parsed json value and so reaches a different overload from the
// other four, which pass text.
enum class Op { One, Many, OneForKey, ManyForKey, ManyParsed };

struct Case {
  const char *what;
  Op op;
  std::string input;
  std::optional<json> expected;  // the record(s) as written back; nullopt: nothing
};

TEST(YYJSONHelper, EdgeCases) {
  // The input for this port has only a number; the name is still written, as an empty string.
  const json port2 = {{"number", 2}, {"name", ""}};
  // Expected values use the first bound key, so input under "port" or "PortInfos" comes back as
  // "np" or "ports". The serial 9007199254740993 is 2^53 + 1, which a double cannot hold, so the
  // case fails if the integer ever passes through floating point.
  const Case cases[] = {
      {"bound short key feeds the property, its own name is no key", Op::One,
       R"({"n":"a.com","domain":"b.com","np":80})", defaults({{"n", "a.com"}, {"np", 80}})},
      {"long form of a key binds too", Op::One, R"({"port":81})", defaults({{"np", 81}})},
      {"first bound form present wins", Op::One, R"({"port":2,"np":1})", defaults({{"np", 1}})},
      {"JSON null leaves the property as constructed", Op::One,
       R"({"n":null,"np":null,"main":null})", defaults()},
      {"empty object gives a constructed record", Op::One, "{}", defaults()},
      {"empty array text gives an empty list", Op::Many, "[]", json::array()},
      {"empty parsed list gives nothing", Op::ManyParsed, "[]", std::nullopt},
      {"one record from an array gives nothing", Op::One, R"([{"n":"x"}])", std::nullopt},
      {"a list from an object holds one record", Op::Many, R"({"n":"x"})",
       json::array({defaults({{"n", "x"}})})},
      {"dotted key is a path", Op::One, R"({"a":{"b":"in"}})", defaults({{"a.b", "in"}})},
      {"unknown key ignored", Op::One, R"({"zzz":1,"n":"k"})", defaults({{"n", "k"}})},
      {"non-object list elements skipped", Op::Many, R"([1,{"n":"y"},"s",null])",
       json::array({defaults({{"n", "y"}})})},
      {"non-object elements skipped in a nested list", Op::One,
       R"({"PortInfos":[1,{"number":2},"x"]})", defaults({{"ports", json::array({port2})}})},
      {"nested list of only scalars is left unset", Op::One, R"({"ports":[1,2]})", defaults()},
      {"nested record", Op::One, R"({"main":{"number":5,"name":"rtsp"}})",
       defaults({{"main", {{"number", 5}, {"name", "rtsp"}}}})},
      {"plain list property", Op::One, R"({"tags":["a",1]})", defaults({{"tags", {"a", 1}}})},
      {"plain list property refuses an object", Op::One, R"({"tags":{"a":1}})", defaults()},
      {"scalars converted by the setter", Op::One,
       R"({"np":"554","online":"true","serial":9007199254740993,"n":12})",
       defaults({{"np", 554}, {"online", true}, {"serial", 9007199254740993LL}, {"n", "12"}})},
      {"member under a key", Op::OneForKey, R"({"Data":{"n":"d"}})", defaults({{"n", "d"}})},
      {"list under a key", Op::ManyForKey, R"({"Data":[{"n":"d"}]})",
       json::array({defaults({{"n", "d"}})})},
      {"missing key member gives nothing", Op::OneForKey, R"({"Other":{}})", std::nullopt},
      {"JSON null on top gives nothing", Op::One, "null", std::nullopt},
      {"a number gives no list", Op::Many, "5", std::nullopt},
      {"not JSON gives nothing", Op::One, R"({"n":)", std::nullopt},
      {"nesting within the cap is read", Op::One, deep(100),
       defaults({{"tags", json::parse(deepList(100))}})},
      {"nesting past the cap counts as not JSON", Op::One, deep(YYJSONHelper::kMaxDepth + 1),
       std::nullopt},
      {"very deep input does not overflow the stack", Op::Many, deep(200000), std::nullopt},
  };
  for (const auto &c : cases) {
    // Adds the case's description to a failure message, since all cases share the same assertion
    // lines.
    SCOPED_TRACE(c.what);
    std::optional<json> got;
    switch (c.op) {
      case Op::One: got = dictOf(YYJSONHelper::toModel(c.input, host())); break;
      case Op::Many: got = dictsOf(YYJSONHelper::toModels(c.input, host())); break;
      case Op::OneForKey: got = dictOf(YYJSONHelper::toModel(c.input, host(), "Data")); break;
      case Op::ManyForKey: got = dictsOf(YYJSONHelper::toModels(c.input, host(), "Data")); break;
      case Op::ManyParsed:
        got = dictsOf(YYJSONHelper::toModels(json::parse(c.input), host()));
        break;
    }
    // Presence is compared first so that expected can be dereferenced below. A mismatch here
    // leaves the whole test, and the remaining cases do not run.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << (got ? got->dump() : "nothing");
    if (got) {
      EXPECT_EQ(*got, *c.expected);
    }
  }
}

TEST(YYJSONHelper, NoClassGivesNothing) {
  EXPECT_EQ(YYJSONHelper::toModel("{}", nullptr), nullptr);
  EXPECT_FALSE(YYJSONHelper::toModels("[]", nullptr));
}

TEST(YYJSONHelper, DateIsWrittenAsTextAndNotReadBack) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 15;
  tm.tm_hour = 15;
  tm.tm_min = 13;
  tm.tm_sec = 57;
  Host h;
  // timegm reads the fields as UTC, so the expected GMT text does not depend on the time zone of
  // the machine.
  h.added = std::chrono::system_clock::from_time_t(timegm(&tm));
  json d = YYJSONHelper::YYJSONDictionary(h);
  EXPECT_EQ(d["added"], "Tue, 15 Dec 2026 15:13:57 GMT");
  auto back = YYJSONHelper::toModel<Host>(d.dump());
  ASSERT_TRUE(back);
  // The text is present in the input, but the table's setter for dates ignores it, so the member
  // stays empty.
  EXPECT_FALSE(back->added);
}

TEST(YYJSONHelper, UnknownNameReadsAsNothing) {
  Host h;
  h.domain = "x";
  EXPECT_TRUE(YYJSONHelper::valueForKey(h, "nosuch").is_null());
  // Lookup here goes by field name; the JSON key of this field is "n".
  EXPECT_EQ(YYJSONHelper::valueForKey(h, "domain"), "x");
}

TEST(YYJSONHelper, RecordWithListsWrittenAndReadBackIsEqual) {
  Host h;
  h.domain = "cam.example";
  h.port = 8000;
  h.main = std::make_shared<Port>();
  h.main->number = 554;
  for (int i = 1; i <= 3; ++i) {
    auto p = std::make_shared<Port>();
    p->number = i;
    p->name = "p" + std::to_string(i);
    h.ports.push_back(p);
  }
  h.tags = json::array({"x"});
  std::string text = YYJSONHelper::YYJSONString(h);
  json written = json::parse(text);
  ASSERT_TRUE(written["ports"].is_array());
  EXPECT_EQ(written["ports"].size(), 3u);
  auto back = YYJSONHelper::toModel<Host>(text);
  ASSERT_TRUE(back);
  // Records have no equality of their own, so their dictionaries are compared instead.
  EXPECT_EQ(YYJSONHelper::YYJSONDictionary(*back), written);
  ASSERT_EQ(back->ports.size(), 3u);
  EXPECT_EQ(back->ports[2]->name, "p3");

  // The same pointer appears twice in the list; it is written out twice and read back as two
  // elements.
  auto list = YYJSONHelper::YYJSONString(YYRecordList{back, back});
  ASSERT_TRUE(list);
  auto again = YYJSONHelper::toModels(*list, host());
  ASSERT_TRUE(again);
  ASSERT_EQ(again->size(), 2u);
  EXPECT_EQ(YYJSONHelper::YYJSONDictionary(*again->at(1)), written);
}

struct Bound : YYJSONHelperProtocol {
  YY_RECORD(Bound)
  std::string host;
  int id = 0;
  static void yyDeclareFields(YYFields<Bound> &f) {
    f.field("host", &Bound::host).field("id", &Bound::id);
  }
};

TEST(YYJSONHelper, BindingReplacesTheNameEntry) {
  const auto &c = yyRecordClass<Bound>();
  // The table starts as host, id. Binding "h" drops the entry host had under its own name and
  // appends the new one, which puts id first.
  YYJSONHelper::bindYYJSONKey(c, "h", "host");
  YYKeyTable expected = {{"id", "id"}, {"h", "host"}};
  EXPECT_EQ(YYJSONHelper::YYJSONKeyDict(c), expected);
  // "host" is no longer a key after the binding, so its value "b" must not overwrite "a".
  auto r = YYJSONHelper::toModel<Bound>(R"({"h":"a","host":"b","id":3})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->host, "a");
  EXPECT_EQ(YYJSONHelper::YYJSONDictionary(*r), json({{"h", "a"}, {"id", 3}}));
}

// A record that converts a raw value itself in its by-name setter.
struct Converting : YYJSONHelperProtocol {
  YY_RECORD(Converting)
  int count = 0;
  // Handles only an array given for count, storing its length. For anything else false hands the
  // value back to the field table's accessor.
  bool setValueForKey(const std::string &name, const json &v) override {
    if (name != "count" || !v.is_array()) return false;
    count = static_cast<int>(v.size());
    return true;
  }
  static void yyDeclareFields(YYFields<Converting> &f) { f.field("count", &Converting::count); }
};

TEST(YYJSONHelper, SetterOverrideConvertsItself) {
  auto r = YYJSONHelper::toModel<Converting>(R"({"count":[{},{},{}]})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->count, 3);
}

TEST(YYJSONHelper, Parsers) {
  // Results are written into these elements in place, so the checks below address them by
  // position.
  std::vector<YYJSONParser> ps = {
      YYJSONParser::objectWithKey("Code", nullptr),
      YYJSONParser::objectWithKey("Data", host(), false),
      YYJSONParser::objectWithKey("One", host(), true),
      YYJSONParser::objectWithKey("Text", host(), false),
      YYJSONParser::objectWithKey("Missing", host(), true),
  };
  // "Text" holds a JSON list inside a string; with a class given, that string is parsed in turn
  // and yields one record.
  YYJSONParser::parseToObjectWithParsers(
      R"({"Code":0,"Data":[{"n":"a"},{"n":"b"}],"One":{"n":"c"},"Text":"[{\"n\":\"t\"}]"})", ps);
  EXPECT_EQ(ps[0].value, json(0));
  EXPECT_EQ(ps[1].records.size(), 2u);
  ASSERT_TRUE(ps[2].smartRecord());
  EXPECT_EQ(std::dynamic_pointer_cast<Host>(ps[2].smartRecord())->domain, "c");
  // This parser was not marked single, yet smartRecord answers because the list has exactly one
  // element.
  ASSERT_TRUE(ps[3].smartRecord());
  EXPECT_EQ(std::dynamic_pointer_cast<Host>(ps[3].smartRecord())->domain, "t");
  EXPECT_FALSE(ps[4].hasResult);

  EXPECT_EQ(YYJSONHelper::valueForJsonKey(R"({"k":[1]})", "k"), json({1}));
  EXPECT_TRUE(YYJSONHelper::valueForJsonKey("[1]", "k").is_null());
  // The requested key "c" is absent from the input and gets no entry, not even a null one.
  EXPECT_EQ(YYJSONHelper::dictForJsonKeys(R"({"a":1,"b":2})", {"a", "c"}), json({{"a", 1}}));
}

struct BaseRecord : YYJSONHelperProtocol {
  YY_RECORD(BaseRecord)
  std::string id;
  static void yyDeclareFields(YYFields<BaseRecord> &f) { f.field("id", &BaseRecord::id, {"i"}); }
};
struct TakesSuper : BaseRecord {
  YY_RECORD(TakesSuper)
  int extra = 0;
  static void yyDeclareFields(YYFields<TakesSuper> &f) {
    // Passing true takes in the base's key table, so "i" fills the inherited id.
    f.inherits<BaseRecord>(true).field("extra", &TakesSuper::extra);
  }
};
struct KeepsOwn : BaseRecord {
  YY_RECORD(KeepsOwn)
  int extra = 0;
  static void yyDeclareFields(YYFields<KeepsOwn> &f) {
    // With false the id member is still inherited in C++, but "i" is not a key of this class and
    // id stays empty.
    f.inherits<BaseRecord>(false).field("extra", &KeepsOwn::extra);
  }
};

TEST(YYJSONHelper, SuperclassTableOnlyWhenAsked) {
  const std::string text = R"({"i":"x","extra":2})";
  auto a = YYJSONHelper::toModel<TakesSuper>(text);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, "x");
  EXPECT_EQ(YYJSONHelper::YYJSONDictionary(*a), json({{"i", "x"}, {"extra", 2}}));
  auto b = YYJSONHelper::toModel<KeepsOwn>(text);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->id, "");
  EXPECT_EQ(b->extra, 2);
}

// A reply key answers the field its table binds it to; any other key comes back unchanged.
TEST(YYJSONHelper, ChangeJsonKeyFollowsTheKeyTable) {
  struct Case {
    // Held by reference, so the records must outlive the table of cases.
    const YYJSONHelperProtocol &record;
    const char *key, *field;
  };
  const Host host;
  const Port port;
  const TakesSuper takes;
  const KeepsOwn keeps;
  const Case cases[] = {
      {host, "n", "domain"},  {host, "np", "port"},
      {host, "port", "port"}, {host, "serial", "serial"},
      {host, "Nope", "Nope"}, {port, "number", "number"},
      {port, "", ""},         {takes, "i", "id"},
      {keeps, "i", "i"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.record.changeJsonKey(c.key), c.field) << c.key;
}

// Used for the first time only by the next test, from eight threads at once.
struct FreshRecord : YYJSONHelperProtocol {
  YY_RECORD(FreshRecord)
  std::string name;
  std::vector<std::shared_ptr<Port>> ports;
  static void yyDeclareFields(YYFields<FreshRecord> &f) {
    f.field("name", &FreshRecord::name, {"nm", "name"})
        .records("ports", &FreshRecord::ports, {"p"});
  }
};

TEST(YYJSONHelper, ClassFirstUsedFromEightThreadsGetsOneKeyTable) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<YYKeyTable> tables(kThreads);
  std::vector<std::string> names(kThreads);
  std::vector<std::thread> ts;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop changes it; the rest is by reference, which holds
    // because the threads are joined before those locals go away.
    ts.emplace_back([&, i] {
      // Each thread counts itself in and then spins until all eight have arrived, so that their
      // first uses of the class overlap.
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      auto r = YYJSONHelper::toModel<FreshRecord>(R"({"nm":"n","p":[{"number":1}]})");
      // Each thread writes only its own slot, so the vectors need no lock. A failed mapping leaves
      // the name empty and shows up after the join.
      if (r && r->ports.size() == 1) names[i] = r->name;
      tables[i] = YYJSONHelper::YYJSONKeyDict(yyRecordClass<FreshRecord>());
    });
  }
  for (auto &t : ts) t.join();
  // A record list is bound as field name plus nested class name, hence "ports.Port". A table
  // filled twice would show repeated entries here.
  const YYKeyTable expected = {{"nm", "name"}, {"name", "name"}, {"p", "ports.Port"}};
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(tables[i], expected);
    EXPECT_EQ(names[i], "n");
  }
}

}  // namespace
