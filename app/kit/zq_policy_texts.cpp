// The service agreement and the privacy policy as the app carries them: the
// consent dialog opens these, so that both can be read before anything goes
// to the network and on a desktop with none. They say what this program
// does with what it holds.
#include <cstdio>
#include <string>

#include "app/kit/zq_base_screen_rules.h"
#include "app/kit/zq_kit_palette.h"

namespace {

// Only the inside of a page: `zqBundledHtmlPage` adds the head, the heading and the closing tags.
// The compiler joins the adjacent pieces with nothing between them, so a piece may end anywhere,
// even inside a tag. The text names the key store folder, XDG_DATA_HOME and two lock screen
// labels, so a change to any of those has to be made here and in `kPrivacyEnglish`.
const char *const kPrivacyChinese =
    "<p>本应用帮助您查看和管理自己的网络摄像机和录像机。我们只为提供这些功能处理您的信息。</p>"
    "<p><b>保存在本机的信息</b><br>您添加的设备（名称、地址、端口、用户名）、收藏夹、"
    "抓拍的图片和录制的视频、应用的设置都保存在本机您的用户目录中，只有您的系统账户可以读取。"
    "设备和云账号的密码以及应用锁的密码不在数据目录中：它们以加密形式保存在本机的密钥存储里，"
    "即您用户目录下的“.local/share/talvex-keychain”文件夹（设置了 XDG_DATA_HOME 时为其中的"
    "“talvex-keychain”），只有您的系统账户可以读取，不会写入日志。</p>"
    "<p><b>发送给设备的信息</b><br>应用只与您添加或在局域网中搜索到的设备通信，"
    "用于登录、预览、回放、对讲和配置。</p>"
    "<p><b>发送给云服务的信息</b><br>只有在您登录云账号后，应用才会把账号、"
    "您绑定或分享的设备信息以及告警推送所需的标识发送给云服务。不登录云账号也可以使用局域网设备。</"
    "p>"
    "<p><b>日志</b><br>运行日志保存在本机，只有您选择发送反馈或日志邮件时才会发出。</p>"
    "<p><b>您的选择</b><br>您可以随时在应用中删除设备、文件和云账号；"
    "锁屏上的“忘记密码？”→“清除数据并退出”会立即清除密钥存储中本应用的密码，"
    "并清除数据目录中的全部信息。只删除数据目录不会清除密码：请同时删除上述密钥存储文件夹。</p>";

// The Chinese terms, again a body without page or heading. The last paragraph tells the user that
// changed texts will be put to them again, so the wording is tied to how the app asks for consent.
const char *const kTermsChinese =
    "<p>使用本应用即表示您同意以下条款。</p>"
    "<p><b>用途</b><br>本应用用于查看和管理您有权使用的网络摄像机和录像机。"
    "请只添加您自己的设备或已获得授权的设备，并遵守当地关于视频监控和个人隐私的法律。</p>"
    "<p><b>账号与密码</b><br>请妥善保管设备和云账号的密码。因密码泄露造成的损失由您自行承担。</p>"
    "<p><b>服务</b><br>云服务（远程访问、分享、告警推送）需要网络和云账号，"
    "其可用性取决于网络和服务状态。局域网功能不依赖云服务。</p>"
    "<p><b>录像与抓拍</b><br>应用保存的图片和视频属于您，请勿用于侵犯他人权益的用途。</p>"
    "<p><b>变更</b><br>条款或隐私政策更新时，应用会再次请您阅读并同意。</p>";

// Pieces that break between words end in a space, since joining adds none; dropping it would run
// two words together. The lock screen labels are quoted in Chinese here too, so even the English
// page holds characters outside ASCII.
const char *const kPrivacyEnglish =
    "<p>This app lets you watch and manage your own network cameras and recorders. It handles "
    "your information only to do that.</p>"
    "<p><b>Kept on this computer</b><br>The devices you add (name, address, port, user name), "
    "your favourites, the pictures and videos you take and the app's settings stay in your "
    "user folder, readable by your account only. Device and cloud passwords and the app lock's "
    "code are not in that data folder: they are kept encrypted in the local key store, the "
    "folder \".local/share/talvex-keychain\" of your user folder (\"talvex-keychain\" in "
    "XDG_DATA_HOME when that is set), readable by your account only and never logged.</p>"
    "<p><b>Sent to devices</b><br>The app talks only to the devices you add or find on your "
    "LAN, to log in, watch, play back, talk and configure them.</p>"
    "<p><b>Sent to the cloud service</b><br>Only once you log in to a cloud account does the "
    "app send that account, the devices you bind or share and what alarm notices need. LAN "
    "devices work without a cloud account.</p>"
    "<p><b>Logs</b><br>Logs stay on this computer and leave it only when you send feedback or "
    "a log mail.</p>"
    "<p><b>Your choices</b><br>You can delete devices, files and the cloud account in the app "
    "at any time. \"忘记密码？\" then \"清除数据并退出\" on the lock screen removes the app's "
    "passwords from the key store at once and clears its data folder. Removing the data folder "
    "alone leaves the passwords: remove the key store folder above as well.</p>";

// Paired with `kPrivacyEnglish` by `shippedPage`. Quotation marks inside these texts must be
// escaped, as a bare one would end the literal.
const char *const kTermsEnglish =
    "<p>By using this app you agree to these terms.</p>"
    "<p><b>Use</b><br>The app is for watching and managing network cameras and recorders you "
    "may use. Add only your own devices or devices you are allowed to use, and follow the local "
    "laws on video surveillance and privacy.</p>"
    "<p><b>Accounts and passwords</b><br>Keep your device and cloud passwords safe.</p>"
    "<p><b>Services</b><br>Cloud services (remote access, sharing, alarm notices) need a network "
    "and a cloud account and depend on them. LAN features do not.</p>"
    "<p><b>Recordings and pictures</b><br>The pictures and videos the app saves are yours; do "
    "not use them against the rights of others.</p>"
    "<p><b>Changes</b><br>When these terms or the privacy policy change, the app asks you to "
    "read and agree again.</p>";

}  // namespace

