/*
 * Holds a process-wide pointer to the current language and answers message look-ups through it.
 */
#include "language/CurrentMessage.h"

#include "language/Language.h"

namespace {

Language *&currentLanguageSlot() {
    static Language *language = nullptr;
    return language;
}

} // namespace

Language *currentLanguage() {
    return currentLanguageSlot();
}

void setCurrentLanguage(Language *language) {
    currentLanguageSlot() = language;
}

QString currentMessage(int number) {
    if (const Language *language = currentLanguage())
        return language->getMsg(number);
    // With no language set, a built-in Language is created once, on first use, and reused for
    // every later call.
    static const Language builtin;
    return builtin.getMsg(number);
}
