#pragma once

#include <QString>

// The data module connected to Database once a run of the program (it is killed long before
// it ends), with every message window answered and its text kept: a message means the
// command did not do its work.
bool ConnectOnce(const QString& Database, QString& Error);
// The text of the last message window shown, empty when none was.
QString& ShownMessage();
