#pragma once
// The typed inputs of the shell's screens (app/shell/screens) opened with
// ZQOpen (app/kit/screens/zq_open.h) from every area.

#include <string>

// Where a web page's address points.
enum class ZQWebPageSource {
  Remote,  // an address on the network
  Local,   // a file of the app's, its path percent-encoded
};

// A web page under the app's bar.
struct ZQWebPageInput {
  static constexpr const char *kIdentifier = "ZQBaseWebViewController";
  std::string title;
  std::string url;
  ZQWebPageSource source = ZQWebPageSource::Remote;
  std::string describe() const {
    return url + (source == ZQWebPageSource::Local ? " (local)" : "");
  }
};

// The simple web page (its own head bar): the address, taken as a URL
// unchanged, and the title.
struct ZQWebViewInput {
  static constexpr const char *kIdentifier = "ZQWebViewController";
  std::string url;
  std::string title;
  std::string describe() const { return url; }
};

// The side menu of the root screen: no input.
struct ZQMenuInput {
  static constexpr const char *kIdentifier = "MenuViewController";
};
