#pragma once

#include <QIcon>
#include <QString>

namespace toolbarIcons {

// The icon of a toolbar button, by the button's key: the desktop's icon
// theme where it has a fitting icon, otherwise a small picture drawn here.
QIcon forButton(const QString &key);

} // namespace toolbarIcons
