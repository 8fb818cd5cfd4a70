#pragma once

#include "uSupportMail.h"

// The Ideas window: an idea or request to support, with one file of at most 1 MB beside it
// when the user attaches one.
class TfrmFeatureRequest : public TfrmSupportMail {
    Q_OBJECT

public:
    TfrmFeatureRequest(const TSettings& Settings, int Account, const QSqlDatabase& Database,
                       QWidget* Owner = nullptr);

    // Called by the opener after it has filled memoFeatureRequestText.
    void LoadEmailSettings();
    // Drops an attachment that has gone or is larger than 1 MB (telling why) and starts
    // sending the idea; the window closes with 6 once it was sent and logged.
    void SendIdea();
    // Asks for the file to attach; cancelling removes the attachment.
    void elsbAttachmentClick();

    QLabel* lblAttachment;
    QPushButton* elsbAttachment;
    // The attached file's full path; empty for none.
    QString Attachment;

private:
    void SetAttachment(const QString& Path);
    // False, with the attachment removed and the reason shown, when it cannot go.
    bool CheckAttachment();
};

// The attachment label's text for Path: whole when shorter than 72 characters, else its
// first and last 34 characters around "...".
QString ShortenedAttachmentPath(const QString& Path);
