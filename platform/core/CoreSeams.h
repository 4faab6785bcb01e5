#pragma once
// Test seams of the non-window half of the platform layer: shell opens are recorded instead of run,
// and the program folder can be pointed elsewhere. Re-exported by TestSeams.h.

#include <functional>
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
// Called with the target's name just before a finished file written beside it gets that name: a test
// puts another writer's file there, or ends the process at that moment. Empty removes it.
void SetBeforeNaming(std::function<void(const std::string&)> Hook);
// Used by the file writers.
void BeforeNaming(const std::string& FileName);
// Called with the hidden name a finished file has for an instant, while it replaces another file (or
// where the file system has no unnamed files), just before it is renamed to its target: a test stops or
// ends the process at that moment. Empty removes it.
void SetBeforeRenaming(std::function<void(const std::string&)> Hook);
void BeforeRenaming(const std::string& HiddenName);
// While skipping, Sleep and SleepRest return at once. Either way they add to SleptMilliseconds: the time
// they really slept (for SleepRest, with the work that ran in its wait), or while skipping the time they
// were asked to wait. For benchmarks that take the prescribed waits out of a run, or subtract them from it.
void SkipSleeps(bool On);
double SleptMilliseconds();
void AddSleptMilliseconds(double Milliseconds);
bool SkippingSleeps();
}  // namespace CoreSeams

// Full path of the running program (from /proc/self/exe), or the override set for tests.
std::string ProgramFilePath();
// Empty text removes the override.
void SetProgramFilePathForTests(const std::string& Path);
