// Reading the header lines of an RTSP message. Header names are matched in
// any letter case (servers answer "Cseq:" or "content-length:" as well) and
// only where a line begins with them: a value that happens to hold a name,
// or the SDP body after the blank line, is never taken for that header.
#pragma once

#include <strings.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace rm_header {

// The header part of a message: everything before its first empty line
// (CRLF or a bare LF), or the whole text while that has not come.
inline std::string_view Head(std::string_view stText) {
    size_t ulPos = 0;
    while (ulPos < stText.size()) {
        const size_t ulEol = stText.find('\n', ulPos);
        if (ulEol == std::string_view::npos) break;
        const size_t ulNext = ulEol + 1;
        const bool bEmptyNext =
            (ulNext < stText.size() && stText[ulNext] == '\n') ||
            (ulNext + 1 < stText.size() && stText[ulNext] == '\r' && stText[ulNext + 1] == '\n');
        if (bEmptyNext) return stText.substr(0, ulNext);
        ulPos = ulNext;
    }
    return stText;
}

// Calls pfn(value) for every header line of stHead named pcName, in order,
// until it returns false. The start line (request or status) is no header.
// The value has its surrounding blanks and the line end removed.
template <typename F>
void ForEach(std::string_view stHead, const char *pcName, F pfn) {
    const size_t ulName = strlen(pcName);
    size_t ulPos = stHead.find('\n');
    while (ulPos != std::string_view::npos && ulPos + 1 < stHead.size()) {
        const size_t ulLine = ulPos + 1;
        size_t ulEnd = stHead.find('\n', ulLine);
        ulPos = ulEnd;
        if (ulEnd == std::string_view::npos) ulEnd = stHead.size();
        std::string_view stLine = stHead.substr(ulLine, ulEnd - ulLine);
        if (!stLine.empty() && stLine.back() == '\r') stLine.remove_suffix(1);
        if (stLine.size() <= ulName || strncasecmp(stLine.data(), pcName, ulName) != 0) continue;
        std::string_view stRest = stLine.substr(ulName);
        while (!stRest.empty() && (stRest.front() == ' ' || stRest.front() == '\t'))
            stRest.remove_prefix(1);
        if (stRest.empty() || stRest.front() != ':') continue;
        stRest.remove_prefix(1);
        while (!stRest.empty() && (stRest.front() == ' ' || stRest.front() == '\t'))
            stRest.remove_prefix(1);
        while (!stRest.empty() && (stRest.back() == ' ' || stRest.back() == '\t'))
            stRest.remove_suffix(1);
        if (!pfn(stRest)) return;
    }
}

// The value of the first header named pcName; *pbFound tells whether there
// was one (its value may be empty).
inline std::string_view Value(std::string_view stHead, const char *pcName,
                              bool *pbFound = nullptr) {
    std::string_view stValue;
    bool bFound = false;
    ForEach(stHead, pcName, [&](std::string_view v) {
        stValue = v;
        bFound = true;
        return false;
    });
    if (pbFound != nullptr) *pbFound = bFound;
    return stValue;
}

// A decimal number at the start of the value (blanks before it skipped),
// at most ulMax; false when there is none or it is larger.
inline bool LeadingNumber(std::string_view stValue, unsigned long long ulMax,
                          unsigned long long *pulOut) {
    size_t i = 0;
    while (i < stValue.size() && (stValue[i] == ' ' || stValue[i] == '\t')) ++i;
    if (i == stValue.size() || stValue[i] < '0' || stValue[i] > '9') return false;
    unsigned long long ulValue = 0;
    for (; i < stValue.size() && stValue[i] >= '0' && stValue[i] <= '9'; ++i) {
        ulValue = ulValue * 10 + static_cast<unsigned long long>(stValue[i] - '0');
        if (ulValue > ulMax) return false;
    }
    *pulOut = ulValue;
    return true;
}

// Where in stText the parameter pcName ("server_port=") of a header value
// begins, matched in any case at the value's start or after ';' (blanks
// allowed); npos when absent.
inline size_t ParamAt(std::string_view stValue, const char *pcName) {
    const size_t ulName = strlen(pcName);
    size_t ulPos = 0;
    while (ulPos <= stValue.size()) {
        size_t ulStart = ulPos;
        while (ulStart < stValue.size() && (stValue[ulStart] == ' ' || stValue[ulStart] == '\t'))
            ++ulStart;
        if (stValue.size() - ulStart >= ulName &&
            strncasecmp(stValue.data() + ulStart, pcName, ulName) == 0)
            return ulStart;
        const size_t ulSemi = stValue.find(';', ulPos);
        if (ulSemi == std::string_view::npos) break;
        ulPos = ulSemi + 1;
    }
    return std::string_view::npos;
}

}  // namespace rm_header
