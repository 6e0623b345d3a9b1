#pragma once
// The one lock every OpenGL view of the app draws under: the live and
// playback renderers and the plain render view each take it around their
// GL work, so that at most one of them talks to the graphics driver at a
// time. Whoever holds it makes its own view's context current.

#include <mutex>

class EAGLContext {
 public:
  // Made on first use and kept for the life of the process.
  static std::mutex &sharedLock();
};
