// The designer's "計算" against the sheet maker's layout reader: every layout the calculation writes, saved
// as the designer saves it and read as the sheet maker reads it, is taken, and every value the reader
// refuses the calculation refuses first, naming the same key. The cases are drawn from the reader's own
// limits, so that a limit moved on one side alone fails here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <regex>

#include "CodePage.h"
#include "IniFiles.h"
#include "LayoutCalculation.h"
#include "LayoutCheck.h"
#include "LayoutFileReading.h"
#include "MmConversion.h"
#include "NumberText.h"
#include "StringList.h"
#include "SysUtils.h"

namespace {

static_assert(designer::kMaxLengthPixels == kLayoutPixelLimit);
static_assert(designer::kMaxAreaPixels == MaxBitmapPixels);
static_assert(designer::kMaxFontPixels == kLayoutFontLimit);
static_assert(designer::kMaxDpi == kLayoutMaxDpi);

constexpr int L = kLayoutPixelLimit;
constexpr int F = kLayoutFontLimit;

// A layout as the reader sees it, in sheet pixels.
struct PixelLayout {
    int Dpi = 300;
    int Width = 1051, Height = 1500;
    bool Caption = false;
    int FontSize = 59;
    int OuterW = 378, OuterH = 496, InnerW = 354, InnerH = 472, Head = 59, Chin = 118;
    std::vector<std::pair<int, int>> Centres = {{301, 366}, {750, 366}, {301, 935}};
};

// A decimal length that the calculation converts to exactly Pixels at Dpi, with rounding.
std::string Mm(int Pixels, int Dpi) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", Pixels * 25.4 / Dpi);
    EXPECT_EQ(designer::MmToPixelsAt(designer::FloatFromText(text), Dpi, true), Pixels) << text;
    return text;
}

// The designer's inputs, in decimal mode with rounding, that make this layout.
designer::DesignerInputs InputsFor(const PixelLayout& P) {
    designer::DesignerInputs in;
    const auto mm = [&](int Pixels) { return Mm(Pixels, P.Dpi); };
    const std::string count = IntToStr(static_cast<int>(P.Centres.size()));
    in.Check[1] = true;
    in.Check[3] = true;
    in.Check[5] = P.Caption;
    in.Edit[1] = mm(P.Width);
    in.Edit[2] = mm(P.Height);
    in.Edit[3] = "30";
    in.Edit[4] = "7";
    in.Edit[5] = count;
    in.Edit[6] = IntToStr(P.Dpi);
    in.Edit[7] = mm(P.OuterW);
    in.Edit[8] = mm(P.OuterH);
    in.Edit[9] = mm(P.InnerW);
    in.Edit[10] = mm(P.InnerH);
    in.Edit[11] = mm(P.Head);
    in.Edit[12] = mm(P.Chin);
    in.Edit[13] = count;
    in.Edit[14] = "ＭＳ 明朝";
    in.Edit[15] = mm(P.FontSize);
    for (const auto& [x, y] : P.Centres) in.Slots.push_back({mm(x), mm(y), ""});
    return in;
}

struct Verdicts {
    std::string Calculation;  // the messages of "計算"; empty when it writes the layout
    std::string Reader;       // the reader's refusal of the text written anyway; empty when it takes it
};

class CalculationMeetsReader : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("lumora-layoutfile-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The calculation's verdict, and the reader's on the layout text as "ファイルに保存" saves the result
    // box, read as the sheet maker reads a layout file; through a real file, or straight from the bytes that
    // the save would write.
    Verdicts Judge(const designer::DesignerInputs& In, bool ThroughAFile = true) {
        Verdicts v;
        v.Calculation = designer::CalculationMessages(In);
        TStringList lines;
        for (const std::string& line : designer::LayoutLines(In)) lines.Add(line);
        const std::string path = (folder_ / "layout.ini").string();
        std::string bytes = Utf8ToCp932(lines.Text());
        if (ThroughAFile) {
            lines.SaveToFile(path);
            bytes = ReadFileBytes(path, IniFileMaxBytes);
        }
        const TIniFile ini(path, bytes);
        auto layout = std::make_unique<LayoutRecordSet>();
        ReadLayoutRecords(ini, *layout);
        v.Reader = FindLayoutProblem(*layout);
        return v;
    }

  private:
    std::filesystem::path folder_;
};

