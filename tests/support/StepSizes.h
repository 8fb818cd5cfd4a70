#pragma once

#include <gtest/gtest.h>
#include <QSize>
#include <vector>

class QWidget;

// The sizes a wizard's window shows its steps at, for checking that it keeps still.
class TStepSizes {
public:
    // The window's size as it shows the current step, once its layout has settled.
    void Record(QWidget& Window);
    // Every step showed at the first one's size, and none below its own size hint.
    ::testing::AssertionResult AllAlike() const;

private:
    std::vector<QSize> sizes_;
    std::vector<QSize> hints_;
};
