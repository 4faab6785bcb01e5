/*
 * Implements the string lists over one vector of lines, FItems, with ASCII case folding for every
 * comparison. Each change to the list raises OnChange through Changed. Comma and delimited text go
 * out through QuoteItem and come back through SplitCommaText, so an item written by one is read
 * back whole by the other. TStringList keeps FItems in AnsiCompareText order while Sorted is on.
 * It does this by inserting through a binary search in Add, and IndexOf then searches the same
 * way.
 */
#include "StringList.h"

#include <algorithm>

#include "CodePage.h"
#include "SysUtils.h"

namespace {
// NUL (0) is not a blank, so SplitCommaText keeps it inside an item rather than skipping it.
bool IsBlank(unsigned char c) { return c >= 1 && c <= ' '; }

unsigned char Fold(unsigned char c) {
    // Only a to z are folded, to upper case, so '_' (0x5F) sorts after every letter: "a_" > "aZ".
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}
}  // namespace

int AnsiCompareText(const std::string& A, const std::string& B) {
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = Fold(static_cast<unsigned char>(A[i]));
        const unsigned char b = Fold(static_cast<unsigned char>(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (A.size() == B.size()) return 0;
    // When one string is a prefix of the other, the shorter comes first: "ab" before "ABC" gives
    // -1.
    return A.size() < B.size() ? -1 : 1;
}

bool SameText(const std::string& A, const std::string& B) { return AnsiCompareText(A, B) == 0; }

// Example: ` a, "b""c" ,` gives "a", `b"c` and "". Blanks also separate items, so "a b" gives "a"
// and "b" with no delimiter between them.
std::vector<std::string> SplitCommaText(const std::string& Text, char Delimiter, char Quote) {
    std::vector<std::string> items;
    const size_t end = Text.size();
    const auto at = [&](size_t i) { return static_cast<unsigned char>(Text[i]); };
    const unsigned char delim = static_cast<unsigned char>(Delimiter);
    const unsigned char quote = static_cast<unsigned char>(Quote);
    size_t p = 0;
    while (p < end && IsBlank(at(p))) ++p;
    while (p < end) {
        std::string item;
        if (at(p) == quote) {
            // To the next quote that is not doubled; without one, to the end of the text.
            ++p;
            while (p < end) {
                if (at(p) == quote) {
                    if (p + 1 < end && at(p + 1) == quote) {
                        item += Text[p];
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += Text[p++];
            }
        } else {
            const size_t start = p;
            while (p < end && at(p) > ' ' && at(p) != delim) ++p;
            // A NUL byte is neither blank nor part of a run; take it as one character of the item.
            while (p < end && at(p) == 0) {
                ++p;
                while (p < end && at(p) > ' ' && at(p) != delim) ++p;
            }
            item.assign(Text, start, p - start);
        }
        items.push_back(item);
        while (p < end && IsBlank(at(p))) ++p;
        if (p < end && at(p) == delim) {
            // Only a delimiter that is the very last byte adds the empty item. With "a, " blanks
            // follow the comma, so the result is just "a".
            if (p + 1 == end) items.emplace_back();
            ++p;
            while (p < end && IsBlank(at(p))) ++p;
        }
    }
    return items;
}

// ---- TStrings

const std::string& TStrings::Strings(int Index) const {
    if (Index < 0 || Index >= Count()) throw EStringListError(Format("List index out of bounds (%d)", Index));
    return FItems[static_cast<size_t>(Index)];
}

void TStrings::SetStrings(int Index, const std::string& Value) {
    // Called only for its range check, so a bad index throws before anything is changed.
    Strings(Index);
    FItems[static_cast<size_t>(Index)] = Value;
    Changed();
}

int TStrings::Add(const std::string& S) {
    FItems.push_back(S);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int Index, const std::string& S) {
    // Index == Count() is allowed and appends.
    if (Index < 0 || Index > Count()) throw EStringListError(Format("List index out of bounds (%d)", Index));
    FItems.insert(FItems.begin() + Index, S);
    Changed();
}

void TStrings::Delete(int Index) {
    Strings(Index);
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStrings::Clear() {
    // An already empty list raises no OnChange.
    if (FItems.empty()) return;
    FItems.clear();
    Changed();
}

void TStrings::AddStrings(const TStrings& Source) {
    // The copy lets Source be this list itself: appending to FItems while walking it would
    // invalidate the loop. Add is virtual, so a sorted target places (or drops) each item.
    const std::vector<std::string> copy = Source.FItems;
    for (const std::string& s : copy) Add(s);
}

void TStrings::Assign(const TStrings& Source) {
    // Without this, the clear below would empty the source before it is read.
    if (&Source == this) return;
    FItems.clear();
    AddStrings(Source);
    // OnChange fires once for each item added, then once more here.
    Changed();
}

int TStrings::IndexOf(const std::string& S) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)], S)) return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string out;
    // Example: "a" and "b" give "a\r\nb\r\n"; an empty list gives "".
    for (const std::string& s : FItems) out += s + "\r\n";
    return out;
}

void TStrings::SetText(const std::string& Value) {
    FItems.clear();
    size_t start = 0;
    const size_t n = Value.size();
    while (start < n) {
        size_t p = start;
        while (p < n && Value[p] != '\r' && Value[p] != '\n') ++p;
        FItems.emplace_back(Value, start, p - start);
        // CR LF counts as one line end and LF CR as two. So "a\r\n\r\nb" gives "a", "", "b", and a
        // final line end adds no empty line.
        if (p < n && Value[p] == '\r') ++p;
        if (p < n && Value[p] == '\n') ++p;
        start = p;
    }
    Changed();
}

