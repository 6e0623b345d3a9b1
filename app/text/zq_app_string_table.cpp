#include "app/text/zq_app_string_table.h"

#include <regex>

namespace {

platform::Localizer::Table makeChineseTable() {
  return {
      // The Wi-Fi set-up's troubleshooting page, one line each.
      {"WiFi添加问题诊断提示语1",
       "1. "
       "请确认摄像机已通电并处于配网状态（指示灯闪烁或听到语音提示），必要时长按复位键恢复出厂设置"
       "。"},
      {"WiFi添加问题诊断提示语2",
       "2. 请确认输入的Wi-Fi名称和密码正确；多数摄像机只能连接2.4GHz的Wi-Fi，不支持5GHz。"},
      {"WiFi添加问题诊断提示语3",
       "3. 请让摄像机靠近路由器，并确认路由器未开启访客隔离或设备数量限制。"},
      {"WiFi添加问题诊断提示语4",
       "4. 若仍无法配网，可先用网线将摄像机接入局域网，再通过局域网搜索或输入IP地址添加。"},
      // The QR-code set-up's hints: the camera reads the code off this screen.
      {"WiFi添加设备扫码界面提示语1", "将电脑屏幕上的二维码正对摄像头镜头，保持15至20厘米的距离"},
      {"WiFi添加设备扫码界面提示语2", "摄像头识别二维码后，点击“扫描成功，下一步”"},
      // The name a camera added over Wi-Fi gets until the user types one.
      {"设备添加默认填充字段", "我的摄像机"},
      {"流量统计提示",
       "流量统计只计算本应用在本机上预览、回放和下载所用的数据，Wi-Fi与移动网络分开统计，"
       "仅供参考，实际用量以网络运营商的账单为准。"},
      {"时区变化切换至当前时区提示", "电脑时区已变为%，是否将告警时区切换至当前时区？"},
      {"ENABLE-DISABLE-NOTIFICATIONS",
       "本应用的消息通知由电脑系统管理：如需免打扰，请在系统的通知设置中关闭本应用的通知，"
       "或开启系统的勿扰模式。"},
      {"Guide", "使用指南"},
      // The protocol choices of the device forms: the stored values stay
      // "SDK2" and "SDK3", a person reads what each one speaks.
      {"协议2", "旧设备私有协议"},
      {"协议3", "ZEZE/ONVIF"},
      {"当前功能需要将媒体流协议切换为协议3，是否切换？",
       "当前功能需要将媒体流协议切换为ZEZE/ONVIF，是否切换？"},
      {"请将接入协议切换至协议3后再进行查询", "请将接入协议切换至ZEZE/ONVIF后再进行查询"},
      // The account field's hints, by service area: the login screen and the
      // share screen's target row show the same words.
      {"登录账号国内提示信息", "请输入用户名/手机号码"},
      {"登录账号国外提示信息", "请输入用户名/邮箱"},
      // The service area beside "中国服务区", wherever a person picks one.
      {"International", "国际服务区"},
      // Why a preset's name was refused: the characters the device does not take.
      {"预置位名称限制提示语", "预置位名称不能包含以下字符：/ : * ? ' \" < > | % &"},
      // The daylight-saving page of the Wi-Fi set-up, which a desktop in
      // another language reads in English (english() below); its words
      // have names of their own, so that no other screen changes with it.
      {"时间设置页标题字段", "时间设置"},
      {"时间设置页保存字段", "保存"},
      {"时间设置页确定字段", "确定"},
      {"时间设置页启用字段", "启用夏令时"},
      {"时间设置页时间段字段", "夏令时时间段"},
      {"时间设置页开始字段", "夏令时开始时间"},
      {"时间设置页结束字段", "夏令时结束时间"},
      {"时间设置页偏移字段", "夏令时偏移时间"},
      {"时间设置页分钟字段", "%i分钟"},
      {"时间设置页添加成功字段", "设备添加成功，请进行时间设置"},
      {"时间设置页同月字段", "开始时间与结束时间不能处于同一月份"},
      {"时间设置页关闭提示字段", "关闭后您可前往【远程配置】->【时间设置】中修改"},
      {"时间设置页取消字段", "取消"},
      {"时间设置页确认字段", "确认"},
  };
}

// The English of the names above that a page reads in English: the
// daylight-saving page, whose rules (months, weeks, weekdays) are English.
platform::Localizer::Table makeEnglishTable() {
  return {
      {"时间设置页标题字段", "Time settings"},
      {"时间设置页保存字段", "Save"},
      {"时间设置页确定字段", "OK"},
      {"时间设置页启用字段", "Daylight saving time"},
      {"时间设置页时间段字段", "Daylight saving period"},
      {"时间设置页开始字段", "Starts"},
      {"时间设置页结束字段", "Ends"},
      {"时间设置页偏移字段", "Time offset"},
      {"时间设置页分钟字段", "%i min"},
      {"时间设置页添加成功字段", "Device added. Please set its time."},
      {"时间设置页同月字段", "The start and the end cannot be in the same month."},
      {"时间设置页关闭提示字段",
       "You can change it later under Remote configuration > Time settings."},
      {"时间设置页取消字段", "Cancel"},
      {"时间设置页确认字段", "Close"},
  };
}

}  // namespace

const platform::Localizer::Table &ZQAppStringTable::chinese() {
  static const platform::Localizer::Table table = makeChineseTable();
  return table;
}

const platform::Localizer::Table &ZQAppStringTable::english() {
  static const platform::Localizer::Table table = makeEnglishTable();
  return table;
}

bool ZQAppStringTable::install() {
  platform::Localizer::setAppTable(chinese());
  platform::Localizer::setAppTable("en", english());
  return true;
}

bool ZQAppStringTable::looksLikeAName(const std::string &key) {
  static const std::regex constant("^[A-Za-z][A-Za-z0-9_-]*$");
  static const std::regex chineseName(".*(提示语[0-9]*|字段|统计提示|当前时区提示|提示信息)$");
  return std::regex_match(key, constant) || std::regex_match(key, chineseName);
}
