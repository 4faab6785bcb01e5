#pragma once
// Exceptions, number and text conversion, dates, and file and path helpers of the class library.
// Paths use "/" as the folder separator.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class Exception : public std::exception {
  public:
    explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
    const std::string& Message() const { return FMessage; }
    void SetMessage(const std::string& Value) { FMessage = Value; }
    const char* what() const noexcept override { return FMessage.c_str(); }

  private:
    std::string FMessage;
};

#define LUMORA_EXCEPTION(Name, Base) \
    class Name : public Base {       \
      public:                        \
        using Base::Base;            \
    };
LUMORA_EXCEPTION(EConvertError, Exception)
LUMORA_EXCEPTION(EOutOfMemory, Exception)
LUMORA_EXCEPTION(EOutOfResources, Exception)
LUMORA_EXCEPTION(EInOutError, Exception)
LUMORA_EXCEPTION(EStreamError, Exception)
LUMORA_EXCEPTION(EFOpenError, EStreamError)
LUMORA_EXCEPTION(EFCreateError, EStreamError)
LUMORA_EXCEPTION(EWriteError, EStreamError)
LUMORA_EXCEPTION(EReadError, EStreamError)
LUMORA_EXCEPTION(EStringListError, Exception)
LUMORA_EXCEPTION(EInvalidGraphic, Exception)
LUMORA_EXCEPTION(EInvalidGraphicOperation, Exception)
LUMORA_EXCEPTION(EIniFileException, Exception)
#undef LUMORA_EXCEPTION

// A FIFO, a device or a folder where a file is to be read.
class EFileNotRegular : public EFOpenError {
  public:
    using EFOpenError::EFOpenError;
};

// A file larger than its reader takes; refused before it is read.
class EFileTooLarge : public EReadError {
  public:
    EFileTooLarge(std::string Msg, long long Size, long long Limit)
        : EReadError(std::move(Msg)), FSize(Size), FLimit(Limit) {}
    long long Size() const { return FSize; }
    long long Limit() const { return FLimit; }

  private:
    long long FSize;
    long long FLimit;
};

// ---- numbers and text

std::string IntToStr(long long Value);
std::string IntToHex(long long Value, int Digits);
// Leading blanks, an optional sign, then decimal digits or hexadecimal after "$", "0x" or "0X";
// nothing else, no trailing blanks, within 32 bits.
bool TryStrToInt(const std::string& S, int& Value);
// Throws EConvertError ("'abc' is not a valid integer value").
int StrToInt(const std::string& S);
int StrToIntDef(const std::string& S, int Default);
// The class library's general format: 15 significant digits, no trailing zeros, "." as separator;
// the exponent form ("1E-5", "1.5E-7", "1E15") for magnitudes below 0.0001 or of 1E15 and above.
std::string FloatToStr(double Value);
// Blanks around allowed; optional sign, digits with at most one ".", optional exponent "E"/"e" with sign.
bool TryStrToFloat(const std::string& S, double& Value);
double StrToFloat(const std::string& S);
double StrToFloatDef(const std::string& S, double Default);
std::string Trim(const std::string& S);
std::string TrimLeft(const std::string& S);
std::string TrimRight(const std::string& S);
// ASCII letters only, as the class library's plain variants.
std::string UpperCase(const std::string& S);
std::string LowerCase(const std::string& S);
// printf-style formatting with a fixed format string: outside text always goes in as an argument.
std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

// ---- dates: days since 1899-12-30, the fraction the time of day

using TDateTime = double;
TDateTime Now();
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond);
// Short date, a blank, long time of the Japanese settings: "2026/12/14 9:05:07".
std::string DateTimeToStr(TDateTime Value);
std::string DateToStr(TDateTime Value);
std::string TimeToStr(TDateTime Value);

// ---- files and paths

constexpr char PathDelim = '/';
bool FileExists(const std::string& FileName);  // a folder does not count
bool DirectoryExists(const std::string& Name);
// Creates the folder with its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& Dir);
bool CreateDir(const std::string& Dir);
bool DeleteFile(const std::string& FileName);
bool RenameFile(const std::string& OldName, const std::string& NewName);
// Up to and including the last "/".
std::string ExtractFilePath(const std::string& FileName);
// Up to, not including, the last "/" (the root stays "/").
std::string ExtractFileDir(const std::string& FileName);
// After the last "/".
std::string ExtractFileName(const std::string& FileName);
// From the last "." of the name part, "" when none.
std::string ExtractFileExt(const std::string& FileName);
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
std::string IncludeTrailingPathDelimiter(const std::string& S);
std::string ExcludeTrailingPathDelimiter(const std::string& S);
std::string GetCurrentDir();
bool SetCurrentDir(const std::string& Dir);
long long FileSizeOf(const std::string& FileName);  // -1 when it cannot be read
// Which file stands at a path and in what state, to tell whether it is still the very same file: its
// device and inode, size, and modification and change times in nanoseconds. A rename or a write changes
// the change time, which no tool can put back. All -1 when it cannot be read.
struct TFileVersion {
    long long Device = -1;
    long long Inode = -1;
    long long Size = -1;
    long long ModifiedNs = -1;
    long long ChangedNs = -1;
    bool operator==(const TFileVersion& O) const {
        return Device == O.Device && Inode == O.Inode && Size == O.Size && ModifiedNs == O.ModifiedNs &&
               ChangedNs == O.ChangedNs;
    }
};
TFileVersion FileVersionOf(const std::string& FileName);

