#pragma once
// The settings screen's rows whose value is picked on a screen of its own:
// the snapshot burst, the instant playback time and the PTZ speed through
// the single-choice list (which reports the chosen row to its delegate, the
// screen, and the screen hands it here), and the temperature unit on the
// unit screen. The values are the store's, each read putting a bad stored
// value back to its default. Main thread only.

#include <QLabel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ZQAppStorage;
class ZQBaseSelectViewDelegate;
class ZQOptionRow;
namespace platform::ui {
class ViewController;
}

class ZQOptionChoicesPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAppStorage &storage() = 0;
    // A new row at the end of the screen's list.
    virtual ZQOptionRow *addRow(const char *titleKey) = 0;
    // The screen whose stack the list and the unit screen go on.
    virtual platform::ui::ViewController *screen() = 0;
    // Who the list reports the chosen row to.
    virtual ZQBaseSelectViewDelegate *selectDelegate() = 0;
  };

  // Adds the four rows, the first one opening a group.
  explicit ZQOptionChoicesPanel(std::unique_ptr<Host> host);

  // The three stored choices.
  void loadData();
  // The stored temperature unit, which its own screen changes.
  void refreshTemperature();

  void onCaptureModeButtonClick();
  void onInstantPlaybackTimeButtonClick();
  void onPTZRevolutionsButtonClick();
  void onTemperatureUnitClick();
  // The list's answer for the row it was opened for; a row outside the
  // list, or no list opened, changes nothing.
  void didSelectRow(long row);

  QStringList captureModeData;
  QStringList instantPlaybackTimeData;
  QStringList PTZRevolutionData;
  // Which list is open: ZQOptionSettings' kCaptureMode, kInstantPlaybackTime
  // or kPTZRevolution.
  uint64_t currentSelectType = 0;

  QLabel *captureModeTitleLabel = nullptr;
  QLabel *captureModeLabel = nullptr;
  QLabel *instantPlaybackTimeTitleLabel = nullptr;
  QLabel *instantPlaybackTimeLabel = nullptr;
  QLabel *PTZRevolutionsTitleLabel = nullptr;
  QLabel *PTZRevolutions = nullptr;
  QLabel *temperatureTitleLabel = nullptr;
  QLabel *temperatureLabel = nullptr;

 private:
  void openChoices(uint64_t type, const QStringList &list, QLabel *title);

  std::unique_ptr<Host> host_;
};
