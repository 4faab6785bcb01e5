// Lumoraplan: the layout designer.
#include <exception>

#include "AllocatorSettings.h"
#include "AquaGraphiteStyle.h"
#include "Forms.h"
#include "SysUtils.h"
#include "Unit2.h"

int main() {
    UseProgramAllocatorSettings();
    try {
        Application->Initialize();
        // No window could be painted; the platform has said why.
        if (Application->Terminated()) return 1;
        Application->SetMainFormOnTaskBar(true);
        // The style is a resource of the program; a failure to select it is
        // reported by the style manager, and start-up goes on in the plain look.
        TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
        TStyleManager::TrySetStyle(designer::kAquaGraphiteName);
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
