#include "app/shell/zq_app_delegate.h"
#include "app/shell/zq_local_file_server.h"

bool ZQAppDelegate::didFinishLaunchingWithOptions(const platform::Value::Dict &) {
  return h5Result_;
}
void ZQAppDelegate::setAppStartTime() {}
void ZQAppDelegate::initLogAndSetLogTimer() {}
bool ZQAppDelegate::initH5RuntimeWithlaunchOptions(const platform::Value::Dict &) { return false; }
void ZQAppDelegate::initDemoDeviceOrUpdate() {}
void ZQAppDelegate::getDemoChannelInfo() {}
void ZQAppDelegate::initSDK() {}
void ZQAppDelegate::setT2UPayLoad() {}
void ZQAppDelegate::initSystemMethoWithlaunchOptions(const platform::Value::Dict &) {}
void ZQAppDelegate::initTimer() {}
void ZQAppDelegate::createDirectories() {}
void ZQAppDelegate::checkNewVersion() {}
void ZQAppDelegate::updateDistributedInfo() {}
void ZQAppDelegate::getSDKFlag() {}
std::string ZQAppDelegate::fileServerAddress() const {
  return webServer ? webServer->address() : std::string();
}
