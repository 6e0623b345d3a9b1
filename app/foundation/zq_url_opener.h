#pragma once
// Opening an address outside the app: a store page, a web address, a phone
// call ("telprompt:..."). The desktop program installs how; every address
// asked for is kept, newest last, so that tests read what would have opened
// and a desktop without a handler for "telprompt:" still shows the request in
// the log.

#include <functional>
#include <string>
#include <vector>

// Asks the installed opener; true when it took the address. Without an
// opener the address is only kept and logged, and false is returned.
bool zqOpenURL(const std::string &url);
// Null removes the opener.
void zqSetURLOpener(std::function<bool(const std::string &url)> opener);
// Every address asked for since the last reset.
std::vector<std::string> zqOpenedURLs();
void zqResetOpenedURLs();
