// Caption texts without a window: the file-name caption, the name-list lookup and the caption buffer.

#include <gtest/gtest.h>

#include <string>

#include "CaptionText.h"
#include "Classes.h"

namespace {

TEST(CaptionFileName, UpToTheFirstFullStop) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"a.b.jpg", "a"}, {"山田太郎.jpg", "山田太郎"}, {"noextension", ""},
        {".jpg", ""},     {"photo.JPG", "photo"},
    };
    // The caption is the text before the first full stop, and it is empty when there is no full
    // stop or the name starts with one; "a.b.jpg" gives "a", and "photo.JPG" keeps its case.
    for (const auto& c : cases) EXPECT_EQ(sheet::FileNameCaption(c.name), c.caption) << c.name;
}

std::string Lookup(const std::string& text, const std::string& fileName) {
    TStringList lines;
    lines.SetText(text);
    return sheet::NameListCaption(lines, fileName);
}

TEST(CaptionNameList, LookupRules) {
    const struct {
        const char* list;
        const char* caption;
        const char* why;
    } cases[] = {
        {"p.jpg,山田\r\n", "山田", "plain line"},
        {"p.jpg\r\np.jpg,後の行\r\n", "後の行", "a line without a comma is passed over"},
        {"p.jpg,\r\np.jpg,二番目\r\n", "", "the first line decides, also with an empty caption"},
        {"P.JPG,大文字\r\np,拡張子なし\r\n", "", "case and extension count"},
        {"p.jpg,山田 太郎\r\n", "山田", "a half-width space ends the item"},
        {"p.jpg,\"山田 太郎\"\r\n", "山田 太郎", "quoted"},
        {"p.jpg,山田　太郎\r\n", "山田　太郎", "a full-width space is no blank"},
        {"p.jpg,\"say \"\"hi\"\"\"\r\n", "say \"hi\"", "doubled quotes"},
        {"  p.jpg , 山田\n", "山田", "blanks around the items"},
        {"x.jpg,他\rp.jpg,CRだけ\r", "CRだけ", "lines end at CR"},
        {"q.jpg,他\r\n", "", "no line for the photo"},
    };
    // Every list is searched for "p.jpg", and the why text is streamed so that a failing case
    // names the rule it breaks.
    for (const auto& c : cases) EXPECT_EQ(Lookup(c.list, "p.jpg"), c.caption) << c.why;
}

TEST(CaptionNameList, ByteOrderMarkIsPartOfTheFirstName) {
    // The byte order mark stays on the first name, so that line does not match "p.jpg" and the
    // second line's caption "次" is returned.
    EXPECT_EQ(Lookup("\xEF\xBB\xBFp.jpg,最初\r\np.jpg,次\r\n", "p.jpg"), "次");
}

TEST(CaptionBuffer, HoldsAt197BytesOfCodePage932) {
    EXPECT_EQ(sheet::ClipCaption(std::string(197, 'a')), std::string(197, 'a'));
    EXPECT_EQ(sheet::ClipCaption(std::string(300, 'a')), std::string(197, 'a'));

    // A kanji takes two bytes of code page 932: 98 fit, and the 99th is not cut in half.
    std::string kanji;
    for (int i = 0; i < 120; ++i) kanji += "漢";
    const std::string clipped = sheet::ClipCaption(kanji);
    // 98 kanji take 196 bytes, and a 99th would need 198, more than 197, so it is dropped whole:
    // 98 kanji at three UTF-8 bytes each.
    EXPECT_EQ(clipped.size(), 98u * 3);
    // With a leading "a", 1 + 196 = 197 bytes fit exactly, so 98 kanji are still kept.
    EXPECT_EQ(sheet::ClipCaption("a" + kanji).size(), 1u + 98u * 3);

    // Half-width katakana takes one byte there.
    std::string kana;
    for (int i = 0; i < 200; ++i) kana += "ｱ";
    // 197 one-byte kana fit, and each is three bytes in UTF-8, so 591 bytes are left.
    EXPECT_EQ(sheet::ClipCaption(kana).size(), 197u * 3);
}

}  // namespace
