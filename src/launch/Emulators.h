#pragma once

#include "launch/DosboxEmulator.h"
#include "launch/ScummvmEmulator.h"

#include <memory>

// The emulator handlers of the program: one DOSBox and one ScummVM handler,
// each made on its first request and released with this object.
class Emulators {
public:
    DosboxEmulator &getDosboxHandler();
    ScummvmEmulator &getScummVMHandler();

private:
    std::unique_ptr<DosboxEmulator> m_dosbox;
    std::unique_ptr<ScummvmEmulator> m_scummVM;
};
