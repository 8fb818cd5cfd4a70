#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace {
// libjpeg's own error handler ends the process; ours jumps back to the encoder with the
// library's message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JumpBack(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings are no reason to stop, and nothing of ours reads stderr.
void IgnoreMessage(j_common_ptr) {}

// What the compression leaves behind; lives outside the frame that calls setjmp, so its
// values are sound after a jump.
struct Output {
    jpeg_compress_struct info;
    ErrorManager errors;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

// Only plain C data in this frame: a longjmp out of libjpeg must skip no destructor.
bool Compress(const QImage& rgb, int quality, Output& out)
{
    jpeg_compress_struct& info = out.info;
    info.err = jpeg_std_error(&out.errors.base);
    out.errors.base.error_exit = JumpBack;
    out.errors.base.output_message = IgnoreMessage;
    out.errors.message[0] = '\0';
    if (setjmp(out.errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out.bytes, &out.size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* line = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Three bytes per pixel in R, G, B order; transparent parts show white.
QImage ToRgb(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QImage source = image;
    source.setDevicePixelRatio(1);
    QPainter painter(&flat);
    painter.drawImage(0, 0, source);
    painter.end();
    return flat;
}

QByteArray Encode(const QImage& image, int quality, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("There is no picture to write");
        return {};
    }
    const QImage rgb = ToRgb(image);
    Output out;
    const bool done = Compress(rgb, quality, out);
    QByteArray bytes;
    if (done)
        bytes =
            QByteArray(reinterpret_cast<const char*>(out.bytes), static_cast<qsizetype>(out.size));
    else if (error)
        *error = QString::fromLocal8Bit(out.errors.message);
    std::free(out.bytes);
    return bytes;
}
} // namespace

QByteArray encodeJpeg(const QImage& image, int quality)
{
    return Encode(image, quality, nullptr);
}

bool writeJpegFile(const QImage& image, const QString& filePath, int quality, QString* error)
{
    QString reason;
    const QByteArray bytes = Encode(image, quality, &reason);
    if (!bytes.isEmpty()) {
        QSaveFile file(filePath);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            return true;
        reason = QStringLiteral("%1: %2").arg(filePath, file.errorString());
    }
    if (error)
        *error = reason;
    return false;
}
