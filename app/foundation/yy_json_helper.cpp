#include "app/foundation/yy_json_helper.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

using nlohmann::json;

namespace {

std::mutex &registryLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, const YYRecordClass *> &registry() {
  static std::map<std::string, const YYRecordClass *> r;
  return r;
}

// The process-wide key-table cache, keyed "YY_JSON_<class name>". One lock
// guards both the first build and later bindings, so a class first used from
// several threads at once gets exactly one table.
std::mutex &cacheLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, YYKeyTable> &cache() {
  static std::map<std::string, YYKeyTable> c;
  return c;
}

YYKeyTable &tableLocked(const YYRecordClass &c);

YYKeyTable buildTable(const YYRecordClass &c) {
  YYKeyTable t;
  if (c.yySuper && c.superclass) t = tableLocked(c.superclass());
  for (const auto &f : c.fields) {
    std::vector<std::string> keys =
        f.jsonKeys.empty() ? std::vector<std::string>{f.name} : f.jsonKeys;
    for (const auto &k : keys) {
      std::string binding = f.name;
      if (f.nested) {
        const std::string &cls = f.nested().name;  // registers the nested class by name
        binding = (k == f.name) ? cls : f.name + "." + cls;
      }
      t.emplace_back(k, binding);
    }
  }
  return t;
}

YYKeyTable &tableLocked(const YYRecordClass &c) {
  const std::string key = "YY_JSON_" + c.name;
  auto it = cache().find(key);
  if (it != cache().end()) return it->second;
  YYKeyTable t = buildTable(c);
  return cache().emplace(key, std::move(t)).first->second;
}

struct Resolved {
  const YYRecordClass *cls = nullptr;
  std::string property;
};

Resolved resolve(const std::string &jsonKey, const std::string &binding) {
  Resolved r;
  if (binding.empty()) return r;
  auto dot = binding.find('.');
  if (dot != std::string::npos) {
    r.property = binding.substr(0, dot);
    r.cls = yyClassNamed(binding.substr(binding.rfind('.') + 1));
    return r;
  }
  r.cls = yyClassNamed(binding);
  r.property = r.cls ? jsonKey : binding;
  return r;
}

const json *atPath(const json &obj, const std::string &key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it != obj.end()) return &*it;
  const json *cur = &obj;
  std::size_t start = 0;
  while (true) {
    auto dot = key.find('.', start);
    std::string part =
        key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!cur->is_object()) return nullptr;
    auto m = cur->find(part);
    if (m == cur->end()) return nullptr;
    cur = &*m;
    if (dot == std::string::npos) return cur;
    start = dot + 1;
  }
}

// Nesting depth of JSON text, counted outside strings. Lets the parser refuse
// deep input before it builds anything.
bool depthWithin(const std::string &s, int max) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : s) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"')
      inString = true;
    else if (ch == '[' || ch == '{') {
      if (++depth > max) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}

void setProperty(YYJSONHelperProtocol &r, const std::string &name, const json &v) {
  if (r.setValueForKey(name, v)) return;
  const YYField *f = r.yyClass().field(name);
  if (!f || f->nested || !f->set) return;  // a name the record does not have is ignored
  if (f->kind == YYFieldKind::List && !v.is_array()) return;
  if (f->kind == YYFieldKind::Dictionary && !v.is_object()) return;
  f->set(r, v);
}

void setRecords(YYJSONHelperProtocol &r, const std::string &name, YYRecordList l) {
  const YYField *f = r.yyClass().field(name);
  if (!f || !f->setRecords) return;
  f->setRecords(r, std::move(l));
}

}  // namespace

const YYField *YYRecordClass::field(const std::string &n) const {
  for (const auto &f : fields)
    if (f.name == n) return &f;
  return superclass ? superclass().field(n) : nullptr;
}

void yyRegisterClass(const YYRecordClass *c) {
  std::lock_guard<std::mutex> g(registryLock());
  registry()[c->name] = c;
}

