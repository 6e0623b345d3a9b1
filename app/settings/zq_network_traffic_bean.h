#pragma once
// One row of the traffic table "ZQNetworkTraffic": the bytes received on
// one calendar day over one network type.

#include <cstdint>
#include <string>

#include "app/foundation/zq_data_base.h"

namespace zqsettings {

struct ZQNetworkTrafficBean : YYJSONHelperProtocol {
  YY_RECORD(ZQNetworkTrafficBean)
  // Assigned by the database when the row is inserted.
  int64_t dbID = 0;
  // The day: its local midnight in seconds since 1970, minus 1; both hold
  // the same value.
  int64_t dayStartTime = 0;
  int64_t dayEndTime = 0;
  int64_t dayByteSize = 0;
  // 0 Wi-Fi, 1 mobile data.
  int32_t type = 0;

  static std::string getTableName() { return "ZQNetworkTraffic"; }
  static std::string getPrimaryKey() { return "dbID"; }
  static int getTableVersion() { return 1; }
  // A table kept under another version keeps its rows; only the recorded
  // version changes.
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }

  static void yyDeclareFields(YYFields<ZQNetworkTrafficBean> &f) {
    using B = ZQNetworkTrafficBean;
    f.field("dbID", &B::dbID)
        .field("dayStartTime", &B::dayStartTime)
        .field("dayEndTime", &B::dayEndTime)
        .field("dayByteSize", &B::dayByteSize)
        .field("type", &B::type);
  }
};

}  // namespace zqsettings
