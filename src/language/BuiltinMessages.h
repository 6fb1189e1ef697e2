#pragma once

#include <QStringList>

// The built-in Italian message table: entry k - 1 is message number k
// (1 the language file header, 2 the display text, 3 onwards the messages).
// Generated at build time from src/language/builtinMessages.md, which also
// names every message (language/Message.h).
const QStringList &builtinMessages();
