// Numbers as text, dates, paths and safe file replacement.
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "CoreSeams.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "Jpeg.h"
#include "SpecialFiles.h"
#include "StringList.h"
#include "SyscallRefusals.h"
#include "SysUtils.h"
#include "Watchdog.h"

namespace {

// The cases fix where plain form gives way to exponent form. 0.0001 stays plain but 0.00001 prints
// as 1E-5, and the 15-digit 999999999999999 stays plain while 1e15 prints as 1E15.
// 1.23456789012345678 is rounded to 15 significant digits. The sum 10.1 + 2 * 10.1, which carries
// binary rounding error, still prints as 30.3.
TEST(CoreSysUtils, FloatToStrUsesTheGeneralFormat) {
    struct Case {
        double Value;
        const char* Text;
    } cases[] = {
        {90, "90"},
        {-1.5, "-1.5"},
        {0.25, "0.25"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0, "0"},
        {-90, "-90"},
        {12.3, "12.3"},
        {0.1, "0.1"},
        {10.1 + 2 * 10.1, "30.3"},
        {999999999999999.0, "999999999999999"},
        {1.23456789012345678, "1.23456789012346"},
        {-2.5e20, "-2.5E20"},
        {0.00012345, "0.00012345"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Text;
}

// Blanks around the number, a leading sign, a missing integer part (".5") and a missing fraction
// ("5.") are accepted. A comma as decimal mark, a second point, an empty exponent, a lone point,
// an exponent beyond double range, hex text and a doubled sign are all refused.
TEST(CoreSysUtils, StrToFloatReadsDecimalText) {
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {
        {"25.5", true, 25.5},  {" -1.5 ", true, -1.5}, {"+3", true, 3},     {"1E-5", true, 1e-5},
        {"2.5e+2", true, 250}, {".5", true, 0.5},      {"5.", true, 5},     {"", false, 0},
        {"abc", false, 0},     {"1,5", false, 0},      {"1.2.3", false, 0}, {"1e", false, 0},
        {".", false, 0},       {"1e999", false, 0},    {"0x10", false, 0},  {"--1", false, 0},
    };
    for (const Case& c : cases) {
        // v starts at -7 so a successful parse is seen to have written it; after a refusal its
        // value is not checked.
        double v = -7;
        EXPECT_EQ(TryStrToFloat(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        }
    }
    // StrToFloat throws EConvertError where TryStrToFloat returns false, and StrToFloatDef returns
    // its default instead.
    EXPECT_THROW(StrToFloat("x"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 4.5), 4.5);
}

// Hex is read after "0x", "0X" or "$", with digits in either case, and after a sign: "-$10" is
// -16. "$FFFFFFFF" reads as -1, so a hex value wraps into the 32-bit range. Decimal "2147483648",
// one past the largest int, is refused. Leading blanks pass but trailing ones do not.
TEST(CoreSysUtils, StrToIntTakesDecimalAndHexadecimal) {
    struct Case {
        const char* Text;
        int Value;  // 99 = not an integer
    } cases[] = {
        {"300", 300},
        {"-42", -42},
        {"+7", 7},
        {"  12", 12},
        {"0x1F", 31},
        {"$1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"12abc", 99},
        {"12 ", 99},
        {"", 99},
        {"-", 99},
        {"0x", 99},
        {"2147483647", 2147483647},
        {"2147483648", 99},
        {"-2147483648", -2147483647 - 1},
        {"1.5", 99},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.Text, 99), c.Value) << c.Text;
    // Where StrToIntDef would give its default, StrToInt throws EConvertError.
    EXPECT_THROW(StrToInt("abc"), EConvertError);
    EXPECT_EQ(IntToStr(-15), "-15");
}

// The date has zero-padded month and day, but the hour is not padded ("9:05:07"), and milliseconds
// are dropped: 999 ms still prints :59. EncodeDateTime counts whole days from its day 0 with the
// time of day as the fraction, so noon adds .5.
TEST(CoreSysUtils, DatesPrintInTheJapaneseShortAndLongForms) {
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2026, 3, 7, 9, 5, 7, 0)), "2026/03/07 9:05:07");
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(1999, 12, 31, 23, 59, 59, 999)), "1999/12/31 23:59:59");
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_NEAR(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 36526.5, 1e-9);
    // Now cannot be checked exactly, so it is only required to be a present-day value.
    const TDateTime now = Now();
    EXPECT_GT(now, EncodeDateTime(2020, 1, 1, 0, 0, 0, 0));
}