// Puts a body into a complete page, with `title` both as the document's title and as the heading.
// Both arguments go in as markup without escaping, so the tags in `body` take effect and a title
// holding "<" or "&" must come already escaped. Neither may be null.
std::string zqBundledHtmlPage(const char *title, const char *body) {
  // Exactly "#", six hex digits and the terminating zero.
  char colour[8];
  // Pads to six digits, so 0x333 would read "#000333". Six is only the minimum width: a value
  // above 0xffffff would be cut to its first six digits by the buffer size, so the colour must be
  // plain RGB without alpha.
  std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(ZQKitPalette::kText));
  // The chain starts from a `std::string` because two character pointers cannot be added. The
  // charset has to be declared for the Chinese characters in the bodies to read correctly.
  return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title +
         "</title></head><body style=\"font-size:" + std::to_string(ZQKitPalette::kDetailSize) +
         "px;color:" + colour + "\"><h3>" + title + "</h3>" + body + "</body></html>";
}

// Builds the page anew on each call from the constants above, reading no file and using no
// network.
std::string ZQPolicyPages::shippedPage(ZQPolicyDocument document, bool english) {
  // Everything but `PrivacyPolicy` counts as the service agreement, so a new kind of document
  // would get that text until it has a case here. The one flag picks both title and body, which
  // keeps them matched.
  const bool privacy = document == ZQPolicyDocument::PrivacyPolicy;
  if (english)
    return zqBundledHtmlPage(privacy ? "Privacy Policy" : "Service Agreement",
                             privacy ? kPrivacyEnglish : kTermsEnglish);
  return zqBundledHtmlPage(privacy ? "隐私政策" : "服务协议",
                           privacy ? kPrivacyChinese : kTermsChinese);
}

// The name depends on the document alone, not on the language. It points to a string literal, so
// it stays valid for the whole run and is not to be freed.
const char *ZQPolicyPages::shippedName(ZQPolicyDocument document) {
  return document == ZQPolicyDocument::PrivacyPolicy ? "privacypolicy.html" : "termsofservice.html";
}
