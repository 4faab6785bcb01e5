// Lumora's program entry: the application, its five forms in order, and the message loop.

#include <new>

#include "AllocatorSettings.h"
#include "Forms.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

namespace {

int WinMain() {
    try {
        Application->Initialize();
        // No window could be painted; the platform has said why.
        if (Application->Terminated()) return 1;
        Application->SetTitle("Pelmora");
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        // A failed start-up has already said why and asked the application to end.
        if (!Application->Terminated()) Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (const std::bad_alloc&) {
        // The main window alone reserves two large pixel buffers.
        Application->ShowException(EOutOfMemory("Out of memory"));
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}

}  // namespace

int main() {
    UseProgramAllocatorSettings();
    return WinMain();
}
