#pragma once

// The decoders that pull in many shared libraries live in modules of their own, loaded on first
// use, so that a start of a program pays only for the libraries every picture needs.

#include <QString>

namespace imaging::readers {

struct ModuleEntry {
    void* entry = nullptr; // the entry point, or nullptr with error saying why
    QString error;
};

// The entry point `symbol` of the module `name`, loaded on the first call for that name from the
// private programs' folders of the running executable (beside it in the build tree, where the
// test suites run too, then the installed folder) and kept loaded until the end; a module that
// could not be loaded is not tried again. Safe from any thread.
const ModuleEntry& moduleEntry(const char* name, const char* symbol);

} // namespace imaging::readers
