#include "uOrderPdfCopies.h"

#include "core/FmxUtils.h"
#include "core/uClasses.h"
#include "core/uFileLock.h"
#include "core/uOrderNumbering.h"
#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "ReportExport.h"
#include "reports/uOrderDocumentLayout.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"
#include "uScopeGuards.h"

#include <algorithm>
#include <array>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The copies a save moves out of the way, as far as they are ever numbered.
constexpr int HighestMovedCopy = 1000;

QString ArchiveFolder()
{
    return PdfFolder + "Archive/";
}

// Only the last level: a folder on a share that is not there must not be made locally.
bool MakeFolderLevel(const QString& Folder)
{
    return QFileInfo(Folder).isDir() || QDir().mkdir(Folder);
}

// The files of Folder as they are written, PDF copies or not; no folders.
QStringList FilesOf(const QString& Folder, const QStringList& NameFilters = {})
{
    return QDir(Folder).entryList(NameFilters, QDir::Files | QDir::Hidden | QDir::System);
}

// The lower-case names of PdfFolder's files grouped by the copy name they stop at before the
// number (".../W-1-...-Invoice-"), each with its number.
QHash<QString, QList<std::pair<int, QString>>> CopiesByPrefix(const QStringList& FileNames)
{
    static const QRegularExpression copyName("^(.*-)([1-9][0-9]{0,3})\\.pdf$");
    QHash<QString, QList<std::pair<int, QString>>> copies;
    for (const QString& file : FileNames) {
        const QString name = file.toLower();
        const QRegularExpressionMatch match = copyName.match(name);
        const int number = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (number >= 1 && number <= HighestMovedCopy)
            copies[match.captured(1)].append({number, name});
    }
    return copies;
}

// The copies of a document among Copies (as CopiesByPrefix groups them), each with its
// number. The part before the number may differ with the number's digits (a long company
// name gives way to a longer number), so each length of number is looked up on its own, under
// every prefix its copies were saved with.
QList<std::pair<int, QString>>
CopiesOfDocument(const QHash<QString, QList<std::pair<int, QString>>>& Copies,
                 const QString& BaseName, const QString& Title)
{
    QList<std::pair<int, QString>> found;
    for (int first = 1; first <= HighestMovedCopy; first *= 10)
        for (const QString& prefix : OrderPdfCopyPrefixes(BaseName, Title, first))
            for (const auto& copy : Copies.value(prefix.toLower()))
                if (QString::number(copy.first).size() == QString::number(first).size())
                    found.append(copy);
    return found;
}

// ---- Saving ----

struct TSaveTarget {
    TOrderPdfDocument Document;
    QString BaseName;
    // Where the copy goes, once its number is known.
    QString Path;
};

bool MakeSaveFolders(QWidget* Owner)
{
    for (const QString& folder : {PdfFolder, ArchiveFolder()}) {
        if (MakeFolderLevel(folder))
            continue;
        ShowMessageDialog(
            TranslateText("PROGRAM_NAME was unable to create the folder below while saving an "
                          "Acrobat PDF:") +
                "\r\n\r\n" + folder + "\r\n\r\n" +
                TranslateText("Saving an Acrobat PDF has been aborted."),
            miError, mbOK, Owner);
        return false;
    }
    return true;
}

// Moves the copies of the documents in PdfFolder, whatever their letter case, into the
// archive, so that the folder only ever holds the copies of the latest save.
void ArchiveCurrentCopies(const std::vector<TSaveTarget>& Targets)
{
    const QStringList files = FilesOf(PdfFolder, {"*.pdf"});
    const auto copies = CopiesByPrefix(files);
    QSet<QString> copyNames;
    for (const TSaveTarget& target : Targets)
        for (const auto& copy : CopiesOfDocument(copies, target.BaseName, target.Document.Title))
            copyNames.insert(copy.second);
    for (const QString& name : files)
        if (copyNames.contains(name.toLower()))
            MoveFileIfElsewhere(PdfFolder + name, ArchiveFolder() + name);
}

// The quotation's target, then those of order documents 1 to 3, as far as they are known.
QString TargetsText(const TOrder& Order, const std::vector<TSaveTarget>& Targets)
{
    std::array<QString, 4> paths;
    for (size_t i = 0; i < Targets.size(); ++i)
        paths[Order.Quote ? 0 : i + 1] = Targets[i].Path;
    return paths[0] + "\r\n" + paths[1] + "\r\n" + paths[2] + "\r\n" + paths[3] + "\r\n";
}

