// Which dropped and listed names are photos, where a drop on the save-folder box points, and which batch
// entries already have their sheet.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BatchFlow.h"
#include "StringList.h"

TEST(IntakeRules, ListedFilesEndingInJpgInAnyLetterCaseJoinTheBatch) {
    const struct {
        const char* name;
        bool joins;
    } cases[] = {
        {"x.jpg", true},  {"y.JPG", true}, {"z.jPg", true},   {".jpg", true},   {"z.Jpeg", false},
        {"w.txt", false}, {"jpg", false},  {"a.jpg ", false}, {"a_jpg", false}, {"写真.JpG", true},
    };
    for (const auto& c : cases) EXPECT_EQ(batch::IsBatchPhotoName(c.name), c.joins) << c.name;
}

TEST(IntakeRules, OnlyThreeSpellingsOfTheExtensionOpenADroppedFile) {
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"/p/a.jpg", true},       {"/p/a.JPG", true},   {"/p/a.Jpg", true}, {"/p/a.jPg", false},
        {"/p/a.jpG", false},      {"/p/a.jpeg", false}, {"/p/a", false},    {"", false},
        {"/p.jpg/folder", false}, {"/p/a.b.jpg", true},
    };
    for (const auto& c : cases) EXPECT_EQ(batch::IsDroppedPhotoName(c.name), c.opens) << c.name;
}

TEST(IntakeRules, CountLineSpacing) {
    EXPECT_EQ(batch::FolderCountsText(1, 4, 2), "サブフォルダ数 1  全ファイル数 4   JPEGファイル数 2");
    EXPECT_EQ(batch::FolderCountsText(0, 0, 0), "サブフォルダ数 0  全ファイル数 0   JPEGファイル数 0");
    EXPECT_EQ(batch::SinglePhotoText(), "JPEGファイル 1");
}

TEST(IntakeRules, SaveFolderFromADrop) {
    const std::set<std::string> folders{"/photos/", "/"};
    const auto isFolder = [&](const std::string& p) { return folders.count(p) > 0; };
    EXPECT_EQ(batch::DroppedSaveFolder("/photos", isFolder), "/photos/");
    EXPECT_EQ(batch::DroppedSaveFolder("/photos/", isFolder), "/photos/");
    EXPECT_EQ(batch::DroppedSaveFolder("/photos/a.jpg", isFolder), "/photos/");
    EXPECT_EQ(batch::DroppedSaveFolder("/", isFolder), "/");
}

TEST(IntakeRules, SkipRuleOnlyWhenOnePersonFillsTheSheetAndSheetsAreKept) {
    EXPECT_TRUE(batch::SkipRuleApplies(true, 4, 4));
    EXPECT_FALSE(batch::SkipRuleApplies(false, 4, 4));
    EXPECT_FALSE(batch::SkipRuleApplies(true, 1, 4));
}

TEST(IntakeRules, FirstEntryWithoutSheetLooksAtTheSheetFolderByFileName) {
    TStringList entries;
    entries.Add("/in/a.jpg");
    entries.Add("/in/b.JPG");
    entries.Add("/in/c.jpg");
    std::set<std::string> sheets{"/out/a.jpg", "/out/b.JPG"};
    const auto exists = [&](const std::string& p) { return sheets.count(p) > 0; };
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 0, "/out/", exists), 2);
    // The rule starts at the index given and never looks back.
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 2, "/out/", exists), 2);
    sheets.insert("/out/c.jpg");
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 0, "/out/", exists), 3);
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 3, "/out/", exists), 3);
    EXPECT_EQ(batch::OnePersonSheetPath("/out/", "/in/b.JPG"), "/out/b.JPG");

    // Sheets into the photos' own folder: a photo is not its own sheet.
    std::set<std::string> files{"/in/a.jpg", "/in/b.JPG", "/in/c.jpg"};
    const auto present = [&](const std::string& p) { return files.count(p) > 0; };
    const auto same = [](const std::string& a, const std::string& b) { return a == b; };
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 0, "/in/", present), 3);
    EXPECT_EQ(batch::FirstEntryWithoutSheet(entries, 0, "/in/", present, same), 0);
}
