#pragma once
// The base of the rows the record-to-table mapper stores with the app's table
// conventions: each row class has a table of its own named after the class
// (the mapper's default, the record's class name), the SQLite row number as
// primary key, and version 2; a table found at an older version keeps its
// rows and gains the missing columns. No column has attributes of its own.

#include <string>

#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_data_base.h"

struct ZQBaseDataBaseBean : YYJSONHelperProtocol {
  static std::string getPrimaryKey() { return "rowid"; }
  static int getTableVersion() { return 2; }
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }
};