// Whether the calculation names a "key=value" of the reader's refusal.
bool NamesTheReadersKey(const Verdicts& V) {
    const std::regex key("[A-Za-z_]+=-?[0-9]+");
    for (auto it = std::sregex_iterator(V.Reader.begin(), V.Reader.end(), key); it != std::sregex_iterator();
         ++it)
        if (V.Calculation.find(it->str()) != std::string::npos) return true;
    return false;
}

// The paper and slot lines of a layout text, for a failure's message.
std::string PixelLines(const designer::DesignerInputs& In) {
    std::string text;
    for (const std::string& line : designer::LayoutLines(In)) {
        if (line == "[INPUT]") break;
        text += line + " ";
    }
    return text;
}

using Change = std::function<void(PixelLayout&)>;

// 20000 pixels wide and as high as one bitmap holds, and Extra rows more.
Change Area(int PixelLayout::*Width, int PixelLayout::*Height, int Extra) {
    return [=](PixelLayout& p) {
        p.*Width = 20000;
        p.*Height = static_cast<int>(MaxBitmapPixels / 20000) + Extra;
    };
}

TEST_F(CalculationMeetsReader, AtEachLimitOfTheReaderBothTakeOrBothRefuseTheSameKey) {
    const struct {
        const char* What;
        Change Make;
        bool Taken;
    } cases[] = {
        {"the worked example's pixels", [](PixelLayout&) {}, true},
        {"paper 1 wide", [](PixelLayout& p) { p.Width = 1; }, true},
        {"paper 0 wide", [](PixelLayout& p) { p.Width = 0; }, false},
        {"paper -1051 wide", [](PixelLayout& p) { p.Width = -1051; }, false},
        {"paper at the longest side", [](PixelLayout& p) { p.Width = L; }, true},
        {"paper beyond the longest side", [](PixelLayout& p) { p.Width = L + 1; }, false},
        {"paper 1 high", [](PixelLayout& p) { p.Height = 1; }, true},
        {"paper 0 high", [](PixelLayout& p) { p.Height = 0; }, false},
        {"paper at the highest", [](PixelLayout& p) { p.Height = L; }, true},
        {"paper beyond the highest", [](PixelLayout& p) { p.Height = L + 1; }, false},
        {"paper of one bitmap", Area(&PixelLayout::Width, &PixelLayout::Height, 0), true},
        {"paper beyond one bitmap", Area(&PixelLayout::Width, &PixelLayout::Height, 1), false},
        {"resolution at the header's limit", [](PixelLayout& p) { p.Dpi = kLayoutMaxDpi; }, true},
        {"resolution beyond it", [](PixelLayout& p) { p.Dpi = kLayoutMaxDpi + 1; }, false},
        {"resolution of 1", [](PixelLayout& p) { p.Dpi = 1; }, true},
        {"caption font at its limit", [](PixelLayout& p) { p.Caption = true, p.FontSize = F; }, true},
        {"caption font beyond it", [](PixelLayout& p) { p.Caption = true, p.FontSize = F + 1; }, false},
        {"caption font at its negative limit", [](PixelLayout& p) { p.Caption = true, p.FontSize = -F; },
         true},
        {"caption font beyond it, negative", [](PixelLayout& p) { p.Caption = true, p.FontSize = -F - 1; },
         false},
        {"frame 1 wide", [](PixelLayout& p) { p.OuterW = 1, p.InnerW = 0; }, true},
        {"frame 0 wide", [](PixelLayout& p) { p.OuterW = 0, p.InnerW = -1; }, false},
        {"frame at the longest side", [](PixelLayout& p) { p.OuterW = L; }, true},
        {"frame beyond it", [](PixelLayout& p) { p.OuterW = L + 1; }, false},
        {"frame 1 high", [](PixelLayout& p) { p.OuterH = 1, p.InnerH = 0, p.Head = 0, p.Chin = 0; }, true},
        {"frame 0 high", [](PixelLayout& p) { p.OuterH = 0, p.InnerH = -1, p.Head = -1, p.Chin = 0; }, false},
        {"frame at the highest", [](PixelLayout& p) { p.OuterH = L; }, true},
        {"frame beyond it", [](PixelLayout& p) { p.OuterH = L + 1; }, false},
        {"frame of one bitmap", Area(&PixelLayout::OuterW, &PixelLayout::OuterH, 0), true},
        {"frame beyond one bitmap", Area(&PixelLayout::OuterW, &PixelLayout::OuterH, 1), false},
        {"inner width at the limit", [](PixelLayout& p) { p.InnerW = -L; }, true},
        {"inner width beyond it", [](PixelLayout& p) { p.InnerW = -L - 1; }, false},
        {"inner height at the limit", [](PixelLayout& p) { p.InnerH = -L; }, true},
        {"inner height beyond it", [](PixelLayout& p) { p.InnerH = -L - 1; }, false},
        {"head margin at the limit", [](PixelLayout& p) { p.Head = -L; }, true},
        {"head margin beyond it", [](PixelLayout& p) { p.Head = -L - 1; }, false},
        {"chin margin at the limit", [](PixelLayout& p) { p.Chin = -L; }, true},
        {"chin margin beyond it", [](PixelLayout& p) { p.Chin = -L - 1; }, false},
        {"a centre at the limits",
         [](PixelLayout& p) {
             p.Centres[2] = {-L, L};
         },
         true},
        {"a centre beyond the right", [](PixelLayout& p) { p.Centres[2].first = L + 1; }, false},
        {"a centre beyond the left", [](PixelLayout& p) { p.Centres[1].first = -L - 1; }, false},
        {"a centre beyond the bottom", [](PixelLayout& p) { p.Centres[2].second = L + 1; }, false},
        {"a centre beyond the top", [](PixelLayout& p) { p.Centres[0].second = -L - 1; }, false},
    };
    for (const auto& c : cases) {
        PixelLayout layout;
        c.Make(layout);
        const designer::DesignerInputs in = InputsFor(layout);
        ASSERT_EQ(designer::FirstCheckMessages(in) + designer::CrossCheckMessages(in), "") << c.What;
        const Verdicts v = Judge(in);
        EXPECT_EQ(v.Reader.empty(), c.Taken) << c.What << ": " << v.Reader;
        EXPECT_EQ(v.Calculation.empty(), c.Taken) << c.What << ": " << v.Calculation;
        EXPECT_TRUE(c.Taken || NamesTheReadersKey(v)) << c.What << ": " << v.Reader << " / " << v.Calculation;
    }
}

