#pragma once
// The live screen's capture tools: the snapshot burst of the selected
// pane, its local recording, and the saved-file toast that follows both.
// Main thread only, but for the burst's worker named below.

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveCollectionViewCell;
class ZQToastView;

class ZQLiveCapturePanel : public ZQLiveCaptureCommands {
 public:
  // What the tools need of their screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the toast is a child of.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  ZQLiveCapturePanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                     const ZQLivePanelLinks &links);
  ~ZQLiveCapturePanel();

  // The bar's camera and video buttons.
  void onCameraButtonClick() override;
  void onVideoButtonClickWithButton(QPushButton *button) override;
  void showToastViewWithIsPicture(bool picture) override;
  void creatToastView();
  void placeToastView(const QRect &frame) override;
  void moveToastView(const QRect &frame) override;

  QWidget *toastView = nullptr;  // a ZQToastView
  int64_t shutterSoundsPlayed_ = 0;

 private:
  // Where the pane area ends, for the toast's place (0 before the grid).
  double paneAreaBottom_() const;
  void capturePicture();
  // One shot of the burst into `buffer`, on the burst's worker: the written
  // file's result, none without a picture. The panel is touched only on the
  // main thread.
  static std::optional<int32_t> takeOneShot_(ZQLiveCapturePanel *panel, zq_live::ZQLiveModel &model,
                                             uint8_t *buffer, const std::weak_ptr<int> &life);
  bool startRecordingWithHud_();
  ZQToastView *toast_() const;

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // The burst's answers find a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
