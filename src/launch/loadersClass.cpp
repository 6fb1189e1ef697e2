/*
 * Each handler is made on its first request, and the reference returned stays valid while this
 * object lives.
 */
#include "launch/loadersClass.h"

dosboxClass &loadersClass::getDosboxHandler() {
    if (!m_dosbox)
        m_dosbox = std::make_unique<dosboxClass>();
    return *m_dosbox;
}

scummVMClass &loadersClass::getScummVMHandler() {
    if (!m_scummVM)
        m_scummVM = std::make_unique<scummVMClass>();
    return *m_scummVM;
}
