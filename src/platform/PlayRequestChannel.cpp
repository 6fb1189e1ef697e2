/*
 * Carries one game request from a second start of the program to the running one over a local
 * socket, and carries the game's exit status back. The client side (handOver) writes the line
 * built by request and blocks until a status line arrives. The server accepts a bounded number of
 * connections, each of which must deliver one line within requestWait. That line is checked by
 * readRequest, and the handler runs from a zero-delay timer. Two dynamic properties on each socket
 * carry the partial line and the "request taken" mark between readyRead calls.
 */
#include "platform/PlayRequestChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <unistd.h>

namespace playRequestChannel {

namespace {

// A status is a number of a few digits.
constexpr int longestAnswer = 8;

} // namespace

QString socketPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/Pelmaro.play");
    // The user's number keeps users apart when they share the temporary folder, for example
    // "/tmp/Pelmaro-1000.play".
    return QDir::tempPath() + QStringLiteral("/Pelmaro-") + QString::number(::getuid()) +
           QStringLiteral(".play");
}

QByteArray request(const QString &gameId) {
    return gameId.toUtf8() + '\n';
}

std::optional<QString> readRequest(const QByteArray &bytes) {
    if (bytes.size() > longestRequest || !bytes.endsWith('\n'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // chopped(1) drops the closing '\n'; the decoder's error flag catches bytes that are not valid
    // UTF-8.
    const QString id = decoder(bytes.chopped(1));
    if (decoder.hasError() || id.trimmed().isEmpty())
        return std::nullopt;
    // A line end inside the text counts as Other_Control, so "a\nb\n" is refused rather than read
    // as two requests.
    for (const QChar c : id)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isNonCharacter() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return std::nullopt;
    return id;
}

std::optional<int> handOver(const QString &gameId, int connectMilliseconds, const QString &path) {
    // Only a socket of this user's: in a shared temporary folder anyone could
    // have made one under that name.
    const QFileInfo socketFile(path);
    if (!socketFile.exists() || socketFile.ownerId() != ::getuid())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(connectMilliseconds))
        return std::nullopt;
    socket.write(request(gameId));
    if (!socket.waitForBytesWritten(connectMilliseconds))
        return std::nullopt;
    // The answer comes when the game has ended there.
    QByteArray answer;
    // Reads no more than longestAnswer + 1 bytes in total, so a peer that never sends '\n' cannot
    // make the buffer grow; the loop stops once the limit is passed.
    while (!answer.contains('\n') && answer.size() <= longestAnswer) {
        // The wait has no limit on purpose: the answer comes only when the game ends, which may
        // take hours. A closed connection ends the wait.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(-1))
            break;
        answer += socket.read(longestAnswer + 1 - answer.size());
    }
    const qsizetype end = answer.indexOf('\n');
    // end < 1 covers both a missing line end and an empty line; "0\n" gives end 1 and status 0.
    if (end < 1)
        return std::nullopt;
    bool number = false;
    const int status = answer.left(end).toInt(&number);
    // Only an exit status in 0..255 is accepted, so anything else counts as no answer.
    if (!number || status < 0 || status > 255)
        return std::nullopt;
    return status;
}

} // namespace playRequestChannel

PlayRequestServer::PlayRequestServer(PlayHandler play, QObject *parent)
    : QObject(parent), m_play(std::move(play)) {}

PlayRequestServer::~PlayRequestServer() {
    close();
}

bool PlayRequestServer::listen(const QString &path) {
    // Closing first means a second listen never leaves an earlier server running.
    close();
    m_server = new QLocalServer(this);
    // Only the user may connect, whatever folder the socket is in.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(mostClients);
    // Removes a socket file left at the path, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &PlayRequestServer::accept);
    return true;
}

void PlayRequestServer::close() {
    if (m_server == nullptr)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool PlayRequestServer::isListening() const {
    return m_server != nullptr && m_server->isListening();
}

void PlayRequestServer::accept() {
    while (m_server != nullptr && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        // Over the limit, the connection is cut at once; the count drops only when a served socket
        // is destroyed.
        if (m_clients >= mostClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_clients;
        // Decrementing on destroyed rather than on disconnect ties the count to the socket's
        // lifetime, whichever path deletes it.
        connect(socket, &QObject::destroyed, this, [this] { --m_clients; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A client that says nothing in time is cut off.
        QTimer::singleShot(requestWait, socket, [socket] {
            if (!socket->property("pelmaroRequest").toBool())
                socket->abort();
        });
        // Data may have arrived before the readyRead connection was made, so it is read here
        // rather than waiting for another signal.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void PlayRequestServer::readFrom(QLocalSocket *socket) {
    // After one accepted request, anything more on the socket is ignored.
    if (socket->property("pelmaroRequest").toBool())
        return;
    QByteArray line = socket->property("pelmaroLine").toByteArray();
    // Reads only enough to reach longestRequest + 1 bytes, one more than the longest valid
    // request, so an overlong line is detected without being read in full.
    line += socket->read(playRequestChannel::longestRequest + 1 - line.size());
    const qsizetype end = line.indexOf('\n');
    // With no line end yet and still within the limit, the partial line is kept on the socket
    // until the next readyRead.
    if (end < 0 && line.size() <= playRequestChannel::longestRequest) {
        socket->setProperty("pelmaroLine", line);
        return;
    }
    const std::optional<QString> id =
        end < 0 ? std::nullopt : playRequestChannel::readRequest(line.left(end + 1));
    // Cuts the connection for an overlong line, an invalid request, or bytes that follow the line
    // end.
    if (!id || end + 1 != line.size()) {
        socket->abort();
        return;
    }
    socket->setProperty("pelmaroRequest", true);
    // Played from the event loop: the game may take hours, and its own loop
    // must not run inside this socket's signal.
    QPointer<QLocalSocket> client(socket);
    QTimer::singleShot(0, this, [this, client, gameId = *id] {
        // With no handler installed, the status is 1.
        const int status = m_play ? m_play(gameId) : 1;
        if (!client || client->state() != QLocalSocket::ConnectedState)
            return;
        client->write(QByteArray::number(status) + '\n');
        client->flush();
        client->disconnectFromServer();
    });
}