const YYRecordClass *yyClassNamed(const std::string &name) {
  std::lock_guard<std::mutex> g(registryLock());
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

namespace yy_detail {

json dateOut(const YYDate &d) {
  if (!d) return nullptr;
  return YYJSONHelper::getUTCFormatter(*d);
}

bool convert(const json &v, std::string &out) {
  if (v.is_string())
    out = v.get<std::string>();
  else if (v.is_boolean())
    out = v.get<bool>() ? "1" : "0";
  else if (v.is_number())
    out = v.dump();
  else
    return false;
  return true;
}

bool convert(const json &v, bool &out) {
  if (v.is_boolean())
    out = v.get<bool>();
  else if (v.is_number_integer())
    out = v.get<int64_t>() != 0;
  else if (v.is_number())
    out = v.get<double>() != 0;
  else if (v.is_string()) {
    // Text reads as true when it starts with Y, y, T, t or a non-zero digit.
    const std::string s = v.get<std::string>();
    std::size_t i = s.find_first_not_of(" \t\n+-0");
    out = i != std::string::npos && std::string("YyTt123456789").find(s[i]) != std::string::npos;
  } else
    return false;
  return true;
}

bool convert(const json &v, int64_t &out) {
  if (v.is_number_unsigned())
    out = static_cast<int64_t>(v.get<uint64_t>());
  else if (v.is_number_integer())
    out = v.get<int64_t>();
  else if (v.is_number_float()) {
    double d = v.get<double>();
    if (!(d > -9.2e18 && d < 9.2e18)) return false;
    out = static_cast<int64_t>(d);
  } else if (v.is_boolean())
    out = v.get<bool>() ? 1 : 0;
  else if (v.is_string())
    out = std::strtoll(v.get<std::string>().c_str(), nullptr, 10);
  else
    return false;
  return true;
}

bool convert(const json &v, double &out) {
  if (v.is_number())
    out = v.get<double>();
  else if (v.is_boolean())
    out = v.get<bool>() ? 1 : 0;
  else if (v.is_string())
    out = std::strtod(v.get<std::string>().c_str(), nullptr);
  else
    return false;
  return true;
}

}  // namespace yy_detail

YYKeyTable YYJSONHelper::YYJSONKeyDict(const YYRecordClass &c) {
  std::lock_guard<std::mutex> g(cacheLock());
  return tableLocked(c);
}

void YYJSONHelper::bindYYJSONKey(const YYRecordClass &c, const std::string &jsonKey,
                                 const std::string &binding) {
  std::lock_guard<std::mutex> g(cacheLock());
  YYKeyTable &t = tableLocked(c);
  std::erase_if(t, [&](const auto &e) { return e.first == binding || e.first == jsonKey; });
  t.emplace_back(jsonKey, binding);
}

std::string YYJSONHelper::getUTCFormatter(std::chrono::system_clock::time_point t) {
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return buf;
}

std::optional<json> YYJSONHelper::YYJSONObject(const std::string &bytes) {
  if (!depthWithin(bytes, kMaxDepth)) return std::nullopt;
  json v = json::parse(bytes, nullptr, false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

std::optional<json> YYJSONHelper::YYJSONObjectForKey(const std::string &bytes,
                                                     const std::optional<std::string> &key) {
  auto v = YYJSONObject(bytes);
  if (!v || !key || !v->is_object()) return v;
  auto it = v->find(*key);
  if (it == v->end()) return std::nullopt;
  return *it;
}

YYRecordPtr YYJSONHelper::objectForModelClass(const YYRecordClass *c, const json &dict) {
  if (!c || !dict.is_object()) return nullptr;
  const YYKeyTable table = YYJSONKeyDict(*c);
  YYRecordPtr r = c->make();
  // A field bound to several keys takes the first of them that is present.
  std::set<std::string> done;
  for (const auto &[k, binding] : table) {
    const json *v = atPath(dict, k);
    if (!v || v->is_null()) continue;
    Resolved rs = resolve(k, binding);
    if (rs.property.empty() || done.count(rs.property)) continue;
    if (rs.cls && (v->is_array() || v->is_object())) {
      YYRecordList l = v->is_array() ? objectsForModelClass(rs.cls, *v)
                                     : YYRecordList{objectForModelClass(rs.cls, *v)};
      if (l.empty() || !l.front()) continue;
      setRecords(*r, rs.property, std::move(l));
    } else {
      setProperty(*r, rs.property, *v);
    }
    done.insert(rs.property);
  }
  return r;
}

YYRecordList YYJSONHelper::objectsForModelClass(const YYRecordClass *c, const json &list) {
  YYRecordList out;
  if (!c || !list.is_array()) return out;
  for (const auto &e : list)
    if (auto r = objectForModelClass(c, e)) out.push_back(std::move(r));
  return out;
}

YYRecordPtr YYJSONHelper::toModel(const std::string &bytes, const YYRecordClass *c,
                                  const std::optional<std::string> &key) {
  if (!c) return nullptr;
  auto v = YYJSONObjectForKey(bytes, key);
  if (!v || !v->is_object()) return nullptr;
  return objectForModelClass(c, *v);
}

std::optional<YYRecordList> YYJSONHelper::toModels(const std::string &bytes, const YYRecordClass *c,
                                                   const std::optional<std::string> &key) {
  if (!c) return std::nullopt;
  auto v = YYJSONObjectForKey(bytes, key);
  if (!v) return std::nullopt;
  if (v->is_array()) return objectsForModelClass(c, *v);
  if (v->is_object()) return YYRecordList{objectForModelClass(c, *v)};
  return std::nullopt;
}

YYRecordPtr YYJSONHelper::toModel(const json &dict, const YYRecordClass *c) {
  return objectForModelClass(c, dict);
}

std::optional<YYRecordList> YYJSONHelper::toModels(const json &list, const YYRecordClass *c) {
  if (!c || !list.is_array() || list.empty()) return std::nullopt;
  return objectsForModelClass(c, list);
}

json YYJSONHelper::YYJSONDictionary(const YYJSONHelperProtocol &r) {
  json out = json::object();
  std::set<std::string> done;
  for (const auto &[k, binding] : YYJSONKeyDict(r.yyClass())) {
    Resolved rs = resolve(k, binding);
    if (rs.property.empty() || done.count(rs.property)) continue;
    const YYField *f = r.yyClass().field(rs.property);
    if (!f) continue;
    if (f->getRecords) {
      YYRecordList l = f->getRecords(r);
      if (l.empty()) continue;
      if (f->kind == YYFieldKind::Record) {
        out[k] = YYJSONDictionary(*l.front());
      } else {
        // A list of records goes out as an array of objects, the form the
        // reader takes, so that a record written and read back is equal.
        json a = json::array();
        for (const auto &e : l)
          if (e) a.push_back(YYJSONDictionary(*e));
        out[k] = std::move(a);
      }
    } else if (f->get) {
      json v = f->get(r);
      if (v.is_null()) continue;
      out[k] = std::move(v);
    }
    done.insert(rs.property);
  }
  return out;
}

std::string YYJSONHelper::YYJSONString(const YYJSONHelperProtocol &r) {
  // Text that is not UTF-8 cannot go into JSON; it is written with U+FFFD.
  return YYJSONDictionary(r).dump(4, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> YYJSONHelper::YYJSONString(const YYRecordList &l) {
  json a = json::array();
  for (const auto &e : l)
    if (e) a.push_back(YYJSONDictionary(*e));
  try {
    return a.dump(4);
  } catch (const json::exception &) {
    return std::nullopt;
  }
}

json YYJSONHelper::valueForKey(const YYJSONHelperProtocol &r, const std::string &name) {
  const YYField *f = r.yyClass().field(name);
  if (!f) return nullptr;
  if (f->get) return f->get(r);
  return nullptr;
}

json YYJSONHelper::valueForJsonKey(const std::string &bytes, const std::string &key) {
  auto v = YYJSONObject(bytes);
  if (!v || !v->is_object()) return nullptr;
  auto it = v->find(key);
  return it == v->end() ? json(nullptr) : *it;
}

std::optional<json> YYJSONHelper::dictForJsonKeys(const std::string &bytes,
                                                  const std::vector<std::string> &keys) {
  auto v = YYJSONObject(bytes);
  if (!v || !v->is_object()) return std::nullopt;
  json out = json::object();
  for (const auto &k : keys) {
    auto it = v->find(k);
    if (it != v->end()) out[k] = *it;
  }
  return out;
}

YYJSONParser YYJSONParser::objectWithKey(std::string key, const YYRecordClass *clazz, bool single) {
  YYJSONParser p;
  p.key = std::move(key);
  p.clazz = clazz;
  p.single = single;
  return p;
}

YYRecordPtr YYJSONParser::smartRecord() const {
  return records.size() == 1 ? records.front() : nullptr;
}

void YYJSONParser::parseToObjectWithParsers(const std::string &bytes,
                                            std::vector<YYJSONParser> &parsers) {
  auto top = YYJSONHelper::YYJSONObject(bytes);
  if (!top || !top->is_object()) return;
  for (auto &p : parsers) {
    auto it = top->find(p.key);
    if (it == top->end()) continue;
    const json &v = *it;
    if (!p.clazz) {
      p.value = v;
      p.hasResult = true;
    } else if (p.single || v.is_object()) {
      YYRecordPtr r = v.is_object()   ? YYJSONHelper::objectForModelClass(p.clazz, v)
                      : v.is_string() ? YYJSONHelper::toModel(v.get<std::string>(), p.clazz)
                                      : nullptr;
      if (r) {
        p.records = {r};
        p.hasResult = true;
      }
    } else {
      std::optional<YYRecordList> l;
      if (v.is_array())
        l = YYJSONHelper::objectsForModelClass(p.clazz, v);
      else if (v.is_string())
        l = YYJSONHelper::toModels(v.get<std::string>(), p.clazz);
      if (l) {
        p.records = std::move(*l);
        p.hasResult = true;
      }
    }
  }
}

std::string YYJSONHelperProtocol::changeJsonKey(const std::string &key) const {
  for (const auto &[jsonKey, binding] : YYJSONHelper::YYJSONKeyDict(yyClass())) {
    if (jsonKey != key) continue;
    const Resolved r = resolve(jsonKey, binding);
    if (!r.property.empty()) return r.property;
  }
  return key;
}
