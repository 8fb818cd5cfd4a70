#pragma once

class QWidget;

// Tells the user that ACT!, which the import and the link drive, is not installed here.
void ShowActNotInstalled(QWidget* Owner);
