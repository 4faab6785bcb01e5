#include "QtRuntime.h"

#include <QApplication>
#include <QFont>

namespace {
// The Windows font names the programs ask for, mapped to the IPA fonts installed in their place.
void AddFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    const struct {
        const char* Windows;
        const char* Installed;
    } map[] = {
        {"ＭＳ ゴシック", "IPAGothic"},     {"MS Gothic", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS PGothic", "IPAPGothic"},       {"ＭＳ 明朝", "IPAMincho"},   {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},      {"MS PMincho", "IPAPMincho"}, {"MS UI Gothic", "IPAPGothic"},
        {"ＭＳ ＵＩ Gothic", "IPAPGothic"},
    };
    for (const auto& m : map)
        QFont::insertSubstitution(QString::fromUtf8(m.Windows), QString::fromUtf8(m.Installed));
}
}  // namespace

void EnsureQtApplication() {
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv for the life of the application.
        static int argc = 1;
        static char name[] = "lumora";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    AddFontSubstitutions();
}
