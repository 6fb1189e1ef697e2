/*
 * Checks the built-in message table against languageClass. It covers the table's size, one-based
 * numbering with an end marker past the last entry, and a sample of exact Italian texts. It also
 * checks that each text is a single non-empty line that survives a Windows-1252 round trip.
 */
#include "language/builtinMessages.h"
#include "language/languageClass.h"
#include "platform/windows1252.h"
#include "support/testText.h"

#include <gtest/gtest.h>

namespace {

// The 262 texts of the list, then the texts the program added after it.
TEST(builtinMessagesTest, theTableHoldsTheListAndTheAddedTexts) {
    // The table's own size and the class constant must agree, so a text added to one and not the
    // other fails here.
    EXPECT_EQ(builtinMessages().size(), 319);
    EXPECT_EQ(languageClass::builtinMessageCount, 319);
    const languageClass italian;
    // Numbers are one-based: 319 is the last real text, and 320, one past it, yields the end
    // marker instead of a message.
    EXPECT_NE(italian.getMsg(319), languageClass::endOfMessagesMarker());
    EXPECT_EQ(italian.getMsg(320), languageClass::endOfMessagesMarker());
}

TEST(builtinMessagesTest, sampleTextsAreExact) {
    const struct {
        int number;
        const char *text;
    } cases[] = {
        {1, "Pelmaro 1.1 language file"},
        {2, "Italiano(Default)"},
        {4, "Impossibile eseguire Pelmaro da un unità di rete."},
        {18, "NOTA: E' possibile importare solo giochi precedentemente creati con Pelmaro"},
        {25, "Importazione di"},
        {47, "Sì"},
        {104, "Esiste già un gioco associato al file "},
        {232, "Attendere..."},
        {234, "Ricordati la mia decisione"},
        {245, "Modalità veloce (evita il pre-caricamento, il controllo e la pulizia dei file). "
              "Richiede riavvio."},
        {253, "E'stata però rilevata la cartella"},
        {262, "Mostra note"},
        {264, "La riga di comando non avvia un programma presente nella cartella di "
              "installazione del gioco."},
        {266, "Archiviare il gioco prima di disinstallarlo?"},
        // Once fixed texts: the Italian stays what it was.
        {284, "Pelmaro - Versione"},
        {285, "Nuovo gioco.zip"},
    };
    const languageClass italian;
    for (const auto &c : cases)
        EXPECT_EQ(italian.getMsg(c.number), qs(c.text)) << c.number;
    // Accents are single precomposed characters (they become one byte each on disk).
    EXPECT_EQ(italian.getMsg(47).size(), 2);
    // 0x00EC is the precomposed i with grave accent, so the length of two rules out a base letter
    // followed by a combining mark.
    EXPECT_EQ(italian.getMsg(47).at(1).unicode(), 0x00EC);
}

TEST(builtinMessagesTest, everyTextIsOneStorableLine) {
    // The index is zero-based, so i + 1 in each failure message is the message number as getMsg
    // counts it.
    for (qsizetype i = 0; i < builtinMessages().size(); ++i) {
        const QString &text = builtinMessages()[i];
        EXPECT_FALSE(text.isEmpty()) << i + 1;
        EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) << i + 1;
        // Language files are stored in Windows-1252, so a text must come back unchanged after
        // encoding and decoding, or it could not be written.
        EXPECT_EQ(windows1252::toUnicode(windows1252::fromUnicode(text)), text) << i + 1;
    }
}

} // namespace
