#pragma once
// The device account screen's batch: found LAN devices that can go to the
// signed-in cloud account (unbound recorders and platforms with an
// activation code) are bound to it, every other one, and every one whose
// binding failed, is added as a LAN device with the typed account. Up to
// ten operations, and so ten device logins, run at once; the binding
// replies queue their follow-ups on the same queue. Each device record is
// marked with its outcome; the totals come back on the main queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/zq_device_add_batch_services.h"
#include "app/devices/zq_discovery_device_info_bean.h"

namespace platform {
class OperationQueue;
}

class ZQDeviceAccountBatch {
 public:
  using Found = std::shared_ptr<ZQDiscoveryDeviceInfoBean>;
  using List = std::vector<Found>;
  static constexpr size_t kMaxConcurrentOperations = 10;
  // How many of the MAC's last characters follow the serial number in a
  // bound device's cloud serial number.
  static constexpr size_t kMacSuffixLength = 10;

  explicit ZQDeviceAccountBatch(ZQDeviceAddBatchServices services);

  // Splits the devices into the ones to bind and the ones to add on the LAN
  // (all of them when nobody is signed in), in list order.
  void loadData(const List &devices);
  const List &cloudDeviceInfoArray() const { return cloud_; }
  const List &localDeviceInfoArray() const { return local_; }

  // Runs the batch with the account as it is now; `done` gets the totals
  // text on the main queue after the loading indicator is hidden,
  // "ADDDEVICE_FINISH" posted and the toast shown.
  void batchLoginDevices(const std::string &userName, const std::string &password,
                         std::function<void(const std::string &)> done);
  int64_t successNum() const;
  int64_t errorNum() const;

  // One LAN add (blocking: the device logs in).
  void addLocalDeviceInfo(const Found &device, const std::string &userName,
                          const std::string &password);
  // One binding; `bound` or `failed` runs as a new operation of the batch's
  // queue once the cloud answered (at once, without a request, when the
  // device has no activation code).
  void bindCloundDeviceWithDevice(const Found &device, std::function<void()> bound,
                                  std::function<void()> failed);

  // The cloud serial number of a bound device: the serial number followed
  // by the MAC's last ten characters, or by the whole MAC when it is
  // shorter.
  static std::string cloudSerialNumber(const std::string &deviceSN, const std::string &mac);
  // "%台成功，%台失败" localised, success count first.
  static std::string totalsText(int64_t success, int64_t failure);
  // The port a LAN row of a found device gets: the announced one, 80 when
  // none (0) or out of range.
  static int32_t rowPort(int64_t discoveredPort);

 private:
  struct Shared {
    std::atomic<int64_t> success{0};
    std::atomic<int64_t> error{0};
    std::shared_ptr<platform::OperationQueue> queue;
  };
  ZQDeviceAddBatchServices services_;
  std::shared_ptr<Shared> shared_;
  List cloud_;
  List local_;
};
