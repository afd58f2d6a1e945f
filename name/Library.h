#pragma once

// The library's entry point, called by the loader when a process or thread attaches or
// detaches. A process attach and detach write one line each to the debugger output;
// thread events do nothing. It always reports success.
enum class TQxEntryReason { eProcessAttach, eProcessDetach, eThreadAttach, eThreadDetach };

bool TQxLibraryEntryPoint(TQxEntryReason reason);
