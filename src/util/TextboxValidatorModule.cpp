#include "util/TextboxValidatorModule.h"

namespace {

// Characters a typed path may not hold. '/' is the separator and ':' an
// ordinary character on Linux, so neither is removed.
bool isRemoved(QChar c) {
    switch (c.unicode()) {
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

} // namespace

void validatePathText(PathTextBox *box) {
    if (box == nullptr)
        return;
    const QString &text = box->text;
    const qsizetype caret = qBound(qsizetype(0), qsizetype(box->selectionStart), text.size());

    QString cleaned;
    cleaned.reserve(text.size());
    qsizetype removedBeforeCaret = 0;
    bool leading = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Spaces before the first kept character are removed too.
        if (isRemoved(c) || (leading && c == QLatin1Char(' '))) {
            if (i < caret)
                ++removedBeforeCaret;
            continue;
        }
        leading = false;
        cleaned += c;
    }

    box->text = cleaned;
    box->selectionStart = static_cast<int>(qMax<qsizetype>(0, caret - removedBeforeCaret));
    box->selectionLength =
        qBound(0, box->selectionLength, static_cast<int>(cleaned.size()) - box->selectionStart);
}
