// Report threads: device events and stream faults never reach the caller on
// the thread that received them; each is queued here as an entry that owns a
// copy of its record and carries the callback it goes to, and a report thread
// calls that callback on its own thread (report_queue.h).
//
// Every thread is a process-wide singleton made through CServiceInstance:
// GetInstance creates and starts it (null when it cannot start),
// ReleaseInstance stops it and discards what is still queued.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/base/thread.h"
#include "sdk/service/report_queue.h"
#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

// Frees the heap parts of a record (releaseZezeRecord of the ZEZE records).
template <class Record>
using fReleaseRecord = void (*)(Record *record);
using fReleaseAlarmV30 = fReleaseRecord<tagTALVEXAlarmInfoV30>;

// Callback of a report thread that hands one record to the caller.
template <class Record>
using fRecordCallBack = void (*)(void *lpUserID, Record *record, void *pUserData);

// Reports that take a release function take the record's heap parts in every
// case: queued, they are freed after delivery or discard; not queued (no
// thread, no handle, no callback), they are freed at once. Either way the
// producer's record is left safe to release again.
template <class Record>
void discardRecord(Record *record, fReleaseRecord<Record> release) {
  if (record != nullptr && release != nullptr) release(record);
}

// A copy of a V30 record that owns the heap parts moved into it. With a
// release function the source's overflow array moves in (the source keeps a
// null pointer, so releasing the source as well is harmless) and is freed
// with the copy; without one the producer keeps its heap parts and the copy
// carries only what is inline.
struct CAlarmV30Copy {
  CAlarmV30Copy(tagTALVEXAlarmInfoV30 *source, fReleaseAlarmV30 release);
  ~CAlarmV30Copy();
  CAlarmV30Copy(const CAlarmV30Copy &) = delete;
  CAlarmV30Copy &operator=(const CAlarmV30Copy &) = delete;

  tagTALVEXAlarmInfoV30 record;
  fReleaseAlarmV30 release = nullptr;
};

// ---- alarm report thread ---------------------------------------------------

// A queued alarm: an ONVIF-style alarm with its own text buffer, or a V30
// record, with the callback of its kind.
struct CAlarmReportInfo {
  static constexpr size_t kTextSize = 1024;
  enum Kind { kAlarm, kAlarmV30 };

  CAlarmReportInfo();
  // The copy's text pointer points at the copy's own buffer; a V30 part is
  // not copied (its heap parts have one owner).
  CAlarmReportInfo(const CAlarmReportInfo &other);
  CAlarmReportInfo &operator=(const CAlarmReportInfo &) = delete;

  // Copies every field of the alarm but the text pointer; the text, when
  // there is one, up to 1023 characters into the record's own buffer.
  void setAlarmInfo(const tagTALVEXAlarmInfo &alarm);

  void *handle = nullptr;
  Kind kind = kAlarm;
  tagTALVEXAlarmInfo alarm{};
  char text[kTextSize] = {};
  std::unique_ptr<CAlarmV30Copy> alarmV30;  // kAlarmV30 only
  TALVEX_AlarmMessCallBack callBack = nullptr;
  TALVEX_AlarmMessCallBack_V2 callBackV2 = nullptr;
  void *userData = nullptr;
  TALVEX_AlarmMessCallBack_V30 callBackV30 = nullptr;
  void *userDataV30 = nullptr;
};

// The V2 record the V2 callback receives for an alarm.
void buildAlarmInfoV2(const CAlarmReportInfo &info, tagTALVEXAlarmInfoV2 *out);

// Delivers each alarm by its kind: an alarm to the V2 callback it came with,
// else to its V1 callback; a V30 record to its V30 callback. A record
// without a callback of its kind is not queued.
class CAlarmReportThread : public CReportThread<CAlarmReportInfo> {
 public:
  CAlarmReportThread() : CReportThread("Alarm report", false) {}
  ~CAlarmReportThread() override;
  static CAlarmReportThread *GetInstance();
  static bool ReleaseInstance();

  // Null handle: nothing queued. All three answer 0.
  int reportAlarm(void *handle, const tagTALVEXAlarmInfo &alarm, TALVEX_AlarmMessCallBack callBack,
                  void *userData);
  int reportAlarmV2(void *handle, const tagTALVEXAlarmInfo &alarm,
                    TALVEX_AlarmMessCallBack_V2 callBack, void *userData);
  int reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                     TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                     fReleaseAlarmV30 release = nullptr);

 protected:
  void deliver(CAlarmReportInfo &info) override;
};

// ---- exception report thread -----------------------------------------------

struct CExceptionReportInfo {
  void *handle = nullptr;
  int32_t type = 0;
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
};

// Delivers one report per 50 ms wait to the caller's exception callback,
// which the caller sets (TALVEX_SetExceptionCallBack) apart from the
// producers; reports wait while none is set.
class CExceptionReportThread : public CReportThread<CExceptionReportInfo> {
 public:
  static constexpr int32_t kTypePlayerMemory = 284;

