/*
 * A page that hands itself to its own YMPlayer as the view to play in.
 */
#include "app/files/screens/ym_player_host.h"

#include "app/kit/screens/zq_kit_style.h"

YMPlayerHostViewController::YMPlayerHostViewController(
    std::shared_ptr<platform::HttpSession> session, std::string cachePath, QWidget *parent)
    : platform::ui::ViewController(parent),
      player_(std::make_unique<YMPlayer>(std::move(session), std::move(cachePath))) {
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "blackGround");
}

YMPlayerHostViewController::~YMPlayerHostViewController() { player_.reset(); }

void YMPlayerHostViewController::play(const std::string &url) {
  player_->playWithUrl(url, this);
  // Has to follow playWithUrl, which turns full screen off.
  player_->fullScreen();
}
