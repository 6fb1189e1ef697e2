#pragma once

#include <QString>

// Versions of the zip libraries the program runs with, as they report
// themselves (not as they were at build time).
QString libzipVersionText();
QString zlibVersionText();
