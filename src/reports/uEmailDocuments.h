#pragma once

#include <array>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class QTemporaryDir;
class QWidget;
class TOrder;
class TOrderDocuments;
struct TOrderPdfDocument;
struct TSettings;

// The files an order e-mail carries besides its text: the firm's logo, and the order's
// documents rendered as PDFs (each zipped when asked). They are written into a temporary
// folder of the mail's own, never into the PDF folder or the data folder, and go with it
// once the mail is sent or given up; the PDF folder's copies are never touched.

// The file name (no folder) a document of Order takes in the e-mail: the copy a preview of it
// stands for in PdfFolder. The first document (order document 1 or the quotation) takes the
// older name of copy 1 when PdfFolder holds no copy of it under either name. Where no copy
// can be saved (PdfFolder or its archive cannot be written, nor made), every document takes
// the name a new copy would take, which no file of PdfFolder or its archive has.
QString EmailDocumentName(const TOrder& Order, const TOrderPdfDocument& Document,
                          bool FirstDocument, const TSettings& Settings, const QString& PdfFolder);

// The logo the preview shows: the custom logo when the settings use one and its file
// exists, else "Templates/images/BlankLogo.jpg" of the data folder.
QString EmailLogoPath(const TSettings& Settings);

// The work folder of one mail's files.
class TEmailFiles {
public:
    TEmailFiles();
    ~TEmailFiles();
    TEmailFiles(const TEmailFiles&) = delete;
    TEmailFiles& operator=(const TEmailFiles&) = delete;

    // False when the temporary folder could not be made.
    bool IsValid() const;
    // Ends with "/".
    QString Folder() const;

    // The logo part's file as JPEG, since the part is declared so: the preview's logo when it
    // is a JPEG; a custom logo of another format (BMP, PNG) converted into the folder; the
    // blank logo when the custom one cannot be read. Empty when there is no logo at all.
    QString LogoJpeg(const TSettings& Settings);

    // Renders the ticked documents of Order (Ticked by position: the first, packing list and
    // invoice; a quotation has the first only) into the folder under their e-mail names,
    // each zipped when Zip asks (the PDF sent instead when zipping fails, after saying so).
    // The files to attach in document order; nothing, after the PDF message, when a document
    // could not be written.
    std::optional<QStringList> RenderDocuments(const TOrder& Order, const TSettings& Settings,
                                               TOrderDocuments& Documents,
                                               const std::array<bool, 3>& Ticked, bool Zip,
                                               QWidget* Owner);
    // Where the last documents rendered would have their copies in PdfFolder, when no copy
    // can be saved there; else empty.
    QStringList UnkeptCopies() const;

private:
    std::unique_ptr<QTemporaryDir> Dir_;
    QStringList Unkept_;
};
