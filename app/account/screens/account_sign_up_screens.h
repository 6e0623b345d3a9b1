#pragma once
// The sign-up (three steps) and the password recovery (account, code, new
// password) under their routing identifiers.

void registerSignUpScreens();
