#pragma once

#include <QApplication>
#include <QCursor>
#include <QWidget>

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

// A widget's repainting paused for the scope and given back on every way out; pauses nest.
class TPaintPause {
public:
    explicit TPaintPause(QWidget* Widget)
        : Widget_(Widget)
        , Painting_(Widget->updatesEnabled())
    {
        if (Painting_)
            Widget_->setUpdatesEnabled(false);
    }
    ~TPaintPause()
    {
        if (Painting_)
            Widget_->setUpdatesEnabled(true);
    }
    TPaintPause(const TPaintPause&) = delete;
    TPaintPause& operator=(const TPaintPause&) = delete;

private:
    QWidget* Widget_;
    const bool Painting_;
};
