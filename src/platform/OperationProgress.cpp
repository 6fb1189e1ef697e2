/*
 * Throttles the step handler by the time since its last run; the first step always runs, because
 * the timer starts out invalid.
 */
#include "platform/OperationProgress.h"

void OperationProgress::step() {
    if (m_sinceStep.isValid() && m_sinceStep.elapsed() < stepInterval)
        return;
    stepNow();
}

void OperationProgress::stepNow() {
    if (m_onStep)
        m_onStep();
    m_sinceStep.start();
}
