/*
 * Turns the process counters into report lines, one per counter in a fixed order, each formatted
 * by snprintf into a fixed-size buffer.
 */
#include "MemoryReport.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

// The format must hold exactly one conversion for an unsigned long; a longer result is cut to fit
// the 160-byte buffer.
std::string Counted(const char* format, unsigned long value) {
    char line[160];
    std::snprintf(line, sizeof line, format, value);
    return line;
}

}  // namespace

std::vector<std::string> MemoryReportLines(const MemoryReportValues& v) {
    std::vector<std::string> lines;
    lines.push_back(Counted("プロセスID　　　：%lu", v.ProcessId));
    // The C library's "%p" writes "0x" itself here; the line has the prefix once, before the digits.
    char handle[80];
    // The handle goes through uintptr_t so that PRIxPTR prints it in lower-case hexadecimal
    // without padding.
    std::snprintf(handle, sizeof handle, "プロセス・ハンドル　:0x%" PRIxPTR,
                  reinterpret_cast<std::uintptr_t>(v.ProcessHandle));
    lines.push_back(handle);
    // Counters are right-aligned in a ten-character field; a larger value widens the field and is
    // not cut.
    lines.push_back(Counted("ページフォールト数　：%10lu個", v.PageFaultCount));
    lines.push_back(Counted("最大ワーキングセット：%10luバイト", v.PeakWorkingSetSize));
    lines.push_back(Counted("現在ワーキングセット：%10luバイト", v.WorkingSetSize));
    lines.push_back(Counted("最大ページプール：%10luバイト", v.QuotaPeakPagedPoolUsage));
    lines.push_back(Counted("現在ページプール：%10luバイト", v.QuotaPagedPoolUsage));
    lines.push_back(Counted("最大非ページプール：%10luバイト", v.QuotaPeakNonPagedPoolUsage));
    lines.push_back(Counted("現在非ページプール：%10luバイト", v.QuotaNonPagedPoolUsage));
    lines.push_back(Counted("最大ページングファイル：%10luバイト", v.PeakPagefileUsage));
    lines.push_back(Counted("現在ページングファイル：%10luバイト", v.PagefileUsage));
    return lines;
}
