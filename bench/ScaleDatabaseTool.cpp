#include "BenchOrderHistory.h"
#include "data/uOrders.h"
#include "data/uSchema.h"

#include <cstdio>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStringList>

// Writes a database of a firm grown large, as the scale benchmark measures it, to try the
// program on by hand: quillmark_scale_db PATH ORDERS.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool counted = false;
    const int orderCount = arguments.size() == 3 ? arguments[2].toInt(&counted) : 0;
    if (!counted || orderCount < 1) {
        std::fprintf(stderr, "usage: quillmark_scale_db PATH ORDERS\n");
        return 2;
    }
    const QString path = arguments[1];
    QString error;
    TdmOrders data;
    if (!CreateStarterDatabase(path, &error) || !data.Connect(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = data.dbTarnwell();
    if (!BenchOrderHistory::Fill(db, orderCount, BenchOrderHistory::ScaleShape(orderCount))) {
        std::fprintf(stderr, "the orders could not be written to %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: %d orders with %d items\n", qPrintable(path), orderCount,
                orderCount * BenchOrderHistory::ItemsPerOrder);
    return 0;
}
