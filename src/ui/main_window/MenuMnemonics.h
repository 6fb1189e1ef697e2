#pragma once

#include <QStringList>

// The menu bar's titles with a keyboard mnemonic each (Alt and the
// underlined letter opens the menu), as desktop users expect. The titles
// come from the message table, which has none: each title takes its first
// letter or digit that no title before it took, ignoring case; a title
// without a free one gets none. A "&" in a title stays a plain "&".
QStringList withMenuMnemonics(const QStringList &titles);

// Captions as Qt shows them ("&&" a plain "&", "&x" the mnemonic x), as the
// buttons of one dialog: a caption with a mnemonic keeps it; each of the
// others takes its first letter or digit that no caption took, ignoring
// case, in order; one without a free letter stays as it is.
QStringList withButtonMnemonics(const QStringList &captions);
