// Stream addresses of the ZEZE media family: live (plain and with
// RSA-protected credentials), replay, download, decoding-session, smart
// search and event playback.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "sdk/base/call_deadline.h"
#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/http/http.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/media_zeze_live_reply.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

namespace {

// An RSA-protected PIN is one block of the SDK's 1024-bit key.
constexpr size_t kPinBlockSize = 128;

std::string livePath(const tagTALVEXPreviewInfo *p) {
  // Transport code 0 is the caller's link mode 1; every other mode asks for 1.
  return formatText(
      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/LiveStreamURL?TransType=%d&TransProtocol=%d",
      p->dwChannelID, p->dwStreamType, p->dwTransType, p->dwLinkMode == 1 ? 0 : 1);
}

// The SDK key pair's public half as the device wants it, the pair made on
// first use: a device asked with an empty key refuses the protected form,
// and the plain one would hand the stream password out in clear. Both
// empty only when no key pair can be made.
void sdkPublicKey(std::string &e, std::string &n) {
  e.clear();
  n.clear();
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  if (sdk->ensureSdkRsaKey() != 0) SDK_LOG(4, "generate RSAKey fail");
  CReadLockGuard guard(sdk->m_rsaLock);
  if (sdk->m_iRsaKeyReady == 0) return;
  const char *pe = reinterpret_cast<const char *>(sdk->m_abyRsaKeyMaterial32);
  const char *pn = reinterpret_cast<const char *>(sdk->m_abyRsaKeyMaterial260);
  e.assign(pe, strnlen(pe, sizeof sdk->m_abyRsaKeyMaterial32));
  n.assign(pn, strnlen(pn, sizeof sdk->m_abyRsaKeyMaterial260));
}

// The password of an RSA-protected "PIN": Base64 of one block encrypted with
// the SDK's public key. Empty when it does not decrypt.
std::string decodePin(const std::string &pinText) {
  unsigned char block[kPinBlockSize] = {};
  const int len = Base64Decode(pinText.c_str(), sizeof block, block);
  unsigned char plain[kPinBlockSize] = {};
  CSingleObject *sdk = GetSingleObject();
  const int n =
      (sdk != nullptr && len > 0)
          ? sdk->decodeWithSdkRsaKey(block, static_cast<size_t>(len), plain, sizeof plain - 1)
          : -1;
  if (n < 0) return std::string();
  return std::string(reinterpret_cast<const char *>(plain),
                     strnlen(reinterpret_cast<const char *>(plain), static_cast<size_t>(n)));
}

}  // namespace

bool CMediaZEZE::isDeviceRefusal(int rc) {
  switch (rc) {
    case kZezeOk:
    case kHttpFail:             // nothing usable came back
    case kHttpConnectFail:      // never reached the device
    case kCallTimedOut:         // no answer in time
    case kZezeAuthFailed:       // refused us, not the form
    case kZezeAuthUnsupported:  // no challenge we can answer
    case kZezeChallengeUnusable:
    case kHttpConnectionDropped:  // the transport, not the form
    case kHttpReplyTooLarge:
    case kZezeBasicRefused:  // only a challenge we will not answer
    case kZezeInvalidParam:  // never sent
    case 3:                  // session and login refusals
    case 11211: return false;
    default: return true;
  }
}

int32_t CMediaZEZE::getUrlByPath(const char *name, const std::string &path, std::string &strURL) {
  CZezeReply reply;
  const int rc = zezeRun(*this, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  std::string url;
  const int got = zezeReadText(reply.data, "URL", url);
  if (got != kZezeOk) {
    SDK_LOG_AS(4, name, "Parse url faild. retcode: %d", got);
    return kZezeJsonError;
  }
  strURL = url;
  return kZezeOk;
}

int32_t CMediaZEZE::getLivingStreamUrl(tagTALVEXPreviewInfo *pstPreviewInfo, std::string &strURL,
                                       std::string &strUserName, std::string &strPassword) {
  if (pstPreviewInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, livePath(pstPreviewInfo)}, reply);
  if (rc != kZezeOk) return rc;
  bool decoded = false;
  return readLiveStreamReply(reply.data, false, nullptr, strURL, strUserName, strPassword, decoded,
                             __func__);
}

