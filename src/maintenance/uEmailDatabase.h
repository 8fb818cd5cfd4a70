#pragma once

#include "uSupportMail.h"

#include <memory>

class QTemporaryDir;

// The window "Send Database to Support": the user's note and a support report (version,
// settings file without logins or passwords, system information) go to support with a zip
// of a consistent copy of the database.
class TfrmEmailDatabase : public TfrmSupportMail {
    Q_OBJECT

public:
    TfrmEmailDatabase(const TSettings& Settings, int Account, const QSqlDatabase& Database,
                      QWidget* Owner = nullptr);
    ~TfrmEmailDatabase() override;

    // Called by the opener after it has filled memoFeatureRequestText.
    void LoadEmailSettings();
    // Zips a copy of the database in a temporary folder and starts sending it; the zip is
    // removed once the send is over, whatever its outcome, and the window closes with 6 once
    // it was sent and logged. A missing database or a failed zip is told and nothing is sent.
    void SendDatabase();

    // The support report, made when the window is shown; sent below the note, never shown.
    QPlainTextEdit* memErrorReport;

protected:
    void FormShow() override;

private:
    // The zip of the database, made in a new temporary folder that Archive_ keeps; empty on
    // failure, with nothing left behind.
    QString ZipDatabase();

    std::unique_ptr<QTemporaryDir> Archive_;
};
