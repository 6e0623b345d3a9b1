#pragma once
// What a result page made on its own ("ZQFaceImportSuccessViewController" or
// "ZQFaceImportFailViewController") is handed, as the forms open one with
// ZQOpen(ZQImportResultInput): the title, the import's result code (the
// failure page's message) and the page's one handler (continue adding, or
// import again).

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {
class ViewController;
}

// Does nothing for a page of another kind (a stub).
void zqSetImportResultInputs(platform::ui::ViewController *page, const std::string &titleString,
                             int64_t errorCode, std::function<void()> handler);
