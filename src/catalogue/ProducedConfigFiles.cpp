/*
 * Returns one static list, created at first call and shared by every caller.
 */
#include "catalogue/ProducedConfigFiles.h"

UsedNameList &producedConfigFileNames() {
    static UsedNameList names;
    return names;
}
