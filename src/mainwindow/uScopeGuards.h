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

// A flag set for the life of the scope and given back its old value on every way out, so
// that scopes may nest.
class TScopedFlag {
public:
    explicit TScopedFlag(bool& Flag)
        : Flag_(Flag)
        , Old_(Flag)
    {
        Flag_ = true;
    }
    ~TScopedFlag() { Flag_ = Old_; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& Flag_;
    const bool Old_;
};
