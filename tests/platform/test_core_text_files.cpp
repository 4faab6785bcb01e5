// Profile files, string lists with their comma text, and code page 932 at the file edges.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "CodePage.h"
#include "IniFiles.h"
#include "Sanitizers.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Watchdog.h"

namespace {

// The process's address space now, in bytes (VmSize).
long long CurrentAddressSpace() {
    // VmSize is given in kilobytes, hence the factor 1024; 0 is returned if the line is not found.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmSize:") {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
    return 0;
}

// These are the code page 932 bytes that Utf8ToCp932 must produce for "ＭＳ 明朝".
const std::string MsMinchoCp932 = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

// Writes the bytes under the test's temporary folder and returns the path; the same name is
// replaced each time.
std::string TempFile(const std::string& Name, const std::string& Bytes) {
    const std::string path = testing::TempDir() + Name;
    WriteFileAtomic(path, Bytes);
    return path;
}

TEST(CoreCodePage, ConvertsJapaneseBothWays) {
    EXPECT_EQ(Utf8ToCp932("ＭＳ 明朝"), MsMinchoCp932);
    EXPECT_EQ(Cp932ToUtf8(MsMinchoCp932), "ＭＳ 明朝");
    EXPECT_EQ(Cp932ToUtf8("\x83\x5C"), "ソ");           // trail byte 5C is no backslash
    EXPECT_EQ(Utf8ToCp932("～①"), "\x81\x60\x87\x40");  // characters only the Windows table has
}

TEST(CoreCodePage, WhatCannotBeConvertedBecomesAQuestionMark) {
    // A character with no code page 932 form and a broken UTF-8 byte each become one '?'.
    EXPECT_EQ(Utf8ToCp932("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("a\xFF"
                          "b"),
              "a?b");                       // broken UTF-8
    EXPECT_EQ(Cp932ToUtf8("a\x82"), "a?");  // lead byte at the end
    EXPECT_EQ(Cp932ToUtf8("a\x82\x0A"
                          "b"),
              "a?\nb");  // the byte after a bad lead survives
    // NUL bytes pass through as ordinary characters.
    EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CoreCodePage, TextFilesAreUtf8WhenValidOtherwiseCodePage932) {
    // Valid UTF-8 is returned unchanged; anything else is decoded as code page 932, so both
    // spellings of the font name read the same.
    EXPECT_EQ(DecodeTextFile("EDIT14=ＭＳ 明朝"), "EDIT14=ＭＳ 明朝");
    EXPECT_EQ(DecodeTextFile("EDIT14=" + MsMinchoCp932), "EDIT14=ＭＳ 明朝");
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");  // a byte-order mark is kept
    // Overlong forms and surrogates count as invalid UTF-8, so text holding them is read as code
    // page 932.
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                        // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                    // surrogate
}

TEST(CoreIniFile, ReadsByTheWindowsProfileRules) {
    const std::string text =
        "[Paper]\t\r\n"
        "dpi=300\r\n"
        "  Width  =  1051  \r\n"
        "font=\"ＭＳ 明朝\"\r\n"
        "single='x y'\r\n"
        "inner=\"a\"b\"\r\n"
        "path=C:/a=b.jpg\r\n"
        "hex1=0x1F\r\n"
        "hex2=$1F\r\n"
        "neg=-42\r\n"
        "bad=12abc\r\n"
        "r=-1.5\r\n"
        "rbad=1,5\r\n"
        "empty=\r\n"
        "dpi=600\r\n"
        "[layout0] trailing words\n"
        "cx=301\n"
        "[INPUT]\r"
        "CHECKBOX1=1\r"
        "CHECKBOX2=abc\r";
    // The file is stored in code page 932, mixing CR LF, LF and CR endings, with a tab after the
    // first section name and words after another.
    TIniFile ini(TempFile("core_profile.ini", Utf8ToCp932(text)));
    EXPECT_TRUE(ini.SectionExists("paper"));
    // Section and key names are matched without regard to case, and text after a section's closing
    // bracket is ignored.
    EXPECT_TRUE(ini.SectionExists("Layout0"));
    EXPECT_FALSE(ini.SectionExists("Layout1"));
    EXPECT_EQ(ini.ReadInteger("PAPER", "DPI", 0), 300);  // the first of two equal keys
    EXPECT_EQ(ini.ReadInteger("Paper", "width", 0), 1051);
    EXPECT_EQ(ini.ReadString("Paper", "font", ""), "ＭＳ 明朝");
    // Blanks around key and value are trimmed, and one pair of enclosing double or single quotes
    // is removed; inner quotes and '=' signs after the first stay in the value.
    EXPECT_EQ(ini.ReadString("Paper", "single", ""), "x y");
    EXPECT_EQ(ini.ReadString("Paper", "inner", ""), "a\"b");
    EXPECT_EQ(ini.ReadString("Paper", "path", ""), "C:/a=b.jpg");
    EXPECT_EQ(ini.ReadString("Paper", "empty", "default"), "");
    EXPECT_EQ(ini.ReadString("Paper", "missing", "default"), "default");

    struct IntCase {
        const char* Key;
        int Expected;
    } ints[] = {{"hex1", 31}, {"hex2", 31}, {"neg", -42}, {"bad", 7}, {"empty", 7}, {"missing", 7}, {"r", 7}};
    for (const IntCase& c : ints) EXPECT_EQ(ini.ReadInteger("paper", c.Key, 7), c.Expected) << c.Key;

    // ReadFloat takes real and integer text, but a comma decimal gives the default.
    EXPECT_FLOAT_EQ(ini.ReadFloat("Paper", "r", 0.0), -1.5);
    EXPECT_FLOAT_EQ(ini.ReadFloat("Paper", "rbad", 2.0), 2.0);
    EXPECT_FLOAT_EQ(ini.ReadFloat("Paper", "dpi", 0.0), 300.0);
    EXPECT_EQ(ini.ReadInteger("layout0", "CX", 0), 301);
    // "1" reads as true, and a value that is not a number or a missing key gives the default.
    EXPECT_TRUE(ini.ReadBool("input", "checkbox1", false));
    EXPECT_TRUE(ini.ReadBool("input", "checkbox2", true));  // not a number: the default
    EXPECT_FALSE(ini.ReadBool("input", "checkbox2", false));
    EXPECT_TRUE(ini.ReadBool("input", "checkbox3", true));
}

TEST(CoreIniFile, MissingFileReadsAsEmptyAndOddBytesDoNotBreakIt) {
    // A file that cannot be read gives defaults and throws nothing.
    TIniFile none("/nonexistent/layout.ini");
    EXPECT_EQ(none.ReadInteger("Paper", "dpi", 300), 300);

    TIniFile odd("/nonexistent/odd.ini");
    // The text holds a NUL, a lone lead byte, a section without its closing bracket, a key with an
    // empty name and a section with an empty name.
    const char raw[] = "[A]\0x=1\nk=\x82\n[B\nk=2\n=3\n[]\nz=4";
    odd.Parse(std::string(raw, sizeof raw - 1));
    // The lone lead byte is decoded to '?', since values go through code page 932.
    EXPECT_EQ(odd.ReadString("A", "k", "d"), "?");
    // "[B" still opens section B, and "[]" opens a section named "", where z is found.
    EXPECT_EQ(odd.ReadInteger("B", "k", 0), 2);
    EXPECT_EQ(odd.ReadInteger("", "z", 0), 4);
    // The key with an empty name, "=3", cannot be read back.
    EXPECT_EQ(odd.ReadString("B", "", "none"), "none");
}

TEST(CoreIniFile, FirstOfEqualSectionsAndKeysWins) {
    TIniFile ini("");
    ini.Parse("[A]\r\nx=1\r\nX=2\r\n[a]\r\nx=3\r\ny=4\r\n[b]\r\n[B]\r\nz=5\r\n");
    // x and X are one key and the first value wins. The later [a] is ignored whole, so its y is
    // not found either.
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
    // Only the first section of a name is read: keys of a later one are not found.
    EXPECT_EQ(ini.ReadInteger("A", "y", 0), 0);
    // [b] comes first and is empty, so z under the later [B] is not found, though the section
    // exists.
    EXPECT_FALSE(ini.ValueExists("B", "z"));
    EXPECT_TRUE(ini.SectionExists("B"));
}

// A hand-made layout of a hundred thousand sections: the keys of the slot sections at its end are found
// without a search through all of them (a linear search took seconds here).
TEST(CoreIniFile, KeysAreFoundWithoutASearchThroughTheFile) {
    std::string text;
    // 100000 filler sections come before 400 slot sections, whose width is their index.
    for (int i = 0; i < 100000; ++i) text += "[S" + std::to_string(i) + "]\r\nk=1\r\n";
    for (int i = 0; i < 400; ++i)
        text += "[Layout" + std::to_string(i) + "]\r\nwidth=" + std::to_string(i) + "\r\n";
    TIniFile ini("");
    ini.Parse(text);
    const char* const keys[] = {"width", "height", "widthIn", "heightIn", "cx", "cy", "hny", "bny", "r"};
    const auto start = std::chrono::steady_clock::now();
    long long sum = 0;
    for (int i = 0; i < 400; ++i)
        for (const char* key : keys) sum += ini.ReadInteger("layout" + std::to_string(i), key, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Widths 0 to 399 sum to 399 * 400 / 2; the eight other keys are absent and add 0.
    EXPECT_EQ(sum, 399 * 400 / 2);
    // 3600 lookups must finish within 0.1 s, scaled for sanitized builds.
    EXPECT_LT(seconds, 0.1 * testsupport::kSanitizerSlowdown);
}

// The profile reader takes a file up to its limit; a larger one reads as empty. Memory running out
// while it reads is an EOutOfMemory the callers catch, never a bare std::bad_alloc.
TEST(CoreIniFile, SizeLimitAndMemory) {
    const std::string line = "[Paper]\r\ndpi=600\r\n";
    // A file of exactly IniFileMaxBytes is read; one byte more and it reads as empty, giving the
    // default 0.
    const std::string atLimit = line + std::string(IniFileMaxBytes - line.size(), ';');
    EXPECT_EQ(TIniFile(TempFile("core_profile_limit.ini", atLimit)).ReadInteger("Paper", "dpi", 0), 600);
    EXPECT_EQ(TIniFile(TempFile("core_profile_over.ini", atLimit + ";")).ReadInteger("Paper", "dpi", 0), 0);

    if (testsupport::kSanitized)
        GTEST_SKIP() << "a sanitizer's runtime cannot work under an address-space limit";
    // Sections enough to need far more memory than a child that is nearly out of it has.
    std::string many;
    while (many.size() < static_cast<size_t>(IniFileMaxBytes) - 16) many += "[a]\n";
    const std::string path = TempFile("core_profile_memory.ini", many);
    const testsupport::ChildResult child = testsupport::RunInChild(
        [&] {
            struct rlimit limit;
            getrlimit(RLIMIT_AS, &limit);
            // The hard limit from getrlimit is kept; only the soft address-space limit is set, 24
            // MiB above current use.
            limit.rlim_cur = static_cast<rlim_t>(CurrentAddressSpace() + (24 << 20));
            setrlimit(RLIMIT_AS, &limit);
            try {
                // Construction alone reads and parses the file, so memory runs out here.
                TIniFile ini(path);
            } catch (const EOutOfMemory&) {
                return 0;
            } catch (const std::bad_alloc&) {
                return 2;
            }
            return 1;
        },
        std::chrono::seconds(20));
    EXPECT_FALSE(child.TimedOut);
    EXPECT_EQ(child.ExitCode, 0) << "1: read with memory to spare (raise the section count); 2: bad_alloc";
}

TEST(CoreIniFile, WritesKeepOtherLinesAndReadBack) {
    const std::string path = TempFile("core_profile_write.ini", "[A]\r\nx=1\r\n; note\r\n");
    {
        TIniFile ini(path);
        // Key "X" matches the existing "x", whose line keeps its spelling and place with the new
        // value in code page 932. The new section is added at the end, and the comment line stays.
        ini.WriteString("A", "X", "ＭＳ 明朝");
        ini.WriteInteger("New", "n", 5);
    }
    EXPECT_EQ(ReadFileBytes(path), "[A]\r\nx=" + MsMinchoCp932 + "\r\n; note\r\n[New]\r\nn=5\r\n");
    TIniFile again(path);
    // Reading back decodes the stored code page 932 value.
    EXPECT_EQ(again.ReadString("a", "x", ""), "ＭＳ 明朝");
}

// Outside quotes, spaces, tabs and control characters split items, but a full-width space does
// not. A trailing comma adds an empty item, a trailing comma and blank does not, an unclosed quote
// takes the rest, and "" is an empty item.
TEST(CoreStringList, CommaTextFollowsTheClassLibraryRules) {
    struct Case {
        const char* Line;
        std::vector<std::string> Items;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a b,c", {"a", "b", "c"}},
        {"  a ,  b", {"a", "b"}},
        {"IMG_01.jpg,\"山田 太郎\"", {"IMG_01.jpg", "山田 太郎"}},
        {"x,\"say \"\"hi\"\"\"", {"x", "say \"hi\""}},
        {"IMG_01.jpg,", {"IMG_01.jpg", ""}},
        {"IMG_01.jpg, ", {"IMG_01.jpg"}},
        {"a,,b", {"a", "", "b"}},
        {"IMG_01.jpg,山田　太郎", {"IMG_01.jpg", "山田　太郎"}},  // a full-width space is no blank
        {"a\tb\x01"
         "c",
         {"a", "b", "c"}},
        {"\"open quote", {"open quote"}},
        {"\"\",x", {"", "x"}},
        {"", {}},
        {"   ", {}},
        {"onlyname", {"onlyname"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(c.Line);
        std::vector<std::string> got;
        for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
        EXPECT_EQ(got, c.Items) << "line: " << c.Line;
        // SplitCommaText must split every line exactly as SetCommaText does.
        EXPECT_EQ(SplitCommaText(c.Line), c.Items) << "line: " << c.Line;
    }
}

TEST(CoreStringList, CommaTextRoundTrips) {
    TStringList list;
    // Items with a blank, no text, a quote or a comma must be quoted by CommaText to come back
    // unchanged.
    for (const char* s : {"plain", "two words", "", "quo\"te", "a,b"}) list.Add(s);
    TStringList back;
    back.SetCommaText(list.CommaText());
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(back[i], list[i]);
}

TEST(CoreStringList, SortsWithoutRegardToCase) {
    TStringList list;
    for (const char* s : {"b.ini", "A.ini", "a.ini", "C.ini", "_x.ini"}) list.Add(s);
    // Letters compare without case, and '_' sorts after them, as it does when letters are compared
    // in upper case.
    list.Sort();
    std::vector<std::string> got;
    for (int i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, (std::vector<std::string>{"A.ini", "a.ini", "b.ini", "C.ini", "_x.ini"}));
    // IndexOf matches without case, and returns -1 when nothing matches.
    EXPECT_EQ(list.IndexOf("c.INI"), 3);
    EXPECT_EQ(list.IndexOf("d.ini"), -1);

    TStringList sorted(true);
    sorted.Add("b");
    sorted.Add("A");
    // In a sorted list, Add of an item equal without case to one already there adds nothing and
    // returns the existing index: "b" sits at 1 after "A".
    EXPECT_EQ(sorted.Add("B"), 1);  // duplicates ignored
    EXPECT_EQ(sorted.Count(), 2);
    // An index out of range throws EStringListError.
    EXPECT_THROW(sorted.Strings(5), EStringListError);
}

TEST(CoreStringList, LoadsAndSavesTextFiles) {
    // Lines end at CR, LF or CR LF; code page 932 is decoded.
    const std::string path =
        TempFile("core_namelist.txt", "a.jpg," + MsMinchoCp932 + "\r\nb.jpg,x\rc.jpg\nlast");
    TStringList list;
    // CR, LF and CR LF all end a line, and the last line needs no ending.
    list.LoadFromFile(path);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], "a.jpg,ＭＳ 明朝");
    EXPECT_EQ(list[3], "last");

    // Saving writes code page 932 by default and ends every line, the last included, with CR LF.
    list.SaveToFile(path);
    EXPECT_EQ(ReadFileBytes(path), "a.jpg," + MsMinchoCp932 + "\r\nb.jpg,x\r\nc.jpg\r\nlast\r\n");
    list.SaveToFile(path, TStrings::TEncoding::Utf8);
    EXPECT_EQ(ReadFileBytes(path), "a.jpg,ＭＳ 明朝\r\nb.jpg,x\r\nc.jpg\r\nlast\r\n");

    TStringList missing;
    EXPECT_THROW(missing.LoadFromFile("/nonexistent/NameList.txt"), EFOpenError);
    // A missing target folder is an EStreamError, not created.
    EXPECT_THROW(list.SaveToFile("/nonexistent/dir/out.txt"), EStreamError);
}

TEST(CoreStringList, ReportsEveryChange) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Add("x");
    list.SetText("a\nb");
    list.Delete(0);
    list.Clear();
    // Each of the four calls reports once; SetText counts as one change though it sets two lines.
    EXPECT_EQ(changes, 4);
}

}  // namespace