  CExceptionReportThread() : CReportThread("Exception report", true) {}
  ~CExceptionReportThread() override;
  static CExceptionReportThread *GetInstance();
  static bool ReleaseInstance();

  int setExceptionCallBack(TALVEX_ExceptionCallBack callBack, void *userData);
  // With a handle: the type, the record's first value, pointer and three
  // values after the text (not the text). Without one: type 284 with the
  // first 255 characters of the record's text; any other type is dropped.
  // Always 0.
  int reportException(void *handle, int32_t type, const TALVEX_EXCEPTION_OUTPUT_INFO_S *output);

 protected:
  bool canDeliver() override { return m_callBack.load() != nullptr; }
  void deliver(CExceptionReportInfo &info) override;

 private:
  std::atomic<TALVEX_ExceptionCallBack> m_callBack{nullptr};
  std::atomic<void *> m_userData{nullptr};
};

// ---- ZEZE alarm report thread ----------------------------------------------

struct CZezeAlarmReportInfo {
  CZezeAlarmReportInfo(void *handle, tagTALVEXAlarmInfoV30 *record, fReleaseAlarmV30 release)
      : handle(handle), alarm(record, release) {}
  void *handle = nullptr;
  CAlarmV30Copy alarm;
  TALVEX_AlarmMessCallBack_V30 callBack = nullptr;
  void *userData = nullptr;
};

// Delivers V30 records to the callback each came with. A record whose alarm
// type says the device's channels changed (201, 202, 205, 206, 207) first has
// the device refresh its base and channel information, when the device is
// still logged in.
class CZezeAlarmReportThread : public CReportThread<CZezeAlarmReportInfo> {
 public:
  // (device handle, channel, alarm type): refreshes the device when it is
  // still logged in. Installed by the SDK singleton, which owns the device
  // registry.
  using fChannelRefresh = void (*)(void *handle, int32_t channel, int32_t alarmType);

  CZezeAlarmReportThread() : CReportThread("ZEZE alarm report", false) {}
  ~CZezeAlarmReportThread() override;
  static CZezeAlarmReportThread *GetInstance();
  static bool ReleaseInstance();

  static void setChannelRefresh(fChannelRefresh refresh);
  static bool isChannelChange(int32_t alarmType);

  // -1 for a null handle or a null callback (nothing queued); 0 when queued.
  int reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                     TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                     fReleaseAlarmV30 release = nullptr);

 protected:
  void deliver(CZezeAlarmReportInfo &info) override;

 private:
  static std::atomic<fChannelRefresh> s_refresh;
};

// ---- report threads of one record kind --------------------------------------

template <class Record>
struct CRecordReportInfo {
  // A whole copy of the record; with a release function the heap parts it
  // points to belong to the entry from now on and are freed with it, and the
  // producer's record is cleared (so that releasing it too frees nothing).
  CRecordReportInfo(void *handle, Record &source, fReleaseRecord<Record> release)
      : handle(handle), release(release) {
    record = std::make_unique<Record>(source);
    if (release != nullptr) memset(static_cast<void *>(&source), 0, sizeof(source));
  }
  ~CRecordReportInfo() {
    if (release != nullptr) release(record.get());
  }
  CRecordReportInfo(const CRecordReportInfo &) = delete;
  CRecordReportInfo &operator=(const CRecordReportInfo &) = delete;

  void *handle;
  std::unique_ptr<Record> record;
  fReleaseRecord<Record> release;
  fRecordCallBack<Record> callBack = nullptr;
  void *userData = nullptr;
};

// One queue of one record kind, each entry with its callback. The system
// never creates these threads (the person-verification, person, face,
// vehicle and parking pushes find no thread and are dropped), but a release
// of each still runs at clean-up.
template <class Record, class Tag>
class CRecordReportThread : public CReportThread<CRecordReportInfo<Record>> {
 public:
  CRecordReportThread() : CReportThread<CRecordReportInfo<Record>>(Tag::kName, false) {}
  ~CRecordReportThread() override { this->Stop(); }

  // -1 for a null handle or a null callback (nothing queued); 0 when queued.
  int reportRecord(void *handle, Record &record, fRecordCallBack<Record> callBack, void *userData,
                   fReleaseRecord<Record> release) {
    if (handle == nullptr || callBack == nullptr) {
      discardRecord(&record, release);
      return -1;
    }
    auto entry = std::make_unique<CRecordReportInfo<Record>>(handle, record, release);
    entry->callBack = callBack;
    entry->userData = userData;
    this->queue(std::move(entry));
    return 0;
  }

 protected:
  void deliver(CRecordReportInfo<Record> &info) override {
    info.callBack(info.handle, info.record.get(), info.userData);
  }
};

