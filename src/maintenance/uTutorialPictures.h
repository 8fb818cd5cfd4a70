#pragma once

#include <QPixmap>

// The picture beside tutorial page Page (1 to 7), drawn here rather than shipped: a sketch
// of the window part or the idea the page explains. A null pixmap for any other page.
QPixmap TutorialPicture(int Page);
