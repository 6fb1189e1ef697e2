#pragma once

#include "catalogue/Catalogue.h"

// The catalogue's raw list, for tests that arrange lists no operation of the
// program makes (games swapped, replaced in place, or added without an
// identifier), or that change the list behind the catalogue's back.
struct CatalogueListEditor {
    static QList<GameHandle> &list(Catalogue &catalogue) { return catalogue.m_list; }
};
