#pragma once
// The LAN search and add page's state: search cycles that follow each other
// while the page is shown, the found cameras merged into a list that only
// grows, the single selection, and the two ways to add the selected camera
// (bound to the signed-in cloud account, or as a LAN device). The list and
// every state change live on the main queue; cycles and adds run on the
// background queue and hand their outcome back in one main-queue post.
//
// One search chain runs at a time: a start while a cycle is under way only
// marks the chain to go on, and a cycle that ends after the page stopped
// searching is dropped without starting another.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_discovery_device_info_bean.h"
#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/zq_wifi_setup_services.h"

class ZQDeviceInfoBean;

// Made with std::make_shared: outcomes that arrive after the page went find
// the model gone and change nothing.
class ZQWiFiAutoSearchDevModel : public std::enable_shared_from_this<ZQWiFiAutoSearchDevModel> {
 public:
  using FoundRef = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  enum class State { Searching, Listing, Adding, Failed };

  // What the page shows for the state.
  struct Look {
    bool statusShown = true;
    bool statusFailedPicture = false;  // "failed_to_load" instead of the GIF
    std::string statusTitle;
    std::string statusSubTitle;
    bool retryShown = false;
    bool listAreaShown = true;
    bool listTitleShown = false;
    bool indicatorSpinning = false;
    bool addAreaShown = true;
    bool addEnabled = false;
    bool barButtonsShown = true;
  };

  // The page's side of the model, all called on the main queue.
  struct Page {
    // Rows [first, first + count) were appended (one batch).
    std::function<void(size_t first, size_t count)> rowsInserted;
    // The look changed (state, selection).
    std::function<void()> changed;
    // The cloud answered that another account owns the camera: the page
    // asks; `answer(true)` adds it as a LAN device, `answer(false)` fails.
    std::function<void(std::function<void(bool addAsLocal)> answer)> askAddAsLocal;
    // The add succeeded ("ADDDEVICE_FINISH" already posted): push the
    // finished page with the record.
    std::function<void(const Device &)> finished;
  };

  ZQWiFiAutoSearchDevModel(ZQWiFiSetupServices services, ZQWiFiAddInfo info);
  void setPage(Page page) { page_ = std::move(page); }

  // --- search
  void startDiscoveryWiFiDevice();
  void stopDiscoveryWiFiDevice();
  bool repeatDiscovery() const { return repeatDiscovery_; }
  // Whether a cycle is under way (its result not merged or dropped yet).
  bool cycleRunning() const { return cycleRunning_; }
  // One cycle's result, on the main queue.
  void updateWifiDevSearchResult(const std::vector<ZQDiscoveryDeviceInfoBean> &found);
  bool isExistAutoSearchResult(const ZQDiscoveryDeviceInfoBean &d) const;

  // --- list and selection
  const std::vector<FoundRef> &wifiDevSearchResult() const { return list_; }
  const FoundRef &selectedDevInfo() const { return selected_; }
  // The check button of row r was tapped.
  void onSearchResultCellClicked(size_t row);
  bool addBtnEnable() const { return selected_ != nullptr; }

  // --- adding
  void onAddBtnClicked();
  void onRetryBtnClicked();

  State state() const { return state_; }
  Look look() const;
  const ZQWiFiAddInfo &wifiAddInfo() const { return info_; }

 private:
  void startCycle();
  void cycleEnded(const std::vector<ZQDiscoveryDeviceInfoBean> &found);
  void addCloudDevice(ZQDiscoveryDeviceInfoBean s);
  void addLocalDevice(ZQDiscoveryDeviceInfoBean s);
  void bindFailed(const QMTKHttpResponse &reply, const ZQDiscoveryDeviceInfoBean &s);
  void fetchCloudRecord(const QMTKHttpResponse &bound);
  void addDeviceFailedUpdateStatusTitle(const std::string &message);
  void jumpToAddDeviceView(const Device &device);
  void changed() const;

  ZQWiFiSetupServices services_;
  ZQWiFiAddInfo info_;
  Page page_;
  std::vector<FoundRef> list_;
  FoundRef selected_;
  bool repeatDiscovery_ = false;
  bool cycleRunning_ = false;
  State state_ = State::Searching;
  std::string failure_;
};
