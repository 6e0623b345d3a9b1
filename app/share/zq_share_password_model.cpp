#include "app/share/zq_share_password_model.h"

#include <memory>
#include <utility>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/text/zq_string_ext.h"

std::optional<ZQSharePasswordFrames> ZQSharePasswordFrames::forScreen(int width, bool notched,
                                                                      bool portrait,
                                                                      bool landscape) {
  if (!portrait && !landscape) return std::nullopt;
  ZQSharePasswordFrames f;
  const int top = portrait && notched ? 44 : 20;
  f.header = {0, 0, width, portrait && notched ? 88 : 64};
  f.back = {landscape && notched ? 44 : 0, top, 44, 44};
  f.title = {(width - 180) / 2, top, 180, 44};
  const int rowY = notched ? 108 : 84;
  if (portrait) {
    f.row = {10, rowY, width, 44};
    f.field = {20, 0, width - 67, 44};
    f.rowBackground = {0, 0, width - 10, 44};
  } else {
    f.row = {notched ? 44 : 0, rowY, notched ? width - 88 : width, 44};
    f.field = {20, 0, width - 57 - (notched ? 88 : 0), 44};
    f.rowBackground = {0, 0, width - 10 - (notched ? 88 : 0), 44};
  }
  f.show = {f.field.width + 17, 0, 40, 40};
  f.ok = {(width - 290) / 2, f.row.y + f.row.height + 10, 290, 44};
  return f;
}

ZQSharePasswordModel::ZQSharePasswordModel(Send send) : send_(std::move(send)) {}

ZQSharePasswordModel::Send ZQSharePasswordModel::cloudSend() {
  return [](const std::string &qrid, const std::string &digest, Reply failed, Reply accepted) {
    zqcloud::ZQHttpApi::scanQRCodeWithQrid(qrid, digest, std::move(failed), std::move(accepted));
  };
}

std::string ZQSharePasswordModel::digest(const std::string &password) {
  return ZQStringExt::md5(password);
}

bool ZQSharePasswordModel::share(const std::string &password, std::function<void()> accepted,
                                 Reply failed) {
  if (requesting_ || !send_) return false;
  requesting_ = true;
  // The replies come on the main queue; a flag shared with them outlives
  // the model when the screen has gone before the answer.
  auto running = std::make_shared<bool *>(&requesting_);
  alive_ = running;
  std::weak_ptr<bool *> weak = running;
  send_(
      sendQrid, digest(password),
      [weak, failed](const QMTKHttpResponse &r) {
        if (auto p = weak.lock()) **p = false;
        if (failed) failed(r);
      },
      [weak, accepted](const QMTKHttpResponse &) {
        if (auto p = weak.lock()) **p = false;
        if (accepted) accepted();
      });
  return true;
}
