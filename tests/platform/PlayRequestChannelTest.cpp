// The socket that hands pelmaro --play to the running program: a request
// is one line holding an identifier, anything else is cut off unanswered.
#include "platform/PlayRequestChannel.h"

#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(PlayRequestChannel, aRequestIsOneLineHoldingAnIdentifier) {
    const struct {
        QByteArray bytes;
        std::optional<QString> id;
    } cases[] = {
        {"Biscia\n", QStringLiteral("Biscia")},
        {"Monkey Island 2\n", QStringLiteral("Monkey Island 2")},
        {"Citt\xc3\xa0\n", QStringLiteral("Citt\u00e0")},
        {QByteArray(511, 'x') + '\n', QString(511, QLatin1Char('x'))},
        {QByteArray(512, 'x') + '\n', std::nullopt},
        {"Biscia", std::nullopt},
        {"a\nb\n", std::nullopt},
        {"a\rb\n", std::nullopt},
        {"esc\x1b[2J\n", std::nullopt},
        {"\xe2\x80\xa8\n", std::nullopt},
        // A byte order mark in front is no part of the text.
        {"\xef\xbb\xbf"
         "bom\n",
         QStringLiteral("bom")},
        {"\xff\xfe\n", std::nullopt},
        {"   \n", std::nullopt},
        {"\n", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        EXPECT_EQ(playRequestChannel::readRequest(c.bytes), c.id);
    }
    EXPECT_EQ(playRequestChannel::readRequest(playRequestChannel::request(QStringLiteral("Doom"))),
              QStringLiteral("Doom"));
    EXPECT_EQ(playRequestChannel::socketPath(),
              qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Pelmaro.play"));
}

// Runs work on a thread of its own while this one answers requests.
template <typename Work> void whileServing(Work work) {
    std::atomic<bool> done = false;
    std::thread client([&] {
        work();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    client.join();
}

// What a client that is not the program gets back for these bytes: the
// answer, empty when it was cut off.
QByteArray rawAnswer(const QString &path, const QByteArray &bytes) {
    QByteArray answer;
    whileServing([&] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(5000))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        answer += socket.readAll();
    });
    return answer;
}

TEST(PlayRequestChannel, theRunningProgramAnswersWithWhatPlayingGave) {
    TestFolder dir;
    const QString path = dir.file(QStringLiteral("Pelmaro.play"));
    QStringList asked;
    PlayRequestServer server([&asked](const QString &id) {
        asked.append(id);
        return id == QStringLiteral("Biscia") ? 0 : 2;
    });

    // Nobody listens: nothing to hand over, at once.
    std::optional<int> status = 7;
    whileServing(
        [&] { status = playRequestChannel::handOver(QStringLiteral("Biscia"), 1000, path); });
    EXPECT_FALSE(status.has_value());

    ASSERT_TRUE(server.listen(path));
    // Only the user reaches the socket.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    whileServing(
        [&] { status = playRequestChannel::handOver(QStringLiteral("Biscia"), 5000, path); });
    EXPECT_EQ(status, 0);
    whileServing(
        [&] { status = playRequestChannel::handOver(QStringLiteral("Nope"), 5000, path); });
    EXPECT_EQ(status, 2);
    EXPECT_EQ(asked, QStringList({QStringLiteral("Biscia"), QStringLiteral("Nope")}));

    // Hostile clients are cut off without an answer, and nothing is played.
    for (const QByteArray &bytes :
         QList<QByteArray>{QByteArray(4096, 'x'), QByteArray(QByteArray(600, 'y') + '\n'),
                           QByteArray("a\x01"
                                      "b\n"),
                           QByteArray("one\ntwo\n"), QByteArray("\xff\n")}) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        EXPECT_EQ(rawAnswer(path, bytes), QByteArray());
    }
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(rawAnswer(path, "Biscia\n"), QByteArray("0\n"));

    // A stale socket left by a crash is replaced by the next program.
    server.close();
    PlayRequestServer next([](const QString &) { return 5; });
    ASSERT_TRUE(next.listen(path));
    whileServing(
        [&] { status = playRequestChannel::handOver(QStringLiteral("Biscia"), 5000, path); });
    EXPECT_EQ(status, 5);
}

} // namespace
