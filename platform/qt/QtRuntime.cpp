#include "QtRuntime.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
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

// The toolkit's Japanese translation carries the file dialog's type words ("Folder", "Drive", "File") under
// the dialog's own name, where the toolkit's file list no longer looks for them.
class ToolkitTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* Context, const char* Source, const char* Disambiguation,
                      int N) const override {
        QString text = QTranslator::translate(Context, Source, Disambiguation, N);
        if (text.isEmpty() && qstrcmp(Context, "QAbstractFileIconProvider") == 0)
            text = QTranslator::translate("QFileDialog", Source, Disambiguation, N);
        return text;
    }
};

// The programs speak Japanese throughout, whatever the desktop's language: the toolkit's own texts (the
// buttons of message boxes, the file and font dialogs) come from its Japanese translation, and dates,
// sizes and file types are written the Japanese way.
void InstallToolkitTranslation() {
    static bool done = false;
    if (done) return;
    done = true;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new ToolkitTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
}  // namespace

void EnsureQtApplication() {
    if (!QCoreApplication::instance()) {
        // Neither program keeps anything between runs, but the toolkit's file dialogs would write their
        // history and column widths to the user's settings file at every close, and read them back at every
        // open. Its user settings go where no file can be made or read ("/dev/null" is no folder); the file
        // dialogs keep their state for the run themselves.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        // Qt keeps references to argc and argv for the life of the application.
        static int argc = 1;
        static char name[] = "lumora";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    AddFontSubstitutions();
    InstallToolkitTranslation();
}
