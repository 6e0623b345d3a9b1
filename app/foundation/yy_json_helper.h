#pragma once
// Mapping between JSON and the app's record classes. Each record class
// declares one field table, in declaration order: name, kind, accessor,
// nested record class (or list of it) and the JSON keys bound to the field
// (short and long forms at once). The mapper reads only that table; later
// database columns and keyed archives read the same table.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct YYRecordClass;

// Adopted by every record class; the mapper uses it to recognise nested records.
class YYJSONHelperProtocol {
 public:
  virtual ~YYJSONHelperProtocol() = default;
  virtual const YYRecordClass &yyClass() const = 0;
  // The by-name setter's hook: a record that converts a value itself answers
  // true; otherwise the field table's accessor sets it.
  virtual bool setValueForKey(const std::string &, const nlohmann::json &) { return false; }
  // The field a reply key fills, for clients that map replies themselves:
  // the field whose table binds the key, else the key unchanged. A record
  // whose reply keys are not bound in its table answers its own list.
  virtual std::string changeJsonKey(const std::string &key) const;
};

using YYRecordPtr = std::shared_ptr<YYJSONHelperProtocol>;
using YYRecordList = std::vector<YYRecordPtr>;
using YYDate = std::optional<std::chrono::system_clock::time_point>;

enum class YYFieldKind {
  Text,
  Integer,
  Integer64,
  Boolean,
  Real,
  Date,
  List,
  Dictionary,
  Record,
  RecordList
};

struct YYField {
  std::string name;
  YYFieldKind kind;
  std::vector<std::string> jsonKeys;  // empty: the field's own name
  // Plain fields: the value as JSON (null = nothing) and the setter.
  std::function<nlohmann::json(const YYJSONHelperProtocol &)> get;
  std::function<void(YYJSONHelperProtocol &, const nlohmann::json &)> set;
  // Nested fields: their class and the record accessors.
  const YYRecordClass &(*nested)() = nullptr;
  std::function<YYRecordList(const YYJSONHelperProtocol &)> getRecords;
  std::function<void(YYJSONHelperProtocol &, YYRecordList)> setRecords;
  // Date fields: the value itself, for stores that keep dates in their own form.
  std::function<YYDate(const YYJSONHelperProtocol &)> getDate;
  std::function<void(YYJSONHelperProtocol &, YYDate)> setDate;
};

struct YYRecordClass {
  std::string name;
  const YYRecordClass &(*superclass)() = nullptr;
  bool yySuper = false;  // true: the superclass's key table is taken in as well
  std::function<YYRecordPtr()> make;
  std::vector<YYField> fields;
  const YYField *field(const std::string &name) const;  // own fields, then the superclass's
};

void yyRegisterClass(const YYRecordClass *c);
const YYRecordClass *yyClassNamed(const std::string &name);

template <class T>
const YYRecordClass &yyRecordClass();

namespace yy_detail {
template <class M>
constexpr YYFieldKind kindOf() {
  if constexpr (std::is_same_v<M, std::string>)
    return YYFieldKind::Text;
  else if constexpr (std::is_same_v<M, bool>)
    return YYFieldKind::Boolean;
  else if constexpr (std::is_same_v<M, int64_t> || std::is_same_v<M, uint64_t>)
    return YYFieldKind::Integer64;
  else if constexpr (std::is_integral_v<M>)
    return YYFieldKind::Integer;
  else if constexpr (std::is_floating_point_v<M>)
    return YYFieldKind::Real;
  else if constexpr (std::is_same_v<M, YYDate>)
    return YYFieldKind::Date;
  else
    return YYFieldKind::Dictionary;
}
nlohmann::json dateOut(const YYDate &d);
// Converts a JSON scalar for a field the way the platform's by-name setter
// would; false leaves the field as it is.
bool convert(const nlohmann::json &v, std::string &out);
bool convert(const nlohmann::json &v, bool &out);
bool convert(const nlohmann::json &v, int64_t &out);
bool convert(const nlohmann::json &v, double &out);
}  // namespace yy_detail

