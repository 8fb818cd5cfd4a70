/*
 * Turns the order, customer and product tables into tab-separated text files and drives the window
 * that starts this. A click on the export button runs the ticked files one after another, each
 * through Export and ExportFile to one of the two Write...Export functions. A file's rows are all
 * read into memory before its writer is created, so a failed query leaves the file on disk
 * untouched. TLineFormat then turns each row into a line, TExportWriter buffers the lines, and the
 * target is replaced only in the final Commit. Failures travel back as a TExportFileResult, which
 * Export turns into a message.
 */
#include "uExportDatabase.h"

#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "DateTimeUtils.h"
#include "TextFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVariant>
#include <QVBoxLayout>

namespace {

constexpr char Crlf[] = "\r\n";
// 65536 bytes of UTF-8. The size is tested after a line is added, so the buffer can exceed this by
// the length of that line.
constexpr qsizetype FlushSize = 1 << 16;

// Lines into a temporary file beside Target that replaces it at Commit.
class TExportWriter {
public:
    explicit TExportWriter(const QString& Target)
        : File_(Target)
    {
        // A failed open is only remembered here. Line can still be called as usual, and Commit is
        // the one place that reports the failure, so callers need a single check at the end.
        Opened_ = File_.open(QIODevice::WriteOnly);
    }

    // Text must already be free of line breaks, because one call stands for one line of the file.
    // An empty Text gives a blank line.
    void Line(const QString& Text)
    {
        Buffer_ += Text.toUtf8();
        Buffer_ += Crlf;
        if (Buffer_.size() >= FlushSize)
            Flush();
    }

    // Empty when the file is in place.
    QString Commit()
    {
        if (!Opened_)
            return File_.errorString();
        // The last lines are usually still in the buffer, since it empties itself only at
        // FlushSize. Committing without this flush would cut off the end of the file.
        Flush();
        // QSaveFile remembers a write error and makes commit fail because of it, which is why
        // Flush can ignore the result of write.
        if (!File_.commit())
            return File_.errorString();
        return {};
    }

private:
    void Flush()
    {
        if (Opened_ && !Buffer_.isEmpty())
            File_.write(Buffer_);
        // Cleared even when the file did not open, so a long export to an unwritable target does
        // not collect all its text in memory.
        Buffer_.clear();
    }

