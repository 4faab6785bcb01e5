#include "QtRuntime.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSemaphore>
#include <QSettings>
#include <QThread>
#include <QThreadPool>
#include <QTranslator>
#include <algorithm>
#include <memory>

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

namespace {
// What each thread of the pool runs once at start-up: it says it runs, then holds its thread until all
// have been asked for, so that every start gets a thread of its own.
struct PoolStart {
    QSemaphore Running;
    QSemaphore Go;
};

int GToolkitThreads = -1;
int GRefusedThreadStarts = 0;
QtMessageHandler GPreviousHandler = nullptr;

// The pool does not say when a thread of it fails to start; the thread itself says so through the
// toolkit's warning, from within the start.
void CountRefusedStarts(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Text.startsWith(QLatin1String("QThread::start: Thread creation error"))) ++GRefusedThreadStarts;
    if (GPreviousHandler) GPreviousHandler(Type, Context, Text);
}
}  // namespace

int StartToolkitThreads() {
    if (GToolkitThreads >= 0) return GToolkitThreads;
    GPreviousHandler = qInstallMessageHandler(CountRefusedStarts);
    // On a desktop the accessibility bridge reaches the session bus at the first text a window shows,
    // through a connection thread of the toolkit that it then waits for: that thread is started here,
    // first. Asking to close a connection that does not exist starts it without waiting for it.
    GRefusedThreadStarts = 0;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QDBusConnection::disconnectFromBus(QStringLiteral("lumora-start-up"));
    const bool busThread = GRefusedThreadStarts == 0;

    QThreadPool* pool = QThreadPool::globalInstance();
    // Four share the painter's largest fills; the window paints nothing larger than a screen.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    pool->setExpiryTimeout(-1);
    // Fills and scalings need little stack; the default would reserve 8 MB of address space each.
    pool->setStackSize(1 << 20);
    pool->setMaxThreadCount(threads);
    auto start = std::make_shared<PoolStart>();
    GRefusedThreadStarts = 0;
    for (int i = 0; i < threads; ++i)
        pool->start([start] {
            start->Running.release();
            start->Go.acquire();
        });
    const int refused = GRefusedThreadStarts;
    qInstallMessageHandler(GPreviousHandler);
    // A thread that could not start keeps its task for good; those that did start are waited for, and
    // then let go.
    int running = 0;
    if (refused < threads && start->Running.tryAcquire(threads - refused, 30000)) running = threads - refused;
    while (start->Running.tryAcquire()) ++running;
    start->Go.release(threads);
    GToolkitThreads = busThread ? running : 0;
    return GToolkitThreads;
}
