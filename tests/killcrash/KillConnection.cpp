/*
 * Connects the shared data module once per process and collects the text of message windows for
 * the commands to check.
 */
#include "KillConnection.h"

#include "core/uTarnwellShow.h"
#include "data/uOrders.h"
#include "ModalHost.h"

#include <memory>
#include <QDialog>
#include <QVariant>

QString& ShownMessage()
{
    static QString shown;
    return shown;
}

bool ConnectOnce(const QString& Database, QString& Error)
{
    static std::unique_ptr<TdmOrders> module;
    if (module)
        return true;
    // Set before connecting, so that a message shown during Connect is already answered and kept.
    ModalHost::SetAnswerer([](QDialog& Dialog) -> std::optional<int> {
        QString& shown = ShownMessage();
        if (!shown.isEmpty())
            shown += u'\n';
        shown += Dialog.property(ModalHost::MessageTextProperty).toString();
        return mrOK;
    });
    module = std::make_unique<TdmOrders>();
    dmOrders = module.get();
    return dmOrders->Connect(Database, &Error);
}
