/*
 * Two registrations with empty bodies: calling them changes nothing.
 */
#include "app/shell/screens/shell_screens.h"

void registerH5Screens() {}

void registerH5Shots() {}
