// The ONVIF device object's record search: the recording search service,
// the maker's extension search by record and event type, and the recording
// token per channel that the replay address is asked for.
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_plus_records.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kCodeInvalid = 102;
// Record types the range check admits; only 1..14 have a name to search by.
constexpr int32_t kMaxFileType = 25;

struct RecordEventType {
  int32_t code;
  const char *name;
};
constexpr RecordEventType kRecordEventTypes[] = {
    {1, "Normal"},         {2, "Motion"},       {3, "DigitalInput"}, {4, "Manual"},
    {5, "SignalLoss"},     {6, "AudioDetect"},  {7, "FaceDetect"},   {8, "LineDetect"},
    {9, "FieldDetect"},    {10, "FocusDetect"}, {11, "SceneChange"}, {12, "SmartTracking"},
    {13, "RemainArticle"}, {14, "CareArticle"},
};

const char *recordEventName(int32_t code) {
  for (const RecordEventType &row : kRecordEventTypes) {
    if (row.code == code) return row.name;
  }
  return nullptr;
}

bool isRecorder(int32_t type) { return type == 101 || type == 103; }

// The smart search condition the caller hands over untyped: a motion grid
// of 18 rows by 22 columns, one byte a cell, row after row.
constexpr int32_t kSmartRows = 18;
constexpr int32_t kSmartColumns = 22;
struct SmartSearchCond {
  int32_t sensitivity;
  int32_t channel;
  int64_t beginTime;
  int64_t endTime;
  uint8_t grid[kSmartRows * kSmartColumns];
};
static_assert(sizeof(SmartSearchCond::grid) == kSmartSearchCells, "the grid fills the cell map");

}  // namespace

int32_t CNetOnvif::videoSourceToken(int32_t channel, const char *what, std::string &token) {
  CReadLockGuard guard(m_videoInLock);
  CVideoIn *in = getChnVideoIn(channel);
  if (in == nullptr) return kCodeInvalid;
  token = in->videoSourceToken;
  if (token.empty()) {
    SDK_LOG(4, "%sCan not find the res, video source token is empty, %s", what,
            channelLogContext(channel, ", stream type : %d", 0).c_str());
    return kCodeInvalid;
  }
  return 0;
}

void CNetOnvif::endAnySearch(const std::string &searchToken) {
  if (isRecorder(m_dwDeviceType)) {
    m_onvifManager.endRecordingSearch(searchToken);
  } else {
    m_onvifManager.endSearch(searchToken);
  }
}

int32_t CNetOnvif::endRecordingSearch(const std::string &strSearchToken) {
  return m_onvifManager.endRecordingSearch(strSearchToken);
}

int32_t CNetOnvif::endSearch(const std::string &strSearchToken) {
  return m_onvifManager.endSearch(strSearchToken);
}

int32_t CNetOnvif::getRecordFileList(tagTALVEXFindCond *pstFindCond, CRecordQryList *pQuery) {
  if (pstFindCond == nullptr || pQuery == nullptr) return kCodeInvalid;
  const int32_t channel = pstFindCond->dwChannelID;
  if (pstFindCond->dwFileType != 0 || pstFindCond->dwStreamType == 2) {
    if (pstFindCond->dwFileType < 0 || pstFindCond->dwFileType > kMaxFileType) {
      SDK_LOG(4, "Invalid param, dwFileType : %d", pstFindCond->dwFileType);
      return kCodeInvalid;
    }
    const int32_t type = pstFindCond->dwFileType;
    const int32_t rc = getRecordFileListByEventType(pstFindCond, pQuery);
    if (rc != 0) {
      SDK_LOG(4, "Get record file list by event type fail, retcode : %d, chl : %d, event type : %d",
              rc, channel, type);
    }
    return rc;
  }
  std::string token;
  int32_t rc = getEventRecordAndResult(channel, pstFindCond, pQuery, token);
  endAnySearch(token);
  if (rc != 0) {
    SDK_LOG(4, "FindEvents failed, retcode : %d, %s", rc,
            logContext("channel ID", channel).c_str());
    if (isRecorder(m_dwDeviceType)) {
      pQuery->m_lstRecord.clear();
      rc = getRecordAndResult(channel, pstFindCond, pQuery);
      if (rc != 0) {
        SDK_LOG(4, "FindRecordings failed, retcode : %d, %s", rc,
                logContext("channel ID", channel).c_str());
      }
    }
  }
  return rc;
}

