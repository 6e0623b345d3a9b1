/*
 * Runs the connect step as a chain of codes. execute() runs one code's step on the global queue,
 * the model's answer selects the next code, and setCode() hands that to the view on the main
 * queue. The chain does not call itself: it goes on when the view passes the new code back to
 * execute(), and rests when the view waits for the user. Blocks hold a shared reference, so the
 * object must be owned by a shared_ptr before execute() or setCode() is called.
 */
#include "app/wifi/zq_wifi_connect_ap_steps.h"

#include <cstdlib>
#include <utility>

#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/wifi/wifi_hotspot.h"

ZQWiFiConnectApSteps::ZQWiFiConnectApSteps(ZQWiFiAddDevModelRef model, Ui ui, Queues queues,
                                           std::function<std::string()> cannotJoinReason)
    : model_(std::move(model)),
      ui_(std::move(ui)),
      queues_(std::move(queues)),
      cannotJoin_(std::move(cannotJoinReason)) {}

bool ZQWiFiConnectApSteps::headerButtonsHidden(int64_t code) {
  return (code >= 0 && code <= 5) || code == 9;
}

// Codes outside 0-12 count as waiting too, matching runStep(), which does nothing for them.
bool ZQWiFiConnectApSteps::isWaiting(int64_t code) {
  switch (code) {
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12: return true;
    default: return code < 0 || code > 12;
  }
}

// After a join by hand (10) the retry goes to 3, past the automatic join that could not be done.
// Code 6 has no retry and gives -1.
int64_t ZQWiFiConnectApSteps::retryCode(int64_t code) {
  switch (code) {
    case 7: return 0;
    case 8: return 1;
    case 10: return 3;
    case 11: return 3;
    case 12: return 4;
    default: return -1;
  }
}

void ZQWiFiConnectApSteps::execute(int64_t code) {
  auto self = shared_from_this();
  queues_.global([self, code] {
    // Posted before the step runs, so the buttons change ahead of what the step itself posts.
    self->queues_.main([self, code] {
      if (self->ui_.setHeaderButtonsHidden)
        self->ui_.setHeaderButtonsHidden(headerButtonsHidden(code));
    });
    self->runStep(code);
  });
}

void ZQWiFiConnectApSteps::setCode(int64_t code) {
  auto self = shared_from_this();
  queues_.main([self, code] {
    self->current_ = code;
    if (self->ui_.setConnectResult) self->ui_.setConnectResult(code);
  });
}

void ZQWiFiConnectApSteps::answerLocalAdd(bool addLocally) {
  // Set before the code changes, because step 4 reads the mode to choose the LAN search over
  // finishing. The chain resumes at 2, since binding has already been refused.
  if (addLocally) model_->addDevConnectMode = 1;
  setCode(addLocally ? 2 : 6);
}

void ZQWiFiConnectApSteps::switchWifiQRCodeView() {
  if (ui_.switchToQRCode) ui_.switchToQRCode(current_ != 10);
}

bool ZQWiFiConnectApSteps::systemVersionAtLeast(double version, const std::string &systemVersion) {
  // strtod stops at the second dot, as reading the text as a float does.
  return std::strtod(systemVersion.c_str(), nullptr) >= version;
}

std::string ZQWiFiConnectApSteps::defaultCannotJoinReason() {
  // A computer that can join networks for the app offers the service; the
  // phone's version rule stands for the same question there.
  return platform::WifiHotspot::shared() ? std::string() : std::string(kNoHotspotKey);
}

void ZQWiFiConnectApSteps::runStep(int64_t code) {
  auto self = shared_from_this();
  // Builds the handler for a two-way step: any result other than kSuccess leads to the failure
  // code.
  const auto next = [self](int64_t success, int64_t failure) {
    return [self, success, failure](const std::string &result) {
      self->setCode(result == ZQWiFiAddDevModel::kSuccess ? success : failure);
    };
  };
  switch (code) {
    case 0:
      if (model_->addDevConnectMode == 1) {
        setCode(2);
        return;
      }
      model_->bindCloudDeviceWithHandle([self](const std::string &result) {
        if (result == ZQWiFiAddDevModel::kSuccess) {
          self->setCode(1);
          return;
        }
        // Code 22 sets no new code, so the chain rests until answerLocalAdd() continues it with 2
        // or 6.
        switch (self->model_->errorCode) {
          case 22:
            self->queues_.main([self] {
              if (self->ui_.askLocalAdd) self->ui_.askLocalAdd();
            });
            break;
          case 21: self->setCode(6); break;
          default: self->setCode(7); break;
        }
      });
      return;
    case 1: model_->queryCloudDeviceInfoWithHandle(next(2, 8)); return;
    case 2:
      if (model_->addDevMode == 1) {
        queues_.main([self] { self->switchWifiQRCodeView(); });
        return;
      }
      if (const std::string why = cannotJoin_ ? cannotJoin_() : std::string(); !why.empty()) {
        // The user joins the access point with the system's network menu.
        APP_LOG_INFO("[ConnectAp][connectApModelWiFi][error][LimitedVersion]");
        // Stored before code 10 is set, so the reason is in place when the view shows that code.
        model_->errorReson = platform::Localizer::localizedString(why);
        setCode(10);
        return;
      }
      model_->connectApModelWiFiWithHandle(next(3, 9));
      return;
    case 3: model_->sendNetInfoToDeviceByZEZEWithHandle(next(4, 11)); return;
    case 4:
      // A cloud device was already bound and queried in steps 0 and 1, so it needs no LAN search.
      if (model_->addDevConnectMode == 0) {
        model_->addDevAddMode = 0;
        queues_.main([self] {
          if (self->ui_.finish) self->ui_.finish();
        });
        return;
      }
      model_->discoveryLocalDeviceWithHandle(next(5, 12));
      return;
    case 5:
      model_->addDevAddMode = 0;
      queues_.main([self] {
        if (self->ui_.finish) self->ui_.finish();
      });
      return;
    case 9: queues_.main([self] { self->switchWifiQRCodeView(); }); return;
    default: return;  // the view waits for the user
  }
}
