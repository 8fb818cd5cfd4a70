#pragma once

#include "core/uClasses.h"

#include <QDir>
#include <QString>

// Appends to List an account for every usable SMTP account of the mail programs of the
// user whose home is HomeFolder (Thunderbird's profiles); List does not have to be empty.
// Always true: a program that is not there, or a file that cannot be read, adds nothing.
bool ReadOutlookAccounts(TEmailAccountList& List, const QString& HomeFolder = QDir::homePath());