namespace yy_detail {
// A record's member as a member of the protocol every record class derives
// from: the accessors below then depend on the member's type alone, so a
// file reading many records' headers builds them once per type of member
// rather than once per record and type.
template <class M>
using Member = M YYJSONHelperProtocol::*;

template <class M>
void setPlain(YYField &f, Member<M> m) {
  f.get = [m](const YYJSONHelperProtocol &r) -> nlohmann::json {
    const M &v = r.*m;
    if constexpr (std::is_same_v<M, YYDate>)
      return dateOut(v);
    else
      return nlohmann::json(v);
  };
  f.set = [m](YYJSONHelperProtocol &r, const nlohmann::json &v) {
    M &dst = r.*m;
    if constexpr (std::is_same_v<M, nlohmann::json>) {
      dst = v;
    } else if constexpr (std::is_same_v<M, YYDate>) {
      // Dates are written as text and never parsed back.
    } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, bool>) {
      convert(v, dst);
    } else if constexpr (std::is_integral_v<M>) {
      int64_t n;
      if (convert(v, n)) dst = static_cast<M>(n);
    } else if constexpr (std::is_floating_point_v<M>) {
      double d;
      if (convert(v, d)) dst = static_cast<M>(d);
    }
  };
  if constexpr (std::is_same_v<M, YYDate>) {
    f.getDate = [m](const YYJSONHelperProtocol &r) { return r.*m; };
    f.setDate = [m](YYJSONHelperProtocol &r, YYDate d) { r.*m = d; };
  }
}

template <class R>
void setRecord(YYField &f, Member<std::shared_ptr<R>> m) {
  f.getRecords = [m](const YYJSONHelperProtocol &r) -> YYRecordList {
    const auto &v = r.*m;
    return v ? YYRecordList{v} : YYRecordList{};
  };
  f.setRecords = [m](YYJSONHelperProtocol &r, YYRecordList l) {
    if (!l.empty()) r.*m = std::dynamic_pointer_cast<R>(l.front());
  };
}

template <class R>
void setRecords(YYField &f, Member<std::vector<std::shared_ptr<R>>> m) {
  f.getRecords = [m](const YYJSONHelperProtocol &r) {
    const auto &v = r.*m;
    return YYRecordList(v.begin(), v.end());
  };
  f.setRecords = [m](YYJSONHelperProtocol &r, YYRecordList l) {
    auto &dst = r.*m;
    dst.clear();
    for (auto &e : l)
      if (auto p = std::dynamic_pointer_cast<R>(e)) dst.push_back(std::move(p));
  };
}

template <class T>
YYRecordPtr makeRecord() {
  return std::make_shared<T>();
}
}  // namespace yy_detail

// Declares the fields of record class T (which names itself in kYYClassName
// and lists its fields in a static yyDeclareFields(YYFields<T>&)).
template <class T>
class YYFields {
 public:
  explicit YYFields(YYRecordClass &c) : c_(c) {}

  template <class S>
  YYFields &inherits(bool yySuper) {
    c_.superclass = &yyRecordClass<S>;
    c_.yySuper = yySuper;
    return *this;
  }