struct FGAlarmTag {
  static constexpr const char *kName = "FG alarm report";
};
struct PersonAlarmTag {
  static constexpr const char *kName = "Person alarm report";
};
struct FaceAlarmTag {
  static constexpr const char *kName = "Face alarm report";
};
struct VehicleAlarmTag {
  static constexpr const char *kName = "Vehicle alarm report";
};
struct ParkEventTag {
  static constexpr const char *kName = "Park event report";
};

// Person-verification (access-control pass) report thread.
class CFGAlarmReportThread : public CRecordReportThread<tagTALVEXPersonVerification, FGAlarmTag> {
 public:
  static bool ReleaseInstance();
};
class CPersonAlarmReportThread
    : public CRecordReportThread<tagTALVEXPersonEventInfo, PersonAlarmTag> {
 public:
  static bool ReleaseInstance();
};
// The face, vehicle and parking threads gate their handlers with one
// class-wide callback that the caller would set.
class CFaceAlarmReportThreadZEZE
    : public CRecordReportThread<tagstTALVEXFaceRecordSnapshotInfo, FaceAlarmTag> {
 public:
  static bool ReleaseInstance();
  static fRecordCallBack<tagstTALVEXFaceRecordSnapshotInfo> getFaceAlarmCallBack() {
    return s_callBack.load();
  }
  static std::atomic<fRecordCallBack<tagstTALVEXFaceRecordSnapshotInfo>> s_callBack;
};
class CVehicleAlarmReportThreadZEZE
    : public CRecordReportThread<tagstTALVEXVehRecognitionEvent, VehicleAlarmTag> {
 public:
  static bool ReleaseInstance();
  static fRecordCallBack<tagstTALVEXVehRecognitionEvent> getVehicleAlarmCallBack() {
    return s_callBack.load();
  }
  static std::atomic<fRecordCallBack<tagstTALVEXVehRecognitionEvent>> s_callBack;
};
class CParkEventReportThreadZEZE
    : public CRecordReportThread<tagstTALVEXParkEventInfo, ParkEventTag> {
 public:
  static bool ReleaseInstance();
  static fRecordCallBack<tagstTALVEXParkEventInfo> getParkEventCallBack() {
    return s_callBack.load();
  }
  static std::atomic<fRecordCallBack<tagstTALVEXParkEventInfo>> s_callBack;
};

// ---- singletons the system declares but never creates ----------------------

// A service thread with nothing to do in this system: only its release runs
// (at clean-up), and with no instance it answers true at once.
template <class Tag>
class CIdleServiceThread : public JThread {
 public:
  ~CIdleServiceThread() override { Stop(); }
  static bool ReleaseInstance() { return CServiceInstance<CIdleServiceThread>::Release(); }

 protected:
  void *Thread() override { return nullptr; }
};

struct AlarmListenTag {};
struct AlarmListenReportTag {};
struct PassengerFlowServerTag {};
struct PassengerFlowServer1Tag {};
struct PassengerFlowReportTag {};
struct TmsServerTag {};
struct TmsReportTag {};
struct StructAlarmReportTag {};
struct ConflagrationAlarmReportTag {};
struct ZezeExceptionReportTag {};
struct ZezeAlarmReportServerTag {};
struct ZezeResChangeReportTag {};
struct ZezeAlarmServerNewTag {};
struct ZezeAlarmReportNewTag {};

using CAlarmListenThread = CIdleServiceThread<AlarmListenTag>;
using CAlarmListenReportThread = CIdleServiceThread<AlarmListenReportTag>;
using CPassengerFlowReportThread = CIdleServiceThread<PassengerFlowReportTag>;
using CTmsServerThread = CIdleServiceThread<TmsServerTag>;
using CTmsReportThread = CIdleServiceThread<TmsReportTag>;
using CStructAlarmReportThread = CIdleServiceThread<StructAlarmReportTag>;
using CConflagrationAlarmReportThread = CIdleServiceThread<ConflagrationAlarmReportTag>;
// ZEZE exception and resource-change reports, the ZEZE alarm report server,
// and the second-generation ZEZE alarm listener with its report thread: no
// device event reaches these (LAN notifications all go to the one listener
// of zeze_alarm_listener.h).
using CExceptionReportThreadZEZE = CIdleServiceThread<ZezeExceptionReportTag>;
using CAlarmReportServerThreadZEZE = CIdleServiceThread<ZezeAlarmReportServerTag>;
using CResChangeReportThreadZEZE = CIdleServiceThread<ZezeResChangeReportTag>;
using CAlarmServerThreadZEZE_New = CIdleServiceThread<ZezeAlarmServerNewTag>;
using CAlarmReportThreadZEZE_New = CIdleServiceThread<ZezeAlarmReportNewTag>;

// Two instances, by type 0 and 1; any other type is refused (logged, false).
class CPassengerFlowServerThread {
 public:
  static bool ReleaseInstance(int type);
};

}  // namespace ns_RirIRE