    // Destroyed without a commit, it discards its temporary file and leaves the target as it was.
    QSaveFile File_;
    QByteArray Buffer_;
    bool Opened_ = false;
};

// Goes by the type the value is stored as, not by its content: the text "12.50" is not a number
// here and is written as it stands. A null value can still carry a number type, so callers test
// for null first.
bool IsNumber(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Writes the values of one kind of line: each ends with a TAB, the price with its mask.
class TLineFormat {
public:
    // Columns is kept by reference and must outlive this object; the callers keep the rows it
    // belongs to alive while they write. First is the index of the first column written, and
    // header and rows both start there, so they stay aligned.
    TLineFormat(const TExportColumns& Columns, int First, const QString& PriceMask,
                const NumberSeparators& Separators)
        : Columns_(Columns)
        , First_(First)
        , PriceMask_(PriceMask)
        , Separators_(Separators)
    {
        // The position is counted over all columns, including those before First, because Row
        // passes the same full index to ValueText. The name is matched without regard to case.
        for (int i = 0; i < Columns.Names.size(); ++i) {
            if (Columns.Names[i].compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0)
                PriceColumn_ = i;
        }
    }

    // The names, each followed by a TAB.
    QString Header() const
    {
        // Ends with a TAB like the lines of Row: the names A and B give "A", TAB, "B", TAB.
        QString line;
        for (int i = First_; i < Columns_.Names.size(); ++i)
            line += Columns_.Names[i] + u'\t';
        return line;
    }
    // The names joined by TABs.
    QString JoinedHeader() const { return Columns_.Names.mid(First_).join(u'\t'); }

    // A TAB in a value becomes "_" like a line break, so the line keeps its columns.
    QString Row(const QVariantList& Values) const
    {
        QString line;
        // Runs over the values, while ValueText looks up the kind by the same index, so a row must
        // not hold more values than Columns_ has kinds.
        for (int i = First_; i < Values.size(); ++i) {
            QString text = ValueText(i, Values[i]);
            text.replace(u'\t', u'_');
            line += TabSeparatedField(text) + u'\t';
        }
        // Cleans the finished line once instead of each value; the TABs between the columns are
        // not among the characters replaced. The value "O'Neil", TAB, "Ltd" has become
        // "O'Neil_Ltd" above and leaves here as "O_Neil_Ltd" and its closing TAB.
        return CleanExportLine(std::move(line));
    }

private:
    QString ValueText(int Column, const QVariant& Value) const
    {
        // The price column bypasses its column kind to get the mask. A null price falls through
        // and is written empty, not as a formatted zero, and a price stored as text is left to its
        // kind.
        if (Column == PriceColumn_ && !Value.isNull() && IsNumber(Value))
            return FormatFloat(PriceMask_, Value.toDouble(), Separators_);
        return ExportValueText(Value, Columns_.Kinds[Column], Separators_);
    }

    const TExportColumns& Columns_;
    int First_;
    // -1 equals no column index, so without a column named "Price" the mask is never used.
    int PriceColumn_ = -1;
    QString PriceMask_;
    NumberSeparators Separators_;
};

QString TitleOf(TExportFile File)
{
    // Products is answered after the switch so that every path returns a title. Without a default
    // label, compilers can warn when an enumerator is added but not handled.
    switch (File) {
    case TExportFile::Orders:
        return QStringLiteral("Customer Orders");
    case TExportFile::Customers:
        return QStringLiteral("Customers");
    case TExportFile::Products:
        break;
    }
    return QStringLiteral("Products");
}

void WriteFileHeading(TExportWriter& Writer, TExportFile File, int ColumnCount)
{
    // Read once, so the time and the date in the heading belong to the same moment even when
    // midnight passes between formatting them.
    const TDateTime now = Now();
    Writer.Line(QStringLiteral("Tarnwell Database Archive"));
    Writer.Line(QStringLiteral("Version\t4.0.0\tBuild 0179"));
    Writer.Line("Archive Created On\t" + FormatLongTime(now) + u'\t' + FormatShortDate(now));
    Writer.Line(TitleOf(File) + " Export\t" + QString::number(ColumnCount));
}

// Wraps a bar that may be null, so the writing loops need no checks of their own.
class TProgress {
public:
    TProgress(QProgressBar* Bar, int Rows)
        : Bar_(Bar)
    {
        if (Bar_) {
            Bar_->setMinimum(0);
            Bar_->setMaximum(Rows);
        }
    }
    void Row(int Index)
    {
        // Index counts from 0: with 3 rows the bar shows 1, 2 and 3, the last being its maximum.
        if (Bar_)
            Bar_->setValue(Index + 1);
    }
    void Done()
    {
        if (Bar_)
            Bar_->setValue(Bar_->maximum());
    }

private:
    QProgressBar* Bar_;
};

void WriteOrderDetails(TExportWriter& Writer, const TExportOrderRows& Details,
                       const TLineFormat& Format, int OrderID)
{
    // An order without entries has no key here, and then not even the header is written for it.
    const auto found = Details.Rows.find(OrderID);
    if (found == Details.Rows.end())
        return;
    // This header has no closing TAB, unlike the rows below it and unlike the header of the
    // orders.
    Writer.Line(Format.JoinedHeader());
    for (const QVariantList& row : found->second)
        Writer.Line(Format.Row(row));
}

TExportFileResult QueryFailed(const QString& Error)
{
    return {TExportFileResult::TStatus::QueryFailed, Error};
}

// The last step of both kinds of export. The default result returned at the end has the status
// Written, so it may only be reached once Commit has reported no error.
TExportFileResult Committed(TExportWriter& Writer, TProgress& Progress)
{
    const QString error = Writer.Commit();
    if (!error.isEmpty())
        return {TExportFileResult::TStatus::WriteFailed, error};
    Progress.Done();
    return {};
}

// Every order is a group: an empty line, the orders' header and the order's line, then its
// items and its memos, each under their own header, when it has them.
TExportFileResult WriteOrdersExport(const QSqlDatabase& Database, const QString& Target,
                                    const TExportFormats& Formats, QProgressBar* Bar)
{
    // The three queries run before the writer exists. If the items or memos cannot be read, the
    // export stops without having opened a temporary file.
    const TExportRows orders = ReadExportOrders(Database);
    if (!orders.Ok())
        return QueryFailed(orders.Error);
    const TExportOrderRows items = ReadExportOrderItems(Database);
    if (!items.Ok())
        return QueryFailed(items.Error);
    const TExportOrderRows tasks = ReadExportOrderTasks(Database);
    if (!tasks.Ok())
        return QueryFailed(tasks.Error);

    // The first column is the OrderID, which is not written.
    const TLineFormat orderFormat(orders.Columns, 1, {}, Formats.Separators);
    // Only the items get the price mask; the orders and memos pass an empty one. Items and memos
    // are written from column 0, so nothing of theirs is left out.
    const TLineFormat itemFormat(items.Columns, 0, Formats.PriceFormat, Formats.Separators);
    const TLineFormat taskFormat(tasks.Columns, 0, {}, Formats.Separators);
    TExportWriter writer(Target);
    TProgress progress(Bar, int(orders.Rows.size()));
    WriteFileHeading(writer, TExportFile::Orders, int(orders.Columns.Names.size()));
    const QString header = orderFormat.Header();
    for (size_t i = 0; i < orders.Rows.size(); ++i) {
        progress.Row(int(i));
        const QVariantList& order = orders.Rows[i];
        writer.Line(QString());
        writer.Line(header);
        writer.Line(orderFormat.Row(order));
        // The skipped first column is still needed to join the three results. An order row that
        // starts with 17 is written from its second value on, and 17 then finds its items and
        // memos.
        const int orderID = order.value(0).toInt();
        WriteOrderDetails(writer, items, itemFormat, orderID);
        WriteOrderDetails(writer, tasks, taskFormat, orderID);
    }
    return Committed(writer, progress);
}

// A header line, then a line per row.
TExportFileResult WriteTableExport(const TExportRows& Rows, TExportFile File, const QString& Target,
                                   const QString& PriceMask, const NumberSeparators& Separators,
                                   QProgressBar* Bar)
{
    if (!Rows.Ok())
        return QueryFailed(Rows.Error);
    const TLineFormat format(Rows.Columns, 0, PriceMask, Separators);
    TExportWriter writer(Target);
    TProgress progress(Bar, int(Rows.Rows.size()));
    WriteFileHeading(writer, File, int(Rows.Columns.Names.size()));
    writer.Line(format.Header());
    for (size_t i = 0; i < Rows.Rows.size(); ++i) {
        progress.Row(int(i));
        writer.Line(format.Row(Rows.Rows[i]));
    }
    return Committed(writer, progress);
}

} // namespace

// Only the first character of each separator setting is used. An empty setting keeps the default
// of NumberSeparators, since front() may not be called on an empty string.
TExportFormats ExportFormatsOf(const TSettings& Settings)
{
    NumberSeparators separators;
    if (!Settings.DecimalSeparator.isEmpty())
        separators.decimal = Settings.DecimalSeparator.front();
    if (!Settings.ThousandSeparator.isEmpty())
        separators.thousands = Settings.ThousandSeparator.front();
    return {Settings.PriceFormat, Settings.TotalsFormat, separators};
}

// The check box captions in the constructor of TfrmBackupDB repeat these names as plain text, so a
// change here must be made there too.
QString ExportFileName(TExportFile File)
{
    switch (File) {
    case TExportFile::Orders:
        return QStringLiteral("quillmark_export.txt");
    case TExportFile::Customers:
        return QStringLiteral("customers_export.txt");
    case TExportFile::Products:
        break;
    }
    return QStringLiteral("products_export.txt");
}

QString ExportValueText(const QVariant& Value, TExportValueKind Kind,
                        const NumberSeparators& Separators)
{
    // Must come first: a null value would otherwise convert to 0 and be written as "False" in a
    // yes/no column or as a number in a numeric one.
    if (Value.isNull())
        return {};
    switch (Kind) {
    case TExportValueKind::YesNo:
        // Every value other than 0 counts as yes, so both 1 and -1 give "True".
        return Value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TExportValueKind::Date:
        // Only dates stored as numbers are formatted; one stored as text leaves the switch and is
        // written unchanged.
        if (IsNumber(Value))
            return DateTimeToStr(Value.toDouble());
        break;
    case TExportValueKind::Number:
        if (IsNumber(Value))
            return FormatFloat(QString(), Value.toDouble(), Separators);
        break;
    case TExportValueKind::Text:
        break;
    }
    return Value.toString();
}

QString CleanExportLine(QString Line)
{
    // Characters are replaced one for one, so a CR LF pair becomes two underscores and the line
    // keeps its length.
    for (const QChar c : {u'\'', u'\r', u'\n'})
        Line.replace(c, u'_');
    return Line;
}

TExportFileResult ExportFile(TExportFile File, const QSqlDatabase& Database, const QString& Target,
                             const TExportFormats& Formats, QProgressBar* Progress)
{
    switch (File) {
    case TExportFile::Orders:
        return WriteOrdersExport(Database, Target, Formats, Progress);
    case TExportFile::Customers:
        // The rows are a temporary that lives until the whole call has returned, so the references
        // WriteTableExport and its TLineFormat hold to them stay valid.
        return WriteTableExport(ReadExportCustomers(Database), File, Target, QString(),
                                Formats.Separators, Progress);
    case TExportFile::Products:
        break;
    }
    // Products take the totals mask for their price, whereas order items take PriceFormat.
    return WriteTableExport(ReadExportProducts(Database), File, Target, Formats.TotalsFormat,
                            Formats.Separators, Progress);
}

// The formats are worked out once here, so settings changed while the window exists do not reach
// its exports. The controls have the window as parent and are deleted with it.
TfrmBackupDB::TfrmBackupDB(const TSettings& Settings, const QSqlDatabase& Database, QWidget* Owner)
    : QDialog(Owner)
    , lblHeader(new QLabel(TranslateText("Export your Database"), this))
    , elcbQuillmark(
          new QCheckBox(TranslateText("Export Customer Orders to quillmark_export.txt"), this))
    , elcbCustomers(new QCheckBox(TranslateText("Export Customers to customers_export.txt"), this))
    , elcbProducts(new QCheckBox(TranslateText("Export Products to products_export.txt"), this))
    , pbExport(new QProgressBar(this))
    , lblStatus(new QLabel(this))
    , btnHelp(new QPushButton(TranslateText("&Help"), this))
    , elbtnExportOrderInformation(new QPushButton(TranslateText("Export Database Records"), this))
    , ElGraphicButton1(new QPushButton(TranslateText("Close"), this))
    , Formats_(ExportFormatsOf(Settings))
    , Database_(Database)
{
    setObjectName("frmBackupDB");
    setWindowTitle(TranslateText("Export Database"));
    PaintFormWhite(this);
    lblHeader->setObjectName("lblHeader");
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    elcbQuillmark->setObjectName("elcbQuillmark");
    elcbCustomers->setObjectName("elcbCustomers");
    elcbProducts->setObjectName("elcbProducts");
    for (QCheckBox* box : {elcbQuillmark, elcbCustomers, elcbProducts})
        box->setChecked(true);
    pbExport->setObjectName("pbExport");
    pbExport->setValue(0);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    btnHelp->setObjectName("btnHelp");
    elbtnExportOrderInformation->setObjectName("elbtnExportOrderInformation");
    elbtnExportOrderInformation->setDefault(true);
    ElGraphicButton1->setObjectName("ElGraphicButton1");
    connect(elbtnExportOrderInformation, &QPushButton::clicked, this,
            [this] { elbtnExportOrderInformationClick(); });
    connect(ElGraphicButton1, &QPushButton::clicked, this, [this] { ElGraphicButton1Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(elbtnExportOrderInformation);
    buttons->addWidget(ElGraphicButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    for (QWidget* widget : std::initializer_list<QWidget*>{elcbQuillmark, elcbCustomers,
                                                           elcbProducts, pbExport, lblStatus})
        layout->addWidget(widget);
    layout->addStretch();
    layout->addLayout(buttons);
}

QString TfrmBackupDB::ExportFolder()
{
    // DataFolder is joined without a separator and so has to end with one.
    return DataFolder + "ExportedDatabase";
}

void TfrmBackupDB::elbtnExportOrderInformationClick()
{
    elbtnExportOrderInformation->setEnabled(false);
    pbExport->setValue(0);
    const QString folder = ExportFolder();
    // The folder is looked for first because mkdir also returns false for a directory that already
    // exists. mkdir makes this one level only, so DataFolder itself must be there.
    if (!QFileInfo(folder).isDir() && !QDir(DataFolder).mkdir("ExportedDatabase")) {
        ShowMessageDialog(
            TranslateText("PROGRAM_NAME was unable to create the folder below while Exporting "
                          "your Database:") +
                "\n\n" + QDir::toNativeSeparators(folder) + "\n\n" +
                TranslateText("Export Database has been aborted."),
            miError, mbOK, this);
        SetStatus(TranslateText("Export Aborted!"));
        return;
    }
    const QString path = folder + "/";
    bool allWritten = true;
    if (elcbQuillmark->isChecked()) {
        SetStatus(TranslateText("Exporting your Customer Orders..."));
        // The call stands on the right of &=, which does not short-circuit as && would, so a
        // failed file does not keep the later ones from being exported.
        allWritten &= ExportOrders(path + ExportFileName(TExportFile::Orders));
    }
    if (elcbCustomers->isChecked()) {
        SetStatus(TranslateText("Exporting your Customer..."));
        allWritten &= ExportCustomers(path + ExportFileName(TExportFile::Customers));
    }
    if (elcbProducts->isChecked()) {
        SetStatus(TranslateText("Exporting your Products..."));
        allWritten &= ExportProducts(path + ExportFileName(TExportFile::Products));
    }
    // Each file not written has been told by name; completion would contradict it.
    if (!allWritten) {
        SetStatus(TranslateText("Export Incomplete!"));
        return;
    }
    SetStatus(TranslateText("Export Complete!"));
    ShowMessageDialog(TranslateText("Export Complete!\r\n\r\nYou can find your Exported Files in "
                                    "the folder:\r\n") +
                          QDir::toNativeSeparators(folder),
                      miInformation, mbOK, this);
}

bool TfrmBackupDB::ExportOrders(const QString& FileName)
{
    return Export(TExportFile::Orders, FileName);
}

bool TfrmBackupDB::ExportCustomers(const QString& FileName)
{
    return Export(TExportFile::Customers, FileName);
}

bool TfrmBackupDB::ExportProducts(const QString& FileName)
{
    return Export(TExportFile::Products, FileName);
}

bool TfrmBackupDB::Export(TExportFile File, const QString& FileName)
{
    const TExportFileResult result = ExportFile(File, Database_, FileName, Formats_, pbExport);
    if (result.Written())
        return true;
    QString text;
    if (result.Status == TExportFileResult::TStatus::QueryFailed) {
        // Indexed with the value of File, so the order of these texts must match the enumerators
        // of TExportFile.
        const char* texts[] = {"A Database Error occurred while Exporting the Customer Orders.",
                               "A Database Error occurred while Exporting the Customers.",
                               "A Database Error occurred while Exporting the Products."};
        text = TranslateText(texts[int(File)]);
    } else {
        text = TranslateText("PROGRAM_NAME was unable to write the file below while Exporting "
                             "your Database:");
    }
    text += "\n\n" + QDir::toNativeSeparators(FileName) + "\n\n" + result.Error;
    ShowMessageDialog(text, miError, mbOK, this);
    return false;
}

void TfrmBackupDB::ElGraphicButton1Click()
{
    // The export handler leaves the button off on every path, so it is turned on again here for
    // the next time the same window object is shown.
    elbtnExportOrderInformation->setEnabled(true);
    done(mrCancel);
}

void TfrmBackupDB::btnHelpClick()
{
    ShowHelpFile(this);
}

void TfrmBackupDB::SetStatus(const QString& Text)
{
    lblStatus->setText(Text);
    // The export runs inside the click handler without returning to the event loop. setText alone
    // only schedules painting, so the new status would not appear until the work was over.
    lblStatus->repaint();
}
