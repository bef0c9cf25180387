#pragma once
// Waits with Qt's event loop running, so the window sees what the server tells it.

#include <QTest>

namespace orvtest {

template <typename F>
bool WaitWithEvents(F ready, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (ready()) {
            return true;
        }
        QTest::qWait(20);
    }
    return ready();
}

}  // namespace orvtest
