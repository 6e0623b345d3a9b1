/*
 * Passes the screen's requests to the model and brings the answers back to the main queue, where
 * dataSource_ and the callbacks are used. Exports block, so they run on a global queue; history
 * loads bring their own background thread. Status writes travel separately: the observer set up in
 * create() posts each one, and dealLoadingViewWithStatus turns it into a screen action, a card
 * state or both. Work posted to the main queue holds only a weak reference, so an answer that
 * arrives after the screen is gone is dropped.
 */
#include "app/settings/zq_diagnosis_view_model.h"

#include "app/foundation/zq_post_helpers.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {
constexpr const char *kDiagnosisNoNetworkToast = "网络不可用，请检查网络设置";
}

std::shared_ptr<ZQDiagnosisViewModel> ZQDiagnosisViewModel::create() {
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<ZQDiagnosisViewModel> vm(new ZQDiagnosisViewModel);
  // The observer must not hold a strong reference: this object owns the model and the model owns
  // the observer, so the cycle would keep all three alive.
  std::weak_ptr<ZQDiagnosisViewModel> weak = vm;
  // Status changes come on the writer's thread; the card moves on the main
  // queue, in the order they were written.
  vm->observer_ = vm->model_->addStatusObserver([weak](int64_t status) {
    zqpost::postMainThread([weak, status] {
      if (auto self = weak.lock()) self->dealLoadingViewWithStatus(status);
    });
  });
  return vm;
}

ZQDiagnosisViewModel::ZQDiagnosisViewModel()
    : isConnected([] { return QMTKNetworkUtil::isConnected(); }),
      model_(std::make_unique<ZQDiagnosisModel>()) {}

ZQDiagnosisViewModel::~ZQDiagnosisViewModel() {
  model_->removeStatusObserver(observer_);
  APP_LOG_INFO("[Diagnosis] ViewModel -- Dealloc");
}

bool ZQDiagnosisViewModel::isIPC() const {
  // Without a device this is false, so closing then asks no question.
  return model_->deviceInfo && model_->deviceInfo->DVRType() == 0;
}

void ZQDiagnosisViewModel::action(SourceView view, const std::string &path, int64_t code) {
  if (vcBlockResult_) vcBlockResult_(view, path, code);
}

// Exporting sends action 2 and card 2, closed sends action 3 and card 3; stored, failed and busy
// move only the card. Local and idle do neither, so exporting a pack that is already stored brings
// up no card.
void ZQDiagnosisViewModel::dealLoadingViewWithStatus(int64_t status) {
  int64_t screen = 0, card = 0;
  bool hasScreen = false, hasCard = true;
  switch (status) {
    case kDiagnosisStatusExporting:
      hasScreen = true, screen = kDiagnosisActionShowLoading, card = kDiagnosisCardDownloading;
      break;
    case kDiagnosisStatusStored: card = kDiagnosisCardSuccess; break;
    case kDiagnosisStatusFailed: card = kDiagnosisCardFailure; break;
    case kDiagnosisStatusClosed:
      hasScreen = true, screen = kDiagnosisActionHideLoading, card = kDiagnosisCardNoChange;
      break;
    case kDiagnosisStatusBusy: card = kDiagnosisCardBusy; break;
    default: hasCard = false; break;
  }
  if (hasScreen) action(nullptr, std::string(), screen);
  if (hasCard && loadViewBlockResult_) loadViewBlockResult_(card);
}

void ZQDiagnosisViewModel::exportDiagnosisButtonClick(SourceView view, const std::string &fileKey) {
  // An empty isConnected counts as connected.
  if (isConnected && !isConnected()) {
    if (showToast) showToast(kDiagnosisNoNetworkToast);
    return;
  }
  std::weak_ptr<ZQDiagnosisViewModel> weak = weak_from_this();
  ZQDiagnosisModel *model = model_.get();
  auto keep = shared_from_this();  // the model lives until its export answers
  // A closed export returns without calling the inner block, so the strong reference sits in this
  // outer one and is released either way. It may be the last one, in which case the destructor
  // runs on this queue.
  platform::DispatchQueue::global()->async([keep, model, weak, view, fileKey] {
    model->exportDiagnosisButtonClickWithFileKey(
        fileKey, [weak, view, fileKey](int64_t code, const std::string &path) {
          zqpost::postMainThread([weak, view, fileKey, code, path] {
            auto self = weak.lock();
            if (!self) return;
            // The failure itself reaches the card through the status observer; here only the
            // question is dismissed.
            if (code != 0)
              return self->action(nullptr, std::string(), kDiagnosisActionDismissQuestion);
            if (fileKey == "header") {
              self->hasDownLoad_ = true;
              if (self->headerBlockResult_) self->headerBlockResult_(0);
            } else {
              // The list is fetched again because the model has now marked this pack as
              // downloaded.
              self->dataSource_ = self->model_->historyDiagnosisList();
              if (self->cellBlockResult_) self->cellBlockResult_(0);
            }
            self->action(view, path, 0);
          });
        });
  });
}