// A path is split at its last slash, and an extension is taken only from the name part. A dot in a
// folder name ("/pho.tos/noext") gives no extension, and ChangeFileExt touches only the name. A
// file at the root keeps "/" as its folder, and the root itself is left whole by
// ExcludeTrailingPathDelimiter.
TEST(CoreSysUtils, PathPartsUseTheSlash) {
    EXPECT_EQ(ExtractFilePath("/photos/a.b.jpg"), "/photos/");
    EXPECT_EQ(ExtractFileName("/photos/a.b.jpg"), "a.b.jpg");
    EXPECT_EQ(ExtractFileExt("/photos/a.b.jpg"), ".jpg");
    EXPECT_EQ(ExtractFileExt("/pho.tos/noext"), "");
    EXPECT_EQ(ExtractFileDir("/photos/a.jpg"), "/photos");
    EXPECT_EQ(ExtractFileDir("/a.jpg"), "/");
    EXPECT_EQ(ChangeFileExt("/x/layout", ".ini"), "/x/layout.ini");
    EXPECT_EQ(ChangeFileExt("/x.d/layout.txt", ".ini"), "/x.d/layout.ini");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/x"), "/x/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/x/"), "/x/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

// The recognition's temporary image: replaced whole like any written file, with nothing left beside it.
TEST(CoreSysUtils, ScratchFileReplacesWholeAndLeavesNothingBeside) {
    // The folder is emptied first so the listing below sees only what this test writes.
    const std::string dir = testing::TempDir() + "core_sys_scratch/";
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(ForceDirectories(dir));
    const std::string file = dir + "lumora_temp.jpg";
    // A large first content followed by a short second one shows the second write truncates; a
    // write in place would leave 'a' bytes after "second".
    const std::string first(300000, 'a'), second = "second";
    WriteScratchFile(file, reinterpret_cast<const unsigned char*>(first.data()), first.size());
    EXPECT_EQ(ReadFileBytes(file), first);
    WriteScratchFile(file, reinterpret_cast<const unsigned char*>(second.data()), second.size());
    EXPECT_EQ(ReadFileBytes(file), second);
    std::vector<std::string> names;
    // After both writes the folder must hold the target alone, with no temporary file beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"lumora_temp.jpg"});
    // A folder given as the target makes the write throw EStreamError.
    EXPECT_THROW(WriteScratchFile(dir, reinterpret_cast<const unsigned char*>("x"), 1), EStreamError);
}

TEST(CoreSysUtils, FilesAndFolders) {
    const std::string base = testing::TempDir() + "core_sys_files/";
    // Folder names with non-ASCII characters and a percent sign must pass through the file
    // functions unchanged.
    const std::string deep = base + "写真シート/100%/x";
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(FileExists(deep));  // a folder is no file

    const std::string file = deep + "/Index_0000.jpg";
    // The same call both creates a file and replaces one.
    WriteFileAtomic(file, std::string("first"));
    EXPECT_TRUE(FileExists(file));
    WriteFileAtomic(file, std::string("second"));
    EXPECT_EQ(ReadFileBytes(file), "second");
    // A missing parent folder is an error, not created on the way, just as a folder in the file's
    // place is.
    EXPECT_THROW(WriteFileAtomic(deep, std::string("x")), EStreamError);
    EXPECT_THROW(WriteFileAtomic(base + "no/such/dir/f", std::string("x")), EStreamError);
    // A sheet is named after its photo: a name near the file system's 255-byte limit must still save.
    const std::string longName = deep + "/" + std::string(84 * 3 - 4, 'a') + ".jpg";
    WriteFileAtomic(longName, std::string("long"));
    EXPECT_EQ(ReadFileBytes(longName), "long");

    // The first append creates the file; the second adds to its end.
    EXPECT_TRUE(AppendToFile(deep + "/log.txt", "a\n"));
    EXPECT_TRUE(AppendToFile(deep + "/log.txt", "b\n"));
    EXPECT_EQ(ReadFileBytes(deep + "/log.txt"), "a\nb\n");
    EXPECT_FALSE(RenameFile(deep + "/log.txt", file));  // an existing target stays
    // Once the target is deleted, the same rename succeeds.
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_TRUE(RenameFile(deep + "/log.txt", file));
    // A missing file is reported as EFOpenError.
    EXPECT_THROW(ReadFileBytes(deep + "/none"), EFOpenError);

    // The working folder is process-wide, so it is saved here and restored at the end.
    const std::string cwd = GetCurrentDir();
    EXPECT_TRUE(SetCurrentDir(deep));
    // Only the last six characters ("100%/x") are compared, since the temporary folder's own
    // prefix may be written differently by GetCurrentDir.
    EXPECT_EQ(GetCurrentDir().substr(GetCurrentDir().size() - 6), "100%/x");
    EXPECT_TRUE(SetCurrentDir(cwd));
}

// Every reader goes through ReadFileBytes: a special file in a file's place is refused at once.
TEST(CoreSysUtils, OnlyRegularFilesAreRead) {
    const std::string dir = testing::TempDir() + "core_sys_special/";
    ForceDirectories(dir);
    // Each kind of special file is made in turn under the same name, and every one must be
    // refused.
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        const std::string path = dir + "x.jpg";
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, path)) << kind.What;
        // The watchdog gets five seconds and the kind's name, so a read that blocks is reported by
        // its kind.
        testsupport::Watchdog watchdog(std::chrono::seconds(5), std::string("reading a ") + kind.What);
        // Every kind throws EFOpenError, and all but the link loop are also told apart as
        // EFileNotRegular.
        EXPECT_THROW(ReadFileBytes(path), EFOpenError) << kind.What;
        // What opens (all but the loop) is told apart from a file that cannot be opened.
        if (kind.Kind != testsupport::SpecialKind::LinkLoop) {
            EXPECT_THROW(ReadFileBytes(path), EFileNotRegular) << kind.What;
        }
        // Opening for reading and writing also fails, with -1, for every kind.
        EXPECT_EQ(FileOpen(path, fmOpenReadWrite), -1) << kind.What;
    }
}

