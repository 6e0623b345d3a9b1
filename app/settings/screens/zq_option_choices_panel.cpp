#include "app/settings/screens/zq_option_choices_panel.h"

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "app/settings/zq_option_settings.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

ZQOptionChoicesPanel::ZQOptionChoicesPanel(std::unique_ptr<Host> host) : host_(std::move(host)) {
  auto toList = [](uint64_t type) {
    QStringList out;
    for (const std::string &s : ZQOptionSettings::choices(type)) out << QString::fromStdString(s);
    return out;
  };
  captureModeData = toList(ZQOptionSettings::kCaptureMode);
  instantPlaybackTimeData = toList(ZQOptionSettings::kInstantPlaybackTime);
  PTZRevolutionData = toList(ZQOptionSettings::kPTZRevolution);

  ZQOptionRow *capture = host_->addRow("抓拍张数");
  capture->firstInGroup = true;
  captureModeTitleLabel = capture->title;
  captureModeLabel = capture->addValue();
  capture->tapped = [this] { onCaptureModeButtonClick(); };
  ZQOptionRow *instant = host_->addRow("即时回放时长");
  instantPlaybackTimeTitleLabel = instant->title;
  instantPlaybackTimeLabel = instant->addValue();
  instant->tapped = [this] { onInstantPlaybackTimeButtonClick(); };
  ZQOptionRow *ptz = host_->addRow("云台转速");
  PTZRevolutionsTitleLabel = ptz->title;
  PTZRevolutions = ptz->addValue();
  ptz->tapped = [this] { onPTZRevolutionsButtonClick(); };
  ZQOptionRow *temperature = host_->addRow("温度温标");
  temperatureTitleLabel = temperature->title;
  temperatureLabel = temperature->addValue();
  temperature->tapped = [this] { onTemperatureUnitClick(); };
}

void ZQOptionChoicesPanel::loadData() {
  ZQAppStorage &storage = host_->storage();
  using S = ZQOptionSettings;
  captureModeLabel->setText(
      QString::fromStdString(S::shownText(S::kCaptureMode, S::read(storage, S::kCaptureMode))));
  instantPlaybackTimeLabel->setText(QString::fromStdString(
      S::shownText(S::kInstantPlaybackTime, S::read(storage, S::kInstantPlaybackTime))));
  PTZRevolutions->setText(
      QString::fromStdString(S::shownText(S::kPTZRevolution, S::read(storage, S::kPTZRevolution))));
}

void ZQOptionChoicesPanel::refreshTemperature() {
  temperatureLabel->setText(zqOptionTemperatureText(host_->storage().readTemperatureUnit()));
}

void ZQOptionChoicesPanel::openChoices(uint64_t type, const QStringList &list, QLabel *title) {
  currentSelectType = type;
  const int64_t stored = ZQOptionSettings::read(host_->storage(), type);
  ZQBaseSelectInput input{title->text().toStdString(),
                          {},
                          static_cast<int32_t>(ZQOptionSettings::selectedIndex(type, stored))};
  for (const QString &text : list) input.texts.push_back(text.toStdString());
  platform::ui::ViewController *screen = ZQOpen(input);
  if (!screen) return;
  if (auto *select = dynamic_cast<ZQBaseSelectViewController *>(screen))
    select->delegate = host_->selectDelegate();
  if (auto *nav = host_->screen()->navigationController()) nav->pushViewController(screen, true);
}

void ZQOptionChoicesPanel::onCaptureModeButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kCaptureMode, captureModeData, captureModeTitleLabel);
}

void ZQOptionChoicesPanel::onInstantPlaybackTimeButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kInstantPlaybackTime, instantPlaybackTimeData,
              instantPlaybackTimeTitleLabel);
}

void ZQOptionChoicesPanel::onPTZRevolutionsButtonClick() {
  APP_LOG_INFO("");
  openChoices(ZQOptionSettings::kPTZRevolution, PTZRevolutionData, PTZRevolutionsTitleLabel);
}

void ZQOptionChoicesPanel::didSelectRow(long row) {
  QLabel *label = currentSelectType == ZQOptionSettings::kCaptureMode ? captureModeLabel
                  : currentSelectType == ZQOptionSettings::kInstantPlaybackTime
                      ? instantPlaybackTimeLabel
                  : currentSelectType == ZQOptionSettings::kPTZRevolution ? PTZRevolutions
                                                                          : nullptr;
  if (!label) return;
  const auto list = ZQOptionSettings::choices(currentSelectType);
  if (row < 0 || static_cast<size_t>(row) >= list.size()) return;
  label->setText(QString::fromStdString(list[static_cast<size_t>(row)]));
  ZQOptionSettings::writeChoice(host_->storage(), currentSelectType, row);
}

void ZQOptionChoicesPanel::onTemperatureUnitClick() {
  if (auto *nav = host_->screen()->navigationController())
    nav->pushViewController(new ZQTemperatureUnitViewController, true);
}
