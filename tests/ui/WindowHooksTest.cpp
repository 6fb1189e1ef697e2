// Minimum window size and the mouse wheel, with Qt's own means.
#include "UiTestSupport.h"
#include "ui/HookResizeModule.h"
#include "ui/Mouse.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

namespace {

// The hook raises a smaller size to 756 by 408 and lowers a larger one to the primary screen's
// size; removing it brings back the 10 by 10 minimum set before it was installed.
TEST(HookResizeModule, holdsTheMinimumAndGivesBackThePreviousLimits) {
    QWidget form;
    form.setMinimumSize(10, 10);
    form.resize(900, 600);
    form.show();
    hookResizeModule::installMinimumSizeHook(&form);
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(756, 408));
    form.resize(5000, 5000);
    EXPECT_EQ(form.size(), QGuiApplication::primaryScreen()->size());

    hookResizeModule::removeMinimumSizeHook(&form);
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(100, 100));
    // Installed again (after a dialog that had its own), it holds again.
    hookResizeModule::installMinimumSizeHook(&form);
    // No resize is called here: installing the hook alone grows the 100 by 100 form to the
    // minimum.
    EXPECT_EQ(form.size(), QSize(756, 408));
}

TEST(MouseWheel, turnsReachTheHandlerWithTheirSign) {
    QWidget form;
    form.resize(300, 200);
    form.show();
    QList<int> rotations;
    int keys = -1;
    mouse::installWheelHook(&form, [&](int mouseKeys, int rotation, int, int) {
        keys = mouseKeys;
        rotations.append(rotation);
    });
    // Sends a vertical wheel event straight to the form with no pixel delta, so the hook sees only
    // the angle delta.
    const auto turn = [&form](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), form.mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &event);
    };
    turn(-120, Qt::NoModifier);
    turn(240, Qt::ControlModifier);
    EXPECT_EQ(rotations, (QList<int>{-120, 240})) << "towards the user is negative";
    // The last event held Control, which reaches the handler as 8 in its first argument.
    EXPECT_EQ(keys, 8);

    mouse::removeWheelHook(&form);
    turn(120, Qt::NoModifier);
    // After removal the third turn adds nothing to the list.
    EXPECT_EQ(rotations.size(), 2);
}

} // namespace