TEST(CoreSysUtils, ReadingStopsAtItsLimit) {
    const std::string dir = testing::TempDir() + "core_sys_limit/";
    ForceDirectories(dir);
    WriteFileAtomic(dir + "ten", std::string("0123456789"));
    // A file exactly at its limit is read whole; one byte more is refused.
    EXPECT_EQ(ReadFileBytes(dir + "ten", 10), "0123456789");
    // try and catch are used instead of EXPECT_THROW so the size and limit the exception carries
    // can be checked.
    try {
        ReadFileBytes(dir + "ten", 9);
        ADD_FAILURE() << "read over its limit";
    } catch (const EFileTooLarge& e) {
        EXPECT_EQ(e.Size(), 10);
        EXPECT_EQ(e.Limit(), 9);
    }
    // A file of 4 GiB (sparse) is refused by its size, before a byte is read.
    const std::string huge = dir + "huge";
    WriteFileAtomic(huge, std::string("x"));
    // truncate stretches the one-byte file to 4 GiB without writing data, so only a size check
    // made before reading can refuse it within the watchdog's five seconds.
    ASSERT_EQ(truncate(huge.c_str(), 4LL << 30), 0);
    testsupport::Watchdog watchdog(std::chrono::seconds(5), "refusing a 4 GiB file");
    EXPECT_THROW(ReadFileBytes(huge, 1 << 20), EFileTooLarge);
    // The sparse file is removed so it does not stay in the temporary folder.
    DeleteFile(huge);
}

