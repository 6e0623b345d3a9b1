#pragma once
// The app's home holds its owner's camera pictures, recordings, logs and
// stores: nothing in it is for another user of the machine.

#include <string>

// From here on whatever the process makes is its owner's alone (umask 077:
// folders 0700, files 0600), and what an earlier build left in `home` under
// the usual umask is tightened: `home` and every folder below it 0700, every
// file 0600 (0700 where its owner may run it). Symbolic links are neither
// followed nor changed; a file that is not the owner's is left as it is.
// Answers how many entries it changed.
int zqKeepHomePrivate(const std::string &home);
