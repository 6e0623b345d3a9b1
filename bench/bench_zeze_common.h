// What the ZEZE benches share: the device's address and account on the
// command line and the login a family object is given (the C interface's
// login is in bench_zeze_api_login.h).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/base/login_info.h"

struct ZezeBenchPeer {
  std::string host = "127.0.0.1";
  std::string user = "admin";
  std::string password = "admin123";
  int port = 0;

  // Takes --host, --port, --user or --password; false for any other option.
  bool take(const std::string &option, const char *value) {
    if (option == "--host")
      host = value;
    else if (option == "--port")
      port = std::atoi(value);
    else if (option == "--user")
      user = value;
    else if (option == "--password")
      password = value;
    else
      return false;
    return true;
  }

  // The login a family object is given.
  ns_RirIRE::CLoginInfo loginInfo() const {
    ns_RirIRE::CLoginInfo info;
    info.m_strServerIP = host;
    info.m_dwPort = static_cast<uint32_t>(port);
    info.m_strUserName = user;
    info.m_strPassword = password;
    return info;
  }
};
