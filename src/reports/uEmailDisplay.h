#pragma once

#include "mainwindow/uEmailAccounts.h"
#include "uEmailTemplate.h"
#include "uMailSending.h"

#include <memory>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class QToolButton;
class TEmailAccountPopup;
class TEmailFiles;
class TGraphicalState;
class TOrder;
class TOrderDocuments;
struct TSettings;

// What the order e-mail window uses of the main window.
struct TEmailDisplayContext {
    const TSettings& Settings;
    // The main window's account items; the mail goes from the account current when it is
    // sent.
    TEmailAccountMenu AccountMenu;
    // The layouts that render the documents attached.
    TOrderDocuments& Documents;
};

// "Email Preview": the stage e-mail of an order made from its template ("CODefault.html" or
// "QDefault.html" of the data folder's "Templates/"), previewed, then sent with the firm's
// logo, the chart picture, the ticked documents and up to three files of the user's, and
// logged with a memo per attached file. Modal results: 6 sent, 7 "Don't Send Email", 2 the
// title bar; a failed send keeps the window open.
class TfrmEmailDisplay : public QDialog {
    Q_OBJECT

public:
    // Order is the order the mail is about; it must outlive the window.
    TfrmEmailDisplay(TEmailDisplayContext Context, TOrder& Order, QWidget* Owner = nullptr);
    ~TfrmEmailDisplay() override;

    // Fills the window for Order and Stage: addresses and subject (ending in StageText), the
    // template read and merged, the chart picture written, the preview. A missing template
    // is told and leaves the window without texts; it cannot send then. The caller sets
    // QuotationMode first.
    void PrepareOrderEmail(const QString& StageText, TGraphicalState& Stage,
                           bool TickFirstDocument);
    // Checks the account and the To address (told, the window stays), renders the ticked
    // documents, and starts the send; it ends on the GUI thread: logged, told and closed
    // with 6, or told and left open (nothing logged, no file left). Nothing while a send runs.
    void SendOrderEmail();
    // Waits with the event loop running until a send that runs has ended; false after
    // TimeoutMs.
    bool WaitForSend(int TimeoutMs);
    bool IsSending() const;

    void ShowPreviewHtml(const QString& Html);

    // Handlers by the system's names.
    void FormShow();
    void elbtnSendEmailClick();
    void elbtnCancelEmailClick();
    void memAdditionalCommentsChange();
    void btnUpdatePreviewClick();
    void tmrUpdatePreviewTimer();
    void elcb_IncludeProcessChartClick();
    void btnAddAttachedFileClick();
    void btnRemoveAttachedFileClick();

    bool QuotationMode = false;
    QString TemplateFile;
    QStringList TemplateLines;
    bool TemplateRead = false;
    QString EmailTo;
    QString EmailSubject;
    QString EmailCC;
    QString EmailBCC;
    QString StageEmailText;
    QString AdditionalText;
    QString PlainText;
    QString EmailHtml;
    QStringList AttachedFiles;

    QLineEdit* txtEmailTo;
    QLineEdit* txtEmailSubject;
    QLineEdit* txtEmailCC;
    QLineEdit* memAdditionalComments;
    QPushButton* btnUpdatePreview;
    QTextBrowser* WebBrowser1;
    // The account's name and menu (lblAccountName, elsb_EmailAccount, popupmenuEmailAccount).
    TEmailAccountPopup* AccountPopup;
    QListWidget* lstAttachedFiles;
    QPushButton* btnAddAttachedFile;
    QPushButton* btnRemoveAttachedFile;
    QCheckBox* chkRequestReadReceipt;
    QCheckBox* elcb_IncludeProcessChart;
    QCheckBox* chkZipPDFAttachment;
    QCheckBox* chkIncludeCustomerOrderAsPDF;
    QCheckBox* chkIncludePackingListAsPDF;
    QCheckBox* chkIncludeInvoiceAsPDF;
    QLabel* lblEmailing;
    QProgressBar* prgEmailing;
    QPushButton* elbtnSendEmail;
    QPushButton* elbtnCancelEmail;
    QPushButton* btnHelp;
    QToolButton* TBItem2;
    QToolButton* TBItem1;
    QTimer* tmrUpdatePreview;

protected:
    void showEvent(QShowEvent* Event) override;
    // The title bar and Escape close with 2, except while a send runs.
    void reject() override;

private:
    void CreateControls();
    void LayOutControls();
    void ConnectControls();
    TEmailTemplateInputs TemplateInputs() const;
    void BuildPreview();
    bool ReadTemplate();
    void MakeChartPicture(TGraphicalState& Stage);
    // The message as the window stands, its files in Files_; nothing after a message.
    std::optional<MailMessage> BuildMessage(const TMailAccount& Account, QStringList& Attached);
    void SendDone(const SmtpResult& Result, const TMailAccount& Account,
                  const QStringList& Attached);
    void LogMail(const TMailAccount& Account, const QStringList& Attached);

    TEmailDisplayContext Context_;
    TOrder& Order_;
    // What the end of a send needs of the order, kept apart: the send ends on the event
    // loop, by which time the order list may have been read again.
    const int OrderID_;
    const int CustomerID_;
    const bool Quote_;
    // The template's inputs of the order and the settings, as the window was prepared.
    TEmailTemplateInputs OrderInputs_;
    std::unique_ptr<TEmailFiles> Files_;
    std::unique_ptr<TMailSending> Sending_;
};
