#pragma once

#include "uSentEmailLog.h"

// "All Sent Emails Log": every logged mail whose order and customer exist, newest first,
// with the number of its order.
class TfrmAllSentEmails : public TSentEmailsWindow {
    Q_OBJECT

public:
    TfrmAllSentEmails(const TSettings& Settings, const QSqlDatabase& Database,
                      QWidget* Owner = nullptr);

protected:
    std::vector<QStringList> ReadRows() const override;
};
