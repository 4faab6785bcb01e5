#pragma once
// Profile (.ini) files with the Windows reading rules:
// - sections and keys are found without regard to case; the first of equal names wins;
// - text after the closing bracket of a header is ignored ("[Paper]\t" opens Paper);
// - a value is the text after the first "=", without the blanks around it and without one pair of
//   quotes ('...' or "...") enclosing all of it;
// - the file is taken as UTF-8 when it is valid UTF-8, otherwise as code page 932.
// Any bytes read without a crash: lines end at CR, LF or CR LF; NUL bytes end nothing.
// Sections and keys are found in constant time, whatever the number of sections.

#include <string>
#include <unordered_map>
#include <vector>

#include "StringList.h"

// The largest profile file read. A layout of 400 photo positions with all its inputs takes about 70 KB.
constexpr long long IniFileMaxBytes = 1LL << 20;

class TIniFile : public TObject {
  public:
    // Reads the file now; a missing or unreadable file, or one over IniFileMaxBytes, reads as empty.
    // Throws EOutOfMemory when there is no memory to hold what it says.
    explicit TIniFile(const std::string& FileName);
    // The profile of these file bytes, read by the caller from FileName (written back there by a write).
    // Throws EOutOfMemory as above.
    TIniFile(const std::string& FileName, const std::string& Bytes);
    ~TIniFile() override;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    // Replaces what was read with these file bytes (the file itself is not touched). Throws EOutOfMemory.
    void Parse(const std::string& Bytes);

    bool SectionExists(const std::string& Section) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const;
    // Decimal with an optional sign, or hexadecimal written "0x..." or "$..."; anything else gives Default.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
    // A decimal number ("." separator, optional exponent); anything else gives Default.
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;
    // An integer reading not 0 is true, 0 false; anything else gives Default.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    // Key names of a section, in file order.
    void ReadSection(const std::string& Section, TStrings* Strings) const;
    void ReadSections(TStrings* Strings) const;
    // "key=value" lines of a section.
    void ReadSectionValues(const std::string& Section, TStrings* Strings) const;

    // Writes change the file at once (code page 932, CR LF, through a temporary file).
    // A failed write throws EIniFileException.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    void EraseSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);
    void UpdateFile() {}

  private:
    struct Entry {
        std::string Key;  // empty for a line that holds no "="
        std::string Value;
        std::string Raw;
    };
    // Names by their letters folded to upper case, so that equal names without regard to case meet;
    // each index holds the first of equal names.
    using NameIndex = std::unordered_map<std::string, size_t>;
    struct Section {
        std::string Name;
        std::string HeaderLine;
        std::vector<Entry> Entries;
        NameIndex Keys;
    };
    void ParseText(const std::string& Bytes);
    void Reindex();
    void AddSection(Section Value);
    void AddEntry(Section& Target, Entry Value);
    const Section* FindSection(const std::string& Name) const;
    Section* FindSection(const std::string& Name);
    const Entry* FindEntry(const std::string& Section, const std::string& Ident) const;
    void Save() const;

    std::string FFileName;
    std::vector<std::string> FPreamble;  // lines before the first header
    std::vector<Section> FSections;
    NameIndex FSectionIndex;
};
