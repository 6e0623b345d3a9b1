#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {

void releaseZezeRecord(tagTALVEXFileInfo *file) {
  if (file == nullptr) return;
  delete[] file->Data;
  file->Data = nullptr;
}

void releaseZezeRecord(tagTALVEXAlarmInfoV30 *report) {
  if (report == nullptr) return;
  delete[] report->pstMoreResInfo;
  report->pstMoreResInfo = nullptr;
  if (report->dwResNum > kTalvexResInfoInline) report->dwResNum = kTalvexResInfoInline;
}

void releaseZezeRecord(tagstTALVEXSnapshotImageInfo *image) {
  if (image == nullptr) return;
  releaseZezeRecord(&image->BigImage);
  releaseZezeRecord(&image->SmallImage);
}

void releaseZezeRecord(tagstTALVEXFaceMemberInfo *member) {
  if (member == nullptr) return;
  releaseZezeRecord(&member->Image);
  releaseZezeRecord(&member->Semi);
}

void releaseZezeRecord(tagstTALVEXFaceRecordSnapshotInfo *record) {
  if (record == nullptr) return;
  releaseZezeRecord(&record->MemberInfo);
  releaseZezeRecord(&record->SnapshotImage);
  if (record->PersonInfo != nullptr) {
    releaseZezeRecord(record->PersonInfo);
    delete record->PersonInfo;
    record->PersonInfo = nullptr;
  }
  delete record->FaceAttr;
  record->FaceAttr = nullptr;
  delete record->PersonAttr;
  record->PersonAttr = nullptr;
}

void releaseZezeRecord(tagstTALVEXPassRecordInfo *record) {
  if (record == nullptr) return;
  releaseZezeRecord(&record->stPlateImage);
}

void releaseZezeRecord(tagstTALVEXVehicleDetailInfo *vehicle) {
  if (vehicle == nullptr) return;
  releaseZezeRecord(&vehicle->stVehicleAttr.stVehicleImage);
}

void releaseZezeRecord(tagTALVEXPersonPassRecord *record) {
  if (record == nullptr) return;
  releaseZezeRecord(&record->stFaceImage);
  releaseZezeRecord(&record->stPersonImage);
  releaseZezeRecord(&record->stPanoImage);
}

void releaseZezeRecord(tagTALVEXNonMotorVehRecord *record) {
  if (record == nullptr) return;
  releaseZezeRecord(&record->stVehicleImage);
  releaseZezeRecord(&record->stPanoImage);
  tagTALVEXNonMotorVehInfo &info = record->stNonMotorVehicleInfo;
  delete[] info.pstPersonList;
  info.pstPersonList = nullptr;
  info.udwPersonNum = 0;
}

void releaseZezeRecord(tagstTALVEXVehicleRcordInfo *record) {
  if (record == nullptr) return;
  releaseZezeRecord(&record->PlateImage);
  releaseZezeRecord(&record->VehicleImage);
  releaseZezeRecord(&record->PanoImage);
}

void releaseZezeRecord(tagstTALVEXVehRecognitionEvent *event) {
  if (event == nullptr) return;
  tagstTALVEXVehicleEventInfo &info = event->VehicleEventInfo;
  if (info.VehicleInfoList != nullptr) {
    for (uint32_t i = 0; i < info.VehicleInfoNum; ++i) releaseZezeRecord(&info.VehicleInfoList[i]);
    delete[] info.VehicleInfoList;
    info.VehicleInfoList = nullptr;
  }
  info.VehicleInfoNum = 0;
}

void releaseZezeRecord(tagTALVEXPersonInfo *person) {
  if (person == nullptr) return;
  delete[] person->TimeTemplateList;
  person->TimeTemplateList = nullptr;
  person->TimeTemplateNum = 0;
  delete[] person->BelongLibIDList;
  person->BelongLibIDList = nullptr;
  person->BelongLibNum = 0;
  delete[] person->CustomValueList;
  person->CustomValueList = nullptr;
  person->CustomNum = 0;
  // Every slot, not only the counted ones: a picture is never left behind
  // by a count that was changed after it was stored.
  for (tagTALVEXPersonImage &image : person->ImageList) releaseZezeRecord(&image.Image);
}

void releaseZezeRecord(tagTALVEXPersonFaceInfo *face) {
  if (face == nullptr) return;
  releaseZezeRecord(&face->CompareInfo.PersonInfo);
  releaseZezeRecord(&face->CompareInfo.SnapshotImage.BigImage);
  releaseZezeRecord(&face->CompareInfo.SnapshotImage.SmallImage);
}

void releaseZezeRecord(tagTALVEXPersonEventInfo *event) {
  if (event == nullptr) return;
  for (tagTALVEXPersonFaceInfo &face : event->FaceInfoList) releaseZezeRecord(&face);
}

void releaseZezeRecord(tagTALVEXCtrlFaceInfo *face) {
  if (face == nullptr) return;
  delete[] face->FeatureList;
  face->FeatureList = nullptr;
  face->FeatureNum = 0;
  releaseZezeRecord(&face->PanoImage);
  releaseZezeRecord(&face->FaceImage);
}

void releaseZezeRecord(tagTALVEXCtrlCardInfo *card) {
  if (card == nullptr) return;
  releaseZezeRecord(&card->IDImage);
}

void releaseZezeRecord(tagTALVEXPersonVerification *v) {
  if (v == nullptr) return;
  if (v->FaceInfoList != nullptr) {
    for (uint32_t i = 0; i < v->FaceInfoNum; ++i) releaseZezeRecord(&v->FaceInfoList[i]);
    delete[] v->FaceInfoList;
    v->FaceInfoList = nullptr;
  }
  v->FaceInfoNum = 0;
  if (v->CardInfoList != nullptr) {
    for (uint32_t i = 0; i < v->CardInfoNum; ++i) releaseZezeRecord(&v->CardInfoList[i]);
    delete[] v->CardInfoList;
    v->CardInfoList = nullptr;
  }
  v->CardInfoNum = 0;
  delete[] v->GateInfoList;
  v->GateInfoList = nullptr;
  v->GateInfoNum = 0;
  delete[] v->LibMatInfoList;
  v->LibMatInfoList = nullptr;
  v->LibMatInfoNum = 0;
}

void releaseZezeRecord(tagstTALVEXEntrInfo *entrance) {
  if (entrance == nullptr) return;
  releaseZezeRecord(&entrance->PlateImage);
  releaseZezeRecord(&entrance->VehicleImage);
}

void releaseZezeRecord(tagstTALVEXExitInfo *exit) {
  if (exit == nullptr) return;
  releaseZezeRecord(&exit->PlateImage);
  releaseZezeRecord(&exit->VehicleImage);
}

void releaseZezeRecord(tagstTALVEXParkEventInfo *event) {
  if (event == nullptr) return;
  releaseZezeRecord(event->EnterInfo);
  delete event->EnterInfo;
  event->EnterInfo = nullptr;
  releaseZezeRecord(event->ExitInfo);
  delete event->ExitInfo;
  event->ExitInfo = nullptr;
}

}  // namespace ns_RirIRE
