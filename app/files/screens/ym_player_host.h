#pragma once
// A small full-screen page that plays one address through YMPlayer, as the
// guide-video page does: the player fills the page's own view, so its back
// button and the end of the video dismiss the page. Tests and shots use it.
#include <memory>
#include <string>

#include "app/files/screens/ym_player.h"
#include "platform/ui/view_controller.h"

class YMPlayerHostViewController : public platform::ui::ViewController {
 public:
  explicit YMPlayerHostViewController(std::shared_ptr<platform::HttpSession> session = nullptr,
                                      std::string cachePath = {}, QWidget *parent = nullptr);
  ~YMPlayerHostViewController() override;

  // Plays `url` in this page, the picture over all of it.
  void play(const std::string &url);
  YMPlayer &player() { return *player_; }

 private:
  std::unique_ptr<YMPlayer> player_;
};
