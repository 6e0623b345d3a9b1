#pragma once
// The share password screen without widgets: the request that hands the
// cloud a scanned share code's identifier with the digest of the typed
// password, one at a time, and the screen's frames for a width, a notched
// screen and the status bar's orientation. The password itself is never
// logged or kept; only its digest leaves.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/net/zq_afnet_work_manager.h"

struct ZQSharePasswordRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ZQSharePasswordRect &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

struct ZQSharePasswordFrames {
  ZQSharePasswordRect header, back, title, row, field, rowBackground, show, ok;
  // Portrait or landscape by the status bar; nothing for any other
  // orientation (the frames stay as they were).
  static std::optional<ZQSharePasswordFrames> forScreen(int width, bool notched, bool portrait,
                                                        bool landscape);
};

class ZQSharePasswordModel {
 public:
  using Reply = std::function<void(const QMTKHttpResponse &)>;
  // Sends "ShareSetAPP" with the code's identifier and the digest.
  using Send = std::function<void(const std::string &qrid, const std::string &digest, Reply failed,
                                  Reply accepted)>;
  static constexpr int kPasswordLimit = 20;
  static constexpr const char *kAddShareDeviceEvent = "EVENT_ADD_SHARE_DEVICE";

  explicit ZQSharePasswordModel(Send send);
  // The cloud client's request.
  static Send cloudSend();
  // 32 lower-case hexadecimal MD5 digits of the text as typed.
  static std::string digest(const std::string &password);

  std::string sendQrid;
  bool isRequesting() const { return requesting_; }
  // Starts the request; false, sending nothing, while one is running.
  bool share(const std::string &password, std::function<void()> accepted, Reply failed);

 private:
  Send send_;
  bool requesting_ = false;
  std::shared_ptr<bool *> alive_;
};
