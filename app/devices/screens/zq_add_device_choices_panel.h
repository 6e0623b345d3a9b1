#pragma once
// The manual add screen's protocol and stream choices: the set the address
// and DDNS forms share and the P2P form's own, both "Default", automatic
// live and fluent playback until a sheet changes them, kept while the
// screen lives (switching tabs leaves them). A sheet's choice goes to the
// P2P set while the P2P form is shown, else to the shared set; after any
// row of a sheet the host redraws the forms' choice rows. Main thread only.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZQAddDeviceChoicesPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The P2P form is the one shown.
    virtual bool choosesForP2P() const = 0;
    // A sheet closed on one of its rows: the forms show the sets again.
    virtual void choicesChanged() = 0;
  };

  // The sheets show over `owner`.
  ZQAddDeviceChoicesPanel(QWidget *owner, std::unique_ptr<Host> host);
  ZQAddDeviceChoicesPanel(const ZQAddDeviceChoicesPanel &) = delete;
  ZQAddDeviceChoicesPanel &operator=(const ZQAddDeviceChoicesPanel &) = delete;

  // Both sets back to their first values.
  void reset();
  void onSdkTypeButtonClick();
  void onLiveButtonClick();
  void onPlaybackButtonClick();

  std::string localSdkType = "Default";
  int32_t localLiveStreamType = 4;
  int32_t localRecordingStreamType = 3;
  std::string cloudSdkType = "Default";
  int32_t cloudLiveStreamType = 4;
  int32_t cloudRecordingStreamType = 3;
  // The sheet shown last for each choice.
  QPointer<QMenu> sdkTypeSheet, liveSheet, playbackSheet;

 private:
  // Each sheet's handler runs while the panel lives: its owner may outlive it.
  std::function<void()> whileAlive(std::function<void()> f) const;
  // A sheet's choice into the P2P set's `cloud` while the P2P form is
  // shown, else into the shared set's `local`.
  template <class Value, class Field>
  std::function<void(Value)> intoShownSet(Field ZQAddDeviceChoicesPanel::*local,
                                          Field ZQAddDeviceChoicesPanel::*cloud);

  QWidget *owner_;
  std::unique_ptr<Host> host_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
