// The alarm-output row: a camera's switch is written over ZEZE with run
// mode 2 or 1 and turns back when refused or without network; a
// recorder's is handed to the owner and turns back when the owner's write
// fails. The section header tells its delegate its section.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/alarm/screens/zq_alarm_out_header_view.h"
#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/main_queue.h"

namespace {

using Bean = std::shared_ptr<ZQAlarmOutBean>;

struct Owner : ZQAlarmOutTableViewCellDelegate {
  bool answer = true;
  std::vector<bool> written;
  bool alarmOutButtonWithBean(const Bean &bean) override {
    written.push_back(bean->isActive);
    return answer;
  }
};

struct Header : ZQAlarmOutHeaderViewDelegate {
  std::vector<int> sections;
  void headerViewActionWithSection(int s) override { sections.push_back(s); }
};

class AlarmOutCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(nullptr);
    ZQAlarmOutTableViewCell::Services s;
    s.reaches = [this](const ZQAlarmOutTableViewCell::Device &) { return network != 0; };
    s.configureOutput = [this](const ZQAlarmOutTableViewCell::Device &, int32_t id, int32_t mode,
                               std::function<void(int64_t, const nlohmann::json &)> handler) {
      sent.push_back({id, mode});
      handler(code, nlohmann::json::object());
    };
    ZQAlarmOutTableViewCell::installServices(s);
  }
  void TearDown() override {
    ZQAlarmOutTableViewCell::installServices({});
    platform::mainQueue()->drain();
  }
  // A row for output 7 of a device of `dvrType`, its switch `on`, tapped.
  ZQAlarmOutTableViewCell &tap(int dvrType, bool on) {
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    device->setDVRType(dvrType);
    bean = std::make_shared<ZQAlarmOutBean>();
    bean->chlID = 7;
    bean->isActive = on;
    cell.setDeviceInfo(device);
    cell.setAlarmOutBean(bean);
    cell.setDelegate(&owner);
    cell.alarmOutSwitch->setOn(on);
    cell.alarmOutSwitch->click();
    platform::mainQueue()->drain();
    return cell;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    for (const auto &call : recorder->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }

  int network = 2;
  int64_t code = 0;
  std::vector<std::pair<int32_t, int32_t>> sent;
  Owner owner;
  Bean bean;
  ZQAlarmOutTableViewCell cell;
};

TEST_F(AlarmOutCellTest, ACameraSwitchSendsTheRunModeAndTurnsBackWhenRefused) {
  struct Case {
    bool from;
    int64_t code;
    int32_t mode;
    bool after;
    std::vector<std::string> toasts;
  } cases[] = {
      {false, 0, 2, true, {}},
      {true, 0, 1, false, {}},
      {false, 5, 2, false, {"通用错误"}},
      {true, 1, 1, true, {"通用错误"}},
  };
  for (const Case &c : cases) {
    SetUp();
    sent.clear();
    code = c.code;
    tap(0, c.from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(7, c.mode));
    EXPECT_EQ(cell.alarmOutSwitch->isOn(), c.after);
    EXPECT_EQ(bean->isActive, c.after);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_TRUE(owner.written.empty());
  }
}

TEST_F(AlarmOutCellTest, WithoutNetworkACameraSwitchSendsNothingAndTurnsBack) {
  network = 0;
  tap(0, false);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(cell.alarmOutSwitch->isOn());
  EXPECT_EQ(toasts(), std::vector<std::string>{"当前网络不可用"});
}

TEST_F(AlarmOutCellTest, ARecorderSwitchGoesToTheOwnerAndTurnsBackWhenItFails) {
  tap(1, false);
  EXPECT_EQ(owner.written, std::vector<bool>{true});
  EXPECT_TRUE(cell.alarmOutSwitch->isOn());
  EXPECT_TRUE(bean->isActive);
  EXPECT_TRUE(sent.empty());

  owner.answer = false;
  tap(1, true);
  EXPECT_EQ(owner.written, (std::vector<bool>{true, false}));
  EXPECT_TRUE(cell.alarmOutSwitch->isOn() && bean->isActive);
  EXPECT_EQ(toasts(), std::vector<std::string>{"通用错误"});
}

TEST(AlarmOutHeaderViewTest, ATapAnywhereTellsTheSectionAndTheLayoutKeepsItsPlaces) {
  ZQAlarmOutHeaderView view(QRect(0, 0, 390, 50));
  Header delegate;
  view.delegate = &delegate;
  view.section = 3;
  QTest::mouseClick(view.selectButton, Qt::LeftButton, {}, QPoint(200, 25));
  EXPECT_EQ(delegate.sections, std::vector<int>{3});
  EXPECT_EQ(view.selectButton->geometry(), QRect(0, 0, 390, 50));
  EXPECT_EQ(view.iconImageView->geometry(), QRect(10, 12, 30, 25));
  EXPECT_EQ(view.arrowImageView->property("imageName").toString(), "fold_two");
  EXPECT_FALSE(view.iconImageView->pixmap().isNull());
}

}  // namespace
