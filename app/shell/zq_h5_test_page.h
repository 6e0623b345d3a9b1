#pragma once
// A scripted configuration page on a runtime of its own, for tests: it
// answers webAppReady "0" once the app is opened and, asked to go to a page
// by pageTo, answers webAppReady with that page's identifier; it calls any
// operation with any argument list and records everything the app asks of
// the runtime. Its answers arrive through the main queue, as a page's would.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/zq_h5_runtime.h"
#include "app/shell/zq_plugin.h"
#include "platform/foundation/main_queue.h"

namespace h5_test {

struct OpenedApp {
  std::string folder, entry, argumentText;
};

class ScriptedPage : public ZQH5Runtime, public std::enable_shared_from_this<ScriptedPage> {
 public:
  // Off: the page never reports (a runtime that is never ready).
  bool answersReady = true;
  // Off: a runtime that cannot show the web app (the window's).
  bool available = true;

  std::vector<ZQH5Container *> containers;
  int starts = 0;
  std::vector<OpenedApp> opened;
  int topAppsEnded = 0;
  std::vector<std::string> scripts;
  std::vector<std::pair<std::string, ZQH5Result>> results;

  bool isAvailable() const override { return available; }
  bool start(const platform::Value::Dict &, int32_t) override { return true; }
  void destroy() override {}
  void setContainer(ZQH5Container *container) override { containers.push_back(container); }
  void startInContainer() override { ++starts; }
  bool openApp(const std::string &folder, const std::string &entry,
               const std::string &argumentText) override {
    opened.push_back({folder, entry, argumentText});
    if (answersReady) later("webAppReady", {"ready", "0"});
    return true;
  }
  void endTopApp() override { ++topAppsEnded; }
  void evaluateScript(const std::string &script, ScriptCompletion completion) override {
    scripts.push_back(script);
    if (auto page = argumentOf("pageTo", script); page && answersReady)
      later("webAppReady", {"shown", *page});
    if (completion) completion("", "");
  }
  void sendResult(const std::string &callbackId, const ZQH5Result &result) override {
    results.emplace_back(callbackId, result);
  }

  // Calls an operation now, as the page would, with a plug-in instance of
  // its own; answers whether the bridge has the operation.
  bool call(const std::string &operation, platform::Value::Array arguments) {
    return ZQPlugin::make(shared_from_this())->perform({operation, std::move(arguments)});
  }
  // The results sent to one callback.
  std::vector<ZQH5Result> resultsFor(const std::string &callbackId) const {
    std::vector<ZQH5Result> out;
    for (const auto &[id, r] : results)
      if (id == callbackId) out.push_back(r);
    return out;
  }
  // The launch arguments of the last app opened, parsed.
  nlohmann::json lastLaunchArguments() const {
    return opened.empty() ? nlohmann::json() : nlohmann::json::parse(opened.back().argumentText);
  }

  // The text a script "function(<literal>)" hands the page, decoded as the
  // page's JavaScript would read the literal (a JSON string); none when
  // the script is no such call.
  static std::optional<std::string> argumentOf(const std::string &function,
                                               const std::string &script) {
    const std::string head = function + "(";
    if (script.rfind(head, 0) != 0 || script.size() < head.size() + 1 || script.back() != ')')
      return std::nullopt;
    const std::string literal = script.substr(head.size(), script.size() - head.size() - 1);
    auto j = nlohmann::json::parse(literal, nullptr, false);
    if (j.is_discarded() || !j.is_string()) return std::nullopt;
    return j.get<std::string>();
  }

 private:
  void later(const std::string &operation, platform::Value::Array arguments) {
    std::weak_ptr<ScriptedPage> weak = shared_from_this();
    platform::mainQueue()->async([weak, operation, arguments] {
      if (auto self = weak.lock()) self->call(operation, arguments);
    });
  }
};

}  // namespace h5_test
