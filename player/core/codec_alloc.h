// Allocation of the codec objects' own buffers. Replaceable (with a function
// whose memory free() releases) so that the creation failure paths can be
// driven; null restores malloc.
#pragma once

#include <cstddef>

typedef void *(*CODE_ALLOC_FN)(size_t ulSize);

void CODE_SetAllocFn(CODE_ALLOC_FN pfnAlloc);
