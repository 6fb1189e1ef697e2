#include "startup/StartupPause.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

TEST(Pause, returnsAfterTheIntervalWhileEventsRun) {
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    QElapsedTimer clock;
    clock.start();
    pause(30);
    EXPECT_TRUE(eventRan);
    EXPECT_GE(clock.elapsed(), 29);

    // The smallest interval is 1 ms; zero or less does not hang.
    pause(0);
    pause(-5);
}

TEST(Pause, anInnerPauseDoesNotCutTheOuterOneShort) {
    // A handler that pauses again while the outer pause waits: the outer
    // pause still lasts its own interval.
    qint64 innerEnded = -1;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(5, [&] {
        pause(10);
        innerEnded = clock.elapsed();
    });
    pause(60);
    EXPECT_GE(innerEnded, 14);
    EXPECT_GE(clock.elapsed(), 59);
}
