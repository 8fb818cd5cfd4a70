#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QPushButton;
class QShowEvent;
class QTreeWidget;
class QVBoxLayout;
class TOrder;
struct TEmailLogRow;
struct TSettings;

// What the two windows of logged mail share: the small logo, a heading, the one-level tree
// treeSentEmails whose cells show the logged texts as themselves, Help, and Close (1). The
// tree is filled again at every showing, its columns sized to their texts; a log that cannot
// be read shows no rows.
class TSentEmailsWindow : public QDialog {
    Q_OBJECT

public:
    QLabel* imgLogo;
    QTreeWidget* treeSentEmails;
    QPushButton* btnHelp;
    QPushButton* btnClose;

protected:
    // Columns: their captions.
    TSentEmailsWindow(const TSettings& Settings, const QSqlDatabase& Database, QWidget* Owner,
                      const char* Name, const char* Caption,
                      const std::vector<const char*>& Columns);

    void showEvent(QShowEvent* Event) override;
    // The rows to show, each the texts of its columns in order.
    virtual std::vector<QStringList> ReadRows() const = 0;
    // The sending time as the logs show it: the display date and the time of day.
    QString SentText(const TEmailLogRow& Email) const;

    QVBoxLayout* Heading;
    const TSettings& Settings_;
    QSqlDatabase Database_;

private:
    void FormShow();
};

// "Sent Email Log": the mails logged for one order, in the order they were sent.
class TfrmSentEmailLog : public TSentEmailsWindow {
    Q_OBJECT

public:
    // Order: whose mails are listed; its keys and number are taken now.
    TfrmSentEmailLog(const TSettings& Settings, const QSqlDatabase& Database, const TOrder& Order,
                     QWidget* Owner = nullptr);

    QLabel* lblSupplierName;

protected:
    std::vector<QStringList> ReadRows() const override;

private:
    int CustomerID_;
    int OrderID_;
};
