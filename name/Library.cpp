#include "name/Library.h"

#include "attributes/AttribRegistration.h"
#include "name/GUID.h"
#include "platform/system/DebugOutput.h"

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

namespace {

// Load and unload of the library. Everything it touches is either constant-initialised
// or made on first use, so it works whichever static initialiser runs first. The nil
// GUID is constant-initialised and needs nothing here.
struct TQxLoadTime {
    TQxLoadTime() {
        TQxLibraryEntryPoint(TQxEntryReason::eProcessAttach);
        // Reads "AlgorithmicGuids" now unless the GUID's own initialiser already has.
        KRVTQxGUID::GetAlgorithmic();
        TQxRegisterAttributeTypes();
    }
    ~TQxLoadTime() { TQxLibraryEntryPoint(TQxEntryReason::eProcessDetach); }
} s_loadTime;

} // namespace
