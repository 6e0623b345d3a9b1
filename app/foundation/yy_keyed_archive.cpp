/*
 * Turns a record into a dictionary value and rebuilds a record from one, recursing into nested
 * records. Both directions walk the same field list and build entry names the same way, from field
 * names and not JSON keys, so renaming a field cuts it off from entries already stored.
 */
#include "app/foundation/yy_keyed_archive.h"

#include <vector>

using platform::Value;

namespace {
std::string archiveKey(const YYField &f) { return "_" + f.name; }

// Every field of the class, superclasses first; a field redeclared lower
// down replaces the one above it.
std::vector<const YYField *> allFields(const YYRecordClass &c) {
  std::vector<const YYField *> out;
  // The superclass is included whatever its yySuper flag says, since that flag concerns only JSON
  // keys.
  if (c.superclass) out = allFields(c.superclass());
  for (const auto &f : c.fields) {
    bool replaced = false;
    for (auto &o : out)
      if (o->name == f.name) {
        // Replaced in place, so the field keeps the superclass's position.
        o = &f;
        replaced = true;
      }
    if (!replaced) out.push_back(&f);
  }
  return out;
}
}  // namespace

Value yyArchive(const YYJSONHelperProtocol &record) {
  Value::Dict d;
  for (const YYField *f : allFields(record.yyClass())) {
    switch (f->kind) {
      case YYFieldKind::Record: {
        YYRecordList l = f->getRecords(record);
        if (!l.empty() && l.front()) d[archiveKey(*f)] = yyArchive(*l.front());
        break;
      }
      case YYFieldKind::RecordList: {
        Value::Array a;
        for (const auto &r : f->getRecords(record))
          if (r) a.push_back(yyArchive(*r));
        // An empty list is still stored, whereas an absent record has no entry.
        d[archiveKey(*f)] = Value(std::move(a));
        break;
      }
      default: {
        Value v = Value::fromJson(f->get(record));
        if (!v.isNull()) d[archiveKey(*f)] = std::move(v);
        break;
      }
    }
  }
  return Value(std::move(d));
}

YYRecordPtr yyUnarchive(const Value &archive, const YYRecordClass &c) {
  if (!archive.dict() || !c.make) return nullptr;
  YYRecordPtr r = c.make();
  for (const YYField *f : allFields(c)) {
    const Value &v = archive[archiveKey(*f)];
    // Without an entry the field keeps its constructed value.
    if (v.isNull()) continue;
    switch (f->kind) {
      case YYFieldKind::Record:
        if (f->nested)
          if (auto nested = yyUnarchive(v, f->nested())) f->setRecords(*r, {nested});
        break;
      case YYFieldKind::RecordList:
        if (f->nested && v.array()) {
          YYRecordList l;
          for (const Value &e : *v.array())
            if (auto nested = yyUnarchive(e, f->nested())) l.push_back(std::move(nested));
          f->setRecords(*r, std::move(l));
        }
        break;
      // Calls the table's accessor directly; the record's setValueForKey hook is not consulted.
      default: f->set(*r, v.toJson()); break;
    }
  }
  return r;
}
