/*
 * Creates each handler on its first request and returns a reference that lives as long as this
 * object.
 */
#include "launch/Emulators.h"

DosboxEmulator &Emulators::getDosboxHandler() {
    if (!m_dosbox)
        m_dosbox = std::make_unique<DosboxEmulator>();
    return *m_dosbox;
}

ScummvmEmulator &Emulators::getScummVMHandler() {
    if (!m_scummVM)
        m_scummVM = std::make_unique<ScummvmEmulator>();
    return *m_scummVM;
}
