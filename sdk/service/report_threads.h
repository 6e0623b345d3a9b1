// Report threads: device events never reach the caller on the thread that
// received them; they are queued here and a report thread calls the caller's
// callback on its own thread.
//
// The records are the flat interface's alarm and event records. Until their
// definitions and the per-record copies land with the event subsystem, a
// queued entry keeps the record pointer it was given, so the record must stay
// valid until it has been delivered.
#pragma once

#include <atomic>
#include <deque>

#include "sdk/base/thread.h"

struct tagTALVEXAlarmInfo;
struct tagTALVEXAlarmInfoV30;
struct tagTALVEXPersonVerification;
struct tagTALVEXPersonEventInfo;
struct tagstTALVEXFaceRecordSnapshotInfo;
struct tagstTALVEXVehRecognitionEvent;
struct tagstTALVEXParkEventInfo;

namespace ns_RirIRE {

// Callback of the alarm and event report threads: (login or play handle,
// record, user data). The exact per-record signatures come with the records.
using fReportCallBack = void (*)(void *handle, const void *record, void *userData);
// Exception callback: (login or play handle, exception type, data, user data).
using fExceptionCallBack = void (*)(void *handle, int type, void *data, void *userData);

// A FIFO of entries delivered by the thread body; waits 50 ms when there is
// nothing to deliver. Callbacks are class-wide, the user data per object.
class CReportQueueThread : public JThread {
 public:
  int queuedCount();

 protected:
  struct Entry {
    void *handle = nullptr;
    int kind = 0;  // which record/callback family, per subclass
    int type = 0;
    const void *record = nullptr;
  };

  // Subclasses call Stop() in their own destructors before this runs.
  ~CReportQueueThread() override = default;

  int enqueue(const Entry &entry);
  void setUserData(void *userData) { m_userData.store(userData); }
  void *userData() const { return m_userData.load(); }

  // False while no callback is set: entries then wait in the queue.
  virtual bool canDeliver() = 0;
  virtual void deliver(const Entry &entry) = 0;
  void *Thread() override;

 private:
  bool popFront(Entry *entry);

  JRWLock m_queueLock;
  std::deque<Entry> m_queue;
  std::atomic<void *> m_userData{nullptr};
};

class CExceptionReportThread : public CReportQueueThread {
 public:
  ~CExceptionReportThread() override;
  static CExceptionReportThread *GetInstance();
  static bool ReleaseInstance();

  int setExceptionCallBack(fExceptionCallBack callBack, void *userData);
  int reportException(void *handle, int type, void *data);
  static fExceptionCallBack getExceptionCallBack() { return s_callBack.load(); }

 protected:
  bool canDeliver() override { return s_callBack.load() != nullptr; }
  void deliver(const Entry &entry) override;

 private:
  static std::atomic<fExceptionCallBack> s_callBack;
};

// Alarm report thread: V1 records go to the V2 callback when one is set,
// else to the V1 callback; V30 records go to the V30 callback.
class CAlarmReportThread : public CReportQueueThread {
 public:
  ~CAlarmReportThread() override;
  static CAlarmReportThread *GetInstance();
  static bool ReleaseInstance();

  int setAlarmCallBack(fReportCallBack callBack, void *userData);
  int setAlarmCallBackV2(fReportCallBack callBack, void *userData);
  int setAlarmCallBackV30(fReportCallBack callBack, void *userData);
  int reportAlarm(void *handle, const tagTALVEXAlarmInfo *alarmInfo);
  int reportAlarmV30(void *handle, const tagTALVEXAlarmInfoV30 *alarmInfo);

 protected:
  bool canDeliver() override;
  void deliver(const Entry &entry) override;

 private:
  static std::atomic<fReportCallBack> s_callBack;
  static std::atomic<fReportCallBack> s_callBackV2;
  static std::atomic<fReportCallBack> s_callBackV30;
};

// One queue and one class-wide callback: the ZEZE alarm, person-verification,
// person-event, face, vehicle and parking report threads.
template <class Tag>
class CSimpleReportThread : public CReportQueueThread {
 public:
  ~CSimpleReportThread() override { Stop(); }

  static fReportCallBack getCallBack() { return s_callBack.load(); }
  int setCallBack(fReportCallBack callBack, void *userData) {
    s_callBack.store(callBack);
    setUserData(userData);
    return 0;
  }
  // -1 for a null handle (nothing queued), else 0.
  int reportRecord(void *handle, const void *record) {
    if (handle == nullptr) return -1;
    Entry entry;
    entry.handle = handle;
    entry.record = record;
    return enqueue(entry);
  }

 protected:
  bool canDeliver() override { return s_callBack.load() != nullptr; }
  void deliver(const Entry &entry) override {
    fReportCallBack callBack = s_callBack.load();
    if (callBack != nullptr) callBack(entry.handle, entry.record, userData());
  }

 private:
  static inline std::atomic<fReportCallBack> s_callBack{nullptr};
};

struct ZezeAlarmTag {};
struct FGAlarmTag {};
struct PersonAlarmTag {};
struct FaceAlarmTag {};
struct VehicleAlarmTag {};
struct ParkEventTag {};

class CZezeAlarmReportThread : public CSimpleReportThread<ZezeAlarmTag> {
 public:
  static CZezeAlarmReportThread *GetInstance();
  static bool ReleaseInstance();
  int setAlarmCallBackV30(fReportCallBack callBack, void *userData) {
    return setCallBack(callBack, userData);
  }
  int reportAlarmV30(void *handle, const tagTALVEXAlarmInfoV30 *alarmInfo) {
    return reportRecord(handle, alarmInfo);
  }
};

// Person-verification report thread.
class CFGAlarmReportThread : public CSimpleReportThread<FGAlarmTag> {
 public:
  int setAlarmCallBack(fReportCallBack callBack, void *userData) {
    return setCallBack(callBack, userData);
  }
  int reportFGAlarm(void *handle, const tagTALVEXPersonVerification *record) {
    return reportRecord(handle, record);
  }
};

// Person-event report thread.
class CPersonAlarmReportThread : public CSimpleReportThread<PersonAlarmTag> {
 public:
  int setAlarmCallBack(fReportCallBack callBack, void *userData) {
    return setCallBack(callBack, userData);
  }
  int reportPersonAlarm(void *handle, const tagTALVEXPersonEventInfo *record) {
    return reportRecord(handle, record);
  }
};

class CFaceAlarmReportThreadZEZE : public CSimpleReportThread<FaceAlarmTag> {
 public:
  static fReportCallBack getFaceAlarmCallBack() { return getCallBack(); }
  int reportFaceAlarm(void *handle, const tagstTALVEXFaceRecordSnapshotInfo *record) {
    return reportRecord(handle, record);
  }
};

class CVehicleAlarmReportThreadZEZE : public CSimpleReportThread<VehicleAlarmTag> {
 public:
  static fReportCallBack getVehicleAlarmCallBack() { return getCallBack(); }
  int reportVehicleAlarm(void *handle, const tagstTALVEXVehRecognitionEvent *record) {
    return reportRecord(handle, record);
  }
};

class CParkEventReportThreadZEZE : public CSimpleReportThread<ParkEventTag> {
 public:
  static fReportCallBack getParkEventCallBack() { return getCallBack(); }
  int reportParkEvent(void *handle, const tagstTALVEXParkEventInfo *record) {
    return reportRecord(handle, record);
  }
};

}  // namespace ns_RirIRE
