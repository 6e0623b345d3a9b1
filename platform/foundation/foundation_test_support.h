#pragma once
// Scratch folders and shell commands for the foundation tests.

#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace foundation_test {

// A fresh folder under /tmp, removed with everything in it at scope end.
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/foundation_test.XXXXXX";
        path_ = mkdtemp(name) ? name : "";
    }
    ~ScratchFolder() {
        if (!path_.empty()) run("rm -rf '" + path_ + "'");
    }
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &leaf) const { return path_ + "/" + leaf; }

    // Runs a shell command; answers its standard output, exit status in `status`.
    static std::string run(const std::string &cmd, int *status = nullptr) {
        std::string out;
        FILE *p = popen(cmd.c_str(), "r");
        if (!p) return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int rc = pclose(p);
        if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return out;
    }
    // The permission bits `stat` reports, e.g. "600".
    static std::string mode(const std::string &path) {
        std::string m = run("stat -c %a '" + path + "'");
        while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
        return m;
    }

private:
    std::string path_;
};

}  // namespace foundation_test
