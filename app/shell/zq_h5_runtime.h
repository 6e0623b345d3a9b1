#pragma once
// The HTML5 application runtime the configuration screen hosts its web app
// in, as the app sees it: a container to draw into (opaque here; the screen
// layer hands a widget), start, open an app of the bundled apps folder with
// an entry page and an argument text, end the top app, evaluate script text
// in the active app's main frame, and results to the page's callback
// identifiers. The page's calls arrive as commands handed to ZQPlugin.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/value.h"

// What the runtime draws into; the screen layer derives its widget from it.
class ZQH5Container {
 public:
  virtual ~ZQH5Container() = default;
};

// One page call: the operation's name and the page's argument list (element
// 0 the callback identifier; a missing argument is absent, a null one null).
// A runtime hands its calls to ZQPlugin on the main thread, whichever thread
// the page ran on: the screens' handlers touch widgets.
struct ZQH5Command {
  std::string operation;
  platform::Value::Array arguments;
};

// A result for one callback: success or error, each with one text.
struct ZQH5Result {
  bool success = true;
  std::string text;
  bool operator==(const ZQH5Result &o) const { return success == o.success && text == o.text; }
};

class ZQH5Runtime {
 public:
  using ScriptCompletion = std::function<void(const std::string &result, const std::string &error)>;

  virtual ~ZQH5Runtime() = default;
  // Whether the runtime can show the configuration web app at all: openers
  // with a native page of their own open that one instead when it cannot.
  virtual bool isAvailable() const { return true; }
  // The engine's start at launch (run mode 2) and its end at termination.
  virtual bool start(const platform::Value::Dict &launchOptions, int32_t runMode) = 0;
  virtual void destroy() = 0;

  // Draws into `container` from now on (not owned; the caller keeps it).
  virtual void setContainer(ZQH5Container *container) { (void)container; }
  // Starts the engine in the container given.
  virtual void startInContainer() {}
  // Opens the app in `folder` (relative to the bundled apps folder) at its
  // entry page with the launch-argument text; false when refused.
  virtual bool openApp(const std::string &folder, const std::string &entry,
                       const std::string &argumentText) {
    (void)folder, (void)entry, (void)argumentText;
    return false;
  }
  virtual void endTopApp() {}
  // Evaluates `script` in the active app's main frame; `completion`, when
  // given, receives the evaluation's result and error.
  virtual void evaluateScript(const std::string &script, ScriptCompletion completion) {
    (void)script, (void)completion;
  }
  // Delivers a result to the page's callback `callbackId`.
  virtual void sendResult(const std::string &callbackId, const ZQH5Result &result) {
    (void)callbackId, (void)result;
  }
};

// The bundled app's folder below the apps folder `appsRoot`: nothing for an
// absolute folder, one with a "..", "\\" or NUL part, or an empty one, so
// that a runtime never opens anything outside the bundle.
std::optional<std::string> zqH5BundledAppPath(const std::string &appsRoot,
                                              const std::string &folder);

// The window's runtime on this system: the configuration web app is not
// part of it, so it opens nothing and its page never reports ready.
class ZQH5StandInRuntime : public ZQH5Runtime {
 public:
  explicit ZQH5StandInRuntime(std::string appsRoot) : appsRoot_(std::move(appsRoot)) {}
  bool isAvailable() const override { return false; }
  bool start(const platform::Value::Dict &, int32_t) override { return true; }
  void destroy() override {}
  void setContainer(ZQH5Container *container) override { container_ = container; }
  bool openApp(const std::string &folder, const std::string &entry,
               const std::string &argumentText) override;
  ZQH5Container *container() const { return container_; }

 private:
  std::string appsRoot_;
  ZQH5Container *container_ = nullptr;
};

// The runtime the screens use: the one installed in the shell's services,
// else a process-wide stand-in over the resource folder's "apps".
std::shared_ptr<ZQH5Runtime> zqH5Runtime();
// Installs the runtime the screens use (nullptr: the stand-in again), for
// code that cannot see the shell's services.
void zqSetH5Runtime(std::shared_ptr<ZQH5Runtime> runtime);
