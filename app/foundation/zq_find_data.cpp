#include "app/foundation/zq_find_data.h"

#include "app/foundation/zq_public_util.h"

void ZQFindData::setStartTime(const tagVEXTALTime &t) {
  startTime_ = t;
  startDate = ZQPublicUtil::getDateWithTime(t);
}

void ZQFindData::setStopTime(const tagVEXTALTime &t) {
  stopTime_ = t;
  stopDate = ZQPublicUtil::getDateWithTime(t);
  timeIntervel = startDate && stopDate ? static_cast<int64_t>(*stopDate - *startDate) : 0;
}

void ZQFindData::setSelectTime(const tagVEXTALTime &t) {
  selectTime_ = t;
  selectDate = ZQPublicUtil::getDateWithTime(t);
}