  template <class M>
  YYFields &field(const char *name, M T::*m, std::vector<std::string> keys = {},
                  std::optional<YYFieldKind> kind = std::nullopt) {
    YYField f;
    f.name = name;
    f.kind = kind ? *kind : yy_detail::kindOf<M>();
    f.jsonKeys = std::move(keys);
    yy_detail::setPlain<M>(f, static_cast<yy_detail::Member<M>>(m));
    c_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  YYFields &record(const char *name, std::shared_ptr<R> T::*m, std::vector<std::string> keys = {}) {
    YYField f;
    f.name = name;
    f.kind = YYFieldKind::Record;
    f.jsonKeys = std::move(keys);
    f.nested = &yyRecordClass<R>;
    yy_detail::setRecord<R>(f, static_cast<yy_detail::Member<std::shared_ptr<R>>>(m));
    c_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  YYFields &records(const char *name, std::vector<std::shared_ptr<R>> T::*m,
                    std::vector<std::string> keys = {}) {
    YYField f;
    f.name = name;
    f.kind = YYFieldKind::RecordList;
    f.jsonKeys = std::move(keys);
    f.nested = &yyRecordClass<R>;
    yy_detail::setRecords<R>(f, static_cast<yy_detail::Member<std::vector<std::shared_ptr<R>>>>(m));
    c_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  YYRecordClass &c_;
};

// The class's one description, made on first use (thread-safe) and registered
// by name so that a property binding can name it.
template <class T>
const YYRecordClass &yyRecordClass() {
  static const YYRecordClass *c = [] {
    auto *rc = new YYRecordClass;
    rc->name = T::kYYClassName;
    rc->make = &yy_detail::makeRecord<T>;
    YYFields<T> f(*rc);
    T::yyDeclareFields(f);
    yyRegisterClass(rc);
    return rc;
  }();
  return *c;
}

// Helper for record classes: `YY_RECORD(Foo)` inside the class body.
#define YY_RECORD(cls)                              \
  static constexpr const char *kYYClassName = #cls; \
  const YYRecordClass &yyClass() const override { return yyRecordClass<cls>(); }

// Key table: JSON key -> property binding, in declaration order.
using YYKeyTable = std::vector<std::pair<std::string, std::string>>;

struct YYJSONHelper {
  // Nesting deeper than this counts as not JSON, so hostile input cannot run
  // the parser or the record builder out of stack.
  static constexpr int kMaxDepth = 256;

  static YYKeyTable YYJSONKeyDict(const YYRecordClass &c);
  static void bindYYJSONKey(const YYRecordClass &c, const std::string &jsonKey,
                            const std::string &binding);
  static std::string getUTCFormatter(std::chrono::system_clock::time_point t);

  // Parsing (text or bytes); nothing when not JSON or nested too deep.
  static std::optional<nlohmann::json> YYJSONObject(const std::string &bytes);
  static std::optional<nlohmann::json> YYJSONObjectForKey(const std::string &bytes,
                                                          const std::optional<std::string> &key);

  static YYRecordPtr toModel(const std::string &bytes, const YYRecordClass *c,
                             const std::optional<std::string> &key = std::nullopt);
  static std::optional<YYRecordList> toModels(const std::string &bytes, const YYRecordClass *c,
                                              const std::optional<std::string> &key = std::nullopt);
  // Text given as a literal is text, not a JSON string value.
  static YYRecordPtr toModel(const char *text, const YYRecordClass *c,
                             const std::optional<std::string> &key = std::nullopt) {
    return toModel(std::string(text), c, key);
  }
  static std::optional<YYRecordList> toModels(
      const char *text, const YYRecordClass *c,
      const std::optional<std::string> &key = std::nullopt) {
    return toModels(std::string(text), c, key);
  }
  static YYRecordPtr toModel(const nlohmann::json &dict, const YYRecordClass *c);
  static std::optional<YYRecordList> toModels(const nlohmann::json &list, const YYRecordClass *c);

  static YYRecordPtr objectForModelClass(const YYRecordClass *c, const nlohmann::json &dict);
  static YYRecordList objectsForModelClass(const YYRecordClass *c, const nlohmann::json &list);

  static nlohmann::json YYJSONDictionary(const YYJSONHelperProtocol &r);
  static std::string YYJSONString(const YYJSONHelperProtocol &r);
  static std::optional<std::string> YYJSONString(const YYRecordList &l);

  static nlohmann::json valueForKey(const YYJSONHelperProtocol &r, const std::string &name);
  static nlohmann::json valueForJsonKey(const std::string &bytes, const std::string &key);
  static std::optional<nlohmann::json> dictForJsonKeys(const std::string &bytes,
                                                       const std::vector<std::string> &keys);

  template <class T>
  static std::shared_ptr<T> toModel(const std::string &bytes,
                                    const std::optional<std::string> &key = std::nullopt) {
    return std::dynamic_pointer_cast<T>(toModel(bytes, &yyRecordClass<T>(), key));
  }
};

// One member to pick out of a JSON object.
struct YYJSONParser {
  bool single = false;
  const YYRecordClass *clazz = nullptr;
  std::string key;
  std::optional<nlohmann::json> value;  // without a class
  YYRecordList records;                 // with a class
  bool hasResult = false;

  static YYJSONParser objectWithKey(std::string key, const YYRecordClass *clazz,
                                    bool single = false);
  // The record, or the only record of a one-element list.
  YYRecordPtr smartRecord() const;
  static void parseToObjectWithParsers(const std::string &bytes,
                                       std::vector<YYJSONParser> &parsers);
};
