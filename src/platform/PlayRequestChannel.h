#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// How a second start of the program (pelmaro --play ID, from a shortcut)
// hands the game to the program that is already running, instead of ending:
// a local socket in the user's runtime folder, which only the user can
// reach. A request is one line, the game's identifier; the answer is one
// line, the exit status of --play for what happened.
namespace playRequestChannel {

// $XDG_RUNTIME_DIR/Pelmaro.play (a private folder of the user's), else the
// temporary folder with the user's number: Pelmaro-UID.play.
QString socketPath();

// The longest request, in bytes, its line end included.
inline constexpr int longestRequest = 512;

// The line that asks for the game.
QByteArray request(const QString &gameId);

// The identifier a request holds: one line of UTF-8 text, at most
// longestRequest bytes, without control characters and not blank. Nothing
// for anything else (a request is hostile input).
[[nodiscard]] std::optional<QString> readRequest(const QByteArray &bytes);

// Hands the game to the running program and waits for its answer (as long
// as the game runs there). Nothing when no program of this user listens
// (within connectMilliseconds) or the answer is not a status.
[[nodiscard]] std::optional<int> handOver(const QString &gameId, int connectMilliseconds,
                                          const QString &path = socketPath());

} // namespace playRequestChannel

// The running program's side: answers each request with what play returns
// for the identifier. play runs from the event loop, never inside the
// socket's own signal, and may run its own loops (the game).
class PlayRequestServer : public QObject {
    Q_OBJECT

public:
    using PlayHandler = std::function<int(const QString &gameId)>;

    explicit PlayRequestServer(PlayHandler play, QObject *parent = nullptr);
    ~PlayRequestServer() override;

    // Listens on the path (a stale socket left by a crash is replaced: the
    // caller holds the instance lock). False when it cannot.
    [[nodiscard]] bool listen(const QString &path = playRequestChannel::socketPath());
    void close();
    [[nodiscard]] bool isListening() const;

    // Connections answered at once or cut: how many may wait, and how long
    // a client may take to send its line.
    static constexpr int mostClients = 8;
    static constexpr int requestWait = 5000;

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    PlayHandler m_play;
    QLocalServer *m_server = nullptr;
    int m_clients = 0;
};
