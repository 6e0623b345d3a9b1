#pragma once
// The web page a screen was opened with, for the tests of the screens that
// open one: an empty page when it was handed none.

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_shell.h"

inline ZQWebPageInput zqWebPageOf(const platform::ui::ViewController *screen) {
  const auto *in = zqInputOf<ZQWebPageInput>(screen);
  return in ? *in : ZQWebPageInput{"", "", ZQWebPageSource::Remote};
}
