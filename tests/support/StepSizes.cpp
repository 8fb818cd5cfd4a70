/*
 * Collects a window's size and size hint step by step, then judges them together. Record adds to
 * both lists at once, so one index means the same step in each.
 */
#include "StepSizes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <string>

namespace {
std::string SizeText(QSize Size)
{
    return std::to_string(Size.width()) + "x" + std::to_string(Size.height());
}
} // namespace

void TStepSizes::Record(QWidget& Window)
{
    // A changed page asks for a new layout by a posted event; the window resizes when it runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    sizes_.push_back(Window.size());
    hints_.push_back(Window.sizeHint());
}

::testing::AssertionResult TStepSizes::AllAlike() const
{
    if (sizes_.empty())
        return ::testing::AssertionFailure() << "no step recorded";
    bool alike = true;
    std::string steps;
    for (std::size_t step = 0; step < sizes_.size(); ++step) {
        const QSize size = sizes_[step];
        // Expanding by the hint changes nothing only if the hint fits both ways: 600x400 with a
        // hint of 610x300 becomes 610x400 and fails.
        alike = alike && size == sizes_.front() && size.expandedTo(hints_[step]) == size;
        steps += " " + SizeText(size) + " (hint " + SizeText(hints_[step]) + ")";
    }
    if (alike)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "step sizes:" << steps;
}
