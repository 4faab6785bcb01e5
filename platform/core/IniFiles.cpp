/*
 * Reads a profile's bytes once into memory and serves every read from there. ParseText splits the
 * decoded text into lines, keeps the lines before the first header as a preamble, and files each
 * later line as an entry of the section opened last. Sections and their keys are reached through
 * hash indexes of case-folded names that map to vector positions, so every erase from a vector
 * must be followed by Reindex. Each write or erase updates the affected Raw lines, then Save
 * rebuilds the whole file from the preamble, the header lines and the Raw lines, so lines nobody
 * touched keep their text.
 */
#include "IniFiles.h"

#include <new>

#include "CodePage.h"
#include "SysUtils.h"

namespace {
// Only space and tab count as blanks; any other whitespace stays part of names and values.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string TrimSpaces(const std::string& S) {
    size_t b = 0, e = S.size();
    while (b < e && IsSpace(S[b])) ++b;
    while (e > b && IsSpace(S[e - 1])) --e;
    return S.substr(b, e - b);
}

// Removes one pair of quotes only when both ends hold the same quote character: "\"x\"" gives x,
// while "'x\"" and a lone quote are kept as they are.
std::string Unquote(const std::string& S) {
    if (S.size() >= 2 && (S.front() == '"' || S.front() == '\'') && S.back() == S.front())
        return S.substr(1, S.size() - 2);
    return S;
}

// Folds ASCII letters only, so "abc" meets "ABC", but bytes outside a to z, including UTF-8
// sequences, must match exactly.
std::string Folded(const std::string& Name) {
    std::string out = Name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
}  // namespace

TIniFile::TIniFile(const std::string& FileName) : FFileName(FileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(FileName, IniFileMaxBytes);
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const Exception&) {
        // A missing or unreadable profile reads as empty, as the system's profile calls do.
    }
    // On a read failure bytes stays empty, so the profile has no preamble and no sections.
    Parse(bytes);
}

TIniFile::TIniFile(const std::string& FileName, const std::string& Bytes) : FFileName(FileName) {
    Parse(Bytes);
}

TIniFile::~TIniFile() = default;

void TIniFile::Parse(const std::string& Bytes) {
    try {
        ParseText(Bytes);
    } catch (const std::bad_alloc&) {
        // Clears the partly built state so a failed parse leaves an empty profile rather than half
        // of one.
        FPreamble.clear();
        FSections.clear();
        FSectionIndex.clear();
        throw EOutOfMemory("Out of memory reading a profile file");
    }
}

void TIniFile::ParseText(const std::string& Bytes) {
    // Cleared first so that a second Parse replaces what was read instead of appending to it.
    FPreamble.clear();
    FSections.clear();
    FSectionIndex.clear();
    const std::string text = DecodeTextFile(Bytes);
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
        size_t p = start;
        while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
        const std::string line(text, start, p - start);
        // "a\r\n\nb" splits into "a", "" and "b"; a final line ending adds no empty line, because
        // the loop stops once start reaches n.
        if (p < n && text[p] == '\r') ++p;
        if (p < n && text[p] == '\n') ++p;
        start = p;

        const std::string trimmed = TrimSpaces(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            // The name runs to the closing bracket; whatever follows it is insignificant.
            const size_t close = trimmed.find(']');
            const std::string name =
                close == std::string::npos ? trimmed.substr(1) : trimmed.substr(1, close - 1);
            AddSection(Section{TrimSpaces(name), line, {}, {}});
            continue;
        }
        Entry entry;
        entry.Raw = line;
        const size_t eq = trimmed.find('=');
        // "a = \"b c\" " gives key a and value b c. A line without "=", or starting with "=",
        // keeps an empty Key, is never indexed, yet is still written back.
        if (eq != std::string::npos) {
            entry.Key = TrimSpaces(trimmed.substr(0, eq));
            entry.Value = Unquote(TrimSpaces(trimmed.substr(eq + 1)));
        }
        // Lines before any header are kept as plain text, even key=value ones, so no lookup can
        // reach them.
        if (FSections.empty())
            FPreamble.push_back(line);
        else
            AddEntry(FSections.back(), std::move(entry));
    }
}

void TIniFile::AddSection(Section Value) {
    // emplace keeps an existing entry: the first of equal names stays the one found.
    FSectionIndex.emplace(Folded(Value.Name), FSections.size());
    FSections.push_back(std::move(Value));
}

void TIniFile::AddEntry(Section& Target, Entry Value) {
    // emplace does not replace, so a later duplicate key stays in Entries and in the file but is
    // never found.
    if (!Value.Key.empty()) Target.Keys.emplace(Folded(Value.Key), Target.Entries.size());
    Target.Entries.push_back(std::move(Value));
}

// Needed after any erase: each stored position past the erased item would otherwise point one slot
// too far.
void TIniFile::Reindex() {
    FSectionIndex.clear();
    for (size_t i = 0; i < FSections.size(); ++i) {
        Section& s = FSections[i];
        FSectionIndex.emplace(Folded(s.Name), i);
        s.Keys.clear();
        for (size_t k = 0; k < s.Entries.size(); ++k)
            if (!s.Entries[k].Key.empty()) s.Keys.emplace(Folded(s.Entries[k].Key), k);
    }
}

