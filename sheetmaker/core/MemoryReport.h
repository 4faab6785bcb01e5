#pragma once
// The memory report of the settings dialog: eleven lines from the process's counters.

#include <string>
#include <vector>

struct MemoryReportValues {
    unsigned long ProcessId = 0;
    const void* ProcessHandle = nullptr;
    unsigned long PageFaultCount = 0;
    unsigned long PeakWorkingSetSize = 0;
    unsigned long WorkingSetSize = 0;
    unsigned long QuotaPeakPagedPoolUsage = 0;
    unsigned long QuotaPagedPoolUsage = 0;
    unsigned long QuotaPeakNonPagedPoolUsage = 0;
    unsigned long QuotaNonPagedPoolUsage = 0;
    unsigned long PeakPagefileUsage = 0;
    unsigned long PagefileUsage = 0;
};

// The eleven lines, in their order and formats; the handle in lower-case hexadecimal after "0x".
std::vector<std::string> MemoryReportLines(const MemoryReportValues& Values);
