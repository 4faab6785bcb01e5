#include "QtRuntime.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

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

// The programs speak Japanese throughout, whatever the desktop's language: the toolkit's own texts (the
// buttons of message boxes, the file and font dialogs) come from its Japanese translation.
void InstallToolkitTranslation() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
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
    InstallToolkitTranslation();
}
