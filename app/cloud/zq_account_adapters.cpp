/*
 * Translates between the typed callbacks of the login, push and device-list seams and the generic
 * HTTP handlers of the two clients. Each method forwards its arguments to one client call and
 * wraps the caller's callbacks, so that the response is cut down to an error code or a typed reply
 * before it is handed on. The helpers in the unnamed namespace do that cutting. Nothing is stored
 * here: the callbacks live inside the closures given to the client.
 */
#include "app/cloud/zq_account_adapters.h"

#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_cloud_records.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_published_files.h"

namespace zqaccount {

namespace {

using Handler = QMTKHttpUtil::Handler;

// Gives the response's record as T, or null when there is no data, when the data holds something
// other than a record, or when the record is of another type. Callers must therefore test the
// result even in a success handler.
template <class T>
std::shared_ptr<T> recordOf(const QMTKHttpResponse &r) {
  if (!r.data || !std::holds_alternative<YYRecordPtr>(*r.data)) return nullptr;
  return std::dynamic_pointer_cast<T>(std::get<YYRecordPtr>(*r.data));
}

// Accepts text only when stoll consumes all of it: "12" gives 12, while "12a" stops after two of
// three characters and gives 0. Empty text and values beyond the range of long long make stoll
// throw, which also ends in 0.
int64_t number(const std::string &text) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    return used == text.size() ? v : 0;
  } catch (const std::exception &) {
    return 0;
  }
}

// Reduces a response to its apiErrorCode and serves success and error callbacks alike. An empty
// callback still yields a callable handler, which then does nothing.
Handler codeOf(ZQCloudDeviceServiceCalls::CodeHandler h) {
  return [h = std::move(h)](const QMTKHttpResponse &r) {
    if (h) h(r.apiErrorCode);
  };
}

// Calls back even when the response has no usable record. limtDic is then left at its default, and
// the error code is the only thing taken from the response.
Handler mobileInfoOf(std::function<void(const ZQMobileInfoReply &)> h) {
  return [h = std::move(h)](const QMTKHttpResponse &r) {
    ZQMobileInfoReply reply;
    reply.apiErrorCode = r.apiErrorCode;
    auto bean = recordOf<ZQMobileInfoBean>(r);
    if (bean && bean->limtDic.is_object()) {
      const platform::Value v = platform::Value::fromJson(bean->limtDic);
      // Copied into the reply, because the converted value is local to this block.
      if (v.dict()) reply.limtDic = *v.dict();
    }
    if (h) h(reply);
  };
}

}  // namespace

void ZQAccountDeviceQueries::getCloudDeviceCounts(
    ErrorHandler errorHandler, std::function<void(int64_t, int64_t)> successHandler) {
  zqaccount::ZQHttpsApi::getCloudDeviceCountsWithErrorHandler(
      [errorHandler](const QMTKHttpResponse &r) {
        if (errorHandler) errorHandler(r.apiErrorCode);
      },
      [errorHandler, successHandler](const QMTKHttpResponse &r) {
        auto counts = recordOf<ZQCloudDeviceCountsBean>(r);
        // A success response without the counts record is reported as an error, so that a missing
        // answer is not mistaken for an account with zero devices.
        if (!counts) {
          if (errorHandler) errorHandler(r.apiErrorCode);
          return;
        }
        if (successHandler)
          successHandler(number(counts->cloudDeviceCounts), number(counts->maxSegQueryCounts));
      });
}

void ZQAccountDeviceQueries::getServicePageDevices(
    int64_t quantity, int64_t startIndex, ErrorHandler errorHandler,
    std::function<void(std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>)> successHandler) {
  zqaccount::ZQHttpsApi::getServicePageDevicesWithQuantity(
      quantity, startIndex,
      [errorHandler](const QMTKHttpResponse &r) {
        if (errorHandler) errorHandler(r.apiErrorCode);
      },
      [successHandler](const QMTKHttpResponse &r) {
        auto page = recordOf<ZQServicePageDevicesResultBean>(r);
        // Unlike the counts above, a missing record here still counts as success: the caller gets
        // an empty list and can't tell it from a page that has no devices.
        if (successHandler)
          successHandler(page ? page->serviceDeviceInfos
                              : std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>{});
      });
}

