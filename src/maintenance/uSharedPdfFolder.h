#pragma once

#include <functional>
#include <QString>

class QWidget;

// The PDF half of sharing the database: the shared PDF folder beside the shared database,
// the proof that a PDF can be saved there, and the copy of the user's existing PDFs.

// DatabaseFolder + "Quillmark/", made when missing. False when DatabaseFolder does not
// exist or the folder cannot be made; PdfFolder is set either way.
bool CreateSharedPdfFolder(const QString& DatabaseFolder, QString& PdfFolder);

// Saves the test report as PdfFolder + "TestPDF.pdf" and deletes it again. True when the
// file existed with at least 2048 bytes. Needs no printer.
bool SaveTestPdf(const QString& PdfFolder);

// Tests see the test PDF before it is deleted.
extern std::function<void(const QString& File)> TestPdfSavedHook;

// Copies the files (not the subfolders) of Source into Target behind a progress window
// titled "Transferring Order PDF's - Please Wait...". A file already in Target is kept and
// the source's copy stays where it was. Missing folders, a failed copy or a cancel show the
// error message and give false.
bool TransferOrderPdfs(const QString& Source, const QString& Target, QWidget* Owner = nullptr);
