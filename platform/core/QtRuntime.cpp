#include "QtRuntime.h"

#include <QApplication>

void EnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    // Qt keeps references to argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "lumora";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
