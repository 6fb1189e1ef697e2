/*
 * Holds a single process-wide list of used names. It is created on the first call, and every
 * caller shares that same object.
 */
#include "catalogue/producedConfigFiles.h"

usedNameList &producedConfigFileNames() {
    static usedNameList names;
    return names;
}
