#pragma once

#include <QString>

// Versions of the zip libraries the program runs with, as they report
// themselves (not as they were at build time).
QString libzipVersionText();
QString zlibVersionText();

// libdeflate has no call that reports its version: this is the version of
// the header it was built with, which its soname keeps compatible.
QString libdeflateVersionText();
