#include "language/currentMessage.h"

#include "language/languageClass.h"
#include "startup/globalConfig.h"

QString currentMessage(int number) {
    if (const languageClass *language = globalConfig::instance().getLanguageHndl())
        return language->getMsg(number);
    static const languageClass builtin;
    return builtin.getMsg(number);
}
