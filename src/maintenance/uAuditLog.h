#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;

// "Audit Log": the rows still in the Audit table, oldest first, and their export to a
// tab-separated file. It takes no lock and changes nothing in the database.
class TfrmAuditLog : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAuditLog(const QSqlDatabase& Database, QWidget* Owner = nullptr);

    QLabel* imgLogo;
    QTableWidget* dbgrdAuditLog;
    QPushButton* btnHelp;
    QPushButton* btnExportAuditLog;
    QPushButton* btnClose;

    // Asks for the file and writes every row to it whole, replacing it; a failure to read
    // the table or write the file is told, and any earlier file stays as it was.
    void btnExportAuditLogClick();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // The logo and the rows as they are now.
    void FormShow();

    QSqlDatabase Database_;
};
