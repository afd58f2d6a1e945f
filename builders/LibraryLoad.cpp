// The library's load and unload. It lives in the top layer because loading registers
// the attribute types, which no lower layer may reach.
#include "attributes/AttribRegistration.h"
#include "name/GUID.h"
#include "name/Library.h"

namespace {

// Everything it touches is either constant-initialised or made on first use, so it
// works whichever static initialiser runs first. The nil GUID is constant-initialised
// and needs nothing here.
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
