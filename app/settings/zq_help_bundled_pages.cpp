// The help pages the app carries itself, for a desktop with no theme or
// resource folder holding them: short pages about this desktop program.
#include "app/settings/zq_help_pages.h"

#include <map>
#include <string>

#include "app/kit/zq_base_screen_rules.h"

namespace {

const std::map<std::string, std::string> &helpBundledPages() {
  static const std::map<std::string, std::string> pages = {
      {"08-faq",
       zqBundledHtmlPage(
           "常见问题",
           "<p><b>添加设备时提示连接失败？</b><br>请确认电脑与设备在同一局域网内，设备已通电；"
           "在“添加设备”中用“局域网搜索”找到设备，或输入设备的IP地址、端口、用户名和密码添加。</p>"
           "<p><b>设备显示离线？</"
           "b><br>请检查设备的网线或Wi-Fi连接、电脑的网络，以及设备的密码是否已被修改。"
           "在“设备管理”中打开设备可重新输入密码。</p>"
           "<p><b>预览画面卡顿？</b><br>网络较慢时可在预览画面中切换为子码流（流畅）。</p>"
           "<p><b>电脑没有无线网卡，能给摄像机配Wi-Fi吗？</"
           "b><br>Wi-Fi配网需要电脑能连接摄像机的热点；"
           "没有无线网卡时，请先用网线将摄像机接入路由器，再通过局域网搜索或IP地址添加。</p>"
           "<p><b>应用锁保存在哪里？</b><br>在“选项”的“密码保护”中设置的手势密码或数字密码"
           "只保存在本机，打开应用或把窗口从最小化恢复时都需要解锁。</p>")},
      {"09-icon",
       zqBundledHtmlPage("图标说明",
                         "<p>设备列表中，彩色的设备图标表示在线，灰色表示离线。</p>"
                         "<p>预览和回放画面下方的按钮用于抓拍、录像、声音、码流切换等操作，"
                         "按钮变灰表示当前通道不支持或未在播放。</p>")},
      {"07-account",
       zqBundledHtmlPage(
           "云账号",
           "<p>登录云账号后，可以通过设备注册码添加不在同一局域网的设备，并接收告警消息。</p>"
           "<p>不登录云账号也可以使用：通过局域网搜索或IP地址添加的设备保存在本机。</p>"
           "<p>账号的密码修改和退出登录在侧边菜单的账号页中。</p>")},
      {"02-live", zqBundledHtmlPage(
                      "实况",
                      "<p>在“实时预览”中选择画面，再从设备列表选择通道即可预览，可切换分屏数。</p>"
                      "<p>抓拍的图片和录像保存在本机，可在“文件管理”中查看。</p>")},
      {"03-playback",
       zqBundledHtmlPage("回放",
                         "<p>在“录像回放”中选择设备通道和日期，时间轴上有颜色的部分为有录像的时段，"
                         "拖动时间轴选择要播放的时间。</p>"
                         "<p>录像保存在设备的硬盘或存储卡中，回放需要设备在线。</p>")},
      {"04-device",
       zqBundledHtmlPage(
           "设备管理",
           "<p>在“设备管理”中可以添加、修改和删除设备。添加方式：局域网搜索、IP地址或域名、"
           "设备注册码（需登录云账号）。</p>"
           "<p>点击设备可修改名称、密码，并进入远程配置。</p>")},
      {"05-document",
       zqBundledHtmlPage("文件管理",
                         "<p>“文件管理”列出在本应用中抓拍的图片和录制的视频，文件保存在本机。</p>"
                         "<p>不需要的文件可以选择后删除。</p>")},
      {"06-favorite",
       zqBundledHtmlPage(
           "收藏夹",
           "<p>将常看的通道组合保存为收藏夹，在“实时预览”中一次打开收藏夹里的全部通道。</p>")},
      {"10-alarm",
       zqBundledHtmlPage("告警推送",
                         "<p>"
                         "登录云账号并在设备的告警设置中开启推送后，设备的移动侦测等告警"
                         "会出现在“告警消息”中。</p>"
                         "<p>消息通知的显示方式由电脑系统的通知设置决定。</p>")},
      {"12-remoteconfig",
       zqBundledHtmlPage(
           "远程配置",
           "<p>"
           "在“设备管理”中打开设备，可以远程修改设备的录像计划、图像参数、网络、存储和"
           "告警等设置。</p>"
           "<p>修改后点击保存，设置即发送到设备；部分设置需要设备重启后生效。</p>")},
  };
  return pages;
}

}  // namespace

std::optional<std::string> ZQHelpPages::bundledPage(const std::string &pageName) {
  const auto &pages = helpBundledPages();
  auto it = pages.find(pageName);
  if (it == pages.end()) return std::nullopt;
  return it->second;
}
