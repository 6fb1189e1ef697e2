/*
 * Keeps a process-wide pointer to the current language and answers message numbers from it, or
 * from a built-in language when none is set.
 */
#include "language/currentMessage.h"

#include "language/languageClass.h"

namespace {

// The pointer is stored as given and never deleted here. The object must stay alive for as long as
// it is current.
languageClass *&currentLanguageSlot() {
    static languageClass *language = nullptr;
    return language;
}

} // namespace

languageClass *currentLanguage() {
    return currentLanguageSlot();
}

void setCurrentLanguage(languageClass *language) {
    currentLanguageSlot() = language;
}

QString currentMessage(int number) {
    if (const languageClass *language = currentLanguage())
        return language->getMsg(number);
    // A built-in language is built on first use and kept for every later call with no current
    // language.
    static const languageClass builtin;
    return builtin.getMsg(number);
}
