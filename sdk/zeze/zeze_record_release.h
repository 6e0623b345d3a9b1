// Frees every heap part that the ZEZE parsers put into a record: picture
// data, overflow arrays, heap lists and the features, pictures and parts
// inside them. Each pointer is cleared and each count of a freed list set to
// 0, so releasing twice is harmless and the record can be parsed into again.
// A null record is ignored.
#pragma once

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/records/talvex_smart_vehicle_records.h"

namespace ns_RirIRE {

void releaseZezeRecord(tagTALVEXFileInfo *file);
void releaseZezeRecord(tagTALVEXAlarmInfoV30 *report);
void releaseZezeRecord(tagstTALVEXSnapshotImageInfo *image);
void releaseZezeRecord(tagstTALVEXFaceMemberInfo *member);
void releaseZezeRecord(tagstTALVEXFaceRecordSnapshotInfo *record);
void releaseZezeRecord(tagstTALVEXVehicleRcordInfo *record);
void releaseZezeRecord(tagstTALVEXVehRecognitionEvent *event);
void releaseZezeRecord(tagTALVEXPersonInfo *person);
void releaseZezeRecord(tagTALVEXPersonFaceInfo *face);
void releaseZezeRecord(tagTALVEXPersonEventInfo *event);
void releaseZezeRecord(tagTALVEXCtrlFaceInfo *face);
void releaseZezeRecord(tagTALVEXCtrlCardInfo *card);
void releaseZezeRecord(tagTALVEXPersonVerification *verification);
void releaseZezeRecord(tagstTALVEXEntrInfo *entrance);
void releaseZezeRecord(tagstTALVEXExitInfo *exit);
void releaseZezeRecord(tagstTALVEXParkEventInfo *event);
void releaseZezeRecord(tagstTALVEXVehicleDetailInfo *vehicle);
void releaseZezeRecord(tagTALVEXPersonPassRecord *record);
void releaseZezeRecord(tagTALVEXNonMotorVehRecord *record);
void releaseZezeRecord(tagstTALVEXPassRecordInfo *record);

}  // namespace ns_RirIRE
