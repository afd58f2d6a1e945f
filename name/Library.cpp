#include "name/Library.h"

#include "platform/system/DebugOutput.h"

// The load-time call is in builders/LibraryLoad.cpp, above the attribute types it registers.
bool TQxLibraryEntryPoint(TQxEntryReason reason) {
    switch (reason) {
    case TQxEntryReason::eProcessAttach:
        dwtq_sys::OutputDebugStringW(L"DwTq.DLL Initializing!\n");
        break;
    case TQxEntryReason::eProcessDetach:
        dwtq_sys::OutputDebugStringW(L"DwTq.DLL Terminating!\n");
        break;
    case TQxEntryReason::eThreadAttach:
    case TQxEntryReason::eThreadDetach:
        break;
    }
    return true;
}
