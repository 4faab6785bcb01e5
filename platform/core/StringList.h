#pragma once
// String lists: the class library's TStrings / TStringList, with its comma-text rules.

#include <string>
#include <vector>

#include "Classes.h"

class TStrings : public TObject {
  public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws EStringListError out of range.
    const std::string& Strings(int Index) const;
    void SetStrings(int Index, const std::string& Value);
    const std::string& operator[](int Index) const { return Strings(Index); }
    virtual int Add(const std::string& S);
    virtual void Insert(int Index, const std::string& S);
    void Delete(int Index);
    void Clear();
    void AddStrings(const TStrings& Source);
    void Assign(const TStrings& Source);
    // Case-insensitive, as the class library compares; -1 when absent.
    virtual int IndexOf(const std::string& S) const;

    // Lines joined with CR LF, a line end after each line.
    std::string Text() const;
    // Splits at CR, LF and CR LF.
    void SetText(const std::string& Value);
    std::string CommaText() const;
    // The class library's comma-text splitting: see SplitCommaText.
    void SetCommaText(const std::string& Value);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& Value);

    // "name=value" lines.
    std::string Names(int Index) const;
    std::string ValueFromIndex(int Index) const;
    std::string Values(const std::string& Name) const;
    void SetValues(const std::string& Name, const std::string& Value);
    int IndexOfName(const std::string& Name) const;

    // Text files: valid UTF-8 is taken as UTF-8 (a leading byte-order mark dropped), anything else as
    // code page 932. Throws what ReadFileBytes throws (EFOpenError, EFileTooLarge over MaxBytes when it
    // is not negative, EOutOfMemory).
    void LoadFromFile(const std::string& FileName, long long MaxBytes = -1);
    // The lines of a text file's bytes, by the same rules.
    void LoadFromBytes(std::string Bytes);
    enum class TEncoding { CodePage932, Utf8 };
    // CR LF after every line; written through a temporary file. Throws EFCreateError.
    void SaveToFile(const std::string& FileName, TEncoding Encoding = TEncoding::CodePage932) const;

    // Raised after each change of the list (for controls that show one).
    TNotifyEvent OnChange;

  protected:
    void Changed();
    std::vector<std::string> FItems;
    char FDelimiter = ',';
    char FQuoteChar = '"';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  public:
    TStringList() = default;
    explicit TStringList(bool ASorted) { SetSorted(ASorted); }

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    // Case-insensitive order, as the class library sorts.
    void Sort();
    int Add(const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    int IndexOf(const std::string& S) const override;

  private:
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
};

// The class library's comparison without regard to case (ASCII letters folded); <0, 0, >0.
int AnsiCompareText(const std::string& A, const std::string& B);
bool SameText(const std::string& A, const std::string& B);

// Comma text of one line: blanks are the bytes 1 to 32; blanks before the first item are skipped;
// an item starting with the quote runs to the next undoubled quote (doubled quotes stand for one);
// any other item is the run up to the next delimiter or blank; after an item blanks are skipped and
// one delimiter with the blanks after it; a delimiter that ends the text adds one more, empty item.
// Bytes of multibyte characters (UTF-8 or code page 932 trail bytes) are never blanks or delimiters.
std::vector<std::string> SplitCommaText(const std::string& Text, char Delimiter = ',', char Quote = '"');
