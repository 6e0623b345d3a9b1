#include "app/shell/zq_app_delegate.h"

void ZQAppDelegate::applicationWillEnterForeground() {}
void ZQAppDelegate::applicationDidEnterBackground() {}
void ZQAppDelegate::applicationWillTerminate() {}
void ZQAppDelegate::updateLoginAllDevice() {}
void ZQAppDelegate::recordByteSize() {}
void ZQAppDelegate::restartAlarmTimer() {}
void ZQAppDelegate::beginBackgroundTask() {}
void ZQAppDelegate::offlineAllDevice() {}
void ZQAppDelegate::closeVoiceIntercomState() {}
void ZQAppDelegate::cleanVoiceIntercomState() {}
void ZQAppDelegate::launchSearch() {}
std::optional<std::string> ZQAppDelegate::getWiFiAddress() { return std::nullopt; }
void ZQAppDelegate::initCallCenter() {}
void ZQAppDelegate::initAVAudioSession() {}
void ZQAppDelegate::listenNetWorkingStatus() {}
void ZQAppDelegate::networkStatusChanged(int) {}
