/*
 * Registers no shots; the empty function satisfies the call in registerKitShots.
 */
#include "app/kit/ui/kit_screens.h"

void registerCategoryShots() {}
