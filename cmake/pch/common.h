// Standard headers most of the tree includes, parsed once per library
// through a precompiled header (talvex_precompile_libraries in
// cmake/helpers.cmake).
// Only headers whose meaning no source changes with a macro of its own: a
// file still includes what it uses, this only makes the second parse free.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A third of the tree reads it, and it is the largest header they share.
#include <nlohmann/json.hpp>
