#pragma once

// Registers every naming attribute type with the kernel's restore registry, parents
// before children, in a fixed order. The library's load calls it once, before any
// other call can reach the library; calling it again does nothing.
void TQxRegisterAttributeTypes();
