#pragma once
// The open-settings buttons of the set-up screens: the phone opened its
// Wi-Fi settings; the desktop runs the command the setting names (without a
// shell), and tests install an opener that records.

#include <functional>
#include <string>

class ZQAppStorage;

struct ZQWiFiSystemSettings {
  static constexpr const char *kCommandKey = "ZQ_WIFI_SETTINGS_COMMAND";
  static constexpr const char *kCommandDefault = "nm-connection-editor";

  // Opens the network settings (the setting's command, else the first of
  // the usual desktops' network settings that is installed); false when
  // nothing could be opened.
  static bool openWiFiSettings();
  // nullptr puts the desktop's opener back.
  static void setOpener(std::function<bool()> opener);
  // openWiFiSettings(), and the toast of kNotOpenedText when nothing opened:
  // the set-up screens' buttons never do nothing.
  static bool openWiFiSettingsOrSayHow();
  // Whether the computer has a Wi-Fi interface at all: a network interface
  // with a "wireless" folder under the kernel's network class folder
  // ("/sys/class/net"; tests give another, "" puts it back).
  static bool hasWiFiHardware();
  static void setNetClassFolder(const std::string &folder);
  // What the set-up screens say when the computer is not on Wi-Fi: that it
  // has no Wi-Fi at all, or that it is not joined to one, and what to do
  // instead.
  static std::string offWiFiText();
  static constexpr const char *kNoWiFiHardwareText =
      "这台电脑没有无线网卡，无法通过Wi-Fi给摄像机配网。请用网线将摄像机接入路由器，"
      "再在添加设备中通过局域网搜索或输入IP地址添加。";
  static constexpr const char *kNotOnWiFiText =
      "这台电脑还没有连接Wi-Fi。请先将电脑连接到摄像机要使用的Wi-Fi后再配网；"
      "也可以用网线将摄像机接入路由器，通过局域网搜索或IP地址添加。";
  // What the set-up screens say when nothing opened.
  static constexpr const char *kNotOpenedText =
      "无法打开电脑的网络设置，请用桌面的网络菜单连接Wi-Fi后返回本应用继续。";
};