int32_t CMediaZEZE::getLivingStreamUrlRSA(tagTALVEXPreviewInfo *pstPreviewInfo, std::string &strURL,
                                          std::string &strUserName, std::string &strPassword,
                                          int32_t *pdwCredState) {
  int32_t state = kLiveCredPlain;
  struct Report {
    int32_t *out;
    int32_t &state;
    ~Report() {
      if (out != nullptr) *out = state;
    }
  } report{pdwCredState, state};

  if (pstPreviewInfo == nullptr) return kZezeInvalidParam;
  // While another live start asks the device the RSA form and its answer
  // is not known yet, this one waits for it (within what is left of the
  // caller's deadline, else as long as one request may take): a refusal
  // sends it straight to the plain form, an address to the RSA form.
  bool asking = false;
  {
    std::unique_lock<std::mutex> lock(m_liveRsaAskMutex);
    const auto known = [this] {
      return !m_bLiveRsaAsking || m_bLiveRsaAnswered || liveRsaRefused();
    };
    const int64_t left = CCallDeadline::remainingMs();
    m_liveRsaAsked.wait_for(
        lock, std::chrono::milliseconds(left >= 0 ? left : int64_t{kHttpDefaultTimeoutSec} * 1000),
        known);
    if (!m_bLiveRsaAnswered && !liveRsaRefused() && !m_bLiveRsaAsking) {
      m_bLiveRsaAsking = true;
      asking = true;
    }
  }
  struct Asked {
    CMediaZEZE *media;
    bool asking;
    bool answered = false;
    ~Asked() {
      if (!asking) return;
      {
        std::lock_guard<std::mutex> lock(media->m_liveRsaAskMutex);
        media->m_bLiveRsaAsking = false;
        if (answered) media->m_bLiveRsaAnswered = true;
      }
      media->m_liveRsaAsked.notify_all();
    }
  } asked{this, asking};
  if (liveRsaRefused()) {
    // This device said so before; asking again only costs a round trip.
    state = kLiveCredRefused;
    return kZezeNotSupported;
  }
  std::string e, n;
  sdkPublicKey(e, n);
  cJSON *body = zezeNewObject();
  zezeAddText(body, "RSAPublicKeyE", e);
  zezeAddText(body, "RSAPublicKeyN", n);
  const std::string text = printJson(body);
  cJSON_Delete(body);

  CZezeReply first, second;
  CZezeReply *reply = &first;
  int rc = zezeRun(*this, {__func__, ZezeVerb::Post, livePath(pstPreviewInfo), text}, first);
  // The request carries only our public key: a connection the device
  // dropped is asked again, once, rather than ending the live start.
  if (rc == kHttpConnectionDropped) {
    reply = &second;
    rc = zezeRun(*this, {__func__, ZezeVerb::Post, livePath(pstPreviewInfo), text}, second);
  }
  if (rc != kZezeOk) {
    if (isDeviceRefusal(rc)) {
      __atomic_store_n(&m_bLiveRsaRefused, true, __ATOMIC_RELEASE);
      state = kLiveCredRefused;
    }
    return rc;
  }
  asked.answered = true;
  bool decoded = false;
  const int got = readLiveStreamReply(reply->data, true, decodePin, strURL, strUserName,
                                      strPassword, decoded, __func__);
  if (decoded) state = kLiveCredDecoded;
  return got;
}

int32_t CMediaZEZE::getReplayUrl(int32_t dwChannel, std::string &strURL) {
  return getUrlByPath(__func__,
                      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/RecordURL", dwChannel),
                      strURL);
}

int32_t CMediaZEZE::getRecordStreamUrlByCond(const tagTALVEXPlayBackInfo *pstCond,
                                             std::string &strUrl) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return getUrlByPath(
      __func__,
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/RecordURL?Begin=%lld&End=%lld"
                 "&Types=%d&Position=%d&TransType=%d&ServerID=%u",
                 pstCond->dwChannelID, static_cast<long long>(pstCond->tBeginTime),
                 static_cast<long long>(pstCond->tEndTime), pstCond->dwFileType,
                 pstCond->dwRecordLocation, pstCond->dwTransType, pstCond->udwServerID),
      strUrl);
}

int32_t CMediaZEZE::getRecordDownloadUrl(const tagTALVEXPlayBackInfo *pstCond,
                                         std::string &strUrl) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  // The device's download path is singular and has no "?" before Begin.
  return getUrlByPath(
      __func__,
      formatText("/ZEZE/V1.0/Channel/%d/Media/DownloadStream/RecordLocation/%d/StreamType/%d"
                 "&Begin=%lld&End=%lld&ServerID=%u",
                 pstCond->dwChannelID, pstCond->dwRecordLocation, pstCond->dwFileType,
                 static_cast<long long>(pstCond->tBeginTime),
                 static_cast<long long>(pstCond->tEndTime), pstCond->udwServerID),
      strUrl);
}

int32_t CMediaZEZE::getDCRecordTransUrl(int32_t dwChannel, int32_t dwSessionID, int32_t dwTransType,
                                        int64_t tBeginTime, int64_t tEndTime, std::string &strURL) {
  return getUrlByPath(
      __func__,
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/RecordURL?Begin=%lld&End=%lld"
                 "&SessionID=%d&TransType=%d",
                 dwChannel, static_cast<long long>(tBeginTime), static_cast<long long>(tEndTime),
                 dwSessionID, dwTransType),
      strURL);
}

int32_t CMediaZEZE::getSmartRecordStreamUrl(const tagTALVEXPlayBackInfo *pstCond,
                                            std::string &strUrl) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  return getUrlByPath(
      __func__,
      formatText("/ZEZE/V1.0/Channels/%d/Media/Video/Streams/SmartRecordURL?Begin=%lld&End=%lld"
                 "&Position=%d&ServerID=%u",
                 pstCond->dwChannelID, static_cast<long long>(pstCond->tBeginTime),
                 static_cast<long long>(pstCond->tEndTime), pstCond->dwRecordLocation,
                 pstCond->udwServerID),
      strUrl);
}

int32_t CMediaZEZE::getPlaybackUrl(tagTALVEXPlaybackUrlCond *pstCond, std::string &strURL) {
  if (pstCond == nullptr) return kZezeInvalidParam;
  const CLoginInfo info = getLoginInfo();
  const uint32_t type = info.m_dwDeviceType;
  if (type != 101 && type != 102 && type != 103 && type != 202) {
    // Only these recorders know the event-type playback address.
    return zezeOperationResult(kZezeNotSupported);
  }
  // A reply without "URL" is a failure here as for the sibling addresses:
  // the caller would otherwise start playback from an empty address.
  return getUrlByPath(
      __func__,
      formatText("/ZEZE/V1.0/Channels/%u/Media/Video/Streams/RecordURL?Begin=%u&End=%u&Types=%u"
                 "&RelationOfTypes=%u",
                 pstCond->udwChannelID, pstCond->udwBeginTime, pstCond->udwEndTime,
                 pstCond->udwTypes, pstCond->udwRelationOfTypes),
      strURL);
}

}  // namespace ns_RirIRE