void ZQDiagnosisViewModel::headerRereshing() {
  if (isConnected && !isConnected()) {
    if (showToast) showToast(kDiagnosisNoNetworkToast);
    // The list is told as well as the user, since no load will follow to answer its refresh.
    if (cellBlockResult_) cellBlockResult_(kDiagnosisListNoNetwork);
    return;
  }
  std::weak_ptr<ZQDiagnosisViewModel> weak = weak_from_this();
  auto keep = shared_from_this();
  model_->loadHistoryDataWithBlock(
      [keep, weak](int64_t code, const ZQDiagnosisModel::History *list) {
        bool filled = list && !list->empty();
        // The list arrives as a pointer, so its content is copied before the hop to the main
        // queue.
        ZQDiagnosisModel::History copy = filled ? *list : ZQDiagnosisModel::History();
        zqpost::postMainThread([weak, code, filled, copy] {
          auto self = weak.lock();
          if (!self) return;
          // A filled list gives 0 whatever the code; otherwise a failing code gives -1 and code 0
          // with no entries gives 1. In the last two cases the rows already shown stay.
          int64_t result = filled ? 0 : (code != 0 ? -1 : 1);
          if (filled) self->dataSource_ = copy;
          if (self->cellBlockResult_) self->cellBlockResult_(result);
        });
      });
}

void ZQDiagnosisViewModel::closeLoadingViewAlertView() {
  // Asking leaves the status alone, so a camera's export goes on until the user confirms.
  // Otherwise closed is written at once, which also ends the polling of a running export.
  if (isIPC() && model_->currentDownStatus() == kDiagnosisStatusExporting)
    return action(nullptr, std::string(), kDiagnosisActionAskCancel);
  model_->setCurrentDownStatus(kDiagnosisStatusClosed);
}

void ZQDiagnosisViewModel::downloadingFinish() {
  model_->setCurrentDownStatus(kDiagnosisStatusClosed);
}

bool ZQDiagnosisViewModel::popVCWithIsGesture(bool isGesture) {
  int64_t status = model_->currentDownStatus();
  // These are the states in which the loading card is up. Only the swipe is held back by them; the
  // back button goes on to the next check.
  if (isGesture && (status == kDiagnosisStatusExporting || status == kDiagnosisStatusStored ||
                    status == kDiagnosisStatusFailed || status == kDiagnosisStatusBusy))
    return false;
  if (model_->hasLocalDiagnosisFiles()) {
    action(nullptr, std::string(), kDiagnosisActionAskLeave);
    return false;
  }
  // Reached only when the screen really leaves; while the question about stored packs is open,
  // nothing is cancelled.
  model_->stopZezeMethod();
  return true;
}

void ZQDiagnosisViewModel::deleteDiagnosisFiles() { model_->deleteAllDiagnosisFiles(); }

void ZQDiagnosisViewModel::initVCWithBlock(VCBlock block) {
  vcBlockResult_ = std::move(block);
  // After this, the question on leaving can only concern packs stored during this visit.
  model_->deleteAllDiagnosisFiles();
}

void ZQDiagnosisViewModel::showHistoryList(const std::vector<ZQDiagnosisHistoryBean> &list) {
  // Unlike a refresh, an empty list replaces the rows too. The callback runs directly on the
  // caller's thread, so this belongs on the main queue.
  dataSource_ = list;
  if (cellBlockResult_) cellBlockResult_(list.empty() ? 1 : 0);
}
