// How often a thread of this process went to sleep, from its
// /proc/self/task/TID/status: the check that a waiting thread has no timer
// of its own. A blocked thread counts nothing, whatever the machine's load,
// so a count that stays put while the test waits means the thread slept
// through the whole wait.
#pragma once

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace testsupport {

// The thread's voluntary context switches so far; -1 when it has ended.
inline long threadSleeps(long lTid) {
  std::ifstream in("/proc/self/task/" + std::to_string(lTid) + "/status");
  std::string strLine;
  while (std::getline(in, strLine)) {
    if (strLine.rfind("voluntary_ctxt_switches:", 0) == 0)
      return std::strtol(strLine.c_str() + 24, nullptr, 10);
  }
  return -1;
}

// The identifiers of the process's threads.
inline std::set<long> processThreads() {
  std::set<long> setTids;
  if (DIR *pDir = opendir("/proc/self/task")) {
    while (const dirent *pEntry = readdir(pDir)) {
      if (pEntry->d_name[0] != '.') setTids.insert(std::strtol(pEntry->d_name, nullptr, 10));
    }
    closedir(pDir);
  }
  return setTids;
}

// The thread of this process whose name is strName, once it has taken it
// (within 20 s); 0 when there is none.
inline long threadNamed(const std::string &strName) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    for (const long lTid : processThreads()) {
      std::ifstream in("/proc/self/task/" + std::to_string(lTid) + "/comm");
      std::string strComm;
      if (std::getline(in, strComm) && strComm == strName) return lTid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

// Whether the thread, once it has settled (no sleep counted over a short
// look, tried for up to 20 s), then sleeps through a whole quiet
// period without waking: a timer of its own, however long the machine
// keeps it from running, shows as a count that moved.
inline bool sleepsWithoutWaking(long lTid, std::chrono::milliseconds quiet) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  long lBefore = threadSleeps(lTid);
  bool bSettled = false;
  while (!bSettled && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long lNow = threadSleeps(lTid);
    bSettled = lNow == lBefore;
    lBefore = lNow;
  }
  if (!bSettled || lBefore < 0) return false;
  std::this_thread::sleep_for(quiet);
  return threadSleeps(lTid) == lBefore;
}

}  // namespace testsupport
