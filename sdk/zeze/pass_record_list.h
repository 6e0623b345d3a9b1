// The find object of an access-control pass-record search: the records the
// device answered, in its order, each with its heap parts (features,
// pictures, the entry arrays). Records leave it one by one through the
// find-next call; whatever is left is released with the object, so a handle
// dropped at logout frees its records too.
#pragma once

#include <list>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {

class CPersonVerifyInfoList : public CBaseQuery {
 public:
  CPersonVerifyInfoList() = default;
  ~CPersonVerifyInfoList() override {
    for (tagTALVEXPersonVerification &record : m_lstRecord) releaseZezeRecord(&record);
  }

  std::list<tagTALVEXPersonVerification> m_lstRecord;
};

}  // namespace ns_RirIRE