namespace {
std::string QuoteItem(const std::string& S, char Delimiter, char Quote) {
    // Empty items are quoted too, so they survive the split; `b"c` becomes `"b""c"`.
    bool needs = S.empty();
    for (unsigned char c : S)
        if (c <= ' ' || c == static_cast<unsigned char>(Delimiter) || c == static_cast<unsigned char>(Quote))
            needs = true;
    if (!needs) return S;
    std::string out(1, Quote);
    for (char c : S) {
        out += c;
        if (c == Quote) out += c;
    }
    out += Quote;
    return out;
}
}  // namespace

std::string TStrings::DelimitedText() const {
    std::string out;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) out += FDelimiter;
        out += QuoteItem(FItems[i], FDelimiter, FQuoteChar);
    }
    return out;
}

void TStrings::SetDelimitedText(const std::string& Value) {
    FItems.clear();
    for (std::string& s : SplitCommaText(Value, FDelimiter, FQuoteChar)) FItems.push_back(std::move(s));
    Changed();
}

std::string TStrings::CommaText() const {
    std::string out;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) out += ',';
        out += QuoteItem(FItems[i], ',', '"');
    }
    return out;
}

void TStrings::SetCommaText(const std::string& Value) {
    FItems.clear();
    for (std::string& s : SplitCommaText(Value, ',', '"')) FItems.push_back(std::move(s));
    Changed();
}

std::string TStrings::Names(int Index) const {
    const std::string& s = Strings(Index);
    const size_t p = s.find('=');
    // Splits at the first '='. For "a=b=c" the name is "a" and the value is "b=c"; a line without
    // '=' has an empty name and value.
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::ValueFromIndex(int Index) const {
    const std::string& s = Strings(Index);
    const size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStrings::IndexOfName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = FItems[static_cast<size_t>(i)];
        const size_t p = s.find('=');
        // Lines without '=' never match, even when the line equals Name.
        if (p != std::string::npos && SameText(s.substr(0, p), Name)) return i;
    }
    return -1;
}

std::string TStrings::Values(const std::string& Name) const {
    const int i = IndexOfName(Name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
    const int i = IndexOfName(Name);
    // An empty value deletes the line, and does nothing when the name is absent. The line written
    // uses Name as the caller spelled it.
    if (Value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i >= 0) {
        SetStrings(i, Name + "=" + Value);
    } else {
        Add(Name + "=" + Value);
    }
}

void TStrings::LoadFromFile(const std::string& FileName, long long MaxBytes) {
    LoadFromBytes(ReadFileBytes(FileName, MaxBytes));
}

void TStrings::LoadFromBytes(std::string Bytes) {
    // A UTF-8 byte-order mark marks the encoding; it is no part of the first line.
    static const std::string kUtf8Mark = "\xEF\xBB\xBF";
    // The mark is dropped only when all the bytes are valid UTF-8. Otherwise it stays in the bytes
    // handed to DecodeTextFile.
    if (Bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0 && IsValidUtf8(Bytes))
        Bytes.erase(0, kUtf8Mark.size());
    SetText(DecodeTextFile(Bytes));
}

void TStrings::SaveToFile(const std::string& FileName, TEncoding Encoding) const {
    const std::string text = Text();
    // CodePage932, the default, converts the UTF-8 text before writing.
    WriteFileAtomic(FileName, Encoding == TEncoding::CodePage932 ? Utf8ToCp932(text) : text);
}

void TStrings::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TStringList

void TStringList::SetSorted(bool Value) {
    // Turning sorting on sorts once. Turning it off leaves the order as it is.
    if (Value && !FSorted) {
        FSorted = true;
        Sort();
    }
    FSorted = Value;
}

void TStringList::Sort() {
    // Stable, so strings that differ only in case keep their relative order. Duplicates are not
    // removed, whatever FDuplicates says.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    Changed();
}

int TStringList::Add(const std::string& S) {
    if (!FSorted) return TStrings::Add(S);
    // lower_bound finds the first item not less than S, which is also where a new S belongs:
    // {"Apple", "cherry"} plus "banana" gives index 1.
    const auto pos = std::lower_bound(
        FItems.begin(), FItems.end(), S,
        [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    if (pos != FItems.end() && SameText(*pos, S)) {
        // dupIgnore returns the existing index without changing the list or raising OnChange.
        // dupAccept falls through and inserts before the equal items.
        if (FDuplicates == dupIgnore) return static_cast<int>(pos - FItems.begin());
        if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
    }
    const int index = static_cast<int>(pos - FItems.begin());
    FItems.insert(FItems.begin() + index, S);
    Changed();
    return index;
}

void TStringList::Insert(int Index, const std::string& S) {
    // Inserting at a chosen position would break the order that binary searches rely on.
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    TStrings::Insert(Index, S);
}

int TStringList::IndexOf(const std::string& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    const auto pos = std::lower_bound(
        FItems.begin(), FItems.end(), S,
        [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    // Returns the first of several equal items, since lower_bound stops at the first.
    return (pos != FItems.end() && SameText(*pos, S)) ? static_cast<int>(pos - FItems.begin()) : -1;
}
