#pragma once

class QWidget;

// What the user is told when the contact manager ACT! cannot be reached.

// "ACT! does not appear to be installed", with the hint to register the link later.
void ShowActNotInstalled(QWidget* Owner);
