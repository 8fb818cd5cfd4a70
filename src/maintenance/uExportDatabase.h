#pragma once

#include "data/uExportStore.h"
#include "NumberMask.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVariant;
struct TSettings;

// The text export of the database: the orders (with their items and memos), the customers
// and the products as tab-separated UTF-8 files with CR LF line ends, each replaced whole,
// in the data folder's "ExportedDatabase" folder. A value holding a double quote is written
// quoted, as spreadsheets write it.

enum class TExportFile { Orders, Customers, Products };

// The masks and separators the values are written with.
struct TExportFormats {
    QString PriceFormat;  // an item's price
    QString TotalsFormat; // a product's price
    NumberSeparators Separators;
};
TExportFormats ExportFormatsOf(const TSettings& Settings);

struct TExportFileResult {
    enum class TStatus { Written, QueryFailed, WriteFailed };
    TStatus Status = TStatus::Written;
    QString Error; // why it was not written

    bool Written() const { return Status == TStatus::Written; }
};

// "quillmark_export.txt", "customers_export.txt", "products_export.txt".
QString ExportFileName(TExportFile File);

// A value as the export writes it: True or False; a date in the short date format, with the
// long time unless it is midnight; a number in the general format; empty for NULL.
QString ExportValueText(const QVariant& Value, TExportValueKind Kind,
                        const NumberSeparators& Separators);
// Line with each apostrophe, CR and LF replaced by "_".
QString CleanExportLine(QString Line);

// Reads File's rows from Database and writes them to Target, replacing it only once every
// line is written: on failure the previous file stays whole. Progress (may be null) counts
// the rows written.
TExportFileResult ExportFile(TExportFile File, const QSqlDatabase& Database, const QString& Target,
                             const TExportFormats& Formats, QProgressBar* Progress = nullptr);

// The export window ("Export Database"): the files ticked are written by the export button,
// which stays off afterwards; every file that cannot be read or written is told by name.
class TfrmBackupDB : public QDialog {
    Q_OBJECT

public:
    TfrmBackupDB(const TSettings& Settings, const QSqlDatabase& Database, QWidget* Owner = nullptr);

    QLabel* lblHeader;
    QCheckBox* elcbQuillmark;
    QCheckBox* elcbCustomers;
    QCheckBox* elcbProducts;
    QProgressBar* pbExport;
    QLabel* lblStatus;
    QPushButton* btnHelp;
    QPushButton* elbtnExportOrderInformation;
    QPushButton* ElGraphicButton1; // Close

    // DataFolder + "ExportedDatabase".
    static QString ExportFolder();

    void elbtnExportOrderInformationClick();
    // Each writes its file to FileName; false after telling the user why it was not written.
    bool ExportOrders(const QString& FileName);
    bool ExportCustomers(const QString& FileName);
    bool ExportProducts(const QString& FileName);
    void ElGraphicButton1Click();
    void btnHelpClick();

private:
    bool Export(TExportFile File, const QString& FileName);
    void SetStatus(const QString& Text);

    TExportFormats Formats_;
    QSqlDatabase Database_;
};