// Whole-file reading of a regular file, opened without blocking. Throws EFOpenError when the file cannot
// be opened (EFileNotRegular when it is a FIFO, a device or a folder), EFileTooLarge when it holds more
// than MaxBytes (when MaxBytes is not negative), EReadError when reading fails and EOutOfMemory when
// there is no memory for its bytes.
std::string ReadFileBytes(const std::string& FileName, long long MaxBytes = -1);
// Why ReadFileBytes (or a reader built on it) failed, as one line for the operator.
std::string ReadFailureReason(const std::exception& Error);
// A file written whole, and on disk, in a target's folder before it gets any name: where the file
// system offers unnamed files it has none until then, so a process killed meanwhile leaves nothing;
// elsewhere it is a hidden temporary ".lumora-XXXXXX". A file never named goes with the object. The
// bytes must stay valid while it lives.
class TPendingFile {
  public:
    // Throws EFCreateError when no file can be made there, EWriteError when the bytes do not fit. The
    // bytes are on disk before the file has a name, unless Durable is false (a scratch file).
    TPendingFile(const std::string& TargetName, const unsigned char* Data, size_t Size, bool Durable = true);
    ~TPendingFile();
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;
    // Gives the file the name, replacing a file of that name in one step. Throws EWriteError.
    void Replace(const std::string& FileName);
    // Gives the file the name only while no file has it: false, and still unnamed, when one has. Throws
    // EWriteError for any other failure.
    bool Claim(const std::string& FileName);

  private:
    enum class Link { Made, Taken, Refused };
    Link LinkUnnamed(const std::string& FileName);
    void WriteNamedTemporary();
    bool ClaimByCreating(const std::string& FileName);
    void Named();
    void Discard();

    std::string FTarget;  // named in errors
    std::string FFolder;  // with its "/", or empty for the current folder
    const unsigned char* FData;
    size_t FSize;
    int FFd = -1;
    bool FDurable = true;
    bool FUnnamed = false;
    std::string FTemporary;  // the hidden name while there is one
};
// Writes Bytes through a TPendingFile that replaces the target, so a failed write never leaves a
// half-written file. Throws EFCreateError / EWriteError.
void WriteFileAtomic(const std::string& FileName, const std::string& Bytes);
void WriteFileAtomic(const std::string& FileName, const unsigned char* Data, size_t Size);
// The same for a file only this run reads back (a temporary image): named whole, but not forced to disk
// first, which would cost more than writing it.
void WriteScratchFile(const std::string& FileName, const unsigned char* Data, size_t Size);
// Appends text to a regular file, creating it, whole or not at all: a write cut short (a full disk, a
// file-size limit) is taken back. False on failure.
bool AppendToFile(const std::string& FileName, const std::string& Bytes);
// True when both names lead to one existing file (same device and inode), whatever their spelling:
// relative, with "." or "..", through symbolic or hard links.
bool SameFile(const std::string& A, const std::string& B);
// A relative name made absolute against the current folder; an absolute one as it stands.
std::string ExpandFileName(const std::string& FileName);

// In-place updates of a file (the JFIF density patch): FileOpen opens a regular file for reading and
// writing, without truncating it and without blocking on a FIFO or device; -1 when it cannot.
constexpr unsigned fmOpenReadWrite = 0x0002;
int FileOpen(const std::string& FileName, unsigned Mode);
int FileRead(int Handle, void* Buffer, int Count);             // bytes read, -1 on failure
int FileWrite(int Handle, const void* Buffer, int Count);      // bytes written, -1 on failure
long long FileSeek(int Handle, long long Offset, int Origin);  // 0 start, 1 current, 2 end; -1 on failure
void FileClose(int Handle);

// A write beyond the process's file-size limit fails like one onto a full disk instead of ending the
// program (SIGXFSZ). The file writers above call it; a program calls it once at start for every other
// write.
void IgnoreFileSizeSignal();
