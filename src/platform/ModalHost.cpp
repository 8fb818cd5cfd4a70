/*
 * Asks the installed answerer, if there is one, for a dialog's result first, and runs the dialog's
 * own modal loop when it gives none.
 */
#include "ModalHost.h"

#include <QDialog>

namespace ModalHost {
namespace {
Answerer& CurrentAnswerer()
{
    static Answerer answerer;
    return answerer;
}
} // namespace

void SetAnswerer(Answerer answerer)
{
    CurrentAnswerer() = std::move(answerer);
}

bool HasAnswerer()
{
    return static_cast<bool>(CurrentAnswerer());
}

int ExecModal(QDialog& dialog)
{
    if (const Answerer& answerer = CurrentAnswerer()) {
        if (const std::optional<int> answer = answerer(dialog)) {
            // Lets a caller that reads result() find the same value as after exec(); the dialog
            // itself is neither shown nor closed.
            dialog.setResult(*answer);
            return *answer;
        }
    }
    return dialog.exec();
}

} // namespace ModalHost