void ZQDeviceServicePushCalls::getNoticeInfo(
    FailureHandler errorHandler, std::function<void(const ZQLoginNotice &)> successHandler) {
  // The error callback is passed on unwrapped, so it receives the whole response and not just a
  // code.
  zqcloud::ZQHttpApi::getNoticeInfoWithErrorHandler(
      std::move(errorHandler), [successHandler](const QMTKHttpResponse &r) {
        ZQLoginNotice notice;
        // Without a notice record the success callback still runs, with a default notice.
        if (auto bean = recordOf<ZQNoticeBean>(r)) {
          notice.noticeFlag = bean->noticeFlag;
          notice.noticeCotent = bean->noticeCotent;
          // Keeps the whole bean as a dictionary beside the two fields copied out.
          notice.record = YYJSONHelper::YYJSONDictionary(*bean);
        }
        if (successHandler) successHandler(notice);
      });
}

void ZQDeviceServicePushCalls::setMobileInfoWithMobileId(
    const std::string &mobileId, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
    CodeHandler errorHandler, std::function<void(const ZQMobileInfoReply &)> successHandler) {
  zqcloud::ZQHttpApi::setMobileInfoWithMobileId(mobileId, noDisturbFlag, longLinkFlag,
                                                static_cast<int64_t>(pushPlatfrom),
                                                codeOf(errorHandler), mobileInfoOf(successHandler));
}

void ZQDeviceServicePushCalls::setMobileInfoWithMobileIdOnHost(
    const std::string &mobileId, const std::string &hostName, const std::string &account,
    const std::string &password, bool noDisturbFlag, bool longLinkFlag, uint64_t pushPlatfrom,
    CodeHandler errorHandler, std::function<void(const ZQMobileInfoReply &)> successHandler) {
  // The host, account and password arguments select the client's other overload; the reply is
  // handled just as in the call without a host.
  zqcloud::ZQHttpApi::setMobileInfoWithMobileId(
      mobileId, hostName, account, password, noDisturbFlag, longLinkFlag,
      static_cast<int64_t>(pushPlatfrom), codeOf(errorHandler), mobileInfoOf(successHandler));
}

void ZQDeviceServicePushCalls::setAPNsMobileInfoBadgeWithDeviceToken(const std::string &token,
                                                                     int64_t badge,
                                                                     CodeHandler errorHandler,
                                                                     CodeHandler successHandler) {
  zqcloud::ZQHttpApi::setAPNsMobileInfoBadgeWithDeviceToken(token, badge, codeOf(errorHandler),
                                                            codeOf(successHandler));
}

void ZQDeviceServicePushCalls::chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
    const std::string &token, int64_t badge, CodeHandler errorHandler, CodeHandler successHandler) {
  zqcloud::ZQHttpApi::chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      token, badge, codeOf(errorHandler), codeOf(successHandler));
}

void ZQDeviceServicePushCalls::foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
    const std::string &token, int64_t badge, CodeHandler errorHandler, CodeHandler successHandler) {
  zqcloud::ZQHttpApi::foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(
      token, badge, codeOf(errorHandler), codeOf(successHandler));
}

void ZQDeviceServicePushCalls::setMobileEventNotifyWithDeviceToken(
    const std::string &token, const nlohmann::json &pushStateList, CodeHandler errorHandler,
    CodeHandler successHandler) {
  zqcloud::ZQHttpApi::setMobileEventNotifyWithDeviceToken(
      token, pushStateList, codeOf(errorHandler), codeOf(successHandler));
}

// The host name moves from third argument to the client's third as well, ahead of the callbacks;
// both callbacks get only the error code.
void ZQDeviceServicePushCalls::quickAddSetMobileEventNotifyWithDeviceToken(
    const std::string &token, const nlohmann::json &pushStateList, const std::string &hostName,
    CodeHandler errorHandler, CodeHandler successHandler) {
  zqcloud::ZQHttpApi::quickAddSetMobileEventNotifyWithDeviceToken(
      token, pushStateList, hostName, codeOf(errorHandler), codeOf(successHandler));
}

}  // namespace zqaccount
