#pragma once

#include <QDialog>

// The window an upgrade shows after a failed schema step when the database drivers are
// older than 2.8: it explains that old drivers may be the cause. Its download links have no
// address on this system and show as captions.
class TfrmDatabaseUpgradeWarning : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDatabaseUpgradeWarning(QWidget* Parent = nullptr);

protected:
    void showEvent(QShowEvent* Event) override;
};

// Shows the warning modally through the form helpers and frees it.
void ShowDatabaseUpgradeWarning(QWidget* Owner = nullptr);