const TIniFile::Section* TIniFile::FindSection(const std::string& Name) const {
    const auto it = FSectionIndex.find(Folded(Name));
    return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

TIniFile::Section* TIniFile::FindSection(const std::string& Name) {
    // Reuses the const lookup; the cast is sound because this overload runs only on a non-const
    // object.
    return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(Name));
}

const TIniFile::Entry* TIniFile::FindEntry(const std::string& SectionName, const std::string& Ident) const {
    const Section* s = FindSection(SectionName);
    if (!s || Ident.empty()) return nullptr;
    const auto it = s->Keys.find(Folded(Ident));
    return it == s->Keys.end() ? nullptr : &s->Entries[it->second];
}

bool TIniFile::SectionExists(const std::string& SectionName) const {
    return FindSection(SectionName) != nullptr;
}

bool TIniFile::ValueExists(const std::string& SectionName, const std::string& Ident) const {
    return FindEntry(SectionName, Ident) != nullptr;
}

std::string TIniFile::ReadString(const std::string& SectionName, const std::string& Ident,
                                 const std::string& Default) const {
    const Entry* e = FindEntry(SectionName, Ident);
    return e ? e->Value : Default;
}

int TIniFile::ReadInteger(const std::string& SectionName, const std::string& Ident, int Default) const {
    const Entry* e = FindEntry(SectionName, Ident);
    return e ? StrToIntDef(e->Value, Default) : Default;
}

double TIniFile::ReadFloat(const std::string& SectionName, const std::string& Ident, double Default) const {
    const Entry* e = FindEntry(SectionName, Ident);
    return e ? StrToFloatDef(e->Value, Default) : Default;
}

bool TIniFile::ReadBool(const std::string& SectionName, const std::string& Ident, bool Default) const {
    // Goes through ReadInteger, so "2" reads true, "0" false, and text that is not an integer
    // gives Default.
    return ReadInteger(SectionName, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::ReadSection(const std::string& SectionName, TStrings* Strings) const {
    Strings->Clear();
    if (const Section* s = FindSection(SectionName))
        for (const Entry& e : s->Entries)
            if (!e.Key.empty()) Strings->Add(e.Key);
}

void TIniFile::ReadSections(TStrings* Strings) const {
    Strings->Clear();
    for (const Section& s : FSections) Strings->Add(s.Name);
}

void TIniFile::ReadSectionValues(const std::string& SectionName, TStrings* Strings) const {
    Strings->Clear();
    if (const Section* s = FindSection(SectionName))
        for (const Entry& e : s->Entries)
            if (!e.Key.empty()) Strings->Add(e.Key + "=" + e.Value);
}

void TIniFile::WriteString(const std::string& SectionName, const std::string& Ident,
                           const std::string& Value) {
    Section* s = FindSection(SectionName);
    if (!s) {
        AddSection(Section{SectionName, "[" + SectionName + "]", {}, {}});
        s = &FSections.back();
    }
    const auto it = Ident.empty() ? s->Keys.end() : s->Keys.find(Folded(Ident));
    size_t index;
    if (it != s->Keys.end()) {
        index = it->second;
    } else {
        index = s->Entries.size();
        AddEntry(*s, Entry{Ident, Value, ""});
    }
    // An existing entry keeps the key spelling from the file, but its line is rebuilt: "  Size =
    // \"10\"" written with 12 becomes "Size=12".
    Entry& target = s->Entries[index];
    target.Value = Value;
    target.Raw = target.Key + "=" + Value;
    // Every single write rewrites the whole file.
    Save();
}

void TIniFile::WriteInteger(const std::string& SectionName, const std::string& Ident, int Value) {
    WriteString(SectionName, Ident, IntToStr(Value));
}

void TIniFile::WriteFloat(const std::string& SectionName, const std::string& Ident, double Value) {
    WriteString(SectionName, Ident, FloatToStr(Value));
}

void TIniFile::WriteBool(const std::string& SectionName, const std::string& Ident, bool Value) {
    WriteString(SectionName, Ident, Value ? "1" : "0");
}

void TIniFile::EraseSection(const std::string& SectionName) {
    const auto it = FSectionIndex.find(Folded(SectionName));
    if (it == FSectionIndex.end()) return;
    // Erases only the first section of that name; after Reindex the next one of the same name
    // becomes the one found.
    FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    Save();
}

void TIniFile::DeleteKey(const std::string& SectionName, const std::string& Ident) {
    Section* s = FindSection(SectionName);
    if (!s || Ident.empty()) return;
    const auto it = s->Keys.find(Folded(Ident));
    if (it == s->Keys.end()) return;
    // Only the first of duplicate keys goes; a later duplicate becomes visible after Reindex.
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    Reindex();
    Save();
}

void TIniFile::Save() const {
    std::string text;
    // Every line is ended with CR LF whatever its ending was when read.
    for (const std::string& line : FPreamble) text += line + "\r\n";
    for (const Section& s : FSections) {
        text += s.HeaderLine + "\r\n";
        for (const Entry& e : s.Entries) text += e.Raw + "\r\n";
    }
    try {
        WriteFileAtomic(FFileName, Utf8ToCp932(text));
    } catch (const Exception& e) {
        throw EIniFileException(e.Message());
    }
}
