#pragma once
// Whether the live or the playback screen shows a pane full screen: while it
// does, the app keeps its orientation. Process-wide, any thread; NO at start.

class ZQFullScreenFlag {
 public:
  static bool isFullScreen();
  static void setFullScreen(bool fullScreen);
};
