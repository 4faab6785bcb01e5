#pragma once
// Entry points shared by the libFuzzer targets and the corpus replay test: each takes any bytes, reads
// them as the programs read such a file, and must neither crash nor leak. Checks that can only fail
// through a fault abort.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CaptionText.h"
#include "CodePage.h"
#include "Graphics.h"
#include "IniFiles.h"
#include "Jpeg.h"
#include "StringList.h"
#include "SysUtils.h"

namespace fuzz {

inline void Require(bool Condition) {
    if (!Condition) std::abort();
}

inline int Jpeg(const uint8_t* Data, size_t Size) {
    try {
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(Data, Size);
        Require(jpeg.Width() > 0 && jpeg.Height() > 0);
        Require(static_cast<long long>(jpeg.Width()) * jpeg.Height() <= JpegMaxPixels);
        TBitmap bitmap;
        jpeg.AssignTo(&bitmap);
        Require(bitmap.Width() == jpeg.Width() && bitmap.Height() == jpeg.Height());
    } catch (const Exception&) {
    }
    return 0;
}

inline int Bmp(const uint8_t* Data, size_t Size) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(Data, Size);
        Require(bitmap.Width() > 0 && bitmap.Height() > 0);
        // Touch the last pixel of the last row: the whole picture is there.
        Require(bitmap.Canvas()->Pixels(bitmap.Width() - 1, bitmap.Height() - 1) != -1);
    } catch (const Exception&) {
    }
    return 0;
}

inline int Profile(const uint8_t* Data, size_t Size) {
    TIniFile ini("");
    ini.Parse(std::string(reinterpret_cast<const char*>(Data), Size));
    // What the layout reader and the designer's reload read.
    (void)ini.ReadInteger("Paper", "dpi", 300);
    (void)ini.ReadString("Paper", "font", "ＭＳ ゴシック");
    (void)ini.ReadFloat("Layout0", "r", 0.0);
    (void)ini.ReadBool("INPUT", "CHECKBOX1", true);
    TStringList sections, values;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        ini.ReadSectionValues(sections[i], &values);
        for (int k = 0; k < values.Count(); ++k) {
            const std::string name = values.Names(k);
            // Every key listed reads back; only the first of equal names counts, so the value may differ.
            if (!name.empty()) Require(ini.ValueExists(sections[i], name));
        }
    }
    return 0;
}

inline int StringList(const uint8_t* Data, size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    TStringList lines;
    lines.SetText(DecodeTextFile(bytes));
    for (int i = 0; i < lines.Count(); ++i) {
        TStringList items;
        items.SetCommaText(lines[i]);
        // Comma text written by the list reads back as the same items.
        TStringList again;
        again.SetCommaText(items.CommaText());
        Require(again.Count() == items.Count());
        for (int k = 0; k < items.Count(); ++k) Require(again[k] == items[k]);
    }
    (void)Utf8ToCp932(bytes);
    (void)Cp932ToUtf8(bytes);
    return 0;
}

// NameList.txt as the composition reads it (the bytes as lines) and the caption looked up for a photo.
inline int NameList(const uint8_t* Data, size_t Size) {
    TStringList lines;
    lines.LoadFromBytes(std::string(reinterpret_cast<const char*>(Data), Size));
    std::set<std::string> named;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::vector<std::string> items = SplitCommaText(lines[i]);
        if (items.size() < 2) continue;
        const std::string caption = sheet::NameListCaption(lines, items[0]);
        // The first line that names a photo gives its caption.
        if (named.insert(items[0]).second) Require(caption == items[1]);
        // What is printed is a beginning of the caption that fits the caption buffer.
        const std::string printed = sheet::ClipCaption(caption);
        Require(caption.compare(0, printed.size(), printed) == 0);
        Require(Utf8ToCp932(printed).size() <= static_cast<size_t>(sheet::kCaptionBytes));
    }
    // No line can name a photo with a line break in its name.
    Require(sheet::NameListCaption(lines, "a\nb").empty());
    return 0;
}

}  // namespace fuzz
