// Face, vehicle and parking records queued for report own their heap parts:
// the producer's record gives them up when queued (releasing it again frees
// nothing), the callback sees them, and they are freed after delivery or
// with the queue when never delivered (the leak checker's part).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "sdk/service/report_threads.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

unsigned char *Bytes(unsigned char first) {
  auto *data = new unsigned char[8]();
  data[0] = first;
  return data;
}

// Each kind's heap parts: filled, and the first byte of one of them.
void Fill(tagstTALVEXFaceRecordSnapshotInfo &r) {
  r.MemberInfo.Image.Data = Bytes(0x11);
  r.SnapshotImage.BigImage.Data = Bytes(0x12);
}
unsigned char Mark(const tagstTALVEXFaceRecordSnapshotInfo &r) {
  return r.MemberInfo.Image.Data ? r.MemberInfo.Image.Data[0] : 0;
}
void Fill(tagstTALVEXVehRecognitionEvent &r) {
  r.VehicleEventInfo.VehicleInfoNum = 1;
  r.VehicleEventInfo.VehicleInfoList = new tagstTALVEXVehicleRcordInfo[1]();
  r.VehicleEventInfo.VehicleInfoList[0].PlateImage.Data = Bytes(0x21);
}
unsigned char Mark(const tagstTALVEXVehRecognitionEvent &r) {
  const auto *list = r.VehicleEventInfo.VehicleInfoList;
  return list && list[0].PlateImage.Data ? list[0].PlateImage.Data[0] : 0;
}
void Fill(tagstTALVEXParkEventInfo &r) {
  r.EnterInfo = new tagstTALVEXEntrInfo();
  r.EnterInfo->PlateImage.Data = Bytes(0x31);
  r.ExitInfo = new tagstTALVEXExitInfo();
}
unsigned char Mark(const tagstTALVEXParkEventInfo &r) {
  return r.EnterInfo && r.EnterInfo->PlateImage.Data ? r.EnterInfo->PlateImage.Data[0] : 0;
}

template <class Record>
std::atomic<int> g_mark{0};
template <class Record>
void OnRecord(void *, Record *r, void *) {
  g_mark<Record> = Mark(*r);
}
template <class Record>
void Release(Record *r) {
  releaseZezeRecord(r);
}

template <class Thread, class Record>
void CheckKind(unsigned char expected) {
  auto producer = std::make_unique<Record>();
  std::memset(static_cast<void *>(producer.get()), 0, sizeof(Record));
  int handle = 0;
  // Queued and never delivered: freed with the queue.
  {
    Thread idle;
    Fill(*producer);
    EXPECT_EQ(idle.reportRecord(&handle, *producer, &OnRecord<Record>, nullptr, &Release<Record>),
              0);
    EXPECT_EQ(Mark(*producer), 0);
    releaseZezeRecord(producer.get());  // the producer's own release: nothing left to free
    EXPECT_EQ(idle.queuedCount(), 1);
  }
  // Delivered: the callback sees the heap parts.
  g_mark<Record> = 0;
  Thread thread;
  Fill(*producer);
  ASSERT_EQ(thread.reportRecord(&handle, *producer, &OnRecord<Record>, nullptr, &Release<Record>),
            0);
  ASSERT_EQ(thread.Start(true), 0);
  for (int i = 0; i < 6000 && g_mark<Record>.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(g_mark<Record>.load(), expected);
  thread.Stop();
  // Not queued (no callback): freed at once.
  Fill(*producer);
  EXPECT_EQ(thread.reportRecord(&handle, *producer, nullptr, nullptr, &Release<Record>), -1);
  EXPECT_EQ(Mark(*producer), 0);
}

TEST(ZezeReportRecords, QueuedFaceVehicleAndParkRecordsOwnTheirHeapParts) {
  CheckKind<CFaceAlarmReportThreadZEZE, tagstTALVEXFaceRecordSnapshotInfo>(0x11);
  CheckKind<CVehicleAlarmReportThreadZEZE, tagstTALVEXVehRecognitionEvent>(0x21);
  CheckKind<CParkEventReportThreadZEZE, tagstTALVEXParkEventInfo>(0x31);
}

}  // namespace
}  // namespace ns_RirIRE
