#pragma once

#include <QString>

// The data module connected to Database once a run of the program (it is killed long before
// it ends), with every message window answered OK and its text kept: a message means the
// command did not do its work, unless the command expects that one.
bool ConnectOnce(const QString& Database, QString& Error);
// The texts of the message windows shown since it was last cleared, one after another.
QString& ShownMessage();
