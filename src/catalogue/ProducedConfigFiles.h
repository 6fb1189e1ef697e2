#pragma once

#include "util/UsedNameList.h"

// File names chosen for game configuration files during this run: one list
// for the whole run, so that two games never get the same name.
UsedNameList &producedConfigFileNames();
