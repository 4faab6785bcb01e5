// The memory report that the main window writes into the settings dialog.

#include "MemoryReport.h"

#include "Forms.h"
#include "StdCtrls.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WinApi.h"

void TForm1::ShowMemoryStatus() {
    const DWORD processId = GetCurrentProcessId();
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process != nullptr) {
        PROCESS_MEMORY_COUNTERS counters;
        // A failed read keeps the previous report.
        if (GetProcessMemoryInfo(process, &counters, sizeof counters) && Form2 != nullptr) {
            MemoryReportValues values;
            values.ProcessId = processId;
            values.ProcessHandle = process;
            values.PageFaultCount = counters.PageFaultCount;
            values.PeakWorkingSetSize = counters.PeakWorkingSetSize;
            values.WorkingSetSize = counters.WorkingSetSize;
            values.QuotaPeakPagedPoolUsage = counters.QuotaPeakPagedPoolUsage;
            values.QuotaPagedPoolUsage = counters.QuotaPagedPoolUsage;
            values.QuotaPeakNonPagedPoolUsage = counters.QuotaPeakNonPagedPoolUsage;
            values.QuotaNonPagedPoolUsage = counters.QuotaNonPagedPoolUsage;
            values.PeakPagefileUsage = counters.PeakPagefileUsage;
            values.PagefileUsage = counters.PagefileUsage;
            TStrings& lines = Form2->Memo1->Lines();
            lines.Clear();
            for (const std::string& line : MemoryReportLines(values)) lines.Add(line);
        }
        CloseHandle(process);
    }
    // The preview is painted by the pump below, or by the next one that runs when this one falls within
    // the pump's pause: the operator sees it at the same pumps, and refreshes in between paint it once.
    if (Form3 != nullptr) Form3->Invalidate();
    Application->ProcessMessages();
}
