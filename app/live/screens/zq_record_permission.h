#pragma once
// The microphone check before an action that records: granted runs the
// action at once, refused shows the hint that leads to the system settings,
// and undecided only brings the system's question — the user starts the
// action again once he has agreed.

#include <functional>

namespace platform::ui {
class ViewController;
}

class ZQRecordPermission {
 public:
  static ZQRecordPermission &sharedInstance();

  // `complete` runs on the calling thread, and only when granted.
  void hasGetRecordPermissionButNoBlock(platform::ui::ViewController *screen,
                                        std::function<void()> complete);
  // "系统提示" / "麦克风访问授权" with "确定" and "系统设置", on the main queue.
  void noPermissionRemind(platform::ui::ViewController *screen);

 private:
  ZQRecordPermission() = default;
};
