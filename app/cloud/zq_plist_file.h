#pragma once
// Property-list files through libplist: the owning handle, a string node's
// text and a whole file read back from its XML form (see the reader).

#include <plist/plist.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace zqplist {

using Plist = std::unique_ptr<void, void (*)(plist_t)>;

inline Plist own(plist_t p) { return Plist(p, plist_free); }

// A string node's text; nothing for another node or a text with a NUL.
std::optional<std::string> textOf(plist_t node);
// The file's tree (binary or XML), nothing when missing, unreadable, larger
// than `maxBytes` or not a property list.
Plist readPlistFile(const std::string &path, size_t maxBytes);
// The tree in the XML format.
std::optional<std::string> xmlOf(plist_t node);

}  // namespace zqplist