// Under a file-size limit every writer fails as on a full disk: the program is not killed (SIGXFSZ), the
// earlier file stays whole and no temporary file is left behind.
TEST(CoreSysUtils, WritesOverTheFileSizeLimitFailLikeAFullDisk) {
    const std::string dir = testing::TempDir() + "core_sys_fsize/";
    std::filesystem::remove_all(dir);
    ForceDirectories(dir);
    // 64 KiB is far beyond the 4096-byte file-size limit the child runs under.
    const std::string big(64 * 1024, 'x');
    TBitmap picture;
    // Every byte of the picture gets a value varying by column and row, so the JPEG has real
    // content to write.
    picture.SetSize(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 768; ++x) picture.ScanLine(y)[x] = static_cast<unsigned char>(x * 7 + y * 13);
    // Each writer raises its error when the write fails, as the programs see it.
    const struct {
        const char* what;
        std::function<void(const std::string&)> write;
    } writers[] = {
        {"replacing a file", [&](const std::string& path) { WriteFileAtomic(path, big); }},
        {"saving a JPEG",
         [&](const std::string& path) {
             TJPEGImage jpeg;
             jpeg.Assign(&picture);
             jpeg.SetCompressionQuality(100);
             jpeg.SaveToFile(path);
         }},
        {"saving a text list (a layout)",
         [&](const std::string& path) {
             TStringList lines;
             for (int i = 0; i < 4000; ++i) lines.Add("[Layout" + std::to_string(i) + "]");
             lines.SaveToFile(path);
         }},
        {"writing a profile key",
         [&](const std::string& path) { TIniFile(path).WriteString("Paper", "text", big); }},
        {"appending",
         [&](const std::string& path) {
             // AppendToFile reports failure as false, so it is turned into an exception like the
             // other writers' failures.
             if (!AppendToFile(path, big)) throw EWriteError("append failed");
         }},
    };
    for (const auto& writer : writers) {
        const std::string path = dir + "target";
        const std::string earlier = "[Paper]\r\nearlier\r\n";
        // Each writer starts from the same earlier file, written here in the parent, where no
        // limit applies.
        WriteFileAtomic(path, earlier);
        // The child runs under a 4096-byte file-size limit, the last argument. It returns 0 only
        // if the writer threw one of the library's Exception types, and 1 if the write claimed
        // success.
        const testsupport::ChildResult child = testsupport::RunInChild(
            [&] {
                try {
                    writer.write(path);
                } catch (const Exception&) {
                    return 0;
                }
                return 1;
            },
            std::chrono::seconds(20), 4096);
        EXPECT_FALSE(child.TimedOut) << writer.what;
        // A nonzero signal, such as SIGXFSZ, means the limit killed the child instead of failing
        // the write.
        EXPECT_EQ(child.Signal, 0) << writer.what << ": killed by signal " << child.Signal;
        EXPECT_EQ(child.ExitCode, 0) << writer.what << ": a write over the limit was reported as done";
        // Only the earlier text as a prefix and the 4096-byte bound are checked, so an appending
        // writer may add up to the limit, while a replacing one must leave the file as it was.
        const std::string kept = ReadFileBytes(path);
        EXPECT_EQ(kept.substr(0, earlier.size()), earlier) << writer.what;
        EXPECT_LE(kept.size(), 4096u) << writer.what;
        // Any entry other than the target is a temporary file some writer left behind.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string(), "target") << writer.what << " left a file behind";
    }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Listing(const std::string& Dir) {
    // Each entry is read with ReadFileBytes, so a subfolder would make the listing throw; the
    // folders listed here hold only files.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
}

// A save killed with SIGKILL once its file is written whole, just before it would get its name, leaves
// the folder exactly as it was: no temporary file, the earlier file untouched.
TEST(CoreSysUtils, ASaveKilledBeforeItsFileIsNamedLeavesTheFolderAsItWas) {
    const std::string dir = testing::TempDir() + "core_sys_killed/";
    std::filesystem::remove_all(dir);
    ForceDirectories(dir);
    WriteFileAtomic(dir + "earlier.jpg", std::string("earlier"));
    const std::string big(8 << 20, 'x');
    const struct {
        const char* what;
        std::function<void()> save;
    } saves[] = {
        {"a new file", [&] { WriteFileAtomic(dir + "new.jpg", big); }},
        {"replacing a file", [&] { WriteFileAtomic(dir + "earlier.jpg", big); }},
        {"claiming a free name",
         [&] {
             TPendingFile file(dir + "new.jpg", reinterpret_cast<const unsigned char*>(big.data()),
                               big.size());
             file.Claim(dir + "new.jpg");
         }},
    };
    // One listing taken before all saves is the state every killed save is compared against.
    const auto before = Listing(dir);
    for (const auto& save : saves) {
        const testsupport::ChildResult child = testsupport::RunInChild(
            [&] {
                // The hook is set only inside the child, so the SIGKILL ends just the child, at
                // the moment the written file would get its name.
                CoreSeams::SetBeforeNaming([](const std::string&) { raise(SIGKILL); });
                save.save();
                // Reaching this return means the save finished without passing the hook.
                return 1;
            },
            std::chrono::seconds(20));
        EXPECT_EQ(child.Signal, SIGKILL) << save.what;
        const auto after = Listing(dir);
        std::string names;
        for (const auto& file : after) names += " " + file.first;
        // The maps hold names and bytes, so both a leftover file and a changed earlier file fail;
        // names lists the folder for the message.
        EXPECT_TRUE(after == before) << save.what << ": the folder holds" << names;
    }
}

// A name is claimed only while no file has it, however the kernel and the file system name files: with
// unnamed files or without, with renaming that does not replace or without, with hard links or without.
// A replacing write still replaces.
TEST(CoreSysUtils, ClaimingANameNeverReplacesAFile) {
    using testsupport::Refusal;
    const struct {
        const char* what;
        std::vector<Refusal> refused;
    } systems[] = {
        {"as this system offers", {}},
        {"no unnamed files", {Refusal::UnnamedFiles}},
        {"unnamed files that cannot be linked", {Refusal::HardLinks}},
        {"no unnamed files, no rename without replacing", {Refusal::UnnamedFiles, Refusal::RenameNoReplace}},
        {"none of these (FAT)", {Refusal::UnnamedFiles, Refusal::RenameNoReplace, Refusal::HardLinks}},
    };
    const std::string ours = "our sheet";
    for (const auto& system : systems) {
        SCOPED_TRACE(system.what);
        // The folder is rebuilt for each system so every child starts from the same two files.
        const std::string dir = testing::TempDir() + "core_sys_claim/";
        std::filesystem::remove_all(dir);
        ForceDirectories(dir);
        WriteFileAtomic(dir + "taken.jpg", std::string("theirs"));
        WriteFileAtomic(dir + "replaced.jpg", std::string("earlier"));
        const testsupport::ChildResult child = testsupport::RunInChild(
            [&] {
                // 2 means this platform cannot filter system calls; the parent then skips.
                if (!testsupport::RefuseSystemCalls(system.refused)) return 2;
                // 5 means a refusal asked for is not in force on this folder, so that system would
                // not truly be tried.
                for (const Refusal r : system.refused)
                    if (!testsupport::IsRefused(r, dir)) return 5;
                TPendingFile file(dir + "sheet.jpg", reinterpret_cast<const unsigned char*>(ours.data()),
                                  ours.size());
                // A taken name must be refused (else 3) and a free name claimed (else 4).
                if (file.Claim(dir + "taken.jpg")) return 3;
                if (!file.Claim(dir + "free.jpg")) return 4;
                // The same refusals must not stop an ordinary replacing write.
                WriteFileAtomic(dir + "replaced.jpg", std::string("replaced"));
                return 0;
            },
            std::chrono::seconds(20));
        // GTEST_SKIP ends the whole test here, so no later system is tried either.
        if (child.ExitCode == 2) GTEST_SKIP() << "system calls cannot be filtered here";
        EXPECT_EQ(child.ExitCode, 0);
        // sheet.jpg, the name the pending file was made with, is absent from the expected map, so
        // nothing may be left under it.
        const std::map<std::string, std::string> expected = {
            {"taken.jpg", "theirs"}, {"free.jpg", ours}, {"replaced.jpg", "replaced"}};
        EXPECT_EQ(Listing(dir), expected);
    }
}

// An append cut short by a full disk or a file-size limit is taken back whole; a FIFO in the file's
// place is refused at once.
TEST(CoreSysUtils, AppendsAreWholeOrNothing) {
    const std::string dir = testing::TempDir() + "core_sys_append/";
    ForceDirectories(dir);
    const std::string log = dir + "log.txt", fifo = dir + "fifo.txt";
    // 4096 - 20 = 4076 bytes, so of the 61-byte line only 20 bytes fit under the child's limit.
    const std::string earlier(4096 - 20, 'x');
    WriteFileAtomic(log, earlier);
    const std::string line = std::string(60, '-') + "\n";

    // The child may write no file past 4 KiB: 20 bytes of the line would fit.
    const testsupport::ChildResult child = testsupport::RunInChild(
        [&] {
            // With SIGXFSZ ignored, the write over the limit fails with an error instead of
            // killing the child, and AppendToFile sees the short write.
            signal(SIGXFSZ, SIG_IGN);
            // The child exits 0 only when the append reports failure.
            return AppendToFile(log, line) ? 1 : 0;
        },
        std::chrono::seconds(10), 4096);
    EXPECT_FALSE(child.TimedOut);
    EXPECT_EQ(child.ExitCode, 0);
    // Compared as truth values: a 4 KiB text in a failure message says nothing.
    EXPECT_EQ(FileSizeOf(log), static_cast<long long>(earlier.size()));
    EXPECT_TRUE(ReadFileBytes(log) == earlier);
    // In the parent, with no limit, the same line appends whole.
    EXPECT_TRUE(AppendToFile(log, line));
    EXPECT_TRUE(ReadFileBytes(log) == earlier + line);

    // A FIFO left by an earlier run is removed, since mkfifo fails on an existing name.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testsupport::Watchdog watchdog(std::chrono::seconds(5), "appending to a FIFO");
    // Opening a FIFO for writing blocks while it has no reader, so the watchdog bounds this call;
    // the append must fail at once.
    EXPECT_FALSE(AppendToFile(fifo, line));
    // A folder in the file's place fails as well.
    EXPECT_FALSE(AppendToFile(dir, line));
}

TEST(CoreSysUtils, SameFileComparesTheFilesNotTheNames) {
    const std::string dir = testing::TempDir() + "core_sys_same/";
    std::filesystem::remove_all(dir);
    // sub/up is a symbolic link back to the folder, hard.jpg is a second name for a.jpg's file,
    // and b.jpg has the same bytes in a different file.
    ForceDirectories(dir + "sub");
    WriteFileAtomic(dir + "a.jpg", std::string("a"));
    WriteFileAtomic(dir + "b.jpg", std::string("a"));
    ASSERT_EQ(symlink(dir.c_str(), (dir + "sub/up").c_str()), 0);
    ASSERT_EQ(link((dir + "a.jpg").c_str(), (dir + "hard.jpg").c_str()), 0);
    const std::string cwd = GetCurrentDir();
    // Relative cases resolve from sub, so "../a.jpg" and "up/a.jpg" both reach a.jpg.
    ASSERT_TRUE(SetCurrentDir(dir + "sub"));
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {dir + "a.jpg", true},  {dir + "./a.jpg", true},   {dir + "sub/../a.jpg", true},
        {"../a.jpg", true},     {"up/a.jpg", true},        {dir + "hard.jpg", true},
        {dir + "b.jpg", false}, {dir + "none.jpg", false}, {"", false},
    };
    // SameFile compares the files themselves: b.jpg with equal bytes is not the same file, and a
    // missing or empty name is never the same.
    for (const auto& c : cases) EXPECT_EQ(SameFile(dir + "a.jpg", c.other), c.same) << c.other;
    // ExpandFileName prefixes the working folder but leaves ".." as written.
    EXPECT_EQ(ExpandFileName("../a.jpg"), dir + "sub/../a.jpg");
    EXPECT_EQ(ExpandFileName("/x/y.jpg"), "/x/y.jpg");
    ASSERT_TRUE(SetCurrentDir(cwd));
}

// Text passed as an argument, % signs included, is copied literally; only the format string is
// interpreted, and widths and long types work in it.
TEST(CoreSysUtils, FormatTakesOutsideTextOnlyAsAnArgument) {
    EXPECT_EQ(Format("%s%04d.jpg", "Index_", 7), "Index_0007.jpg");
    EXPECT_EQ(Format("%s", "100%s%n"), "100%s%n");
    EXPECT_EQ(Format("%10lu", 5ul), "         5");
}

}  // namespace
