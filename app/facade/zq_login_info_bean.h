#pragma once
// What the VexTal device SDK holds for one login: the address and port it
// reached the device at, and its session value for the user (0 for a device
// spoken to over SOAP).

#include <cstdint>
#include <memory>
#include <string>

class ZQLoginInfoBean {
 public:
  std::string address;
  int32_t port = 0;
  int32_t loginHandle = 0;

  // None when the SDK does not know the user ID.
  static std::shared_ptr<ZQLoginInfoBean> loginInfoWithUserID(int32_t userId);

 private:
  ZQLoginInfoBean() = default;
};
