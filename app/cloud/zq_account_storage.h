#pragma once
// The settings store the account client, the login model and the push model
// read: the shared store unless a test hands another.

class ZQAppStorage;

ZQAppStorage &zqAccountStorage();
// Also makes the service-host lookup read the same store; nullptr goes back
// to the shared one.
void zqAccountUseStorage(ZQAppStorage *storage);
