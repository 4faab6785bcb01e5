// Temporary stand-ins for main-window members whose real code has not landed yet. Each is weak, so the
// real definition replaces it at link time; whoever lands a member deletes its stand-in here.

#include "Messages.h"
#include "Unit1.h"

#define PENDING __attribute__((weak))
