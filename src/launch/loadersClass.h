#pragma once

#include "launch/dosboxClass.h"
#include "launch/scummVMClass.h"

#include <memory>

// The emulator handlers of the program: one DOSBox and one ScummVM handler,
// each made on its first request and released with this object.
class loadersClass {
public:
    dosboxClass &getDosboxHandler();
    scummVMClass &getScummVMHandler();

private:
    std::unique_ptr<dosboxClass> m_dosbox;
    std::unique_ptr<scummVMClass> m_scummVM;
};
