#pragma once
// What the device forms' panel tests (the manual add screen's forms and
// choices, the LAN edit's two forms) stand on: the app's store in a
// scratch folder, a widget to build the panel into, the panel itself, gone
// before the store, hosts that record what the panel asked of them in
// order, the add forms built and loaded as the screen does, and a tap on a
// sheet's row.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/screens/zq_modify_local_device_ddns_panel.h"
#include "app/devices/zq_add_device_model.h"
#include "app/kit/screens/zq_base_screens_test_support.h"

namespace device_form_panel_test {

// An add form's host: "sdk", "live", "playback", "start".
struct RecordingAddFormHost : ZQAddDeviceFormHost {
  explicit RecordingAddFormHost(std::vector<std::string> &asked) : asked(asked) {}
  void chooseSdkType() override { asked.push_back("sdk"); }
  void chooseLiveStream() override { asked.push_back("live"); }
  void choosePlaybackStream() override { asked.push_back("playback"); }
  void startLive() override { asked.push_back("start"); }
  std::vector<std::string> &asked;
};

// Either LAN edit form's host: "live", "playback", "protocol", and the
// DDNS form's "server sheet closed".
struct RecordingLanFormHost : ZQModifyLocalDeviceDdnsPanel::Host {
  explicit RecordingLanFormHost(std::vector<std::string> &asked) : asked(asked) {}
  void liveChooserTapped() override { asked.push_back("live"); }
  void playbackChooserTapped() override { asked.push_back("playback"); }
  void protocolChooserTapped() override { asked.push_back("protocol"); }
  void serverSheetClosed() override { asked.push_back("server sheet closed"); }
  std::vector<std::string> &asked;
};

// Taps the row of `sheet` that reads `text`.
inline void tapRow(QMenu *sheet, const QString &text) {
  ASSERT_TRUE(sheet);
  for (QAction *a : sheet->actions())
    if (a->text() == text) return a->trigger();
  FAIL() << text.toStdString();
}

template <class Panel>
class FormPanelTest : public BaseScreensTest {
 protected:
  void TearDown() override {
    panel.reset();
    BaseScreensTest::TearDown();
  }
  // An add form's host for the panel to own.
  std::unique_ptr<ZQAddDeviceFormHost> addFormHost() {
    return std::make_unique<RecordingAddFormHost>(asked);
  }
  // The add form in a column of `owner`, loaded with the defaults of
  // `viewType`, as the screen builds it.
  void placeAddForm(ZQAddDeviceView viewType) {
    panel->makeViews(new QVBoxLayout(&owner));
    panel->load(ZQAddDeviceRules::defaultForm(viewType, store));
  }

  QWidget owner;
  // What the host was asked, in order.
  std::vector<std::string> asked;
  RecordingLanFormHost lanHost{asked};
  std::unique_ptr<Panel> panel;
};

}  // namespace device_form_panel_test
