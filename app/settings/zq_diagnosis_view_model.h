#pragma once
// ZQDiagnosisViewModel: between the diagnosis export screen's views and its
// model. It starts exports and history loads off the main thread, turns the
// model's status into the loading card's states and the screen's actions,
// and decides when the screen may be left. Every callback runs on the main
// queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/zq_diagnosis_model.h"

// Screen actions (third argument of the screen's callback without a path).
enum : int64_t {
  kDiagnosisActionShowLoading = 2,
  kDiagnosisActionHideLoading = 3,
  kDiagnosisActionAskCancel = 4,
  kDiagnosisActionAskLeave = 5,
  kDiagnosisActionDismissQuestion = -1,
};
// Loading card states.
enum : int64_t {
  kDiagnosisCardDownloading = 2,
  kDiagnosisCardSuccess = 0,
  kDiagnosisCardFailure = -1,
  kDiagnosisCardBusy = 1,
  kDiagnosisCardNoChange = 3,
};
// History list results; 1234: no network.
inline constexpr int64_t kDiagnosisListNoNetwork = 1234;

class ZQDiagnosisViewModel : public std::enable_shared_from_this<ZQDiagnosisViewModel> {
 public:
  // The screen's source view, as the views hand it over (opaque here).
  using SourceView = void *;
  using IntBlock = std::function<void(int64_t)>;
  using VCBlock = std::function<void(SourceView view, const std::string &path, int64_t action)>;

  static std::shared_ptr<ZQDiagnosisViewModel> create();
  ~ZQDiagnosisViewModel();

  bool isIPC() const;
  bool hasDownLoad() const { return hasDownLoad_; }
  ZQDiagnosisModel &diagnosisModel() { return *model_; }
  const std::vector<ZQDiagnosisHistoryBean> &dataSource() const { return dataSource_; }

  void exportDiagnosisButtonClick(SourceView view, const std::string &fileKey);
  void headerRereshing();
  void closeLoadingViewAlertView();
  void downloadingFinish();
  bool popVCWithIsGesture(bool isGesture);
  void deleteDiagnosisFiles();
  void dealLoadingViewWithStatus(int64_t status);
  // Takes `list` as the history and tells the list (as a refresh's answer).
  void showHistoryList(const std::vector<ZQDiagnosisHistoryBean> &list);

  void initHeaderWithBlock(IntBlock block) { headerBlockResult_ = std::move(block); }
  void initCellWithBlock(IntBlock block) { cellBlockResult_ = std::move(block); }
  void initLoadingViewWithBlock(IntBlock block) { loadViewBlockResult_ = std::move(block); }
  // Keeps the screen's callback, then deletes the packs of earlier visits.
  void initVCWithBlock(VCBlock block);

  // Whether the phone has a network; a setting for tests.
  std::function<bool()> isConnected;
  // Where the toasts go ("网络不可用，请检查网络设置").
  std::function<void(const std::string &key)> showToast;

 private:
  ZQDiagnosisViewModel();
  void action(SourceView view, const std::string &path, int64_t code);

  std::unique_ptr<ZQDiagnosisModel> model_;
  uint64_t observer_ = 0;
  bool hasDownLoad_ = false;
  std::vector<ZQDiagnosisHistoryBean> dataSource_;
  IntBlock headerBlockResult_, cellBlockResult_, loadViewBlockResult_;
  VCBlock vcBlockResult_;
};
