#pragma once
// Test seams of the non-window half of the platform layer: shell opens are recorded instead of run,
// and the program folder can be pointed elsewhere. Re-exported by TestSeams.h.

#include <string>
#include <vector>

struct ShellOpenRecord {
    std::string Operation;
    std::string File;
    std::string Parameters;
    std::string Directory;
    int ShowCmd = 0;
};

namespace CoreSeams {
// While recording, ShellExecuteA appends to the record list and starts nothing.
void RecordShellOpens(bool On);
bool RecordingShellOpens();
const std::vector<ShellOpenRecord>& ShellOpens();
void ClearShellOpens();
// Used by ShellExecuteA while recording.
void AddShellOpen(const ShellOpenRecord& Record);
// While on, Sleep returns at once: for tests that run a batch many times over, where only the order of
// the steps matters.
void SkipSleeps(bool On);
bool SkippingSleeps();
}  // namespace CoreSeams

// Full path of the running program (from /proc/self/exe), or the override set for tests.
std::string ProgramFilePath();
// Empty text removes the override.
void SetProgramFilePathForTests(const std::string& Path);