// Smaller files are taken for a write that went wrong, as a whole page never is.
constexpr qint64 SmallestCopySize = 2048;

} // namespace

// A file there after a failed write is an older one, whose size would say nothing of the copy.
QString PdfCopyFailureText(const QString& Path, const QString& Reason)
{
    const QFileInfo file(Path);
    QString state = QStringLiteral("File not Found");
    if (!Reason.isEmpty())
        state = Reason;
    else if (file.isFile())
        state = "File Size = " + QString::number(file.size()) + " bytes";
    return TranslateText("An error occurred while saving an Acrobat PDF to:") + "\r\n\r\n" + Path +
           " - " + state + "\r\n\r\n" +
           TranslateText("If your PDF Folder is on a shared network location, please ensure "
                         "that your network is operating correctly.") +
           "\r\n\r\n" +
           TranslateText("It is recommended that if you experience problems you ensure that "
                         "your PDF Folder is located on your local PC.");
}

// The export is complete when it returns, so the file is checked at once.
QString WriteOrderPdfCopy(TOrderDocumentLayout& Layout, const TOrder& Order,
                          const TOrderPdfDocument& Document, const QString& Path)
{
    QString reason;
    {
        const TBusyCursor busy;
        Layout.ReportTitle = Document.Title;
        Layout.PrintPricesAndTotals = Document.PrintPricesAndTotals;
        Layout.PrintInvoiceDate = Document.PrintInvoiceDate;
        Layout.PdfFileName = QFileInfo(Path).fileName();
        Layout.Order = &Order;
        if (Report* report = Layout.Run())
            reason = ExportReportPdf(PrepareReport(*report), Path);
    }
    const QFileInfo written(Path);
    if (reason.isEmpty() && written.isFile() && written.size() >= SmallestCopySize)
        return {};
    return PdfCopyFailureText(Path, reason);
}

bool SaveOrderPdf(const TSettings& Settings, TOrderDocuments& Documents, const TOrder& Order,
                  QWidget* Owner)
{
    if (!Settings.AutoSaveOrderPDF)
        return true;
    std::vector<TSaveTarget> targets;
    try {
        if (!MakeSaveFolders(Owner))
            return false;
        for (const TOrderPdfDocument& document : OrderPdfDocuments(Order, Settings))
            targets.push_back(
                {document, OrderPdfBaseName(Order, document, Settings.FileDateFormat), {}});
        ArchiveCurrentCopies(targets);
        QStringList archived;
        ListPdfFiles(ArchiveFolder(), archived);
        for (TSaveTarget& target : targets) {
            const QString& title = target.Document.Title;
            target.Path =
                PdfFolder + OrderPdfCopyName(target.BaseName, title,
                                             NewCopyNumber(archived, target.BaseName, title));
        }
        Documents.SetReportTitles(Order);
        for (const TSaveTarget& target : targets)
            if (const QString failure =
                    WriteOrderPdfCopy(Documents.Chosen(), Order, target.Document, target.Path);
                !failure.isEmpty())
                ShowMessageBox(failure, Owner);
    } catch (const std::exception&) {
        // The callers go on after a save whatever became of it, so it tells its own failure.
        ShowMessageBox(TranslateText("An error occurred while saving an Acrobat PDF to:") +
                           "\r\n\r\n" + TargetsText(Order, targets) + "\r\n\r\n" +
                           TranslateText("Please check that your Customer Order PDF Folder has "
                                         "been set correctly in Options in the Tools menu."),
                       Owner);
    }
    return true;
}

// ---- Archiving ----

