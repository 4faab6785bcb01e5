// Temporary stand-ins for main-window members whose real code has not landed yet. Each is weak, so the
// real definition replaces it at link time; whoever lands a member deletes its stand-in here.

#include "Messages.h"
#include "Unit1.h"

#define PENDING __attribute__((weak))

// Drops: release the drop and do nothing else until photo intake is in.
PENDING void TForm1::WMDropFiles(TMessage& Message) { DragFinish(reinterpret_cast<HDROP>(Message.WParam)); }
PENDING void TForm1::ScanDroppedFolders(TStrings*, TStrings*) {}
PENDING bool TForm1::ScanFolder(const std::string&, TStrings*) { return false; }
PENDING void TForm1::ListFolderEntries(const std::string&, TStrings*) {}
PENDING void TForm1::BitBtn10Click(TObject*) {}
PENDING void TForm1::BitBtn11Click(TObject*) {}

PENDING void TForm1::BitBtn3Click(TObject*) {}
PENDING int TForm1::AddPhotoToSheet(TObject*) { return -1; }
