/*
 * Checks isPlainFileName, which passes only a single name that stays inside its folder: no
 * separator of either kind, no '.' or '..', no control character, and a bounded length.
 */
#include "util/PlainFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainFileName, onlyANameInsideTheFolderPasses) {
    const struct {
        QString name;
        bool plain;
    } cases[] = {
        {QStringLiteral("Doom.jpg"), true},
        {QStringLiteral("Monkey Island 2 .pmr"), true},
        {QStringLiteral("...jpg"), true},
        {QStringLiteral("Citt\u00e0.lan"), true},
        {QStringLiteral("C:x.jpg"), true},
        {QString(QStringLiteral("n")).repeated(255), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../../outside/secret.txt"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("Snaps/x.jpg"), false},
        {QStringLiteral("..\\..\\x.jpg"), false},
        {QStringLiteral("x\nmount e /.jpg"), false},
        {QStringLiteral("x\r.jpg"), false},
        {QStringLiteral("tab\t.jpg"), false},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral(".jpg"), false},
        {QStringLiteral("del\x7f.jpg"), false},
        {QString(QStringLiteral("n")).repeated(256), false},
        // 128 two-byte characters: 256 bytes on disk.
        {QString(QStringLiteral("\u00e0")).repeated(128), false},
    };
    // 255 single-byte letters pass and 256 fail; a colon, inner spaces and leading dots are
    // allowed.
    for (const auto &c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name.toStdString();
}

} // namespace
