#pragma once

#include <QString>

// The environment variables the program asks for ("WINDIR", "USERPROFILE",
// "ProgramFiles", "SystemDrive"), with their names compared ignoring case.
// When such a variable is not set, its Linux stand-in is returned: "/usr"
// for WINDIR, $HOME for USERPROFILE, "/opt" for ProgramFiles and "/" for
// SystemDrive. Any other name gives its value, or empty text when unset.
QString environmentValue(const QString &name);

// The user's desktop folder: USERPROFILE + "/Desktop" when that variable is
// set, otherwise the desktop folder of the desktop environment.
QString userDesktopFolder();

// The user's documents folder, chosen the same way ("Documents").
QString userDocumentsFolder();
