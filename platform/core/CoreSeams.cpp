/*
 * Holds the test seams' process-wide state in file-local globals, set through the CoreSeams
 * functions and read by the code they stand in for. Only the sleep switch and the slept-time tally
 * are atomic; the recording flag, record list, hooks and program override are plain variables.
 */
#include "CoreSeams.h"

#include <atomic>
#include <climits>
#include <utility>

#include <unistd.h>

namespace {
bool GRecording = false;
std::vector<ShellOpenRecord> GShellOpens;
std::string GProgramOverride;
std::function<void(const std::string&)> GBeforeNaming;
std::function<void(const std::string&)> GBeforeRenaming;
std::atomic<bool> GSkipSleeps{false};
// In microseconds, so that it adds up without a lock.
std::atomic<long long> GSleptMicroseconds{0};
}  // namespace

namespace CoreSeams {
void RecordShellOpens(bool On) { GRecording = On; }
bool RecordingShellOpens() { return GRecording; }
const std::vector<ShellOpenRecord>& ShellOpens() { return GShellOpens; }
void ClearShellOpens() { GShellOpens.clear(); }
void AddShellOpen(const ShellOpenRecord& Record) { GShellOpens.push_back(Record); }
void SetBeforeNaming(std::function<void(const std::string&)> Hook) { GBeforeNaming = std::move(Hook); }
// An unset hook makes this a no-op.
void BeforeNaming(const std::string& FileName) {
    if (GBeforeNaming) GBeforeNaming(FileName);
}
void SetBeforeRenaming(std::function<void(const std::string&)> Hook) { GBeforeRenaming = std::move(Hook); }
void BeforeRenaming(const std::string& HiddenName) {
    if (GBeforeRenaming) GBeforeRenaming(HiddenName);
}
void SkipSleeps(bool On) { GSkipSleeps = On; }
bool SkippingSleeps() { return GSkipSleeps; }
double SleptMilliseconds() { return static_cast<double>(GSleptMicroseconds.load()) / 1000.0; }
void AddSleptMilliseconds(double Milliseconds) {
    // Truncated toward zero to whole microseconds: 1.2345 ms adds 1234.
    GSleptMicroseconds += static_cast<long long>(Milliseconds * 1000.0);
}
}  // namespace CoreSeams

std::string ProgramFilePath() {
    if (!GProgramOverride.empty()) return GProgramOverride;
    std::string buf(PATH_MAX, '\0');
    // readlink writes no terminating null and returns the byte count, so the buffer is cut to that
    // count; a failure gives empty text.
    const ssize_t n = readlink("/proc/self/exe", &buf[0], buf.size());
    if (n <= 0) return std::string();
    buf.resize(static_cast<size_t>(n));
    return buf;
}

void SetProgramFilePathForTests(const std::string& Path) { GProgramOverride = Path; }
