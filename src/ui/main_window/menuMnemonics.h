#pragma once

#include <QStringList>

// The menu bar's titles with a keyboard mnemonic each (Alt and the
// underlined letter opens the menu), as desktop users expect. The titles
// come from the message table, which has none: each title takes its first
// letter or digit that no title before it took, ignoring case; a title
// without a free one gets none. A "&" in a title stays a plain "&".
QStringList withMenuMnemonics(const QStringList &titles);
