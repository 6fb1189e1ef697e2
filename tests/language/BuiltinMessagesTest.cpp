#include "language/BuiltinMessages.h"

#include "language/Language.h"
#include "language/Message.h"
#include "platform/Windows1252.h"
#include "support/TestText.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// The 262 texts of the list, then the texts the program added after it.
TEST(BuiltinMessagesTest, theTableHoldsTheListAndTheAddedTexts) {
    EXPECT_EQ(builtinMessages().size(), 319);
    EXPECT_EQ(Language::builtinMessageCount, 319);
    const Language italian;
    EXPECT_NE(italian.getMsg(Message::NotesFind), Language::endOfMessagesMarker());
    EXPECT_EQ(italian.getMsg(Message::count + 1), Language::endOfMessagesMarker());
}

TEST(BuiltinMessagesTest, sampleTextsAreExact) {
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
    const Language italian;
    for (const auto &c : cases)
        EXPECT_EQ(italian.getMsg(c.number), qs(c.text)) << c.number;
    // Accents are single precomposed characters (they become one byte each on disk).
    EXPECT_EQ(italian.getMsg(Message::Yes).size(), 2);
    EXPECT_EQ(italian.getMsg(Message::Yes).at(1).unicode(), 0x00EC);
}

// Language files hold their texts by number: a text that changed under its
// number, or moved to another, would show the wrong text in every language.
// The digest is of the first 319 texts as they were when the table got its
// names; messages added later do not change it.
TEST(BuiltinMessagesTest, theFirstTextsKeepTheirBytesAndNumbers) {
    ASSERT_GE(builtinMessages().size(), 319);
    QByteArray joined;
    for (qsizetype i = 0; i < 319; ++i) {
        if (i > 0)
            joined += '\n';
        joined += builtinMessages().at(i).toUtf8();
    }
    EXPECT_EQ(QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex(),
              QByteArray("a0287b479539210f8c321f1a0ac8a31b3bab65126d7a1c70daea077a07f5365d"));
}

// A name stands for its number, and the texts follow the names' numbers.
TEST(BuiltinMessagesTest, namesGiveTheirNumbersTexts) {
    EXPECT_EQ(Message::count, builtinMessages().size());
    EXPECT_EQ(Message::count, Language::builtinMessageCount);
    const struct {
        Message::Id name;
        int number;
        const char *text;
    } cases[] = {
        {Message::LanguageFileHeader, 1, "Pelmaro 1.1 language file"},
        {Message::Cancel, 17, "Annulla"},
        {Message::Yes, 47, "Sì"},
        {Message::No, 48, "No"},
        {Message::GameAlreadyLinkedToFile, 104, "Esiste già un gioco associato al file "},
        {Message::RememberMyChoice, 234, "Ricordati la mia decisione"},
        {Message::NewGamePackageName, 285, "Nuovo gioco.zip"},
        {Message::NotesFind, 319, "Trova:"},
    };
    const Language italian;
    for (const auto &c : cases) {
        EXPECT_EQ(int(c.name), c.number) << c.text;
        EXPECT_EQ(italian.getMsg(c.name), qs(c.text)) << c.number;
    }
}

TEST(BuiltinMessagesTest, everyTextIsOneStorableLine) {
    for (qsizetype i = 0; i < builtinMessages().size(); ++i) {
        const QString &text = builtinMessages()[i];
        EXPECT_FALSE(text.isEmpty()) << i + 1;
        EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) << i + 1;
        EXPECT_EQ(windows1252::toUnicode(windows1252::fromUnicode(text)), text) << i + 1;
    }
}

} // namespace
