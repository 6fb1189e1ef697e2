// The owned file descriptor: each descriptor is closed exactly once, by its
// last owner, and the read and write loops deliver every byte through short
// reads and interrupted calls.
#include "archive/FileDescriptor.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

struct PipeEnds {
    FileDescriptor read;
    FileDescriptor write;
};

PipeEnds makePipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

TEST(FileDescriptor, movingHandsTheDescriptorOnAndOnlyItsLastOwnerClosesIt) {
    PipeEnds ends = makePipe();
    const int fd = ends.read.get();
    {
        FileDescriptor moved(std::move(ends.read));
        EXPECT_FALSE(ends.read.isOpen());
        FileDescriptor assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved.isOpen());
        EXPECT_EQ(assigned.get(), fd);
        // Self-assignment keeps it.
        FileDescriptor &same = assigned;
        assigned = std::move(same);
        EXPECT_TRUE(isOpen(fd));
    }
    // Closed by the last owner; the moved-from ones closed nothing since.
    EXPECT_FALSE(isOpen(fd));

    // Assigning over an open descriptor closes the one it held.
    PipeEnds other = makePipe();
    const int replaced = ends.write.get();
    ends.write = std::move(other.read);
    EXPECT_FALSE(isOpen(replaced));

    // release() gives the descriptor up without closing it.
    const int kept = other.write.get();
    EXPECT_EQ(other.write.release(), kept);
    EXPECT_FALSE(other.write.isOpen());
    EXPECT_TRUE(isOpen(kept));
    ::close(kept);
}

// A close on an error path must not replace the error being reported, even
// when the close fails too; close() itself reports its failure.
TEST(FileDescriptor, resetKeepsTheErrorBeingReportedAndCloseReportsItsOwn) {
    PipeEnds ends = makePipe();
    ASSERT_EQ(::close(ends.read.get()), 0); // the next close fails
    errno = ENOSPC;
    ends.read.reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(ends.read.isOpen());

    ASSERT_EQ(::close(ends.write.get()), 0);
    EXPECT_FALSE(ends.write.close());
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(ends.write.isOpen());
}

extern "C" void ignoreSignal(int) {}

// While it lives, the signal is caught and interrupts blocking calls (no
// SA_RESTART).
class SignalCatcher {
public:
    explicit SignalCatcher(int signal) : m_signal(signal) {
        struct sigaction action {};
        action.sa_handler = ignoreSignal;
        sigemptyset(&action.sa_mask);
        EXPECT_EQ(::sigaction(m_signal, &action, &m_previous), 0);
    }
    ~SignalCatcher() { ::sigaction(m_signal, &m_previous, nullptr); }
    SignalCatcher(const SignalCatcher &) = delete;
    SignalCatcher &operator=(const SignalCatcher &) = delete;

private:
    int m_signal;
    struct sigaction m_previous {};
};

// A writer thread sends the data in small pieces, signalling the reading
// thread before each one: the reader sees short reads and, blocked in read,
// calls interrupted by the signal (installed without SA_RESTART).
TEST(FileDescriptor, readLoopCollectsShortAndInterruptedReadsUntilTheEnd) {
    const SignalCatcher catcher(SIGUSR1);
    const SignalCatcher brokenPipe(SIGPIPE);
    QByteArray sent(200 * 1000, Qt::Uninitialized);
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 7 + i / 251);
    PipeEnds ends = makePipe();
    const pthread_t reader = ::pthread_self();
    std::thread writer([&] {
        for (qsizetype at = 0; at < sent.size(); at += 1000) {
            ::pthread_kill(reader, SIGUSR1);
            ::usleep(200);
            if (!ends.write.writeAll(sent.constData() + at, 1000))
                break;
        }
        ends.write.reset(); // the end of the file
    });

    QByteArray received(sent.size() + 500, '\0');
    const qint64 got = ends.read.readFully(received.data(), received.size());
    ends.read.reset(); // a writer still writing stops
    writer.join();
    ASSERT_EQ(got, sent.size()) << "fewer bytes only at the end of the file";
    received.truncate(got);
    EXPECT_TRUE(received == sent);
}

// More than a pipe holds, read slowly in small pieces by a thread that
// signals the writing thread before each one: the writer sees short and
// interrupted writes, and every byte still arrives in order.
TEST(FileDescriptor, writeLoopDeliversEverythingThroughShortAndInterruptedWrites) {
    const SignalCatcher catcher(SIGUSR1);
    QByteArray sent(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = char(i ^ (i >> 9));
    PipeEnds ends = makePipe();
    const pthread_t writer = ::pthread_self();
    QByteArray received;
    std::thread reader([&] {
        char piece[4093];
        for (;;) {
            ::pthread_kill(writer, SIGUSR1);
            const ssize_t got = ::read(ends.read.get(), piece, sizeof piece);
            if (got <= 0)
                break;
            received.append(piece, got);
        }
    });
    EXPECT_TRUE(ends.write.writeAll(sent.constData(), sent.size()));
    ends.write.reset();
    reader.join();
    EXPECT_TRUE(received == sent);
}

} // namespace