int32_t CNetOnvif::getEventRecordAndResult(int32_t channel, tagTALVEXFindCond *cond,
                                           CRecordQryList *query, std::string &searchToken) {
  std::string source;
  int32_t rc = videoSourceToken(channel, "Find Recordings file. ", source);
  if (rc != 0) return rc;
  std::string eventToken;
  rc = m_onvifManager.findEvents(source, cond->tBeginTime, cond->tEndTime, eventToken);
  if (rc != 0) {
    SDK_LOG(4, "Find events fail, retcode : %d, %s", rc, logContext("channel ID", channel).c_str());
    return rc;
  }
  rc = m_onvifManager.getEventSearchResult(eventToken, query->m_lstRecord);
  endAnySearch(eventToken);
  if (rc != 0) {
    SDK_LOG(4, "Find file list. Get event search result fail, retcode : %d, %s", rc,
            logContext("channel ID", channel).c_str());
    return rc;
  }
  if (m_dwDeviceType != kTypeMakerIPC) {
    if (!query->m_lstRecord.empty()) {
      storeRecordingToken(channel, query->m_lstRecord.front().strFileName);
    }
    return 0;
  }
  // The maker's cameras name their recording only in a recording search.
  rc = m_onvifManager.findRecordings(source, cond->tBeginTime, cond->tEndTime, searchToken);
  if (rc != 0) {
    SDK_LOG(4, "Find Recordings fail, retcode : %d, %s", rc,
            logContext("channel ID", channel).c_str());
    return rc;
  }
  // The replay address wants a recording token: the search token would
  // name no recording, so the first recording the search found is kept.
  std::list<CRecordParam> recordings;
  rc = m_onvifManager.getRecordingsResult(searchToken, recordings);
  if (rc != 0 || recordings.empty()) return 0;
  const std::string recording = recordings.front().strFileName;
  CWriteLockGuard guard(m_videoInLock);
  CVideoIn *in = getChnVideoIn(channel);
  if (in == nullptr) return kCodeInvalid;
  in->recordingToken = recording;
  storeRecordingToken(channel, recording);
  return 0;
}

int32_t CNetOnvif::getRecordAndResult(int32_t channel, tagTALVEXFindCond *cond,
                                      CRecordQryList *query) {
  std::string source;
  int32_t rc = videoSourceToken(channel, "Find Recordings file. ", source);
  if (rc != 0) return rc;
  std::string searchToken;
  rc = m_onvifManager.findRecordings(source, cond->tBeginTime, cond->tEndTime, searchToken);
  if (rc != 0) {
    SDK_LOG(4, "Find Recordings fail, retcode : %d, %s", rc,
            logContext("channel ID", channel).c_str());
    return rc;
  }
  rc = m_onvifManager.getRecordingsResult(searchToken, query->m_lstRecord);
  endAnySearch(searchToken);
  if (rc != 0) {
    SDK_LOG(4, "Find file list. Get recording search result fail, retcode : %d, %s", rc,
            logContext("channel ID", channel).c_str());
    return rc;
  }
  if (!query->m_lstRecord.empty()) {
    storeRecordingToken(channel, query->m_lstRecord.front().strFileName);
  }
  return 0;
}

int32_t CNetOnvif::getRecordFileListByEventType(tagTALVEXFindCond *pstFindCond,
                                                CRecordQryList *pQuery) {
  if (pstFindCond == nullptr || pQuery == nullptr) return kCodeInvalid;
  const int32_t channel = pstFindCond->dwChannelID;
  std::string searchToken;
  int32_t rc = getRecordByEventType(channel, pstFindCond, searchToken);
  if (rc != 0) {
    SDK_LOG(4, "Get search token by event type fail, retcode : %d, %s", rc,
            logContext(channel).c_str());
    return rc;
  }
  rc = getEventRecordList(channel, searchToken, pQuery);
  endAnySearch(searchToken);
  if (rc != 0) {
    SDK_LOG(4, "Get search file list by event type fail, retcode : %d, %s", rc,
            logContext(channel).c_str());
    return rc;
  }
  return 0;
}

int32_t CNetOnvif::getRecordByEventType(int32_t channel, tagTALVEXFindCond *cond,
                                        std::string &searchToken) {
  std::string source;
  const int32_t rc = videoSourceToken(channel, "", source);
  if (rc != 0) return rc;
  switch (cond->dwFileType) {
    case 0: cond->dwFileType = 1; break;
    case 4: cond->dwFileType = 2; break;
    case 5: cond->dwFileType = 3; break;
    case 7: cond->dwFileType = 5; break;
    default: break;
  }
  // Types past the table have no name to search by: nothing is sent.
  if (recordEventName(cond->dwFileType) == nullptr) {
    SDK_LOG(4, "Invalid param, dwFileType : %d", cond->dwFileType);
    return kCodeInvalid;
  }
  tagTALVEXRecordFindCond find = {};
  find.channel = channel;
  find.streamType = cond->dwStreamType;
  find.recordType = cond->dwFileType;
  find.beginTime = cond->tBeginTime;
  find.endTime = cond->tEndTime;
  return m_onvifManager.startRecordingSearch(source, find, searchToken);
}

int32_t CNetOnvif::getEventRecordList(int32_t dwChannel, const std::string &strSearchToken,
                                      CRecordQryList *pQuery) {
  if (pQuery == nullptr) return kCodeInvalid;
  {
    CReadLockGuard guard(m_videoInLock);
    if (getChnVideoIn(dwChannel) == nullptr) return kCodeInvalid;
  }
  const int32_t rc = m_onvifManager.GetRecordingSearchResults(strSearchToken, *pQuery);
  endAnySearch(strSearchToken);
  if (rc != 0) {
    SDK_LOG(4, "Get recording search result fail, retcode : %d, %s", rc,
            logContext(dwChannel).c_str());
    return rc;
  }
  if (!pQuery->m_lstRecord.empty()) {
    storeRecordingToken(dwChannel, pQuery->m_lstRecord.front().strFileName);
  }
  return 0;
}

