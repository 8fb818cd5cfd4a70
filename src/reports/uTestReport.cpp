/*
 * Builds a small report without data rows as soon as its object is constructed: a title with a
 * picture centred below it. The picture is painted in memory first and then placed in the title
 * band.
 */
#include "uTestReport.h"

#include "core/uTranslate.h"
#include "uReportRun.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Serves both as the pixels painted and as the size in the band, so a change here alters both.
constexpr QSize PictureSize(275, 51);
constexpr double TitleHeight = 48;
constexpr double PictureGap = 8;
constexpr int LogoMargin = 4;

// The picture under the title: the program's logo and name on a blue band.
QImage TestReportPicture()
{
    QImage picture(PictureSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, PictureSize.width(), 0);
    band.setColorAt(0, QColor(0x2B, 0x57, 0x9A));
    band.setColorAt(1, QColor(0xA9, 0xC4, 0xEB));
    painter.fillRect(picture.rect(), band);
    // 51 - 2 * 4 = 43, which leaves the margin above and below the logo.
    const int logoSide = PictureSize.height() - 2 * LogoMargin;
    const QRect logo(LogoMargin, LogoMargin, logoSide, logoSide);
    painter.drawImage(logo, QImage(":/pictures/logo_small.png"));
    QFont font(ResolveReportFontFamily(QStringLiteral("Tahoma"), DocumentFallbackFontFamily));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // QRect::right() is the last column inside, 4 + 43 - 1 = 46, so the text starts at 46 + 8 =
    // 54.
    const QRect text = picture.rect().adjusted(logo.right() + 2 * LogoMargin, 0, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmark"));
    return picture;
}

} // namespace

TfrmTestReport::TfrmTestReport()
{
    Report& report = qrptTestReport;
    report.title = TranslateText("Quillmark Test Report");
    report.fontFamily = QStringLiteral("Tahoma");
    report.fallbackFontFamily = DocumentFallbackFontFamily;
    report.setup.paper = ReportPaper::A4;
    report.setup.orientation = ReportOrientation::Portrait;

    // Read after paper and orientation are set, since the centring below rests on it.
    const double width = report.setup.bandArea().width();
    // 48 + 8 + 51 = 107, just enough for title, gap and picture.
    report.titleBand = ReportBand(TitleHeight + PictureGap + PictureSize.height());
    report.titleBand.addText(QRectF(0, 0, width, TitleHeight), report.title,
                             {.font = {.points = 24}, .align = ReportAlign::Centre});
    const QRectF picture((width - PictureSize.width()) / 2, TitleHeight + PictureGap,
                         PictureSize.width(), PictureSize.height());
    report.titleBand.addImage(picture, TestReportPicture());
    report.pageFooter = ReportBand(ReportUnits::FromMm(10));
}
