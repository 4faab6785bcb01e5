#include "SysUtils.h"

#include "CoreSeams.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <ctime>
#include <new>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// ---- numbers and text

std::string IntToStr(long long Value) { return std::to_string(Value); }

std::string IntToHex(long long Value, int Digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", Digits < 0 ? 0 : (Digits > 16 ? 16 : Digits),
                  static_cast<unsigned long long>(Value));
    return buf;
}

bool TryStrToInt(const std::string& S, int& Value) {
    size_t i = 0;
    const size_t n = S.size();
    while (i < n && S[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (S[i] == '+' || S[i] == '-')) {
        negative = S[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && S[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    unsigned long long v = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFULL) return false;
    }
    long long result;
    if (base == 16) {
        // Hexadecimal covers the whole 32 bits: $FFFFFFFF is -1.
        result = static_cast<int32_t>(static_cast<uint32_t>(v));
    } else {
        if (v > (negative ? 2147483648ULL : 2147483647ULL)) return false;
        result = static_cast<long long>(v);
    }
    if (negative) result = -result;
    Value = static_cast<int>(static_cast<int32_t>(result));
    return true;
}

int StrToInt(const std::string& S) {
    int v;
    if (!TryStrToInt(S, v)) throw EConvertError(Format("'%s' is not a valid integer value", S.c_str()));
    return v;
}

int StrToIntDef(const std::string& S, int Default) {
    int v;
    return TryStrToInt(S, v) ? v : Default;
}

std::string FloatToStr(double Value) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    if (Value == 0) return "0";
    // 15 significant digits, then the class library's choice between fixed and exponent form.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const size_t epos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + epos + 1);
    std::string digits;
    for (size_t k = 0; k < epos; ++k)
        if (sci[k] != '.') digits += sci[k];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = Value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

bool TryStrToFloat(const std::string& S, double& Value) {
    size_t b = 0, e = S.size();
    while (b < e && S[b] == ' ') ++b;
    while (e > b && S[e - 1] == ' ') --e;
    // Check the form first; from_chars then reads it independently of the process locale.
    size_t i = b;
    bool negative = false;
    if (i < e && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
    const size_t numberStart = i;
    size_t digits = 0;
    while (i < e && S[i] >= '0' && S[i] <= '9') ++i, ++digits;
    if (i < e && S[i] == '.') {
        ++i;
        while (i < e && S[i] >= '0' && S[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < e && (S[i] == 'e' || S[i] == 'E')) {
        ++i;
        if (i < e && (S[i] == '+' || S[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < e && S[i] >= '0' && S[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    std::string number = S.substr(numberStart, e - numberStart);
    // from_chars takes no exponent sign "+" issue, but it does not take a lone leading "." either.
    if (number[0] == '.') number.insert(number.begin(), '0');
    double v = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow is no number; underflow reads as 0.
        const size_t ePos = number.find_first_of("eE");
        if (ePos == std::string::npos || number[ePos + 1] != '-') return false;
        v = 0;
    } else if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        return false;
    }
    Value = negative ? -v : v;
    return true;
}

double StrToFloat(const std::string& S) {
    double v;
    if (!TryStrToFloat(S, v))
        throw EConvertError(Format("'%s' is not a valid floating point value", S.c_str()));
    return v;
}

double StrToFloatDef(const std::string& S, double Default) {
    double v;
    return TryStrToFloat(S, v) ? v : Default;
}

static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimLeft(const std::string& S) {
    size_t b = 0;
    while (b < S.size() && IsTrimmed(S[b])) ++b;
    return S.substr(b);
}

std::string TrimRight(const std::string& S) {
    size_t e = S.size();
    while (e > 0 && IsTrimmed(S[e - 1])) --e;
    return S.substr(0, e);
}

std::string Trim(const std::string& S) { return TrimLeft(TrimRight(S)); }

std::string UpperCase(const std::string& S) {
    std::string r = S;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& S) {
    std::string r = S;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string Format(const char* Fmt, ...) {
    va_list args;
    va_start(args, Fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, Fmt, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), Fmt, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

// ---- dates

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long DaysFrom1899To1970 = 25569;

struct DateParts {
    int Year, Month, Day, Hour, Minute, Second;
};

DateParts Decode(TDateTime Value) {
    // Rounded to the millisecond, then the seconds cut, as the class library decodes a time.
    const long long totalSeconds = static_cast<long long>(std::floor(Value * 86400000.0 + 0.5)) / 1000;
    long long days = totalSeconds / 86400;
    long long secs = totalSeconds % 86400;
    if (secs < 0) secs += 86400, --days;
    DateParts p{};
    CivilFromDays(days - DaysFrom1899To1970, p.Year, p.Month, p.Day);
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    p.Second = static_cast<int>(secs % 60);
    return p;
}
}  // namespace

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second, int MilliSecond) {
    const double days = static_cast<double>(DaysFromCivil(Year, Month, Day) + DaysFrom1899To1970);
    return days + (Hour * 3600000.0 + Minute * 60000.0 + Second * 1000.0 + MilliSecond) / 86400000.0;
}

TDateTime Now() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    const time_t t = tv.tv_sec;
    struct tm local;
    localtime_r(&t, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(tv.tv_usec / 1000));
}

std::string DateToStr(TDateTime Value) {
    const DateParts p = Decode(Value);
    return Format("%04d/%02d/%02d", p.Year, p.Month, p.Day);
}

std::string TimeToStr(TDateTime Value) {
    const DateParts p = Decode(Value);
    return Format("%d:%02d:%02d", p.Hour, p.Minute, p.Second);
}

std::string DateTimeToStr(TDateTime Value) { return DateToStr(Value) + " " + TimeToStr(Value); }

// ---- files and paths

bool FileExists(const std::string& FileName) {
    struct stat st;
    return !FileName.empty() && stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Name) {
    struct stat st;
    return !Name.empty() && stat(Name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& Dir) { return !Dir.empty() && mkdir(Dir.c_str(), 0777) == 0; }

bool ForceDirectories(const std::string& Dir) {
    const std::string d = ExcludeTrailingPathDelimiter(Dir);
    if (d.empty()) return false;
    if (DirectoryExists(d)) return true;
    const std::string parent = ExtractFileDir(d);
    if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
    return CreateDir(d) || DirectoryExists(d);
}

bool DeleteFile(const std::string& FileName) { return std::remove(FileName.c_str()) == 0; }

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    // Like the class library: an existing target is not replaced.
    if (FileExists(NewName) || DirectoryExists(NewName)) return false;
    return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

std::string ExtractFilePath(const std::string& FileName) {
    const size_t p = FileName.rfind(PathDelim);
    return p == std::string::npos ? std::string() : FileName.substr(0, p + 1);
}

std::string ExtractFileDir(const std::string& FileName) {
    const size_t p = FileName.rfind(PathDelim);
    if (p == std::string::npos) return std::string();
    return p == 0 ? std::string("/") : FileName.substr(0, p);
}

std::string ExtractFileName(const std::string& FileName) {
    const size_t p = FileName.rfind(PathDelim);
    return p == std::string::npos ? FileName : FileName.substr(p + 1);
}

std::string ExtractFileExt(const std::string& FileName) {
    const std::string name = ExtractFileName(FileName);
    const size_t p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
    const size_t slash = FileName.rfind(PathDelim);
    const size_t dot = FileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileName + Extension;
    return FileName.substr(0, dot) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& S) {
    return (!S.empty() && S.back() == PathDelim) ? S : S + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& S) {
    if (S.size() > 1 && S.back() == PathDelim) return S.substr(0, S.size() - 1);
    return S;
}

std::string GetCurrentDir() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool SetCurrentDir(const std::string& Dir) { return !Dir.empty() && chdir(Dir.c_str()) == 0; }

long long FileSizeOf(const std::string& FileName) {
    struct stat st;
    if (stat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

TFileVersion FileVersionOf(const std::string& FileName) {
    struct stat st;
    TFileVersion v;
    if (stat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return v;
    v.Device = static_cast<long long>(st.st_dev);
    v.Inode = static_cast<long long>(st.st_ino);
    v.Size = static_cast<long long>(st.st_size);
    v.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    v.ChangedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return v;
}

namespace {
// Closes a descriptor on every way out.
struct FdGuard {
    int Fd;
    ~FdGuard() {
        if (Fd >= 0) close(Fd);
    }
};

constexpr int kNotRegular = -2;

// Opens without blocking, so a FIFO or device in a file's place never holds the window, and keeps the
// descriptor only for a regular file: -1 when it cannot be opened (errno says why), kNotRegular otherwise.
int OpenRegularFile(const std::string& FileName, int Flags, struct stat& St) {
    const int fd = open(FileName.c_str(), Flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    if (fstat(fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        close(fd);
        return kNotRegular;
    }
    return fd;
}

// Writes until all is written or the file takes no more (a full disk, the file-size limit); the count
// written.
size_t WriteAll(int Fd, const unsigned char* Data, size_t Size) {
    size_t done = 0;
    while (done < Size) {
        const ssize_t n = write(Fd, Data + done, Size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}
}  // namespace

std::string ReadFailureReason(const std::exception& Error) {
    if (const auto* large = dynamic_cast<const EFileTooLarge*>(&Error))
        return Format("ファイルが大きすぎます（%lld バイト、上限 %lld バイト）。", large->Size(),
                      large->Limit());
    if (dynamic_cast<const EFileNotRegular*>(&Error)) return "通常のファイルではありません。";
    if (dynamic_cast<const EOutOfMemory*>(&Error) || dynamic_cast<const std::bad_alloc*>(&Error))
        return "読み込むためのメモリが足りません。";
    return "ファイルを読み込めません。";
}

std::string ReadFileBytes(const std::string& FileName, long long MaxBytes) {
    struct stat st;
    const FdGuard fd{OpenRegularFile(FileName, O_RDONLY, st)};
    if (fd.Fd == kNotRegular)
        throw EFileNotRegular(Format("Cannot open file \"%s\": not a regular file.", FileName.c_str()));
    if (fd.Fd < 0)
        throw EFOpenError(Format("Cannot open file \"%s\". %s", FileName.c_str(), std::strerror(errno)));
    const auto tooLarge = [&](long long Size) {
        return EFileTooLarge(
            Format("File \"%s\" is too large (%lld bytes, at most %lld).", FileName.c_str(), Size, MaxBytes),
            Size, MaxBytes);
    };
    if (MaxBytes >= 0 && st.st_size > MaxBytes) throw tooLarge(static_cast<long long>(st.st_size));
    std::string out;
    try {
        out.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = read(fd.Fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw EReadError(Format("Cannot read file \"%s\".", FileName.c_str()));
            }
            if (n == 0) break;
            // The file may grow while it is read.
            if (MaxBytes >= 0 && static_cast<long long>(out.size()) + n > MaxBytes)
                throw tooLarge(static_cast<long long>(out.size()) + n);
            out.append(buf, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(Format("Out of memory reading file \"%s\".", FileName.c_str()));
    }
    return out;
}

void WriteFileAtomic(const std::string& FileName, const std::string& Bytes) {
    WriteFileAtomic(FileName, reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
}

namespace {
bool WriteAndSync(int Fd, const unsigned char* Data, size_t Size, bool Sync) {
    // On disk before it gets a name, so a crash never leaves a short file under the target's name.
    return WriteAll(Fd, Data, Size) == Size && (!Sync || fsync(Fd) == 0);
}

[[noreturn]] void ThrowWriteError(const std::string& FileName, int Error) {
    throw EWriteError(Format("Cannot write file \"%s\". %s", FileName.c_str(), std::strerror(Error)));
}

// A fresh hidden name in Folder, short: the target's own name may already be near the 255-byte limit.
std::string HiddenName(const std::string& Folder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned long long> counter{0};  // files are named from helper threads too
    unsigned char random[6];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^ (++counter << 20) ^ getpid();
        for (unsigned char& r : random) {
            r = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string name = Folder + ".lumora-";
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    return name;
}
}  // namespace

TPendingFile::TPendingFile(const std::string& TargetName, const unsigned char* Data, size_t Size,
                           bool Durable)
    : FTarget(TargetName), FFolder(ExtractFilePath(TargetName)), FData(Data), FSize(Size), FDurable(Durable) {
    IgnoreFileSizeSignal();
    try {
        // The mode is that of a plainly created file (the umask applies).
        FFd = open(FFolder.empty() ? "." : FFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (FFd < 0) {
            // No unnamed files here (EOPNOTSUPP, or EISDIR and ENOENT from older kernels): a hidden name.
            WriteNamedTemporary();
            return;
        }
        FUnnamed = true;
        if (!WriteAndSync(FFd, FData, FSize, FDurable)) ThrowWriteError(FTarget, errno);
    } catch (...) {
        Discard();  // no destructor runs for a constructor that throws
        throw;
    }
}

TPendingFile::~TPendingFile() { Discard(); }

void TPendingFile::Discard() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
    if (!FTemporary.empty()) unlink(FTemporary.c_str());
    FTemporary.clear();
}

void TPendingFile::WriteNamedTemporary() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
    FUnnamed = false;
    std::string temp = FFolder + ".lumora-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        throw EFCreateError(Format("Cannot create file \"%s\". %s", FTarget.c_str(), std::strerror(errno)));
    FFd = fd;
    FTemporary = name.data();
    // mkstemp makes the file private; give it the mode a plainly created file would have. The mask is read
    // once: reading it means setting it, and files are written from helper threads too.
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    fchmod(fd, 0666 & ~mask);
    if (!WriteAndSync(FFd, FData, FSize, FDurable)) ThrowWriteError(FTarget, errno);
}

TPendingFile::Link TPendingFile::LinkUnnamed(const std::string& FileName) {
    // Through /proc any user may link the file; linking the descriptor itself needs CAP_DAC_READ_SEARCH.
    const std::string self = "/proc/self/fd/" + std::to_string(FFd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, FileName.c_str(), AT_SYMLINK_FOLLOW) == 0) return Link::Made;
    if (errno == EEXIST) return Link::Taken;
    if (linkat(FFd, "", AT_FDCWD, FileName.c_str(), AT_EMPTY_PATH) == 0) return Link::Made;
    return errno == EEXIST ? Link::Taken : Link::Refused;
}

void TPendingFile::Named() {
    Discard();  // a hidden temporary still left is not needed any more
    FUnnamed = false;
}

void TPendingFile::Replace(const std::string& FileName) {
    CoreSeams::BeforeNaming(FileName);
    if (FUnnamed) {
        const Link direct = LinkUnnamed(FileName);
        if (direct == Link::Made) return Named();
        // A file has the name: the finished file gets a hidden name and is renamed over it at once. A
        // process killed between the two leaves the hidden name behind.
        for (int attempt = 0; direct == Link::Taken && attempt < 100; ++attempt) {
            const std::string hidden = HiddenName(FFolder);
            const Link link = LinkUnnamed(hidden);
            if (link == Link::Made) FTemporary = hidden;
            if (link != Link::Taken) break;
        }
        // Where unnamed files cannot be linked, they are written again under a hidden name.
        if (FTemporary.empty()) WriteNamedTemporary();
    }
    if (std::rename(FTemporary.c_str(), FileName.c_str()) != 0) ThrowWriteError(FileName, errno);
    FTemporary.clear();
    Named();
}

bool TPendingFile::Claim(const std::string& FileName) {
    CoreSeams::BeforeNaming(FileName);
    if (FUnnamed) {
        const Link link = LinkUnnamed(FileName);
        if (link == Link::Made) {
            Named();
            return true;
        }
        if (link == Link::Taken) return false;
        WriteNamedTemporary();
    }
    if (renameat2(AT_FDCWD, FTemporary.c_str(), AT_FDCWD, FileName.c_str(), RENAME_NOREPLACE) == 0) {
        FTemporary.clear();
        Named();
        return true;
    }
    if (errno == EEXIST) return false;
    // A kernel or file system that cannot rename without replacing: a second link, then the hidden one goes.
    if (errno != EINVAL && errno != ENOSYS && errno != EPERM) ThrowWriteError(FileName, errno);
    if (link(FTemporary.c_str(), FileName.c_str()) == 0) {
        Named();
        return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) ThrowWriteError(FileName, errno);
    return ClaimByCreating(FileName);
}

bool TPendingFile::ClaimByCreating(const std::string& FileName) {
    // No links either (FAT and the like): the name is created only where none is, and the bytes are
    // written again under it. Only here can a process killed while writing leave a short file.
    const int fd = open(FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        ThrowWriteError(FileName, errno);
    }
    bool ok = WriteAndSync(fd, FData, FSize, FDurable);
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(FileName.c_str());  // ours: it was created above
        ThrowWriteError(FileName, err);
    }
    Named();
    return true;
}

namespace {
void ReplaceWith(const std::string& FileName, const unsigned char* Data, size_t Size, bool Durable) {
    if (FileName.empty() || FileName.back() == PathDelim || DirectoryExists(FileName))
        throw EFCreateError(Format("Cannot create file \"%s\".", FileName.c_str()));
    TPendingFile file(FileName, Data, Size, Durable);
    file.Replace(FileName);
}
}  // namespace

void WriteFileAtomic(const std::string& FileName, const unsigned char* Data, size_t Size) {
    ReplaceWith(FileName, Data, Size, true);
}

void WriteScratchFile(const std::string& FileName, const unsigned char* Data, size_t Size) {
    ReplaceWith(FileName, Data, Size, false);
}

bool AppendToFile(const std::string& FileName, const std::string& Bytes) {
    IgnoreFileSizeSignal();
    struct stat st;
    const int fd = OpenRegularFile(FileName, O_WRONLY | O_APPEND | O_CREAT, st);
    if (fd < 0) return false;
    const size_t done = WriteAll(fd, reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
    const bool ok = done == Bytes.size();
    // A line cut short would run into the next one: cut the file back to where this append began.
    if (!ok && done > 0 && ftruncate(fd, st.st_size) != 0) {
        // Nothing more can be taken back; the failure is reported all the same.
    }
    return close(fd) == 0 && ok;
}

bool SameFile(const std::string& A, const std::string& B) {
    struct stat a, b;
    if (A.empty() || B.empty() || stat(A.c_str(), &a) != 0 || stat(B.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ExpandFileName(const std::string& FileName) {
    if (FileName.empty() || FileName.front() == PathDelim) return FileName;
    // A current folder that was removed has no name: the name stays relative rather than under "/".
    const std::string cwd = GetCurrentDir();
    return cwd.empty() ? FileName : IncludeTrailingPathDelimiter(cwd) + FileName;
}

int FileOpen(const std::string& FileName, unsigned Mode) {
    if (Mode != fmOpenReadWrite) return -1;
    struct stat st;
    const int fd = OpenRegularFile(FileName, O_RDWR, st);
    return fd < 0 ? -1 : fd;
}

int FileRead(int Handle, void* Buffer, int Count) {
    if (Count < 0) return -1;
    ssize_t n;
    do n = read(Handle, Buffer, static_cast<size_t>(Count));
    while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int FileWrite(int Handle, const void* Buffer, int Count) {
    if (Count < 0) return -1;
    IgnoreFileSizeSignal();
    ssize_t n;
    do n = write(Handle, Buffer, static_cast<size_t>(Count));
    while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

long long FileSeek(int Handle, long long Offset, int Origin) {
    const int whence = Origin == 0 ? SEEK_SET : Origin == 1 ? SEEK_CUR : Origin == 2 ? SEEK_END : -1;
    if (whence < 0) return -1;
    return static_cast<long long>(lseek(Handle, static_cast<off_t>(Offset), whence));
}

void FileClose(int Handle) {
    if (Handle >= 0) close(Handle);
}

namespace {
void OnFileSizeSignal(int) {}
}  // namespace

void IgnoreFileSizeSignal() {
    // A handler that does nothing rather than SIG_IGN: an ignored signal would stay ignored in the
    // programs we start (the shell open), a handler is reset when they are executed.
    static const bool installed = [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnFileSizeSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        return sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)installed;
}
