#pragma once

// Registers every persistent attribute type with the kernel's restore registry. Called
// once when the library loads, before any other call.
void TQxRegisterAttributeTypes();