// The ZEZE form: the maker's event record list of several channels.
int32_t CNetOnvif::getEventRecordList(tagTALVEXEventRecordCond *pstCond,
                                      tagTALVEXEventRecordCount *pstCount,
                                      std::list<tagstEventRecordInfo> &lstEventRecord) {
  return m_oZezeManager.getEventRecordList(pstCond, pstCount, lstEventRecord);
}

int32_t CNetOnvif::getRecordByEvent(tagTALVEXEventFindCond *pstEventFindCond,
                                    std::string &strSearchToken) {
  if (pstEventFindCond == nullptr) return kCodeInvalid;
  const int32_t channel = pstEventFindCond->stBaseCond.dwChannelID;
  std::string source;
  const int32_t rc = videoSourceToken(channel, "Find file by event. ", source);
  if (rc != 0) return rc;
  COnvifSmartSearchCond request;
  request.relationType = pstEventFindCond->dwRelationOfTypes != 0 ? "Or" : "And";
  request.beginTime = pstEventFindCond->stBaseCond.tBeginTime;
  request.endTime = pstEventFindCond->stBaseCond.tEndTime;
  request.streamType = pstEventFindCond->dwStreamType;
  // A count past the array would read beyond the caller's record.
  if (pstEventFindCond->dwEventTypeNum < 0 ||
      pstEventFindCond->dwEventTypeNum > kTalvexMaxEventTypes) {
    return kCodeInvalid;
  }
  for (int32_t i = 0; i < pstEventFindCond->dwEventTypeNum; ++i) {
    const int32_t code = pstEventFindCond->adwEventType[i];
    const char *name = recordEventName(code);
    if (name == nullptr) {
      SDK_LOG(4, "Start smart search fail, dwDecordType : %d, %s", code,
              logContext(channel).c_str());
      return -1;
    }
    ConvifRecordType type;
    type.recordType = name;
    request.recordTypes.push_back(type);
  }
  return m_onvifManager.startSmartSearch(source, request, strSearchToken);
}

int32_t CNetOnvif::getRecordBySmart(void *pstSmartCond, std::string &strSearchToken) {
  if (pstSmartCond == nullptr) return kCodeInvalid;
  const auto *cond = static_cast<const SmartSearchCond *>(pstSmartCond);
  std::string source;
  int32_t rc = videoSourceToken(cond->channel, "Find file by smart. ", source);
  if (rc != 0) return rc;
  if (cond->sensitivity < 1 || cond->sensitivity > 8) {
    SDK_LOG(4, "The value of Sensitivity is invalid, the value range is 1-8.");
    return kCodeInvalid;
  }
  uint8_t grid[kSmartRows * kSmartColumns];
  for (int32_t i = 0; i < kSmartRows * kSmartColumns; ++i) {
    if (cond->grid[i] > 1) {
      SDK_LOG(4, "The value of SmartBlock is invalid, the value range is 0-1.");
      return kCodeInvalid;
    }
    grid[i] = cond->grid[i];
  }
  COnvifSmartSearchCond request;
  request.relationType = "And";
  request.columns = kSmartColumns;
  request.rows = kSmartRows;
  request.sensitivity = cond->sensitivity;
  request.cellMap = grid;
  request.beginTime = cond->beginTime;
  request.endTime = cond->endTime;
  ConvifRecordType smart;
  smart.recordType = "Smart";
  request.recordTypes.push_back(smart);
  return m_onvifManager.startSmartSearch(source, request, strSearchToken);
}

int32_t CNetOnvif::getRecordListByEvent(tagTALVEXEventFindCond *pstEventFindCond,
                                        CRecordQryList *pQuery) {
  if (pstEventFindCond == nullptr || pQuery == nullptr) return kCodeInvalid;
  const int32_t channel = pstEventFindCond->stBaseCond.dwChannelID;
  std::string searchToken;
  int32_t rc = getRecordByEvent(pstEventFindCond, searchToken);
  if (rc != 0) {
    SDK_LOG(4, "getRecordListByEvent. Get records fail, retcode : %d, chl : %d", rc, channel);
    return rc;
  }
  rc = getEventRecordList(channel, searchToken, pQuery);
  if (rc != 0) {
    SDK_LOG(4, "getEventRecordList. Find event file fail, retcode : %d, chl : %d", rc, channel);
    const uint32_t type = getLoginInfo().m_dwDeviceType;
    if (type >= 1 && type <= 3) {
      m_onvifManager.endRecordingSearch(searchToken);
    } else {
      m_onvifManager.endSearch(searchToken);
    }
    return rc;
  }
  return 0;
}

}  // namespace ns_RirIRE
