#include "app/cloud/zq_published_files_fetch.h"

#include "app/cloud/zq_cloud_service_api.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/logger.h"

namespace {

using zqcloud::ZQHttpApi;

template <class R>
std::shared_ptr<R> recordOf(const QMTKHttpResponse &r) {
  if (!r.data || !std::holds_alternative<YYRecordPtr>(*r.data)) return nullptr;
  return std::dynamic_pointer_cast<R>(std::get<YYRecordPtr>(*r.data));
}

void tell(const std::function<void(bool)> &done, bool stored) {
  if (done) done(stored);
}

// Why a fetch was turned down, in the words the app shows for the reply's
// code, or the reason the reply gave for a code it has no text for.
std::string refusalOf(const QMTKHttpResponse &r) {
  return r.status == 2 ? r.info : app::ZQCodeManager::httpApiErrorByCode(r.apiErrorCode, r.info);
}

}  // namespace

void zqFetchAppConfiguration(ZQAppStorage &storage, std::function<void(bool)> done) {
  storage.isUpdateDemoDevInfo = false;
  ZQHttpApi::getDemoDeviceInfoWithErrorHandler(
      [done](const QMTKHttpResponse &r) {
        APP_LOG_INFO("app configuration not fetched: %@", refusalOf(r));
        tell(done, false);
      },
      [&storage, done](const QMTKHttpResponse &r) {
        auto info = recordOf<ZQDemoInfo>(r);
        if (info) zqStoreAppConfiguration(*info, storage);
        tell(done, info != nullptr);
      });
}

void zqFetchNotice(ZQAppStorage &storage, std::function<void(bool)> done) {
  ZQHttpApi::getNoticeInfoWithErrorHandler(
      [done](const QMTKHttpResponse &r) {
        APP_LOG_INFO("notice not fetched: %@", refusalOf(r));
        tell(done, false);
      },
      [&storage, done](const QMTKHttpResponse &r) {
        auto notice = recordOf<ZQNoticeBean>(r);
        if (notice) zqStoreNotice(*notice, storage);
        tell(done, notice != nullptr);
      });
}

void zqFetchDistributedFlag(ZQAppStorage &storage, std::function<void(bool)> done) {
  ZQHttpApi::getDistributedInfoWithErrorHandler(
      [done](const QMTKHttpResponse &r) {
        APP_LOG_INFO("distributed flag not fetched: %@", refusalOf(r));
        tell(done, false);
      },
      [&storage, done](const QMTKHttpResponse &r) {
        auto notice = recordOf<ZQNoticeBean>(r);
        if (notice) zqStoreDistributedFlag(*notice, storage);
        tell(done, notice != nullptr);
      });
}

void zqInstallAppConfigurationFetch(ZQAppStorage &storage) {
  storage.getDemoDeviceInfo = [](std::function<void(const nlohmann::json &)> success) {
    ZQHttpApi::getDemoDeviceInfoWithErrorHandler(
        [](const QMTKHttpResponse &r) {
          APP_LOG_INFO("privacy versions not fetched: %@", refusalOf(r));
        },
        [success](const QMTKHttpResponse &r) {
          auto info = recordOf<ZQDemoInfo>(r);
          if (info && success) success({{"PrivacyPolicyCfg", info->PrivacyPolicyCfg}});
        });
  };
}