namespace {

bool SameFolder(const QString& A, const QString& B)
{
    const QString a = QFileInfo(A).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(B).canonicalFilePath();
}

// Where the program keeps its own files, which a PDF folder may share.
bool IsProgramFolder(const QString& Folder, const TSettings& Settings)
{
    return SameFolder(Folder, DataFolder) ||
           (!DatabaseLocation.isEmpty() &&
            SameFolder(Folder, QFileInfo(DatabaseLocation).absolutePath())) ||
           SameFolder(Folder, QFileInfo(OrderNumberingFileName(Settings)).absolutePath());
}

// The database (its backups too) with its journal, lock and update notice, the numbering
// file, the activities list, the document texts and the program's hidden temporaries.
bool IsProgramFile(const QString& Name, const TSettings& Settings)
{
    const QString lock = LockFileName(DatabaseLocation);
    const QStringList names = {
        QFileInfo(DatabaseLocation).fileName(),
        QFileInfo(DatabaseLocation).fileName() + "-journal",
        QFileInfo(lock).fileName(),
        QFileInfo(UpdateNoticeFileName(lock)).fileName(),
        QFileInfo(OrderNumberingFileName(Settings)).fileName(),
        QStringLiteral("ActivitiesList.tal"),
    };
    if (names.contains(Name, Qt::CaseInsensitive) || Name.startsWith('.'))
        return true;
    for (const char* suffix : {".mdb", ".mdb-journal", ".dat"})
        if (Name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// The documents whose newest copy stays: an order's own and, once it came from a quotation,
// the quotation's, which its summary still shows.
std::vector<TOrderPdfDocument> KeptDocuments(const TOrder& Order, const TSettings& Settings)
{
    std::vector<TOrderPdfDocument> documents = OrderPdfDocuments(Order, Settings);
    if (!Order.Quote && !Order.QuoteNumber.isEmpty())
        documents.push_back(QuotationPdfDocument(Settings));
    return documents;
}

// An order's copies are named by its number, date and company; without one of them its
// copies cannot be told, so they are not kept either.
bool NamesItsCopies(const TOrder& Order, const TOrderPdfDocument& Document)
{
    const QString& number = Document.QuotationDocument ? Order.QuoteNumber : Order.InternalOrderNo;
    const TDateTime date = Document.QuotationDocument ? Order.QuoteDate : Order.OrderCreationDate;
    return !number.isEmpty() && !Order.CompanyName.isEmpty() && date != 0;
}

// The lower-case names of the newest copy of every document of Orders.
QSet<QString> NewestCopies(const TSettings& Settings, const TOrderList& Orders,
                           const QStringList& FileNames)
{
    const auto copies = CopiesByPrefix(FileNames);
    QSet<QString> keep;
    for (const auto& order : Orders) {
        if (!order)
            continue;
        for (const TOrderPdfDocument& document : KeptDocuments(*order, Settings)) {
            if (!NamesItsCopies(*order, document))
                continue;
            const QString base = OrderPdfBaseName(*order, document, Settings.FileDateFormat);
            const auto found = CopiesOfDocument(copies, base, document.Title);
            if (found.isEmpty())
                continue;
            const auto newest = std::max_element(found.begin(), found.end());
            for (const auto& copy : found)
                if (copy.first == newest->first)
                    keep.insert(copy.second);
        }
    }
    return keep;
}

// Moves every file of PdfFolder but the kept copies (and the program's own) into the
// archive; one that cannot move, or whose name the archive holds already, stays.
void MoveAllBut(const QSet<QString>& Keep, const QStringList& FileNames, bool ProgramFolder,
                const TSettings& Settings)
{
    for (const QString& name : FileNames) {
        if (Keep.contains(name.toLower()) || (ProgramFolder && IsProgramFile(name, Settings)))
            continue;
        MoveFileIfElsewhere(PdfFolder + name, ArchiveFolder() + name);
    }
}

// Archives PdfFolder; the message to show when done or stopped.
QString ArchivePdfFolder(const TSettings& Settings, const TOrderList& Orders)
{
    const TBusyCursor busy;
    for (const QString& folder : {PdfFolder, ArchiveFolder()})
        if (!MakeFolderLevel(folder))
            return TranslateText("PROGRAM_NAME was unable to create the folder below while "
                                 "archiving:") +
                   "\r\n\r\n" + folder + "\r\n\r\n" + TranslateText("Archiving has been aborted.");
    const QStringList files = FilesOf(PdfFolder);
    QSet<QString> keep;
    try {
        keep = NewestCopies(Settings, Orders, files);
    } catch (const std::exception&) {
        return TranslateText(
            "An error occurred while archiving the old Quotation and Customer Order PDF's.");
    }
    MoveAllBut(keep, files, IsProgramFolder(PdfFolder, Settings), Settings);
    return TranslateText("The old Quotation and Customer Order PDF's have been Archived.");
}

} // namespace

void ArchiveOrderPdfs(const TSettings& Settings, const std::vector<std::unique_ptr<TOrder>>& Orders,
                      QWidget* Owner)
{
    ShowMessageBox(ArchivePdfFolder(Settings, Orders), Owner);
}
