#pragma once
// Keyed archives of records: a platform Value dictionary holding every field
// of the record's class (its superclasses' first) under the field's name with
// a leading underscore ("_zone", "_month"). The field table of the JSON
// mapper is the only description read; the settings file and the secure
// store keep the archive like any other Value.

#include <memory>

#include "app/foundation/yy_json_helper.h"
#include "platform/foundation/value.h"

platform::Value yyArchive(const YYJSONHelperProtocol &record);
// A new record of class `c` filled from the archive; nothing when the archive
// is not a dictionary. Fields missing from the archive keep their initial
// values; a field whose archived value has the wrong form is left as well.
YYRecordPtr yyUnarchive(const platform::Value &archive, const YYRecordClass &c);

template <class T>
std::shared_ptr<T> yyUnarchive(const platform::Value &archive) {
  return std::dynamic_pointer_cast<T>(yyUnarchive(archive, yyRecordClass<T>()));
}
