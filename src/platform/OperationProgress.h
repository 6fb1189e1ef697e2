#pragma once

#include <QElapsedTimer>

#include <functional>

// Handed to a long operation (an install, an import, packing, a game's run)
// by whoever started it: the operation asks whether the user stopped it, and
// calls step() between its pieces of work, where the starter (the window)
// keeps itself responsive. Operations never run the event loop themselves,
// so nothing the user clicks can arrive in the middle of one unless its
// starter lets it.
class OperationProgress {
public:
    using StepHandler = std::function<void()>;

    OperationProgress() = default;
    explicit OperationProgress(StepHandler onStep) : m_onStep(std::move(onStep)) {}
    OperationProgress(const OperationProgress &) = delete;
    OperationProgress &operator=(const OperationProgress &) = delete;

    // The user asked the operation to stop, or declined what it offered.
    void stop() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }

    // Between two pieces of work: the step handler runs, at most once in
    // stepInterval milliseconds.
    void step();
    // The same, whenever the last step was.
    void stepNow();

    static constexpr qint64 stepInterval = 30;

private:
    StepHandler m_onStep;
    QElapsedTimer m_sinceStep;
    bool m_stopped = false;
};
