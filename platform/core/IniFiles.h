#pragma once
// Profile (.ini) files with the Windows reading rules:
// - sections and keys are found without regard to case; the first of equal names wins;
// - text after the closing bracket of a header is ignored ("[Paper]\t" opens Paper);
// - a value is the text after the first "=", without the blanks around it and without one pair of
//   quotes ('...' or "...") enclosing all of it;
// - the file is taken as UTF-8 when it is valid UTF-8, otherwise as code page 932.
// Any bytes read without a crash: lines end at CR, LF or CR LF; NUL bytes end nothing.

#include <string>
#include <vector>

#include "StringList.h"

class TIniFile : public TObject {
  public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit TIniFile(const std::string& FileName);
    ~TIniFile() override;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    // Replaces what was read with these file bytes (the file itself is not touched).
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
    struct Section {
        std::string Name;
        std::string HeaderLine;
        std::vector<Entry> Entries;
    };
    const Section* FindSection(const std::string& Name) const;
    Section* FindSection(const std::string& Name);
    const Entry* FindEntry(const std::string& Section, const std::string& Ident) const;
    void Save() const;

    std::string FFileName;
    std::vector<std::string> FPreamble;  // lines before the first header
    std::vector<Section> FSections;
};
