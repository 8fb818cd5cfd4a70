#include "uEmailDocuments.h"

#include "core/uPaths.h"
#include "core/uSettings.h"
#include "core/uTarnwellShow.h"
#include "core/uTranslate.h"
#include "JpegWriter.h"
#include "mainwindow/uOrderPdfCopies.h"
#include "reports/uOrderDocuments.h"
#include "reports/uOrderPdf.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QString BlankLogoPath()
{
    return DataFolder + "Templates/images/BlankLogo.jpg";
}

QString ExistingOrEmpty(const QString& Path)
{
    return QFileInfo(Path).isFile() ? Path : QString();
}

// The zip of the PDF at Path beside it, or Path itself when zipping fails (told).
QString Zipped(const QString& Path, QWidget* Owner)
{
    const QFileInfo pdf(Path);
    const QString zip = pdf.absolutePath() + "/" + pdf.completeBaseName() + ".zip";
    QFile::remove(zip);
    if (!writeZipArchive(zip, {Path})) {
        ShowMessageBox(TranslateText("An error occurred while creating the Zip archive for the "
                                     "attached PDF.  The PDF will be sent uncompressed instead."),
                       Owner);
        return Path;
    }
    if (!QFileInfo(zip).isFile()) {
        ShowMessageBox(TranslateText("An error occurred while saving the Zip archive for the "
                                     "attached PDF.  The PDF will be sent uncompressed instead."),
                       Owner);
        return Path;
    }
    return zip;
}

// Whether a save can put copies into Folder: it is there and can be written, or its last
// level can be made, as a save makes it.
bool TakesCopies(const QString& Folder)
{
    const QFileInfo folder(QDir::cleanPath(Folder));
    if (folder.exists())
        return folder.isDir() && folder.isWritable();
    const QFileInfo parent(folder.absolutePath());
    return parent.isDir() && parent.isWritable();
}

// Whether a save can keep copies in Folder: it takes them, and their archive beside them.
bool KeepsCopies(const QString& Folder)
{
    return TakesCopies(Folder) && (!QFileInfo::exists(Folder) || TakesCopies(Folder + "Archive/"));
}

// The name a copy saved now would take, as a save numbers it once it has archived the
// folder's copies: no copy in Folder or its archive has it.
QString NewCopyName(const QString& Folder, const QString& BaseName, const QString& Title)
{
    QStringList names;
    ListPdfFiles(Folder, names);
    ListPdfFiles(Folder + "Archive/", names);
    return OrderPdfCopyName(BaseName, Title, NewCopyNumber(names, BaseName, Title));
}

} // namespace

QString EmailDocumentName(const TOrder& Order, const TOrderPdfDocument& Document,
                          bool FirstDocument, const TSettings& Settings, const QString& PdfFolder)
{
    const QString base = OrderPdfBaseName(Order, Document, Settings.FileDateFormat);
    // The copies left where none can be saved hold the order as it was.
    if (!KeepsCopies(PdfFolder))
        return NewCopyName(PdfFolder, base, Document.Title);
    const QString current =
        CurrentCopyName(PdfFolder, base, Document.Title, Document.AcceptsOlderName);
    // The rule names copy 1 when no copy exists, which the first document takes by its older
    // name in a mail.
    if (FirstDocument && !QFileInfo(PdfFolder + current).isFile())
        return OlderOrderPdfCopyName(base, 1);
    return current;
}

QString EmailLogoPath(const TSettings& Settings)
{
    if (Settings.UseCustomCompanyLogo && QFileInfo(Settings.CustomCompanyLogoPath).isFile())
        return Settings.CustomCompanyLogoPath;
    return BlankLogoPath();
}

TEmailFiles::TEmailFiles()
    : Dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quillmark-mail-XXXXXX"))
{
}

TEmailFiles::~TEmailFiles() = default;

bool TEmailFiles::IsValid() const
{
    return Dir_->isValid();
}

QString TEmailFiles::Folder() const
{
    return Dir_->path() + "/";
}

QString TEmailFiles::LogoJpeg(const TSettings& Settings)
{
    const QString logo = EmailLogoPath(Settings);
    if (!QFileInfo(logo).isFile())
        return {};
    QImageReader reader(logo);
    reader.setDecideFormatFromContent(true);
    if (reader.format() == "jpeg")
        return logo;
    const QImage image = reader.read();
    const QString converted = Folder() + "companylogo.jpg";
    if (!image.isNull() && IsValid() && writeJpegFile(image, converted))
        return converted;
    return logo == BlankLogoPath() ? QString() : ExistingOrEmpty(BlankLogoPath());
}

std::optional<QStringList> TEmailFiles::RenderDocuments(const TOrder& Order,
                                                        const TSettings& Settings,
                                                        TOrderDocuments& Documents,
                                                        const std::array<bool, 3>& Ticked, bool Zip,
                                                        QWidget* Owner)
{
    const std::vector<TOrderPdfDocument> documents = OrderPdfDocuments(Order, Settings);
    Documents.SetReportTitles(Order);
    const bool kept = KeepsCopies(PdfFolder);
    Unkept_.clear();
    QStringList files;
    for (std::size_t i = 0; i < documents.size() && i < Ticked.size(); ++i) {
        if (!Ticked[i])
            continue;
        const QString name = EmailDocumentName(Order, documents[i], i == 0, Settings, PdfFolder);
        const QString path = Folder() + name;
        if (const QString failure =
                WriteOrderPdfCopy(Documents.Chosen(), Order, documents[i], path);
            !failure.isEmpty()) {
            ShowMessageBox(failure, Owner);
            return std::nullopt;
        }
        files << (Zip ? Zipped(path, Owner) : path);
        if (!kept)
            Unkept_ << PdfFolder + name;
    }
    return files;
}

QStringList TEmailFiles::UnkeptCopies() const
{
    return Unkept_;
}
