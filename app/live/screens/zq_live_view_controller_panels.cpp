// The screen's panels: each made on first use with a host that answers
// what the panel asks of the screen.
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"

namespace {

class AlarmOutHost : public ZQLiveAlarmOutPanel::Host {
 public:
  explicit AlarmOutHost(ZQLiveViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  zq_live::ZQLiveModel *liveModel() override { return screen_.liveModel.get(); }
  bool alarmOutButtonOn() override {
    return screen_.alarmOutButton && screen_.alarmOutButton->isChecked();
  }
  bool checkSelectCellEmpty() override { return screen_.checkSelectCellEmpty(); }
  void updateBarStatus() override { screen_.updateBarStatus(); }
  void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) override {
    screen_.addPanelTapRecognizer(background, std::move(action));
  }

 private:
  ZQLiveViewController &screen_;
};

}  // namespace

ZQLiveAlarmOutPanel &ZQLiveViewController::alarmOutPanel() {
  if (!alarmOutPanel_)
    alarmOutPanel_ = std::make_unique<ZQLiveAlarmOutPanel>(std::make_unique<AlarmOutHost>(*this));
  return *alarmOutPanel_;
}
