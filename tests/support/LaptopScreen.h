#pragma once

#include <gtest/gtest.h>

class QWidget;

// True on a screen of at least 1280x720, the smallest common laptop size, which every window
// must fit. The tests of that run where CTest starts them on such screens and skip elsewhere.
bool OnALaptopScreen();

// The window's frame and every visible button of it lie within the available area of its
// screen; the ones that do not are named.
::testing::AssertionResult WholeOnItsScreen(const QWidget& Window);
