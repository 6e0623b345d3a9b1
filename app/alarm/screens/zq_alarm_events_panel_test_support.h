#pragma once
// What the events screen's panel tests share: a list model over events
// held by the test (reads and deletes that the table takes or refuses),
// the toasts the recording presenter saw, and an event of a device.

#include <memory>
#include <string>
#include <vector>

#include "app/alarm/zq_alarm_events_list_model.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_screens_test_support.h"

class AlarmEventsPanelTest : public BaseScreensTest {
 protected:
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using Events = std::vector<Event>;

  static Event panelEvent(bool read, const std::string &device = "dev") {
    auto e = std::make_shared<ZQAlarmEventBean>();
    e->deviceId = device;
    e->deviceName = "大门";
    e->channelIndex = 1;
    e->read = read;
    return e;
  }
  // A model over `engine`, loaded.
  ZQAlarmEventsListModel &makeModel(Events events) {
    engine = std::move(events);
    ZQAlarmEventsListServices s;
    s.lastAlarmEvents = [this] { return engine; };
    s.removeFromEngine = [this](const Event &e) {
      engine.erase(std::find(engine.begin(), engine.end(), e));
    };
    s.updateAlarmEvent = [this](const Event &) { return tableTakes; };
    s.updateAlarmEventList = [](const Events &) {};
    s.softDeleteAlarmEvent = [this](const Event &) { return tableTakes; };
    s.softDeleteAlarmEventList = [](const Events &) {};
    s.deviceByDeviceId = [](const std::string &) { return nullptr; };
    s.hidesLinkageButtons = [](const ZQAlarmEventBean &) { return false; };
    s.post = [](const std::string &) {};
    s.setAlarmTimer = [](double) {};
    s.deleteFilePath = [](const std::string &) {};
    model = std::make_unique<ZQAlarmEventsListModel>(s);
    model->loadAlarmEventsFormLastAlarmEvents();
    return *model;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  Events engine;
  bool tableTakes = true;
  std::unique_ptr<ZQAlarmEventsListModel> model;
};
