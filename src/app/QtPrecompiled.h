// The heavy headers most units include, compiled once per target.
#pragma once

#include <functional>
#include <memory>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>