TEST_F(CalculationMeetsReader, MarginsThatMeetOnlyInWholePixelsAreRefusedByBoth) {
    // At 10 dpi: a frame 25.5 mm high over margins of 12.6 mm each passes the millimetre test, but comes
    // to 10 pixels over 5 and 5. A frame of 26 mm, 10.24 pixels, also rounds to 10.
    for (const auto& [height, taken] : {std::pair{"25.5", false}, {"26", false}, {"27", true}}) {
        designer::DesignerInputs in = InputsFor(PixelLayout{});
        in.Edit[6] = "10";
        in.Edit[8] = height;
        in.Edit[10] = "20";
        in.Edit[11] = in.Edit[12] = "12.6";
        ASSERT_EQ(designer::FirstCheckMessages(in) + designer::CrossCheckMessages(in), "") << height;
        const Verdicts v = Judge(in);
        EXPECT_EQ(v.Reader.empty(), taken) << height << ": " << v.Reader;
        EXPECT_EQ(v.Calculation.empty(), taken) << height << ": " << v.Calculation;
        EXPECT_TRUE(taken || NamesTheReadersKey(v)) << v.Reader << " / " << v.Calculation;
    }
}

// Layouts drawn at random, their values near the limits or anywhere within, in both modes, with and
// without rounding, at resolutions from 1 dpi to beyond the header's limit: the calculation writes none
// that the reader refuses, and once the inputs pass the checks on millimetres it refuses exactly what the
// reader refuses.
TEST_F(CalculationMeetsReader, RandomLayoutsAgree) {
    std::mt19937 random(29);
    const int resolutions[] = {1, 7, 13, 72, 254, 300, 1200, 9999, kLayoutMaxDpi, kLayoutMaxDpi + 1};
    const auto pick = [&](int Count) { return static_cast<int>(random() % static_cast<unsigned>(Count)); };
    const auto near = [&](double Pixels) { return Pixels + pick(7) - 3; };
    const long long side = MaxBitmapPixels / 20000;
    int written = 0, refusedByBoth = 0;
    for (int n = 0; n < 2000; ++n) {
        const int dpi = resolutions[pick(std::size(resolutions))];
        const bool integerMode = pick(2) == 0;
        // A plausible layout in pixels, some of its values then moved to a limit. Sides of up to 14000
        // pixels keep within one bitmap.
        double paperW = 1 + pick(14000), paperH = 1 + pick(14000), font = pick(F);
        double outerW = 1 + pick(14000), outerH = 1 + pick(14000);
        double innerW = outerW * 0.9, innerH = outerH * 0.9, head = outerH * 0.1, chin = outerH * 0.2;
        std::vector<double> centres = {double(pick(L)), double(pick(L)), double(pick(L)), double(pick(L))};
        double* values[] = {&paperW, &paperH, &font,       &outerW,     &outerH,     &innerW,    &innerH,
                            &head,   &chin,   &centres[0], &centres[1], &centres[2], &centres[3]};
        for (int moved = pick(3); moved > 0; --moved) {
            const double limits[] = {0, 1, L, -L, F, -F, double(side), 20000};
            *values[pick(std::size(values))] = near(limits[pick(std::size(limits))]);
        }
        // Millimetres as the operator types them: whole ones, or up to three decimals.
        const auto mm = [&](double Pixels) {
            char text[40];
            std::snprintf(text, sizeof text, "%.*f", integerMode ? 0 : pick(4), Pixels * 25.4 / dpi);
            return std::string(text);
        };
        designer::DesignerInputs in;
        in.Check[1] = pick(2) == 0;
        in.Check[2] = integerMode;
        in.Check[5] = pick(2) == 0;
        in.Edit[3] = "30";
        in.Edit[4] = "7";
        in.Edit[5] = in.Edit[13] = "2";
        in.Edit[6] = IntToStr(dpi);
        const double lengths[] = {0, paperW, paperH, 0, 0, 0, 0, outerW, outerH, innerW, innerH, head, chin};
        for (int edit : {1, 2, 7, 8, 9, 10, 11, 12}) in.Edit[edit] = mm(lengths[edit]);
        in.Edit[14] = "ＭＳ 明朝";
        in.Edit[15] = mm(font);
        in.Slots = {{mm(centres[0]), mm(centres[1]), ""}, {mm(centres[2]), mm(centres[3]), ""}};

        const Verdicts v = Judge(in, false);
        const std::string what = "case " + std::to_string(n) + ": " + PixelLines(in);
        if (v.Calculation.empty()) {
            ++written;
            EXPECT_EQ(v.Reader, "") << what;
        }
        if ((designer::FirstCheckMessages(in) + designer::CrossCheckMessages(in)).empty()) {
            EXPECT_EQ(v.Calculation.empty(), v.Reader.empty()) << what << "\n"
                                                               << v.Calculation << "\n"
                                                               << v.Reader;
            if (!v.Reader.empty()) ++refusedByBoth;
        }
    }
    // Both verdicts are really drawn, often.
    EXPECT_GT(written, 200);
    EXPECT_GT(refusedByBoth, 200);
}

}  // namespace
