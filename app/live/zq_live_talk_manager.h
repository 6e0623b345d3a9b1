#pragma once
// The talk manager the screens work with: the app's one, unless a test put
// its own in place (a manager over fake talk calls).

#include "app/live/zq_voice_intercom_manager.h"

zq_live::ZQVoiceIntercomManager &zqLiveTalkManager();
// Null goes back to the app's manager. Not owned.
void zqSetLiveTalkManagerForTests(zq_live::ZQVoiceIntercomManager *manager);
