#pragma once

#include <QApplication>
#include <QCursor>

// The hourglass for the life of the scope, restored on every way out.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// A flag set for the life of the scope, cleared on every way out.
class TScopedFlag {
public:
    explicit TScopedFlag(bool& Flag)
        : Flag_(Flag)
    {
        Flag_ = true;
    }
    ~TScopedFlag() { Flag_ = false; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& Flag_;
};
