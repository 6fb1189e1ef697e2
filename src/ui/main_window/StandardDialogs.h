#pragma once

#include "ui/main_window/MainWindowDialogs.h"

class QWidget;

// The program's own dialogs behind the main window's commands, owned by
// owner while they are open. Dialogs the program does not have yet are left
// unset, and their commands stay disabled.
MainWindowDialogs standardDialogs(QWidget *owner);
