#include "CoreSeams.h"

#include <atomic>
#include <climits>

#include <unistd.h>

namespace {
bool GRecording = false;
std::atomic<bool> GSkipSleeps{false};
std::vector<ShellOpenRecord> GShellOpens;
std::string GProgramOverride;
}  // namespace

namespace CoreSeams {
void RecordShellOpens(bool On) { GRecording = On; }
bool RecordingShellOpens() { return GRecording; }
const std::vector<ShellOpenRecord>& ShellOpens() { return GShellOpens; }
void ClearShellOpens() { GShellOpens.clear(); }
void AddShellOpen(const ShellOpenRecord& Record) { GShellOpens.push_back(Record); }
void SkipSleeps(bool On) { GSkipSleeps = On; }
bool SkippingSleeps() { return GSkipSleeps; }
}  // namespace CoreSeams

std::string ProgramFilePath() {
    if (!GProgramOverride.empty()) return GProgramOverride;
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", &buf[0], buf.size());
    if (n <= 0) return std::string();
    buf.resize(static_cast<size_t>(n));
    return buf;
}

void SetProgramFilePathForTests(const std::string& Path) { GProgramOverride = Path; }
