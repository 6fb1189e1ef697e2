#pragma once

#include <QLocale>
#include <QStringList>

// Which of the program's languages a desktop speaks: the index in names of
// the language the locale names (by its English or its own name, as the
// languages call themselves: "English", "Italiano (Default)", "Deutsch"),
// ignoring case, accents and a note in brackets. Without one, English where
// there is English, otherwise the first; -1 for no names.
int systemLanguageIndex(const QStringList &names, const QLocale &locale);
