#include "QtRuntime.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QThread>
#include <QThreadPool>
#include <QTranslator>

#include <dlfcn.h>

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

int GRefusedThreadStarts = 0;
QtMessageHandler GPreviousHandler = nullptr;
// Whether the bus thread runs: unknown (not asked for at start-up), yes or no.
enum class BusThread { Unknown, Running, Refused } GBusThread = BusThread::Unknown;
// Whether a thread the toolkit started with the application was refused.
bool GApplicationThreadRefused = false;

// A thread that fails to start says so only through the toolkit's warning, from within the start.
void CountRefusedStarts(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Text.startsWith(QLatin1String("QThread::start: Thread creation error"))) ++GRefusedThreadStarts;
    if (GPreviousHandler) GPreviousHandler(Type, Context, Text);
}

// Counts the threads the system refuses while Body runs.
template <typename Body>
int RefusedThreadStarts(Body body) {
    GRefusedThreadStarts = 0;
    GPreviousHandler = qInstallMessageHandler(CountRefusedStarts);
    body();
    qInstallMessageHandler(GPreviousHandler);
    return GRefusedThreadStarts;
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
        // The window system's events are read by a thread the toolkit starts with the application.
        GApplicationThreadRefused = RefusedThreadStarts([] { new QApplication(argc, argv); }) > 0;
    }
    AddFontSubstitutions();
    InstallToolkitTranslation();
}

// The toolkit's painter hands large fills, image conversions and scalings to the threads of its global pool
// and waits for them, unless the thread that asks is a thread of that pool: it asks this function. The
// toolkit's libraries find this definition in the program before their own, and it answers yes for the
// asking thread, so all that work stays on the thread that asked for it: a pool thread the system refuses
// can never leave a window waiting. No other thread is in the pool: the programs give it no work.
bool QThreadPool::contains(const QThread* Thread) const { return Thread == QThread::currentThread(); }

bool StartToolkitThreads() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return true;
    if (GBusThread == BusThread::Unknown) {
        // Asking to close a connection that does not exist starts the thread without waiting for it.
        const int refused = RefusedThreadStarts(
            [] { QDBusConnection::disconnectFromBus(QStringLiteral("lumora-start-up")); });
        GBusThread = refused == 0 ? BusThread::Running : BusThread::Refused;
    }
    return !GApplicationThreadRefused;
}

// The accessibility bridge asks for the session bus at the first text a window shows, and the toolkit
// connects through its bus thread and waits for it. This definition takes the place of the toolkit's for
// the program: when the system refused that thread, the answer is no connection, as on a machine without
// a bus, and the bridge stays off instead of leaving the window waiting for good.
QDBusConnection QDBusConnection::sessionBus() {
    using SessionBus = QDBusConnection (*)();
    static const auto toolkit =
        reinterpret_cast<SessionBus>(dlsym(RTLD_NEXT, "_ZN15QDBusConnection10sessionBusEv"));
    if (GBusThread == BusThread::Refused || toolkit == nullptr) return QDBusConnection(QString());
    return toolkit();
}
