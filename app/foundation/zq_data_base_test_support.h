#pragma once
// The app database read back with the sqlite3 tool, apart from the app's
// own connection, as the next run of the app would find it.

#include <string>

#include "app/foundation/zq_data_base.h"
#include "platform/foundation/foundation_test_support.h"

namespace zq_data_base_test {

// What sqlite3 prints for `sql` on the app database, without the last line
// ends. `sql` is the test's own text, never a peer's.
inline std::string appDatabaseAnswer(const std::string &sql) {
  std::string out = foundation_test::ScratchFolder::run(
      "sqlite3 '" + ZQDataBase::sharedInstance().path() + "' \"" + sql + "\"");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace zq_data_base_test
